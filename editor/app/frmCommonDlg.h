// The editor's output dialog: one modal window showing one of ten pages, which the
// caller chooses. Four pages edit settings for the window that opened it (new canvas,
// text box, speech balloon, content folders), one shows a donation text, and five start
// a maker (album, animated GIF, HTML pages, PDF, video) over photos the page collects or
// over edited copies of the basket's photos. Each page is a widget of its own (pages/)
// that shows a value and gives back the edited one; this form holds them, runs OK and
// hands the makers the values.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "EditorShared.h"
#include "Types.h"
#include "uBasket.h"
#include "uNewCanvasSettings.h"
#include "uWorkerRun.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QComboBox;
class QFrame;

namespace zant {
struct TTextStyle;
struct TBalloonStyle;
}  // namespace zant

namespace zant::editor::pages {
class TNewCanvasPage;
class TTextPage;
class TAlbumPage;
class TGifPage;
class THtmlPage;
class TBalloonPage;
class TContentPathPage;
class TDonationPage;
class TPdfPage;
class TMoviePage;
}  // namespace zant::editor::pages

namespace zant::editor {

class TCommonDlgForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCommonDlgForm(QWidget* owner = nullptr);
  ~TCommonDlgForm() override;

  // Shows page with its caption and OK caption; the same page again, or none, does
  // nothing. The content-folder page reads its folders; the video page embeds the border
  // picker.
  void SelectPage(TCommonDlgPage page);
  TCommonDlgPage Page() const { return FPage; }

  // ---- the new-canvas page as the editor fills and reads it
  void ShowNewCanvasSettings(const TNewCanvasSettings& settings);
  // What the page shows; after OK both sizes are within 1..5000.
  TNewCanvasSettings NewCanvasSettings() const;

  // ---- the text and balloon pages as the editor fills and reads them
  // The page shows style; Store writes what it shows back into style, the font only
  // when one of the list is picked and the shape only when a shape radio is on. The
  // balloon page shows the shape but leaves the balloon's own.
  void LoadTextStyle(const TTextStyle& style);
  void StoreTextStyle(TTextStyle& style) const;
  void LoadBalloonStyle(const TBalloonStyle& style);
  void StoreBalloonStyle(TBalloonStyle& style) const;
  // Kind 0 rectangle, 1 ellipse, 2 round rectangle; nothing written when no radio is on.
  void GetTextShape(bool& UseShape, int& Kind) const;
  void SetTextShape(bool UseShape, int Kind);
  void GetTextAlign(uint8_t& Align) const;  // 0 left, 1 centre, 2 right
  void SetTextAlign(uint8_t Align);
  void GetBalloonAlign(uint8_t& Align) const;
  void SetBalloonAlign(uint8_t Align);
  void GetBalloonTail(uint8_t& Pos) const;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
  void SetBalloonTail(uint8_t Pos);
  // The font combos select the item of exactly that name; none when it is not listed.
  static void SelectFontName(QComboBox* combo, const QString& name);

  // The paper radio's print size (tag 0..7) into the new-canvas edits; others write nothing.
  void SetPaperSize(int Tag);
  // The content-folder page's lists from and to the settings file.
  void LoadContentPaths();
  [[nodiscard]] bool SaveContentPaths();

  // ---- the makers. Each page has its maker from the start; whoever opens the dialog
  // may put another in its place. A maker returns whether its file was made. The GIF,
  // HTML and PDF makers get the edited copies of the basket's photos; the album and
  // video makers read the page's lists.
  using TPhotoMaker = std::function<bool(TCommonDlgForm& dialog, const QStringList& photos)>;
  using TPageMaker = std::function<bool(TCommonDlgForm& dialog)>;
  // page: pgAnimationGif, pgSaveToHtml or pgMultiPDF; another page is ignored.
  void SetPhotoMaker(TCommonDlgPage page, TPhotoMaker maker);
  // page: pgSlideAlbum or pgMakeMovie; another page is ignored.
  void SetPageMaker(TCommonDlgPage page, TPageMaker maker);

  // ---- the export of the basket's photos that the GIF, HTML and PDF makers work on.
  // The job runs on the dialog's worker: it writes the copies into folder, reports
  // progress (done, total) and checks stop between photos. It may hold values only:
  // the windows and their documents stay on the dialog's thread.
  using TExportJob = std::function<TBasket::TSaveResult(const QString& folder,
                                                         const std::function<void(int, int)>& progress,
                                                         const TStopFlag& stop)>;
  // Called on the dialog's thread each time a maker starts, to read what the export
  // needs as it is then; gives back the job (none: nothing to export).
  using TPrepareExport = std::function<TExportJob()>;
  // Set by whoever opens the GIF, HTML or PDF page.
  void SetPhotoExport(TPrepareExport prepare) { FPrepareExport = std::move(prepare); }

