#include "frmCommonDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <new>

#include "EditorShared.h"
#include "Folders.h"
#include "MemoryShortage.h"
#include "Messages.h"
#include "WidgetNames.h"
#include "pages/OutputAlbumPage.h"
#include "pages/OutputBalloonPage.h"
#include "pages/OutputContentPathPage.h"
#include "pages/OutputDonationPage.h"
#include "pages/OutputGifPage.h"
#include "pages/OutputHtmlPage.h"
#include "pages/OutputMoviePage.h"
#include "pages/OutputNewCanvasPage.h"
#include "pages/OutputPageParts.h"
#include "pages/OutputPdfPage.h"
#include "pages/OutputTextPage.h"
#include "uCommonConfig.h"
#include "uDamagedPhotos.h"

namespace zant::editor {

namespace {

struct TPageInfo {
  const char* caption;
  const char* okCaption;
};

// Page n of the dialog is entry n - 1.
const TPageInfo kPages[10] = {
    {"배경크기 설정", "확인"},
    {"글상자 수정", "확인"},
    {"앨범 제작", "제작"},
    {"애니메이션Gif", "저장"},
    {"html 로 저장", "저장"},
    {"말풍선 수정", "확인"},
    {"외부콘텐츠 링크 설정", "확인"},
    {"후원하기", "확인"},
    {"PDF 파일 저장", "저장"},
    {"사진수량/옵션에 따라 1~10분 이상 소요될 수 있습니다.", "제작"},
};

// Deletes the exported copies, the last first. A copy that will not go is not worth a
// message: the private folder it lies in is removed with whatever is left in it.
void DeleteTempFiles(const QStringList& files) {
  for (qsizetype i = files.size() - 1; i >= 0; --i) QFile::remove(files[i]);
}

}  // namespace

// ---------------------------------------------------------------------------- the frame

TCommonDlgForm::TCommonDlgForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("CommonDlgForm"));
  setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
  resize(493, 415);
  setPalette([this] {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));  // TColor 16053492
    return p;
  }());
  QFont f(QStringLiteral("굴림"));
  f.setPixelSize(12);
  setFont(f);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pnlHideTab = Named(new QFrame(this), "pnlHideTab");
  pnlHideTab->setGeometry(1, 0, width() - 1, 3);
  pctrlCommon = Named(new QTabWidget(this), "pctrlCommon");
  // The caller chooses the page; the user never switches pages.
  pctrlCommon->tabBar()->hide();
  pctrlCommon->setDocumentMode(true);
  layout->addWidget(pctrlCommon, 1);

  pnlCommonBottom = Named(new QFrame(this), "pnlCommonBottom");
  auto* bottom = new QHBoxLayout(pnlCommonBottom);
  bottom->addStretch(1);
  btnOk = pages::Button(pnlCommonBottom, "btnOk", "확인");
  btnCancel = pages::Button(pnlCommonBottom, "btnCancel", "닫기");
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  layout->addWidget(pnlCommonBottom);
  btnOk->setDefault(false);
  btnOk->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  // A maker short of memory on this thread stops and says so; the page comes back to
  // the user, and the shortage never reaches the dialog's event loop.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    if (!RunWithinMemory(this, [this] { btnOkClick(); }, ShortageText()) && FBusy) (void)EndBusy();
  });
  connect(btnCancel, &QPushButton::clicked, this, &TCommonDlgForm::reject);

  pctrlCommon->addTab(FNewCanvasPage = new pages::TNewCanvasPage, QString());
  pctrlCommon->addTab(FTextPage = new pages::TTextPage, QString());
  pctrlCommon->addTab(FAlbumPage = new pages::TAlbumPage, QString());
  pctrlCommon->addTab(FGifPage = new pages::TGifPage, QString());
  pctrlCommon->addTab(FHtmlPage = new pages::THtmlPage, QString());
  pctrlCommon->addTab(FBalloonPage = new pages::TBalloonPage, QString());
  pctrlCommon->addTab(FContentPathPage = new pages::TContentPathPage, QString());
  pctrlCommon->addTab(FDonationPage = new pages::TDonationPage, QString());
  pctrlCommon->addTab(FPdfPage = new pages::TPdfPage, QString());
  pctrlCommon->addTab(FMoviePage = new pages::TMoviePage, QString());
  pctrlCommon->setCurrentIndex(0);
  SetDefaultMakers();
}

