// The output dialog while a maker runs on its worker: the dialog's thread goes on
// handling timers and clicks, and closing the dialog stops the maker and closes it
// without a message. The stand-in makers wait on the worker until the dialog's thread
// has closed the dialog, so every run is part way when the close comes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <semaphore>

#include "Dialogs.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "editor/app/frmCommonDlg.h"

using namespace zant;
using namespace zant::editor;
using namespace zant::editor::test_dialog;

namespace {

// Stands in for the basket: writes photo i of the export as a small JPEG into folder.
void ExportPhoto(QStringList& files, const QString& folder, int i) {
  TBitmap32 b(20, 20);
  b.Clear(Color32(uint8_t(100 * i), 50, 50));
  files << folder + QStringLiteral("p%1.jpg").arg(i);
  EXPECT_TRUE(SavePicture(b, files.back()));
}

// An export of count stand-in photos, run on the dialog's worker; each file written is
// also added to *written (read once the run has ended).
TCommonDlgForm::TPrepareExport ExportOf(int count, QStringList* written = nullptr) {
  return [count, written]() -> TCommonDlgForm::TExportJob {
    return [count, written](const QString& folder, const std::function<void(int, int)>& progress, const TStopFlag&) {
      TBasket::TSaveResult result;
      for (int i = 0; i < count; ++i) {
        ExportPhoto(result.Written, folder, i);
        progress(i + 1, count);
      }
      if (written) *written << result.Written;
      return result;
    };
  };
}

// A maker's run on the dialog's worker that reports once and then waits until the
// dialog's thread, answering a timer, has clicked the cancel button.
struct TGatedRun {
  std::binary_semaphore gate{0};
  bool answeredWhileBusy = false;
  bool gaugeMoved = false;
  bool stopSeen = false;
  bool offTheDialogsThread = false;

  bool Run(TCommonDlgForm& dialog, QProgressBar* gauge) {
    QTimer::singleShot(0, &dialog, [this, &dialog] {
      answeredWhileBusy = dialog.Busy() && Ctl<QPushButton>(dialog, "btnCancel")->isEnabled() &&
                          !Ctl<QPushButton>(dialog, "btnOk")->isEnabled();
      Ctl<QPushButton>(dialog, "btnCancel")->click();
      gate.release();
    });
    QObject::connect(gauge, &QProgressBar::valueChanged, &dialog, [this](int value) { gaugeMoved |= value == 1; });
    const QThread* dialogs = dialog.thread();
    return dialog.RunOnWorker([this, &dialog, gauge, dialogs](const TStopFlag& stop) {
      offTheDialogsThread = QThread::currentThread() != dialogs;
      dialog.Worker().Post([gauge] {
        gauge->setRange(0, 2);
        gauge->setValue(1);
      });
      // Released by the dialog's thread; the limit only turns a hang into a failure.
      if (gate.try_acquire_for(std::chrono::minutes(1))) stopSeen = stop.load();
    });
  }
};

struct PageCase {
  TCommonDlgPage page;
  std::function<void(TCommonDlgForm&, TGatedRun&)> setUp;
  std::function<void(TCommonDlgForm&)> start;
  std::function<QProgressBar*(TCommonDlgForm&)> gauge;
};

}  // namespace

TEST(MakerWorker, DialogAnswersDuringTheRunAndClosingStopsTheMaker) {
  QStringList exported;
  const PageCase cases[] = {
      {pgAnimationGif,
       [&](TCommonDlgForm& form, TGatedRun& run) {
         Ctl<QLineEdit>(form, "edtGifSaveName")->setText(test::NewFolder("gifrun") + "/a.gif");
         form.SetPhotoExport(ExportOf(1, &exported));
         form.SetPhotoMaker(pgAnimationGif, [&run](TCommonDlgForm& dialog, const QStringList&) {
           return run.Run(dialog, Ctl<QProgressBar>(dialog, "gbarGifProgress"));
         });
       },
       [](TCommonDlgForm& form) { ClickOk(form); },
       [](TCommonDlgForm& form) { return Ctl<QProgressBar>(form, "gbarGifProgress"); }},
      {pgSlideAlbum,
       [](TCommonDlgForm& form, TGatedRun& run) {
         Ctl<QLineEdit>(form, "edtSaveName")->setText(test::NewFolder("albumrun") + "/a.exe");
         form.SetPageMaker(pgSlideAlbum, [&run](TCommonDlgForm& dialog) {
           return run.Run(dialog, Ctl<QProgressBar>(dialog, "gbarProgress"));
         });
       },
       [](TCommonDlgForm& form) { ClickOk(form); },
       [](TCommonDlgForm& form) { return Ctl<QProgressBar>(form, "gbarProgress"); }},
      {pgMakeMovie,
       [](TCommonDlgForm& form, TGatedRun& run) {
         form.SetPageMaker(pgMakeMovie, [&run](TCommonDlgForm& dialog) {
           return run.Run(dialog, Ctl<QProgressBar>(dialog, "gbarMakeMovie"));
         });
       },
       [](TCommonDlgForm& form) { form.WMMakeMovie(); },
       [](TCommonDlgForm& form) { return Ctl<QProgressBar>(form, "gbarMakeMovie"); }},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(int(c.page));
    TScopedDialogs dialogs;
    TCommonDlgForm form;
    form.SelectPage(c.page);
    TGatedRun run;
    c.setUp(form, run);
    form.show();
    c.start(form);
    EXPECT_TRUE(run.offTheDialogsThread);
    EXPECT_TRUE(run.answeredWhileBusy);
    EXPECT_TRUE(run.gaugeMoved);
    EXPECT_TRUE(run.stopSeen);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogs.script.Messages().isEmpty());
    EXPECT_FALSE(form.Busy());
    EXPECT_TRUE(Ctl<QPushButton>(form, "btnOk")->isEnabled());
    EXPECT_TRUE(Ctl<QTabWidget>(form, "pctrlCommon")->isEnabled());
  }
  ASSERT_EQ(exported.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(exported[0]));  // the copies go with the stopped run
}

