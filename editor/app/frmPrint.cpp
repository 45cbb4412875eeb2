/*
 * Runs the print window: a preview panel draws the physical sheet, with the photo fitted either to
 * the whole sheet or to a centred photo print size, and printing sends the photo to the printer
 * fitted to the same area of the printable page. The orientation buttons and the printer's own
 * landscape setting are kept in step in both directions, and any change of orientation or printer
 * setup checks the chosen size again. When a size no longer fits, the selection falls back to the
 * whole page. Painting of the preview goes through an event filter on pbxPaint, and the preview's
 * pixel sizes come from the printer's dpi and physical page size.
 */
#include "frmPrint.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "Bitmap32.h"
#include "Dialogs.h"
#include "EditorShared.h"
#include "MemoryShortage.h"
#include "PrinterDevice.h"

namespace zant::editor {

namespace {

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

// With no size to fit, the result is an empty rectangle at Bounds' top-left. Example: Bounds 290 x
// 394 and a 100 x 200 picture give scale min(2.9, 1.97) = 1.97, so 197 x 394, shifted right by
// (290 - 197) / 2 = 46.
TRect FitRectCentered(const TRect& Bounds, int W, int H, bool Center) {
  if (W <= 0 || H <= 0) return TRect{Bounds.Left, Bounds.Top, Bounds.Left, Bounds.Top};
  const double scale = std::min(double(Bounds.Width()) / W, double(Bounds.Height()) / H);
  const int w = int(W * scale);
  const int h = int(H * scale);
  TRect r{Bounds.Left, Bounds.Top, Bounds.Left + w, Bounds.Top + h};
  if (Center) {
    const int dx = (Bounds.Width() - w) / 2;
    const int dy = (Bounds.Height() - h) / 2;
    r = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  }
  return r;
}

TPrintForm::TPrintForm(IPrinterDevice& Printer, QWidget* parent) : QDialog(parent), FPrinter(Printer) {
  setObjectName("PrintForm");
  setWindowTitle("인쇄하기");
  setFixedSize(560, 420);

  // The picture is kept but never shown in the window.
  OriginalImage = new QLabel(this);
  OriginalImage->setObjectName("OriginalImage");
  // Parked far off the window as well as hidden, so it never takes space or clicks.
  OriginalImage->setGeometry(-10000, -10000, 10, 10);
  OriginalImage->hide();

  pnlMainClientBack = new QFrame(this);
  pnlMainClientBack->setObjectName("pnlMainClientBack");
  pnlMainClientBack->setGeometry(8, 8, 300, 404);
  pnlMainClientBack->setStyleSheet("QFrame#pnlMainClientBack { background: #808080; }");
  pbxPaint = new QWidget(pnlMainClientBack);
  pbxPaint->setObjectName("pbxPaint");
  pbxPaint->installEventFilter(this);

  const int x = 324;
  lblPaper = new QLabel("인쇄용지 설정", this);
  lblPaper->setObjectName("lblPaper");
  lblPaper->setGeometry(x, 8, 220, 20);
  // rbtnHorz is the not-landscape button and rbtnVert the landscape one; rbtnHorzVertClick and the
  // start-up tick below both rely on this pairing.
  rbtnHorz = new QRadioButton("세로형", this);
  rbtnHorz->setObjectName("rbtnHorz");
  rbtnHorz->setGeometry(x + 8, 32, 100, 22);
  rbtnVert = new QRadioButton("가로형", this);
  rbtnVert->setObjectName("rbtnVert");
  rbtnVert->setGeometry(x + 112, 32, 100, 22);
  auto* orientation = new QButtonGroup(this);
  orientation->addButton(rbtnHorz);
  orientation->addButton(rbtnVert);

  lblSize = new QLabel("인쇄 규격 (inch) 설정", this);
  lblSize->setObjectName("lblSize");
  lblSize->setGeometry(x, 68, 220, 20);
  static const char* const captions[SizeCount] = {"전체", "3 * 5 ", "4 * 6", "5 * 7", "6 * 8 ", "8 * 10", "10 * 15"};
  auto* sizes = new QButtonGroup(this);
  for (int i = 0; i < SizeCount; ++i) {
    rbtnSelectType[i] = new QRadioButton(captions[i], this);
    rbtnSelectType[i]->setObjectName(QStringLiteral("rbtnSelectType%1").arg(i));
    // Two columns of 104 pixels, one row per pair: index 5 lands in the second column of the third
    // row, at x + 112, y 144.
    rbtnSelectType[i]->setGeometry(x + 8 + (i % 2) * 104, 92 + (i / 2) * 26, 100, 22);
    sizes->addButton(rbtnSelectType[i], i);
  }
  // The last size stays in the group and in SizeInches but cannot be picked from the window.
  rbtnSelectType[6]->hide();

  lblPrinter = new QLabel("프린터 설정", this);
  lblPrinter->setObjectName("lblPrinter");
  lblPrinter->setGeometry(x, 210, 220, 20);
  btnPrintSetup = new QPushButton(" 프린터 설정하기", this);
  btnPrintSetup->setObjectName("btnPrintSetup");
  btnPrintSetup->setGeometry(x + 8, 234, 212, 32);
  btnPrint = new QPushButton(" 인쇄하기", this);
  btnPrint->setObjectName("btnPrint");
  btnPrint->setGeometry(x + 8, 372, 212, 40);

  // The buttons start from the printer's own orientation, so the preview and the
  // printer never disagree.
  (FPrinter.Landscape() ? rbtnVert : rbtnHorz)->setChecked(true);
  rbtnSelectType[0]->setChecked(true);

  for (int i = 0; i < SizeCount; ++i)
    connect(rbtnSelectType[i], &QRadioButton::clicked, this, &TPrintForm::rbtnSelectType0Click);
  connect(rbtnHorz, &QRadioButton::clicked, this, &TPrintForm::rbtnHorzVertClick);
  connect(rbtnVert, &QRadioButton::clicked, this, &TPrintForm::rbtnHorzVertClick);
  connect(btnPrintSetup, &QPushButton::clicked, this, &TPrintForm::btnPrintSetupClick);
  // Printing sends the whole photo to the printer: a shortage on the way is told, and the
  // window stays for another try.
  connect(btnPrint, &QPushButton::clicked, this,
          [this] { (void)RunWithinMemory(this, [this] { btnPrintClick(); }, PrintOutOfMemoryText()); });

  LayoutPreview();
}

void TPrintForm::SetPicture(const TBitmap32& Picture) {
  if (!Picture.Empty()) FPicture = Picture.ToRgbQImage();
  LayoutPreview();
}

int TPrintForm::SelectedSize() const {
  for (int i = 0; i < SizeCount; ++i)
    if (rbtnSelectType[i]->isChecked()) return i;
  return 0;
}

void TPrintForm::LayoutPreview() {
  const QSize paper = FPrinter.PhysicalPageSize();
  // A 5-pixel grey margin inside the panel; with the 300 x 404 panel the sheet is fitted into 290
  // x 394.
  const TRect bounds{5, 5, pnlMainClientBack->width() - 5, pnlMainClientBack->height() - 5};
  pbxPaint->setGeometry(ToQRect(FitRectCentered(bounds, paper.width(), paper.height(), true)));
  pbxPaint->update();
}

bool TPrintForm::SizeExceedsPage(int Index) const {
  if (Index <= 0 || Index >= SizeCount) return false;
  // Only the printable part of the sheet takes ink, so that is what a size must fit.
  const QSize page = FPrinter.PageSize();
  // Sizes are width-first in both orientations, so a size can fit in portrait and not in
  // landscape. Example: at 300 dpi a 4 x 6 size needs 1200 x 1800 printable pixels.
  return FPrinter.DpiX() * SizeInches[Index][0] > page.width() ||
         FPrinter.DpiY() * SizeInches[Index][1] > page.height();
}

void TPrintForm::TickWholePage() {
  rbtnSelectType[0]->setChecked(true);
  // Index 0 never exceeds the page, so this call only repaints and cannot loop back here.
  rbtnSelectType0Click();
}

void TPrintForm::rbtnSelectType0Click() {
  if (SizeExceedsPage(SelectedSize())) {
    ShowMessage(this, ProgramTitle(), "인쇄 용지보다 선택한 인쇄규격이 큽니다.", TMsgButtons::OK, TMsgIcon::Information);
    TickWholePage();
    return;
  }
  pbxPaint->update();
}

void TPrintForm::rbtnHorzVertClick() {
  // The printer is switched before the size check, because SizeExceedsPage reads the page size of
  // the new orientation; a size that no longer fits is dropped without a message.
  FPrinter.SetLandscape(!rbtnHorz->isChecked());
  if (SizeExceedsPage(SelectedSize())) TickWholePage();
  LayoutPreview();
}

void TPrintForm::btnPrintSetupClick() {
  // Only an accepted setup can change the printer; the buttons are then set from its orientation,
  // and rbtnHorzVertClick writes that back and checks the size again.
  if (FPrinter.Setup(this)) {
    LayoutPreview();
    (FPrinter.Landscape() ? rbtnVert : rbtnHorz)->setChecked(true);
    rbtnHorzVertClick();
  }
  LayoutPreview();
}

TRect TPrintForm::PrintArea() const {
  const QSize page = FPrinter.PageSize();
  const int size = SelectedSize();
  // Whole page: the photo may use the full printable area. Otherwise, e.g. a 2400 x 3300 page at
  // 300 dpi with 4 x 6 gives 1200 x 1800 centred at (600, 750)-(1800, 2550).
  if (size == 0) return TRect{0, 0, page.width(), page.height()};
  const int sw = FPrinter.DpiX() * SizeInches[size][0];
  const int sh = FPrinter.DpiY() * SizeInches[size][1];
  return TRect{(page.width() - sw) / 2, (page.height() - sh) / 2, (page.width() + sw) / 2, (page.height() + sh) / 2};
}

TRect TPrintForm::PicturePlace(const TRect& Area) const {
  return FitRectCentered(Area, FPicture.width(), FPicture.height(), true);
}

void TPrintForm::btnPrintClick() {
  // Without a picture nothing happens and the window stays open.
  if (FPicture.isNull()) return;
  if (!FPrinter.Ready()) {
    ShowMessage(this, ProgramTitle(), "사용할 수 있는 프린터가 없습니다.\n프린터 설정하기에서 프린터를 골라 주세요.",
                TMsgButtons::OK, TMsgIcon::Information);
    return;
  }
  QString error;
  if (!FPrinter.PrintPicture(FPicture, ToQRect(PicturePlace(PrintArea())), &error)) {
    // The window stays open, so the user can pick another printer and try again.
    ShowMessage(this, ProgramTitle(), "인쇄하지 못했습니다.\n" + error, TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  // Only a successful print closes the window.
  accept();
}

bool TPrintForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == pbxPaint && e->type() == QEvent::Paint) {
    pbxPaintPaint();
    // Returning true keeps the widget's own paint from running after ours; QPainter may only draw
    // on pbxPaint inside its paint event, which is why the drawing is done here.
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void TPrintForm::pbxPaintPaint() {
  QPainter painter(pbxPaint);
  const int bw = pbxPaint->width();
  const int bh = pbxPaint->height();
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(0, 0, bw - 1, bh - 1);
  TRect area{1, 1, bw - 1, bh - 1};
  const int size = SelectedSize();
  const QSize paper = FPrinter.PhysicalPageSize();
  // The zero check guards the divisions below; without a size, the photo is fitted into the white
  // sheet inside its border.
  if (size > 0 && paper.width() > 0 && paper.height() > 0) {
    // Inches are turned into preview pixels through printer pixels over the sheet's pixel width,
    // with 64-bit products against overflow. Example: 300 dpi x 200 preview pixels x 4 inches /
    // 2550 = 94.
    const int w = int(qint64(FPrinter.DpiX()) * bw * SizeInches[size][0] / paper.width());
    const int h = int(qint64(FPrinter.DpiY()) * bh * SizeInches[size][1] / paper.height());
    area = TRect{(bw - w) / 2, (bh - h) / 2, (bw + w) / 2, (bh + h) / 2};
  }
  if (!FPicture.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ToQRect(PicturePlace(area)), FPicture);
  }
}

}  // namespace zant::editor