TCommonDlgForm::~TCommonDlgForm() = default;

// ------------------------------------------------------------------------ page selection

void TCommonDlgForm::SelectPage(TCommonDlgPage page) {
  if (page == FPage || page < pgNewCanvas || page > pgMakeMovie) return;
  const TPageInfo& info = kPages[int(page) - 1];
  setWindowTitle(QString::fromUtf8(info.caption));
  pctrlCommon->setCurrentIndex(int(page) - 1);
  btnOk->setText(QString::fromUtf8(info.okCaption));
  if (page == pgContentPathLink) LoadContentPaths();
  if (page == pgMakeMovie) FMoviePage->EmbedPicker();
  FPage = page;
}

// ---------------------------------------------------- the pages' values, for the callers

void TCommonDlgForm::ShowNewCanvasSettings(const TNewCanvasSettings& settings) { FNewCanvasPage->Show(settings); }
TNewCanvasSettings TCommonDlgForm::NewCanvasSettings() const { return FNewCanvasPage->Value(); }
void TCommonDlgForm::SetPaperSize(int Tag) { FNewCanvasPage->SetPaperSize(Tag); }

void TCommonDlgForm::LoadTextStyle(const TTextStyle& style) { FTextPage->Show(style); }
void TCommonDlgForm::StoreTextStyle(TTextStyle& style) const { style = FTextPage->Value(style); }
void TCommonDlgForm::LoadBalloonStyle(const TBalloonStyle& style) {
  FBalloonPage->Show(style);
  // The shape radios are the text page's: they show the balloon's shape too.
  FTextPage->SetTextShape(style.Background, int(style.BackgroundShape));
}
void TCommonDlgForm::StoreBalloonStyle(TBalloonStyle& style) const { style = FBalloonPage->Value(style); }
void TCommonDlgForm::GetTextShape(bool& UseShape, int& Kind) const { FTextPage->GetTextShape(UseShape, Kind); }
void TCommonDlgForm::SetTextShape(bool UseShape, int Kind) { FTextPage->SetTextShape(UseShape, Kind); }
void TCommonDlgForm::GetTextAlign(uint8_t& Align) const { FTextPage->GetTextAlign(Align); }
void TCommonDlgForm::SetTextAlign(uint8_t Align) { FTextPage->SetTextAlign(Align); }
void TCommonDlgForm::GetBalloonAlign(uint8_t& Align) const { FBalloonPage->GetBalloonAlign(Align); }
void TCommonDlgForm::SetBalloonAlign(uint8_t Align) { FBalloonPage->SetBalloonAlign(Align); }
void TCommonDlgForm::GetBalloonTail(uint8_t& Pos) const { FBalloonPage->GetBalloonTail(Pos); }
void TCommonDlgForm::SetBalloonTail(uint8_t Pos) { FBalloonPage->SetBalloonTail(Pos); }
void TCommonDlgForm::SelectFontName(QComboBox* combo, const QString& name) { pages::SelectFontName(combo, name); }

const QStringList& TCommonDlgForm::PhotoList() const {
  return FPage == pgMakeMovie ? FMoviePage->Photos() : FAlbumPage->Photos();
}

void TCommonDlgForm::LoadContentPaths() {
  const TCommonConfig config;
  FContentPathPage->Show({config.LoadBorderPaths(), config.LoadIconPaths()});
}

bool TCommonDlgForm::SaveContentPaths() {
  const pages::TContentPaths paths = FContentPathPage->Value();
  const TCommonConfig config;
  return pages::CheckSettingsSaved(this, config.SaveContentPaths(paths.Border, paths.Icon), config.FileName());
}

// -------------------------------------------------------------------------- OK and makers

void TCommonDlgForm::Say(const QString& text, bool error) { pages::Say(this, text, error); }

bool TCommonDlgForm::FolderOfExists(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf('/');
  if (slash < 0) return false;
  return QFileInfo(fileName.left(slash + 1)).isDir();
}