  // The photo list of the video page when it is shown, else of the album page, as the
  // user made it.
  const QStringList& PhotoList() const;
  // Before the HTML page is shown: grey character art instead of colour.
  void SetHtmlGray(bool grey) { FHtmlGray = grey; }
  // The last grey or colour page the HTML maker made.
  const QString& HtmlText(bool grey) const { return grey ? FHtmlGrayText : FHtmlColorText; }

  // The video page's maker, as OK starts it once the click has returned; nothing while
  // a run is in progress.
  void WMMakeMovie();

  // Runs job on the dialog's worker thread and returns once it has ended; the dialog
  // keeps painting and answering meanwhile, and closing it asks the job to stop. The job
  // gets its data as values and reports through Worker().Post. False, the reason said,
  // when the job threw; false without a word when the dialog is being closed.
  bool RunOnWorker(const TWorkerRun::TJob& job);
  // What a shortage while this page works is told as: its file not made.
  QString ShortageText() const;
  TWorkerRun& Worker() { return FWorker; }

  // True while an export or a maker runs. Closing the dialog then stops the maker; the
  // dialog closes, without a message, once the run has cleaned up.
  bool Busy() const { return FBusy; }

 public slots:
  void reject() override;

 private:
  // Message box in the editor's caption.
  void Say(const QString& text, bool error);
  // True when the folder part of a file name is an existing folder.
  static bool FolderOfExists(const QString& fileName);
  // Exports the basket's edited photos on the worker into a private temp folder, runs
  // maker on them with the page's controls locked, and deletes the copies afterwards in
  // every case. The photos that cannot be exported are named to the user with the
  // reasons and left out; when none could be, the maker does not run. Photos the export
  // took in part (damaged files) are named once the maker has made its file. The maker's
  // own failure is the caller's to report.
  // Stopped: the user closed the dialog meanwhile, and it is closed.
  enum class TMakeResult { Made, ExportFailed, MakerFailed, Stopped };
  [[nodiscard]] TMakeResult ExportAndMake(QLabel* info, QProgressBar* gauge, const TPhotoMaker& maker);
  // Locks the pages and OK while a maker walks the lists; the cancel button stays, to
  // stop it.
  void SetBusy(bool busy);
  // Unlocks the pages after a run; when the user closed the dialog during the run, the
  // dialog closes now and the result is true (the caller then says nothing more).
  bool EndBusy();

  // A maker's progress, called on the worker: gauge follows on the dialog's thread.
  std::function<void(int, int)> GaugeProgress(QProgressBar* gauge);
  // After a run: a made file leaves gauge full (100 %) and info saying it is done beside
  // the box that says so; otherwise gauge goes back to 0 and info to its idle text, so
  // no line says the work is still going on.
  static void EndJob(QLabel* info, QProgressBar* gauge, bool made);

  void btnOkClick();
  // ---- the makers run over the pages' values (frmCommonDlgMakers.cpp)
  // Gives each maker page its own maker; whoever opens the dialog may replace it.
  void SetDefaultMakers();
  // Writes the album package of the album page; true when it was made. Says why it could
  // not be made, except for the failure the OK click reports itself.
  [[nodiscard]] bool MakeAlbum();
  // The makers over the edited copies of the basket's photos; each says how it went.
  [[nodiscard]] bool MakeAnimatedGif(const QStringList& photos);
  [[nodiscard]] bool MakePdf(const QStringList& photos);
  [[nodiscard]] bool MakeHtmlFiles(const QStringList& photos, bool grey);
  // Makes the video of the page's lists; true when the file was made (and said so).
  [[nodiscard]] bool MakeMovie();

  TPhotoMaker FMakeAnimatedGif;
  TPhotoMaker FMakeHtmlFiles;
  TPhotoMaker FMakePdf;
  TPageMaker FMakeAlbum;
  TPageMaker FMakeMovie;
  TPrepareExport FPrepareExport;
  bool FHtmlGray = false;
  QString FHtmlColorText;
  QString FHtmlGrayText;

  // ---- frame
  QTabWidget* pctrlCommon;
  QFrame* pnlHideTab;
  QFrame* pnlCommonBottom;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // ---- the pages, in page order
  pages::TNewCanvasPage* FNewCanvasPage;
  pages::TTextPage* FTextPage;
  pages::TAlbumPage* FAlbumPage;
  pages::TGifPage* FGifPage;
  pages::THtmlPage* FHtmlPage;
  pages::TBalloonPage* FBalloonPage;
  pages::TContentPathPage* FContentPathPage;
  pages::TDonationPage* FDonationPage;
  pages::TPdfPage* FPdfPage;
  pages::TMoviePage* FMoviePage;

  TCommonDlgPage FPage = pgNone;
  bool FBusy = false;
  bool FCloseAsked = false;  // closed during a run: close once it has ended
  TWorkerRun FWorker;
};

}  // namespace zant::editor
