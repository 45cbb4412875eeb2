/*
 * Checks the print dialog against FakePrinter, whose page geometry comes from paper size, side
 * margins and one dpi, and against a printer that writes a PDF. FitRectCentered's truncating and
 * centring arithmetic is tested on its own first. The form tests cover which print sizes the
 * printable page accepts in each orientation, where the picture lands, and how a failed job or
 * missing printer is told while the dialog stays open. The PDF test reads the written file back
 * through the pdfinfo tool.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "Bitmap32.h"
#include "Dialogs.h"
#include "PrinterDevice.h"
#include "ZantTestSupport.h"
#include "NamedControl.h"
#include "frmPrint.h"

using namespace zant;
using namespace zant::editor;

namespace {

// The message expected when a chosen size is larger than the printable page.
const QString kTooBig = "인쇄 용지보다 선택한 인쇄규격이 큽니다.";

// A printer of known geometry: paper and side margins in inches at one resolution.
class FakePrinter : public IPrinterDevice {
 public:
  // Paper and margin are in inches; the one dpi serves both axes.
  FakePrinter(int dpi, double paperW, double paperH, double margin)
      : dpi(dpi), paperW(paperW), paperH(paperH), margin(margin) {}
  bool Ready() const override { return ready; }
  int DpiX() const override { return dpi; }
  int DpiY() const override { return dpi; }
  // In device pixels: A4 at 300 dpi rounds to 2480 x 3508; landscape swaps the sides.
  QSize PhysicalPageSize() const override {
    const QSize s(qRound(paperW * dpi), qRound(paperH * dpi));
    return landscape ? s.transposed() : s;
  }
  // The margin comes off all four sides: 0.1 inch at 300 dpi is 30 pixels, so A4 leaves 2420 x
  // 3448.
  QSize PageSize() const override {
    const int m = qRound(margin * dpi);
    const QSize p = PhysicalPageSize();
    return QSize(p.width() - 2 * m, p.height() - 2 * m);
  }
  bool Landscape() const override { return landscape; }
  void SetLandscape(bool l) override { landscape = l; }
  bool Setup(QWidget*) override { return false; }
  // Counts jobs and records the picture size and target; when set to fail it also fills the error
  // text the form must pass on.
  bool PrintPicture(const QImage& picture, const QRect& target, QString* error) override {
    ++jobs;
    printedSize = picture.size();
    printedAt = target;
    if (!succeed && error) *error = "paper jam";
    return succeed;
  }
  int dpi;
  double paperW, paperH, margin;
  bool landscape = false;
  bool ready = true;
  bool succeed = true;
  int jobs = 0;
  QSize printedSize;
  QRect printedAt;
};

TBitmap32 Picture(int w, int h) {
  TBitmap32 b;
  b.SetSize(w, h);
  // An opaque colour, alpha byte FF.
  b.Clear(0xFF336699);
  return b;
}

struct FitCase {
  TRect bounds;
  int w, h;
  bool center;
  TRect expected;
};

TEST(FitRectCentered, KeepsShapeTruncatesAndCentresByIntegerHalves) {
  // 200 x 200 in 100 x 50 fits as 50 x 50, centred by (100 - 50) / 2 = 25. In 290 x 394 bounds,
  // 4961 x 7016 is height-bound: 394 * 4961 / 7016 truncates to 278, spare 12, half 6, so left 5 +
  // 6 = 11 and right 289. A zero width gives an empty rect.
  const FitCase cases[] = {
      {{0, 0, 100, 50}, 200, 200, true, {25, 0, 75, 50}},
      {{0, 0, 100, 50}, 200, 200, false, {0, 0, 50, 50}},
      {{10, 10, 110, 110}, 3, 2, true, {10, 27, 110, 93}},   // 100 x 66, 34 spare -> 17
      {{5, 5, 295, 399}, 4961, 7016, true, {11, 5, 289, 399}},
      {{0, 0, 100, 100}, 0, 10, true, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    const TRect r = FitRectCentered(c.bounds, c.w, c.h, c.center);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " -> " << r.Left << "," << r.Top << "," << r.Right << ","
                             << r.Bottom;
  }
}

// A4 with 0.1 inch side margins.
constexpr double kA4W = 210 / 25.4, kA4H = 297 / 25.4;

// size picks the rbtnSelectType button; accepted says whether the form keeps it or falls back to
// 0.
struct PrintSizeCase {
  const char* what;
  double paperW, paperH, margin;
  int size;
  bool landscape;
  bool accepted;
};

class PrintSizes : public ::testing::TestWithParam<PrintSizeCase> {};

TEST_P(PrintSizes, ASizeMustFitThePrintablePageElseTheWholePageIsTaken) {
  const PrintSizeCase& c = GetParam();
  TScopedDialogs dialogs;
  FakePrinter printer(600, c.paperW, c.paperH, c.margin);
  TPrintForm form(printer);
  // rbtnVert turns the paper to landscape before the size is chosen.
  if (c.landscape) test::Named<QRadioButton>(&form, "rbtnVert")->click();
  test::Named<QRadioButton>(&form, QStringLiteral("rbtnSelectType%1").arg(c.size))->click();
  EXPECT_EQ(form.SelectedSize(), c.accepted ? c.size : 0);
  EXPECT_EQ(dialogs.script.Messages(), c.accepted ? QStringList{} : QStringList{kTooBig});
  if (!c.accepted) {
    EXPECT_TRUE(test::Named<QRadioButton>(&form, "rbtnSelectType0")->isChecked());
  }
}

// A4 less 0.1 inch margins is about 8.07 x 11.49 inches, so 8 x 10 fits upright but not turned,
// and 15 inches never fits.
INSTANTIATE_TEST_SUITE_P(Cases, PrintSizes, ::testing::Values(
    PrintSizeCase{"8x10 portrait on A4", kA4W, kA4H, 0.1, 5, false, true},
    PrintSizeCase{"8x10 landscape on A4", kA4W, kA4H, 0.1, 5, true, false},
    PrintSizeCase{"10x15 on A4", kA4W, kA4H, 0.1, 6, false, false},
    PrintSizeCase{"3x5 landscape on A4", kA4W, kA4H, 0.1, 1, true, true},
    // 8 inches fit the 8.5 inch sheet but not the 7.9 inches a printer can reach.
    PrintSizeCase{"8x10 on letter with wide margins", 8.5, 11, 0.3, 5, false, false}));

// Clicking a size that does not fit shows a message; turning the paper drops a chosen size
// silently, and the preview widget takes the new shape.
TEST(PrintForm, TurningThePaperDropsASizeThatNoLongerFitsWithoutAMessage) {
  TScopedDialogs dialogs;
  FakePrinter printer(600, kA4W, kA4H, 0.1);
  TPrintForm form(printer);
  const QWidget* paper = test::Named<QWidget>(&form, "pbxPaint");
  const QSize portrait = paper->size();
  EXPECT_LT(portrait.width(), portrait.height());
  test::Named<QRadioButton>(&form, "rbtnSelectType5")->click();
  ASSERT_EQ(form.SelectedSize(), 5);
  test::Named<QRadioButton>(&form, "rbtnVert")->click();
  EXPECT_TRUE(printer.Landscape());
  EXPECT_EQ(form.SelectedSize(), 0);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  // The preview takes the turned sheet's shape.
  EXPECT_GT(paper->width(), paper->height());
  test::Named<QRadioButton>(&form, "rbtnHorz")->click();
  EXPECT_FALSE(printer.Landscape());
}

struct PlaceCase {
  int size;
  QRect expected;
};

TEST(PrintForm, PrintsThePictureFittedAndCentredInTheChosenArea) {
  // A4 at 300 dpi is 2480 x 3508; 0.1 inch margins leave 2420 x 3448.
  const PlaceCase cases[] = {
      {2, QRect(610, 824 + 600, 1200, 600)},   // 4 x 6: a 1200 x 1800 area, the picture 1200 x 600 in its middle
      {0, QRect(0, (3448 - 1210) / 2, 2420, 1210)},  // the whole printable page
  };
  for (const PlaceCase& c : cases) {
    TScopedDialogs dialogs;
    FakePrinter printer(300, kA4W, kA4H, 0.1);
    TPrintForm form(printer);
    form.SetPicture(Picture(2000, 1000));
    test::Named<QRadioButton>(&form, QStringLiteral("rbtnSelectType%1").arg(c.size))->click();
    test::Named<QPushButton>(&form, "btnPrint")->click();
    EXPECT_EQ(printer.jobs, 1);
    // The picture is sent at its own pixel size; only the target rect carries the fitting.
    EXPECT_EQ(printer.printedSize, QSize(2000, 1000));
    EXPECT_EQ(printer.printedAt, c.expected) << c.size;
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

// A failed job shows an error with the printer's own text, and a printer that is not ready gets no
// job; neither closes the dialog as accepted.
TEST(PrintForm, AFailedJobOrAMissingPrinterIsToldAndTheWindowStays) {
  {
    TScopedDialogs dialogs;
    FakePrinter printer(300, kA4W, kA4H, 0.1);
    printer.succeed = false;
    TPrintForm form(printer);
    form.SetPicture(Picture(20, 10));
    test::Named<QPushButton>(&form, "btnPrint")->click();
    ASSERT_EQ(dialogs.script.shown.size(), 1u);
    EXPECT_TRUE(dialogs.script.shown[0].text.contains("인쇄하지 못했습니다."));
    EXPECT_TRUE(dialogs.script.shown[0].text.contains("paper jam"));
    EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Error);
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
  {
    TScopedDialogs dialogs;
    FakePrinter printer(300, kA4W, kA4H, 0.1);
    printer.ready = false;
    TPrintForm form(printer);  // opens: no printer is not an error here
    form.SetPicture(Picture(20, 10));
    test::Named<QPushButton>(&form, "btnPrint")->click();
    EXPECT_EQ(printer.jobs, 0);
    ASSERT_EQ(dialogs.script.Messages().size(), 1);
    EXPECT_TRUE(dialogs.script.Messages()[0].contains("프린터가 없습니다"));
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
}

// pdfinfo's standard output; empty when the tool cannot start or does not finish within the hang
// limit.
QString PdfInfo(const QString& file) {
  QProcess p;
  p.start("pdfinfo", {file});
  p.waitForFinished(zant::test::kHangMs);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints through the real Qt printer into a PDF; one page whose width exceeds its height shows
// that landscape reached the file.
TEST(PrintForm, PrintsOnePageIntoAPdfFileInTheChosenOrientation) {
  TScopedDialogs dialogs;
  const QString file = test::NewFolder("pdf") + "/print.pdf";
  TQtPrinterDevice printer(file);
  ASSERT_TRUE(printer.Ready());
  ASSERT_GT(printer.DpiX(), 0);
  TPrintForm form(printer);
  form.SetPicture(Picture(300, 200));
  test::Named<QRadioButton>(&form, "rbtnVert")->click();
  test::Named<QRadioButton>(&form, "rbtnSelectType2")->click();
  test::Named<QPushButton>(&form, "btnPrint")->click();
  EXPECT_TRUE(dialogs.script.Messages().isEmpty()) << dialogs.script.Messages().join('|').toStdString();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const QString info = PdfInfo(file);
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\b"))) << info.toStdString();
  const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
}

}  // namespace