void TCommonDlgForm::SetBusy(bool busy) {
  FBusy = busy;
  pctrlCommon->setEnabled(!busy);
  btnOk->setEnabled(!busy);
}

bool TCommonDlgForm::EndBusy() {
  SetBusy(false);
  if (!FCloseAsked) return false;
  FCloseAsked = false;
  QDialog::reject();
  return true;
}

void TCommonDlgForm::reject() {
  if (FBusy) {
    // The maker stops at its next step and takes back what it wrote; the run's end
    // closes the dialog.
    FCloseAsked = true;
    FWorker.RequestStop();
    return;
  }
  QDialog::reject();
}

bool TCommonDlgForm::RunOnWorker(const TWorkerRun::TJob& job) {
  if (FCloseAsked) return false;
  // A shortage on the worker is told as one on this thread is: the page's file not made.
  bool shortage = false;
  QString error;
  const bool ran = FWorker.Run(
      [&job, &shortage](const TStopFlag& stop) {
        try {
          job(stop);
        } catch (const std::bad_alloc&) {
          shortage = true;
        }
      },
      &error);
  if (ran && !shortage) return true;
  Say(shortage ? ShortageText() : error, true);
  return false;
}

QString TCommonDlgForm::ShortageText() const { return OutputShortageText(FPage); }

std::function<void(int, int)> TCommonDlgForm::GaugeProgress(QProgressBar* gauge) {
  return [this, gauge](int done, int total) {
    FWorker.Post([gauge, done, total] {
      gauge->setRange(0, total);
      gauge->setValue(done);
    });
  };
}

void TCommonDlgForm::EndJob(QLabel* info, QProgressBar* gauge, bool made) {
  info->setText(made ? QStringLiteral("INFO : 완료되었습니다.") : QString::fromUtf8(pages::kInfo));
  if (!made) {
    gauge->setValue(0);
    return;
  }
  gauge->setFormat(QStringLiteral("%p%"));
  if (gauge->maximum() <= gauge->minimum()) gauge->setRange(0, 1);
  gauge->setValue(gauge->maximum());
}

TCommonDlgForm::TMakeResult TCommonDlgForm::ExportAndMake(QLabel* info, QProgressBar* gauge,
                                                          const TPhotoMaker& maker) {
  SetBusy(true);
  gauge->setValue(0);  // a gauge left full by the last file starts again
  info->setText(QStringLiteral("INFO : 편집중인 사진을 점검하는 중입니다."));
  // A folder of our own in the private temp folder: the copies' names cannot meet
  // another run's, and no other user can read the photos. Whatever a stopped or failed
  // export left in it goes with it.
  QTemporaryDir folder(TempFolder() + QStringLiteral("export-XXXXXX"));
  TBasket::TSaveResult exported;
  TMakeResult result = TMakeResult::Made;
  if (!folder.isValid()) {
    Say(QStringLiteral("임시 폴더를 만들지 못했습니다.\n") + TempFolder(), true);
    result = TMakeResult::ExportFailed;
  } else {
    // The values are read here, on the dialog's thread; the worker only writes.
    const TExportJob job = FPrepareExport ? FPrepareExport() : TExportJob();
    bool ran = true;
    if (job) {
      const QString into = folder.path() + '/';
      const auto progress = GaugeProgress(gauge);
      ran = RunOnWorker([&exported, job, into, progress](const TStopFlag& stop) { exported = job(into, progress, stop); });
      gauge->setValue(0);  // the maker shows its own progress
    }
    const QStringList& failed = exported.Failed;
    // Why the photos were left out, after their names.
    const QString reasons =
        exported.Reasons.isEmpty() ? QString() : QStringLiteral("\n\n") + exported.Reasons.join('\n');
    // A photo that cannot be read is left out; the file is made of the copies that were
    // written, and made of none only when none was.
    if (FCloseAsked) {
      // Closed during the export: the maker does not start.
    } else if (!ran) {
      result = TMakeResult::ExportFailed;  // the reason was said
    } else if (!failed.isEmpty() && exported.Written.isEmpty()) {
      Say(QStringLiteral("다음 사진을 내보내지 못했습니다.\n") + failed.join('\n') + reasons +
              QStringLiteral("\n\n내보낸 사진이 없어 파일을 만들지 않았습니다."),
          true);
      result = TMakeResult::ExportFailed;
    } else {
      if (!failed.isEmpty())
        Say(QStringLiteral("다음 사진을 내보내지 못해 빼고 만듭니다.\n") + failed.join('\n') + reasons, true);
      if (!maker || !maker(*this, QStringList(exported.Written))) result = TMakeResult::MakerFailed;
      // The photos that went in with only their readable part are named once the file
      // is made, as every program that takes such a photo does.
      else if (!exported.Partial.isEmpty() && !FCloseAsked)
        ShowMessage(this, ProgramTitle(), PartlyReadPhotosText(exported.Partial), TMsgButtons::OK, TMsgIcon::Warning);
    }
  }
  info->setText(QString::fromUtf8(pages::kInfo));
  DeleteTempFiles(exported.Written);
  return EndBusy() ? TMakeResult::Stopped : result;
}

