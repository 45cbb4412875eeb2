// The editor's output dialog: one modal window with ten pages, of which the caller shows
// one. Four pages edit settings for the window that opened it (new canvas, text box,
// speech balloon, content folders), one shows a donation text, and five start a maker
// (album, animated GIF, HTML pages, PDF, video) over photos the page collects or over
// edited copies of the basket's photos.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "Types.h"
#include "uBasket.h"
#include "uNewCanvasSettings.h"
#include "uWorkerRun.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace zant {
class TColorButton;
class Tdlg_ComboBoxExForm;
struct TTextStyle;
struct TBalloonStyle;
}  // namespace zant

namespace zant::editor {

// The dialog's pages, as callers name them.
enum TCommonDlgPage : int {
  pgNewCanvas = 1, pgText = 2, pgSlideAlbum = 3, pgAnimationGif = 4, pgSaveToHtml = 5,
  pgBalloon = 6, pgContentPathLink = 7, pgPaypal = 8, pgMultiPDF = 9, pgMakeMovie = 10
};

class TCommonDlgForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCommonDlgForm(QWidget* owner = nullptr);
  ~TCommonDlgForm() override;

  // Shows page (1..10) with its caption and OK caption; the same page again does nothing.
  // The content-folder page reads its folders; the video page embeds the border picker.
  void SelectPage(int page);
  int Page() const { return FPage; }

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
  bool SaveContentPaths();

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

  // The photo list of the album or video page, as the user made it.
  const QStringList& PhotoList() const { return FPhotoList; }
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
  TWorkerRun& Worker() { return FWorker; }

  // True while an export or a maker runs. Closing the dialog then stops the maker; the
  // dialog closes, without a message, once the run has cleaned up.
  bool Busy() const { return FBusy; }

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreatePages();
  QWidget* CreateNewCanvasPage();
  QWidget* CreateTextPage();
  QWidget* CreateAlbumPage();
  void ConnectAlbumPage();
  void ConnectMakerPages();
  QWidget* CreateGifPage();
  QWidget* CreateHtmlPage();
  QWidget* CreateBalloonPage();
  QWidget* CreateContentPathPage();
  QWidget* CreatePaypalPage();
  QWidget* CreatePdfPage();
  QWidget* CreateMoviePage();
  // A settings page's "설정저장" (Tag 0) and "불러오기" (Tag 1) buttons, each calling click
  // with its tag.
  void SettingsButtons(QWidget* page, const char* saveName, const char* loadName, QPushButton*& save,
                       QPushButton*& load, void (TCommonDlgForm::*click)(int));

  // Message box in the editor's caption.
  void Say(const QString& text, bool error);
  // Says that the settings could not be written, naming the settings file, when saved is
  // false; returns saved.
  bool CheckSettingsSaved(bool saved, const QString& settingsFile);
  // A page's name button: asks for the file its maker writes, with the page's title and
  // filter, and puts the name into edit. A name without extension gets defaultExt (nothing
  // when defaultExt is empty); a cancelled dialog leaves edit as it was.
  void AskSaveName(QLineEdit* edit, const QString& title, const QString& filter, const QString& defaultExt);

  // ---- the photo and music lists the album and video pages share, each page showing
  // them in its own controls
  // Adds the first music file the user picks to FMusicList and to list; counter counts the songs.
  void AddMusic(QComboBox* list, QPushButton* counter);
  // The jpg photos (any letter case) of a folder the user picks; false when none was picked.
  bool AskFolderPhotos(QStringList& photos);
  // Appends the paths not yet listed to FPhotoList and says how many were listed already.
  // view gets a row for each new photo; the rows already there and their selection stay.
  void AddPhotos(const QStringList& paths, QTreeWidget* view);
  // Lists FPhotoList in view, numbered from 1.
  void RebuildFileView(QTreeWidget* view);
  // Drops the photos whose rows are selected in view from FPhotoList and renumbers view.
  void DeleteSelectedPhotos(QTreeWidget* view);
  // "파일 리스트 : 총 N 개" on caption.
  void ShowPhotoCount(QLabel* caption);
  // False with the message and the focus on the edit when w or h is outside 1..limit,
  // checked in the order width low, height high, height low, width high.
  bool CheckSize(QLineEdit* widthEdit, QLineEdit* heightEdit, int limit, const QString& tooSmall,
                 const QString& tooLarge);
  // True when the folder part of a file name is an existing folder.
  static bool FolderOfExists(const QString& fileName);
  // Exports the basket's edited photos on the worker into a private temp folder, runs
  // maker on them with the page's controls locked, and deletes the copies afterwards in
  // every case. The photos that cannot be exported are named to the user and left out;
  // when none could be, the maker does not run. The maker's own failure is the caller's
  // to report.
  // Stopped: the user closed the dialog meanwhile, and it is closed.
  enum class TMakeResult { Made, ExportFailed, MakerFailed, Stopped };
  TMakeResult ExportAndMake(QLabel* info, QProgressBar* gauge, const TPhotoMaker& maker);
  // Locks the pages and OK while a maker walks the lists; the cancel button stays, to
  // stop it.
  void SetBusy(bool busy);
  // Unlocks the pages after a run; when the user closed the dialog during the run, the
  // dialog closes now and the result is true (the caller then says nothing more).
  bool EndBusy();

