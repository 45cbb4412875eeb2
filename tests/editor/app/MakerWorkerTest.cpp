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
#include "editor/app/frmCommonDlg.h"

using namespace zant;
using namespace zant::editor;

namespace {

// Stands in for the basket: writes photo i of the export as a small JPEG into folder.
void ExportPhoto(QStringList& files, const QString& folder, int i) {
  TBitmap32 b(20, 20);
  b.Clear(Color32(uint8_t(100 * i), 50, 50));
  files << folder + QStringLiteral("p%1.jpg").arg(i);
  EXPECT_TRUE(SavePicture(b, files.back()));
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
      answeredWhileBusy = dialog.Busy() && dialog.btnCancel->isEnabled() && !dialog.btnOk->isEnabled();
      dialog.btnCancel->click();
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
  int page;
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
         form.edtGifSaveName->setText(test::NewFolder("gifrun") + "/a.gif");
         form.FExportPhotos = [&](QStringList& files, const QString& folder, QProgressBar*, QStringList&) {
           ExportPhoto(files, folder, 0);
           exported << files;
         };
         form.FMakeAnimatedGif = [&run](TCommonDlgForm& dialog, const QStringList&) {
           return run.Run(dialog, dialog.gbarGifProgress);
         };
       },
       [](TCommonDlgForm& form) { form.btnOkClick(); }, [](TCommonDlgForm& form) { return form.gbarGifProgress; }},
      {pgSlideAlbum,
       [](TCommonDlgForm& form, TGatedRun& run) {
         form.edtSaveName->setText(test::NewFolder("albumrun") + "/a.exe");
         form.FMakeAlbum = [&run](TCommonDlgForm& dialog) { return run.Run(dialog, dialog.gbarProgress); };
       },
       [](TCommonDlgForm& form) { form.btnOkClick(); }, [](TCommonDlgForm& form) { return form.gbarProgress; }},
      {pgMakeMovie,
       [](TCommonDlgForm& form, TGatedRun& run) {
         form.FMakeMovie = [&run](TCommonDlgForm& dialog) { return run.Run(dialog, dialog.gbarMakeMovie); };
       },
       [](TCommonDlgForm& form) { form.WMMakeMovie(); }, [](TCommonDlgForm& form) { return form.gbarMakeMovie; }},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.page);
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
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_TRUE(form.pctrlCommon->isEnabled());
  }
  ASSERT_EQ(exported.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(exported[0]));  // the copies go with the stopped run
}

// Closed while the basket's photos are being exported: the real maker never starts.
TEST(MakerWorker, ClosedDuringTheExportMakesNoFile) {
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(pgMultiPDF);
  const QString folder = test::NewFolder("pdfclose");
  form.edtPdfSaveName->setText(folder + "/book.pdf");
  form.FExportPhotos = [&form](QStringList& files, const QString& into, QProgressBar*, QStringList&) {
    ExportPhoto(files, into, 0);
    form.reject();
    EXPECT_TRUE(form.isVisible());  // it closes once the run has cleaned up
  };
  form.show();
  form.btnOkClick();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A real maker on the worker: its file and message are those of a run on the dialog's
// thread, and the gauge followed it.
TEST(MakerWorker, RealMakerReportsItsProgressToTheGauge) {
  TScopedDialogs dialogs;
  TCommonDlgForm form;
  form.SelectPage(pgAnimationGif);
  const QString folder = test::NewFolder("gifgauge");
  form.edtGifSaveName->setText(folder + "/a.gif");
  form.edtGifWidth->setText("16");
  form.edtGifHeight->setText("16");
  form.FExportPhotos = [](QStringList& files, const QString& into, QProgressBar*, QStringList&) {
    for (int i = 0; i < 2; ++i) ExportPhoto(files, into, i);
  };
  int highest = 0;
  QObject::connect(form.gbarGifProgress, &QProgressBar::valueChanged, &form,
                   [&](int value) { highest = std::max(highest, value); });
  form.btnOkClick();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"GIF 생성 \"완료\""});
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(form.gbarGifProgress->value(), 0);
  EXPECT_TRUE(QFileInfo(folder + "/a.gif").size() > 0);
}
