// The outline window: the user gives the selected photo a shaped outline (none, rounded
// corners, an ellipse, a soft fade toward edges, or the shape of a mask picture from the
// shared mask folder), seen live on a small preview. The editor stores the choice in the
// photo layer after OK.
#pragma once

#include <QDialog>
#include <QStringList>

#include "Bitmap32.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

namespace zant::editor {

class TImageProcForm : public QDialog {
  Q_OBJECT
 public:
  explicit TImageProcForm(QWidget* owner = nullptr);

  // The photo, reduced (or enlarged) to fit the 266 x 199 preview.
  void SetPicture(const TBitmap32& picture);
  // Ticks the controls for style and param and shows the result on the preview.
  void ApplyStyle(int style, int param);
  // Selects the thumbnail whose name is fileName's with ".jpg" (exact case).
  void SelectMaskFile(const QString& fileName);
  // The style and parameter the controls show.
  void GetStyle(int& style, int& param) const;
  // The mask picture for the layer: the temporary folder's .bmp of the selected
  // thumbnail; empty without a selection or when that file does not exist.
  QString GetMaskFile() const;

  // The mask folder (shared content) and the thumbnail files found there.
  static QString MaskFolder();
  const QStringList& MaskThumbnails() const { return FMaskFiles; }
  const TBitmap32& Preview() const { return FPreview; }
  const TBitmap32& Shown() const { return FShown; }

 private:
  // ---- controls (objectName = member name)
  QLabel* imgPreview;
  QRadioButton *rbtnStyleEmpty, *rbtnStyleRoundRect, *rbtnStyleEllipse, *rbtnStyleGradient, *rbtnStyleMask;
  QSlider* tbarStyleRoundRectValue;
  QRadioButton* rbtnGradientValue[7];
  QListWidget* enMaskView;
  QPushButton *btnMaskLeftMove, *btnMaskRightMove, *btnOk, *btnCancel;

  void LoadMasks();
  void rbtnStyleEmptyClick(QObject* sender);
  // The same from a control's signal: a memory shortage is told, the preview stays.
  void Previewing(QObject* sender);
  void ShowMask();
  void ShowPreview();
  // OK: a mask style whose picture cannot be read is said here, where another can be
  // picked, and the window stays open.
  void btnOkClick();

  TBitmap32 FPreview;
  TBitmap32 FShown;
  QStringList FMaskFiles;  // full paths of the .jpg thumbnails
  bool FApplying = false;
  QString FMaskError;  // why the selected mask gives no shape, "name.png: reason"; empty when it does
};

// The mask picture the outline routines read for the mask png: a .bmp of the same name in
// the user's private temporary folder, made from the png (transparency drawn over
// transparent black, colours inverted) the first time and again whenever the png is newer.
// Written atomically. Empty when the png is missing or cannot be read, or the .bmp cannot
// be written; *error (when given) then says why, after the png's name.
QString MakeMaskBitmap(const QString& pngFile, QString* error = nullptr);

// Sets the outline entry to this window in the editor's set of windows.
struct TEditorWindows;
void InstallOutlineWindow(TEditorWindows& windows);

}  // namespace zant::editor