void TCommonDlgForm::btnOkClick() {
  if (FBusy) return;
  switch (FPage) {
    case pgNone:
    case pgPaypal:
    case pgText:
    case pgBalloon:
      accept();
      return;
    case pgNewCanvas:
      if (FNewCanvasPage->CheckSizes()) accept();
      return;
    case pgSlideAlbum: {
      if (!FolderOfExists(FAlbumPage->Value().Job.SaveName)) {
        Say(QStringLiteral("앨범 이름을 입력해 주십시오."), false);
        return;
      }
      SetBusy(true);
      const bool made = FMakeAlbum && FMakeAlbum(*this);
      FAlbumPage->Info()->setText(QString::fromUtf8(pages::kInfo));
      if (EndBusy()) return;
      if (made) accept();
      else Say(QStringLiteral("앨범 생성이 실패 하였습니다."), false);
      return;
    }
    case pgAnimationGif:
      if (!FGifPage->CheckSizes()) return;
      if (!FolderOfExists(FGifPage->Value().FileName)) {
        Say(QStringLiteral("저장이름을 입력해 주십시오."), false);
        return;
      }
      if (ExportAndMake(FGifPage->Info(), FGifPage->Gauge(), FMakeAnimatedGif) == TMakeResult::MakerFailed)
        Say(QStringLiteral("Gif 파일 저장이 실패 하였습니다."), false);
      return;
    case pgSaveToHtml: {
      const QString folder = FHtmlPage->Folder();
      if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Say(QStringLiteral("저장위치를 선택해 주십시오."), false);
        return;
      }
      const auto made = ExportAndMake(FHtmlPage->Info(), FHtmlPage->Gauge(), FMakeHtmlFiles);
      if (made == TMakeResult::Made) accept();
      else if (made == TMakeResult::MakerFailed) Say(QStringLiteral("html 파일 저장이 실패 하였습니다."), false);
      return;
    }
    case pgContentPathLink:
      if (SaveContentPaths()) accept();
      return;
    case pgMultiPDF:
      if (!FolderOfExists(FPdfPage->Value().FileName)) {
        Say(QStringLiteral("저장이름을 입력해 주십시오."), false);
        return;
      }
      if (ExportAndMake(FPdfPage->Info(), FPdfPage->Gauge(), FMakePdf) == TMakeResult::MakerFailed)
        Say(QStringLiteral("PDF 파일 저장이 실패 하였습니다."), false);
      return;
    case pgMakeMovie:
      if (!FolderOfExists(FMoviePage->Value().SaveName)) {
        Say(QStringLiteral("저장할 동영상 이름을 입력해 주십시오."), false);
        return;
      }
      PostMessageTo(this, WM_MAKEMOVIE, [this] { WMMakeMovie(); });
      return;
    default:
      return;
  }
}

void TCommonDlgForm::WMMakeMovie() {
  if (FBusy || !FMakeMovie) return;
  // The page, its lists and OK stay locked while the maker runs, and come back on every
  // way out but success or the user closing the dialog, which close it; a shortage on
  // this thread is one of those ways out.
  SetBusy(true);
  bool made = false;
  (void)RunWithinMemory(this, [&] { made = FMakeMovie(*this); }, ShortageText());
  if (!EndBusy() && made) accept();
}

}  // namespace zant::editor