  // A maker's progress, called on the worker: gauge follows on the dialog's thread.
  std::function<void(int, int)> GaugeProgress(QProgressBar* gauge);
  // After a run: a made file leaves gauge full (100 %) beside the box that says so;
  // otherwise it goes back to 0.
  static void EndGauge(QProgressBar* gauge, bool made);

  // ---- handlers
  void SelectNewSizeClick(int Tag);
  void chkNewInputClick();
  void GradientChangeColor();
  void cbxGradientStyleChange();
  void btnNewCanvasSaveLoadClick(int Tag);
  void ShapeCheckMouseDown(int Tag);
  void btnTextSaveLoadClick(int Tag);
  void btnBalloonSaveLoadClick(int Tag);
  void btnGifSaveLoadClick(int Tag);
  void btnAddBorderPathClick(int Tag);
  void btnBorderIconDelClick(int Tag);
  void btnOkClick();
  // ---- page 3, the album page (frmCommonDlgAlbum.cpp)
  void btnFindMusicClick();
  void btnSaveNameClick();
  void btnSelectFileClick();
  void btnSelectFolderClick();
  void btnSelectDeleteClick();
  void UpdateAlbumCaption();
  void RebuildAlbumFileView();
  bool PhotoListContains(const QString& path) const;
  // Writes the album package of the page's lists; true when it was made. Says why it
  // could not be made, except for the failure the OK click reports itself.
  bool MakeAlbum();
  // Lists the border (or, when ckboxTexture is on, the texture) pictures in the picker;
  // fromCode is the call of SelectPage, which lists the borders first.
  void ckboxTextureBorderClick(bool fromCode = false);
  // ---- the GIF, HTML, PDF and video pages (frmCommonDlgMakers.cpp)
  void btnGifSaveNameClick();
  void btnHtmlPathClick();
  void btnPDFPathClick();
  // The makers over the edited copies of the basket's photos; each says how it went.
  bool MakeAnimatedGif(const QStringList& photos);
  bool MakePdf(const QStringList& photos);
  bool MakeHtmlFiles(const QStringList& photos, bool grey);
  // Empties the out-of-sight page view before the next page is loaded into it.
  void ClearHtmlPreview();
  void btnAddMovieFileClick();
  void btnAddMovieFolderClick();
  void btnDelMovieFileClick();
  void btnAddMovieMusicClick();
  void btnMovieSaveNameClick();
  void UpdateMovieCaption();
  // Makes the video of the page's lists; true when the file was made (and said so).
  bool MakeMovie();

  TPhotoMaker FMakeAnimatedGif;
  TPhotoMaker FMakeHtmlFiles;
  TPhotoMaker FMakePdf;
  TPageMaker FMakeAlbum;
  TPageMaker FMakeMovie;
  TPrepareExport FPrepareExport;
  QStringList FPhotoList;
  QStringList FMusicList;
  bool FHtmlGray = false;
  QString FHtmlColorText;
  QString FHtmlGrayText;

  // ---- frame
  QTabWidget* pctrlCommon;
  QFrame* pnlHideTab;
  QFrame* pnlCommonBottom;
  QPushButton* btnOk;
  QPushButton* btnCancel;

  // ---- page 1: new canvas
  QWidget* tshtNewCanvas;
  QRadioButton* rbtnNewCanvas[8];
  QCheckBox* chkNewInput;
  QFrame* pnlInputBack;
  QLineEdit* edtNewWidth;
  QLineEdit* edtNewHeight;
  TColorButton* cbtnCanvasColor;
  QCheckBox* chkUseGradient;
  TColorButton* cbtnGradientStartColor;
  TColorButton* cbtnGradientEndColor;
  QComboBox* cbxGradientStyle;
  QLabel* imgGradient;
  QPushButton* btnNewCanvasSave;
  QPushButton* btnNewCanvasLoad;

  // ---- page 2: text box
  QWidget* tshtText;
  QPlainTextEdit* memoText;
  QComboBox* spFontName;
  TColorButton* spTextColor;
  QRadioButton* rbtnLeft;
  QRadioButton* rbtnCenter;
  QRadioButton* rbtnRight;
  QRadioButton* rbtnUseShape_0;
  QRadioButton* rbtnUseShape_1;
  QRadioButton* rbtnUseShape_2;
  QRadioButton* rbtnUseShape_3;
  QFrame* Shape1;
  QFrame* Shape2;
  QFrame* Shape3;
  TColorButton* cbtnFontBrush;
  TColorButton* cbtnFontPen;
  QCheckBox* rbtnUseShadow;
  TColorButton* spShadowColor;
  QPushButton* btnTextSave;
  QPushButton* btnTextLoad;

