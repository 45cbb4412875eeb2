// The print window: prints the flattened canvas on the current printer, filling the
// printable page or at one of the usual photo print sizes centred on it, with a preview
// of the paper and the photo's place on it. The editor's print command opens it.
#pragma once

#include <QDialog>
#include <QImage>

#include "Types.h"

class QLabel;
class QFrame;
class QRadioButton;
class QPushButton;

namespace zant {
class IPrinterDevice;
class TBitmap32;
}  // namespace zant

namespace zant::editor {

// W x H fitted into Bounds (aspect kept, sizes truncated), at Bounds' top-left or, with
// Center, moved by half the spare width and height.
TRect FitRectCentered(const TRect& Bounds, int W, int H, bool Center);

class TPrintForm : public QDialog {
  Q_OBJECT
 public:
  // Print sizes in inches, by the index of their button; 0 is the whole printable page.
  static constexpr int SizeCount = 7;
  static constexpr int SizeInches[SizeCount][2] = {{0, 0}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {8, 10}, {10, 15}};

  explicit TPrintForm(IPrinterDevice& Printer, QWidget* parent = nullptr);

  // The picture to print (kept as a 24-bit copy); an empty one is ignored.
  void SetPicture(const TBitmap32& Picture);
  // The index of the first ticked size button, 0 when none is ticked.
  int SelectedSize() const;
  // Gives the paper preview the physical sheet's shape inside its panel.
  void LayoutPreview();
  // The area the chosen size takes on the printed page (printable-area pixels) and the
  // picture's place in it.
  TRect PrintArea() const;
  TRect PicturePlace(const TRect& Area) const;

 public slots:
  void rbtnSelectType0Click();
  void rbtnHorzVertClick();
  void btnPrintSetupClick();
  void btnPrintClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLabel* OriginalImage;
  QFrame* pnlMainClientBack;
  QWidget* pbxPaint;
  QLabel* lblPaper;
  QLabel* lblSize;
  QLabel* lblPrinter;
  QRadioButton* rbtnSelectType[SizeCount];
  QRadioButton* rbtnHorz;
  QRadioButton* rbtnVert;
  QPushButton* btnPrintSetup;
  QPushButton* btnPrint;

  void pbxPaintPaint();
  // True when size index does not fit the printable page.
  bool SizeExceedsPage(int Index) const;
  void TickWholePage();

  IPrinterDevice& FPrinter;
  QImage FPicture;  // 24-bit
};

}  // namespace zant::editor