// Closed while the basket's photos are being exported on the worker: the dialog went on
// answering a timer and the click on its close button, the export stopped before its
// next photo, the real maker never started, and no exported copy is left.
TEST(MakerWorker, ClosedDuringTheExportMakesNoFile) {
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(pgMultiPDF);
  const QString folder = test::NewFolder("pdfclose");
  Ctl<QLineEdit>(form, "edtPdfSaveName")->setText(folder + "/book.pdf");
  std::binary_semaphore gate{0};
  QStringList written;
  bool stopSeen = false, offTheDialogsThread = false, answeredWhileExporting = false;
  const QThread* dialogsThread = form.thread();
  form.SetPhotoExport([&]() -> TCommonDlgForm::TExportJob {
    // Once the first photo is written, a timer on the dialog's thread clicks the close
    // button and lets the export go on.
    const auto closeLater = [&] {
      QTimer::singleShot(0, &form, [&] {
        answeredWhileExporting = form.Busy() && !Ctl<QPushButton>(form, "btnOk")->isEnabled();
        Ctl<QPushButton>(form, "btnCancel")->click();
        EXPECT_TRUE(form.isVisible());  // it closes once the run has cleaned up
        gate.release();
      });
    };
    return [&, closeLater](const QString& into, const std::function<void(int, int)>& progress, const TStopFlag& stop) {
      offTheDialogsThread = QThread::currentThread() != dialogsThread;
      TBasket::TSaveResult result;
      for (int i = 0; i < 3; ++i) {
        if (stop.load()) {
          stopSeen = true;
          result.Stopped = true;
          break;
        }
        ExportPhoto(result.Written, into, i);
        progress(i + 1, 3);
        if (i > 0) continue;
        form.Worker().Post(closeLater);
        // The rest wait for the close; the limit only turns a hang into a failure.
        if (!gate.try_acquire_for(std::chrono::minutes(1))) ADD_FAILURE() << "no close";
      }
      written = result.Written;
      return result;
    };
  });
  form.SetPhotoMaker(pgMultiPDF, [](TCommonDlgForm&, const QStringList&) {
    ADD_FAILURE() << "the maker ran after the close";
    return false;
  });
  form.show();
  ClickOk(form);
  EXPECT_TRUE(offTheDialogsThread);
  EXPECT_TRUE(answeredWhileExporting);
  EXPECT_TRUE(stopSeen);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  EXPECT_FALSE(form.Busy());
  ASSERT_EQ(written.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(written[0]));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(written[0]).path()));  // the export's own folder went too
  EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A real maker on the worker: its file and message are those of a run on the dialog's
// thread, and the gauge followed it.
TEST(MakerWorker, RealMakerReportsItsProgressToTheGauge) {
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(pgAnimationGif);
  const QString folder = test::NewFolder("gifgauge");
  Ctl<QLineEdit>(form, "edtGifSaveName")->setText(folder + "/a.gif");
  Ctl<QLineEdit>(form, "edtGifWidth")->setText("16");
  Ctl<QLineEdit>(form, "edtGifHeight")->setText("16");
  form.SetPhotoExport(ExportOf(2));
  int highest = 0;
  QObject::connect(Ctl<QProgressBar>(form, "gbarGifProgress"), &QProgressBar::valueChanged, &form,
                   [&](int value) { highest = std::max(highest, value); });
  ClickOk(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"GIF 생성 \"완료\""});
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(Ctl<QProgressBar>(form, "gbarGifProgress")->value(), 2);  // left full: the file is made
  EXPECT_TRUE(QFileInfo(folder + "/a.gif").size() > 0);
}