  // ---- page 3: album
  QWidget* tshtSlideAlbum;
  QPushButton* btnFindMusic;
  QComboBox* cboxMusicList;
  QLineEdit* edtSaveName;
  QPushButton* btnSaveName;
  QTreeWidget* lvAlbumFileView;
  QPushButton* btnSelectFile;
  QPushButton* btnSelectFolder;
  QPushButton* btnSelectDelete;
  QComboBox* cboxAlbumSkipTime;
  QRadioButton* rbtnSlideType;
  QRadioButton* rbtnPageType;
  QLabel* lblAlbumCaption;
  QLabel* lblSlideAlbumInfo;
  QProgressBar* gbarProgress;

  // ---- page 4: animated GIF
  QWidget* tshtAnimationGif;
  QLineEdit* edtGifWidth;
  QLineEdit* edtGifHeight;
  QLineEdit* edtFrameSecond;
  QComboBox* cboxGifEffect;
  TColorButton* spGifColor;
  QRadioButton* rbtnGifPaperFull;
  QRadioButton* rbtnGifImageFull;
  QLineEdit* edtGifSaveName;
  QPushButton* btnGifSaveName;
  QLabel* lblGifInfo;
  QProgressBar* gbarGifProgress;
  QPushButton* btnGifSave;
  QPushButton* btnGifLoad;

  // ---- page 5: HTML pages
  QWidget* tshtSaveTohtml;
  QLineEdit* edtHtmlSavePath;
  QPushButton* btnHtmlPath;
  QLabel* lblHtmlInfo;
  QProgressBar* gbarHtmlProgress;
  QLabel* imgWebSaveToHtml;
  QTextBrowser* webSaveToHtml;
  QFrame* pnlFont;

  // ---- page 6: balloon
  QWidget* tshtBalloon;
  QPlainTextEdit* memoBalloonText;
  QComboBox* spBalloonFontName;
  TColorButton* spBalloonTextColor;
  QRadioButton* rbtnBalloonLeft;
  QRadioButton* rbtnBalloonCenter;
  QRadioButton* rbtnBalloonRight;
  QRadioButton* rbtnBalloonTail0;
  QRadioButton* rbtnBalloonTail1;
  QRadioButton* rbtnBalloonTail2;
  QRadioButton* rbtnBalloonTail3;
  TColorButton* cbtnBalloonBrush;
  TColorButton* cbtnBalloonPen;
  QPushButton* btnBalloonSave;
  QPushButton* btnBalloonLoad;

  // ---- page 7: content folders
  QWidget* tshtContentPathLink;
  QListWidget* lbBorderPath;
  QPushButton* btnAddBorderPath;
  QPushButton* btnBorderDel;
  QListWidget* lbIconPath;
  QPushButton* btnAddIconPath;
  QPushButton* btnIconDel;

  // ---- page 8: donation
  QWidget* tshtPaypal;
  QPlainTextEdit* memoPaypal;

  // ---- page 9: PDF
  QWidget* tshtMultiPDF;
  QLineEdit* edtPdfSaveName;
  QPushButton* btnPDFPath;
  QLabel* lblPdfInfo;
  QProgressBar* gbarPdfProgress;
  QLineEdit* edtPdfTitle;
  QLineEdit* edtPdfAuthor;
  QLineEdit* edtPdfSubject;

  // ---- page 10: video
  QWidget* tshtMakeMovie;
  QTreeWidget* lvMovieFileView;
  QPushButton* btnAddMovieFile;
  QPushButton* btnAddMovieFolder;
  QPushButton* btnDelMovieFile;
  QLabel* lblMovieAlbumCaption;
  QPushButton* btnAddMovieMusic;
  QComboBox* cboxMovieMusic;
  QLineEdit* edtMovieSaveName;
  QPushButton* btnMovieSaveName;
  QComboBox* cboxMovieEffectTime;
  QComboBox* cboxMovieEffect;
  QComboBox* cboxMovieResolution;
  QComboBox* cboxMovieBps;
  QCheckBox* rbtnUseMovieBorder;
  QFrame* pnlBorderBack;
  QRadioButton* ckboxBorder;
  QRadioButton* ckboxTexture;
  QLabel* lblMakeMovieInfo;
  QProgressBar* gbarMakeMovie;
  // The border picker of the video page while that page is shown.
  Tdlg_ComboBoxExForm* dlg_ComboBoxExForm = nullptr;

  uint8_t FPage = 0;
  bool FBusy = false;
  bool FCloseAsked = false;  // closed during a run: close once it has ended
  TWorkerRun FWorker;
};

}  // namespace zant::editor
