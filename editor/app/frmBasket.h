// The photo basket's strip: the thumbnails of up to 50 photos above the canvas. The user
// opens photos into it, picks one to edit, deletes photos, saves the current one or all
// of them, and starts the multi-photo makers. The photos and their records are the
// basket model's (TBasket); the form shows them and talks to the user.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "EditorShared.h"
#include "uBasket.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;

namespace zant {
class TBasketItem;
}

namespace zant::editor {

class TBasketForm : public QWidget, public TPhotoRecords {
  Q_OBJECT
 public:
  // Photos one open, drop or paste may bring into the basket (AddItem itself may pass it).
  static constexpr int BasketLimit = TBasket::Limit;
  // Side of the square a thumbnail is fitted into.
  static constexpr int ThumbnailSide = 55;

  explicit TBasketForm(QWidget* parent = nullptr);
  ~TBasketForm() override;  // frees every item and its working copies

  // The photos and their records.
  TBasket& Basket() { return FBasket; }
  const TBasket& Basket() const { return FBasket; }
  // The canvas that shows the picked photo; nullptr: none (photos are only listed).
  void SetCanvas(TBasketCanvas* canvas) { FBasket.SetCanvas(canvas); }
  // The save menu's entries for the output dialog (GIF, HTML and PDF makers) end in
  // this call, made with the page to open and, for HTML, whether the text is black;
  // whoever owns the output dialog sets it.
  void SetOutputDialog(std::function<void(TCommonDlgPage Page, bool HtmlGray)> show) { FShowOutputDialog = std::move(show); }

  // The open dialog, then AddFiles with the chosen files; the canvas stays as it is.
  void OpenPhotos();
  // The open command, as its button gives it (the main window's Ctrl+O).
  void OpenCommand();
  // Adds one picture file and makes it the current photo; false when it was not added.
  [[nodiscard]] bool AddFile(const QString& FileName);
  // Adds readable files in order, up to the limit (told once); the files that cannot be
  // read are listed with their reasons in one message at the end. The current photo is
  // kept. Returns how many were added.
  int AddFiles(const QStringList& Files);
  // The same without the gauge, then the last added photo becomes the current one (a
  // drop or a paste); how many were added.
  int AddFilesAndShowLast(const QStringList& Files);
  // The one way a photo enters the basket: a thumbnail and its file, which must exist.
  [[nodiscard]] bool AddItem(const QImage& Thumbnail, const QString& FileName);
  // Hands photo Index to the editor; an index out of range does nothing.
  void SelectPhoto(int Index);
  // Removes photo Index with its working copies and clears the canvas.
  void DeleteItem(int Index);
  // Removes every photo with its working copies; the canvas is left alone.
  void ClearItems();
  void UpdateCountLabel();

  int ItemCount() const { return FBasket.Count(); }
  // The photo last handed to the editor, -1 when none.
  int CurrentIndex() const { return FBasket.CurrentIndex(); }
  // The record of photo Index; nullptr out of range.
  TBasketItem* Item(int Index) const override;
  // The photo file of thumbnail Index; empty out of range.
  QString FileNameOf(int Index) const;
  // The highlighted thumbnail, -1 when none.
  int HighlightedIndex() const override;
  // Highlights thumbnail Index (-1: none) without selecting the photo.
  void HighlightThumbnail(int Index);
  // Replaces the picture of thumbnail Index (the editor's live preview of the canvas).
  void SetThumbnail(int Index, const QImage& Picture) override;
  // The tool folder in the shared folder, where the makers' edited copies go.
  const QString& WorkFolder() const { return FWorkFolder; }

  // The size a picture of Width x Height gets in the strip: fitted into 55 x 55 with its
  // aspect, enlarged or reduced, never below 1 x 1.
  static QSize ThumbnailSize(int Width, int Height);
  // The file name a save gets for the typed name and the chosen filter (1..7), and the
  // format extension in Ext. An extension already there, in any letter case, is kept.
  static QString SaveFileNameFor(const QString& Typed, int FilterIndex, QString& Ext) {
    return TBasket::SaveFileNameFor(Typed, FilterIndex, Ext);
  }

  // Draws the caption of one thumbnail cell whose top-left corner is (Left, Top).
  void enBasketViewImageDraw(QPainter& Painter, int Index, int Left, int Top);

 private slots:
  void enBasketViewImageSelect(int Index);
  void actOpenOriginalExecute();
  void actDeleteMenuExecute();
  void actDeleteExecute();
  void actDeleteAllExecute();
  void actSaveMenuExecute();
  void actSaveExecute();
  void actSaveAllExecute();
  void actTransferExecute();
  void actBasketLeftExecute();
  void actBasketRightExecute();

 private:
  // The canvas's edit mode; the layer mode without a canvas.
  TEditMode EditMode() const { return FBasket.Canvas() ? FBasket.Canvas()->CanvasEditMode() : TEditMode::Layers; }
  bool AddFilesOrOne(const QStringList& Files, bool AdvanceGauge, int& Added);
  // Saves every photo as a JPEG into Folder on a worker while the gauge shows the
  // progress; the canvas keeps its photo meanwhile. Afterwards the highlighted photo is
  // current, or the last one when none was highlighted.
  [[nodiscard]] TBasket::TSaveResult SaveEachPhoto(const QString& Folder);
  void OpenOutputPage(TCommonDlgPage Page, bool HtmlGray);
  // The counter as "[ Index + 1/count ] (limit)".
  void ShowCount(int Index);

  TBasket FBasket;
  TWorkerRun FSaveWorker;  // save-all's writing, off the window's thread
  TWorkerRun FLoadWorker;  // reading the thumbnails of added photos
  QString FWorkFolder;
  std::function<void(TCommonDlgPage Page, bool HtmlGray)> FShowOutputDialog;

  QListWidget* enBasketView;
  QPushButton* btnOpen;
  QPushButton* btnDelete;
  QPushButton* btnSaveMenu;
  QPushButton* spSkinButton6;
  QPushButton* spSkinButton3;
  QPushButton* spSkinButton4;
  QLabel* lblBasketCountInfo;
  QProgressBar* gbarProgress;
  QMenu* popDelete;
  QMenu* popSave;

  QAction* actOpenOriginal;
  QAction* actDeleteMenu;
  QAction* actDelete;
  QAction* actDeleteAll;
  QAction* actSaveMenu;
  QAction* actSave;
  QAction* actSaveAll;
  QAction* actSaveAnimationGif;
  QAction* actSavePdf;
  QAction* actSaveToHtmlColor;
  QAction* actSaveToHtmlGray;
  QAction* actTransfer;
  QAction* actBasketLeft;
  QAction* actBasketRight;
};

}  // namespace zant::editor
