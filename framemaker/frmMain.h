// The frame maker's main window: the user opens a picture (or a frame of the suite or of
// two other photo programs), places the eight pieces and the photo hole with spin edits
// while guides show them on the picture, previews the frame around a sample photo and
// saves it as a frame file, under a chosen name or straight into the shared frames
// folder. It also converts a whole folder of PhotoWorks frames.
#pragma once

#include <QMainWindow>
#include <array>

#include "Types.h"
#include "uFrameDocument.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;

namespace zant {
class TBitmapLayer;
class TImgView32;
}  // namespace zant

namespace zant::framemaker {

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  const TFrameDocument& Document() const { return FDocument; }
  const std::array<TRect, kPieceCount>& PieceRects() const { return FPieceRects; }
  const TBitmapLayer* GuideLayer() const { return FGuideLayer; }
  const QString& PreviewFile() const { return FPreviewFile; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void btnOpenImageClick();
  void btnOpenPhotoworksClick();
  void btnOpenPhotoScapeClick();
  void btnOpenZtframeClick();
  void sedtPositionChange();
  void OnZoomControlClick();
  void btnPreviewClick();
  void btnBatchClick();
  void muiSaveZtframeClick();
  void muiSaveToFrameFolderClick();
  void btnCloseClick();
  void muiHelpClick();
  void pnlSendMailClick();

 private:
  void FormCreate();
  void FormClose();
  void BuildControls();
  void BuildMenu();
  void imgViewMouseMove(int x, int y);

  // Asks for a file with the open dialog, then opens it through open into a new
  // document, which replaces the frame being edited only once it, the view's picture and
  // the guides are all made; a failure (a shortage too) is told and leaves the frame as
  // it was.
  void OpenWith(const QString& title, const QString& filter,
                bool (TFrameDocument::*open)(const QString&, QString*));
  void EnableSpins(bool enabled);
  // Puts the document's title and values into the controls.
  void ShowDocument();
  TFrameSettings SettingsFromControls() const;
  void Zoom(int kind);
  // sender: the spin edit that changed, or nullptr.
  void DrawGuides(QSpinBox* sender);
  // Writes the frame as the controls show it; false when nothing could be written, with
  // *error saying why.
  [[nodiscard]] bool SaveFrameFile(const QString& fileName, QString* error);
  // False when the user, warned that pieces reach outside the picture, chose not to save.
  bool ConfirmPiecesFit();
  void Information(const QString& text);
  void Error(const QString& text);

  TFrameDocument FDocument;
  TBitmapLayer* FGuideLayer = nullptr;
  QString FTempFolder;
  QString FPreviewFile;
  std::array<TRect, kPieceCount> FPieceRects{};
  std::array<QSpinBox*, 20> FSpins{};

  TImgView32* imgView;
  QLineEdit* edtTitle;
  QComboBox* cboxCenterMethod;
  QSpinBox* sedtTLX;
  QSpinBox* sedtTLY;
  QSpinBox* sedtTCX;
  QSpinBox* sedtTCY;
  QSpinBox* sedtTRX;
  QSpinBox* sedtTRY;
  QSpinBox* sedtCLX;
  QSpinBox* sedtCLY;
  QSpinBox* sedtCRX;
  QSpinBox* sedtCRY;
  QSpinBox* sedtBLX;
  QSpinBox* sedtBLY;
  QSpinBox* sedtBCX;
  QSpinBox* sedtBCY;
  QSpinBox* sedtBRX;
  QSpinBox* sedtBRY;
  QSpinBox* sedtStartX;
  QSpinBox* sedtStartY;
  QSpinBox* sedtEndX;
  QSpinBox* sedtEndY;
  QPushButton* spSkinButton1;  // 확대
  QPushButton* spSkinButton3;  // 1:1
  QPushButton* spSkinButton5;  // 축소
  QPushButton* spSkinButton4;  // 자동맞춤
  QPushButton* btnPreview;
  QPushButton* btnBatch;
  QStatusBar* sbarStatus;
  QLabel* pnlStatusBar;
  QLabel* pnlSendMail;
  QLabel* lblNote;
  QAction* btnOpenImage;
  QAction* btnOpenPhotoworks;
  QAction* btnOpenPhotoScape;
  QAction* btnOpenZtframe;
  QAction* muiSaveZtframe;
  QAction* muiSaveToFrameFolder;
  QAction* btnClose;
  QAction* N4;    // 확대
  QAction* N111;  // 1:1
  QAction* N5;    // 축소
  QAction* N6;    // 자동맞춤
  QAction* N10;   // 액자 미리보기
  QAction* muiHelp;
};

}  // namespace zant::framemaker
