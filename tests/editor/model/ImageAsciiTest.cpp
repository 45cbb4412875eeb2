// Character-art pages: the grid arithmetic, golden pages of a 3 x 2 picture with fixed
// font measures, and the maker's page names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ImageAscii.h"
#include "LargeMemoryLimit.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "uDamagedPhotos.h"
#include "uMakeHtmlFiles.h"

using namespace zant;

namespace {

// Square cells: one column per pixel.
const TAsciiMetrics kSquare{6, 0, 6};

TBitmap32 Picture3x2() {
  TBitmap32 b(3, 2);
  b.SetPixel(0, 0, Color32(255, 0, 0));
  b.SetPixel(1, 0, Color32(255, 0, 0));
  b.SetPixel(2, 0, Color32(0, 0, 255));
  b.SetPixel(0, 1, Color32(200, 68, 0));     // grey 100
  b.SetPixel(1, 1, Color32(100, 100, 100));  // grey 100 too
  b.SetPixel(2, 1, Color32(0, 0, 255));
  return b;
}

const QString kOpen = AsciiHtmlHeader() + "<TT><FONT NAME=\"Courier New\" STYLE=\"font-size: 8pt\">";
const QString kClose = "</FONT></TT>" + AsciiHtmlFooter();

}  // namespace

TEST(ImageAscii, GridFromFontMeasuresAndLimits) {
  struct Case { int w, h, maxC, maxR; TAsciiMetrics m; int columns, rows; };
  const Case cases[] = {
      {100, 40, 0, 0, {12, 0, 6}, 200, 40},    // cells twice as tall as wide: twice the columns
      {100, 40, 120, 0, {12, 0, 6}, 120, 24},  // the editor's 120 columns, no row limit
      {100, 40, 0, 20, {12, 0, 6}, 100, 20},   // only a row limit
      {100, 40, 300, 50, {12, 0, 6}, 200, 40}, // inside both limits: unchanged
      {10, 10, 0, 0, {10, 2, 4}, 30, 10},      // external leading counts with the height
  };
  for (const Case& c : cases) {
    int columns = 0, rows = 0;
    CalcCharGrid(c.w, c.h, c.maxC, c.maxR, c.m, columns, rows);
    EXPECT_EQ(columns, c.columns) << c.maxC << "/" << c.maxR;
    EXPECT_EQ(rows, c.rows) << c.maxC << "/" << c.maxR;
  }
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(ImageAscii, GoldenPagesOfEachMode) {
  const TBitmap32 picture = Picture3x2();
  const TAsciiFont font;
  QString text;
  // Colour: one tag per change of pixel, the characters running on across rows.
  GraphicToAsciiHtml(picture, text, "01", AsciiHtmlFooter(), AsciiHtmlHeader(), &font, 120, amColour, &kSquare);
  EXPECT_EQ(text, kOpen +
                      "<FONT COLOR=\"#ff0000\">01</FONT><FONT COLOR=\"#0000ff\">0<BR>"
                      "</FONT><FONT COLOR=\"#c84400\">1</FONT><FONT COLOR=\"#646464\">0</FONT>"
                      "<FONT COLOR=\"#0000ff\">1</FONT>" + kClose);
  // Grey: two colours of the same grey level share one tag.
  GraphicToAsciiHtml(picture, text, "01", AsciiHtmlFooter(), AsciiHtmlHeader(), &font, 120, amGrey, &kSquare);
  EXPECT_EQ(text, kOpen +
                      "<FONT COLOR=\"#4c4c4c\">01</FONT><FONT COLOR=\"#1c1c1c\">0<BR>"
                      "</FONT><FONT COLOR=\"#646464\">10</FONT><FONT COLOR=\"#1c1c1c\">1</FONT>" + kClose);
  // Characters by brightness in the font's colour; a space cell is written as &nbsp;.
  TBitmap32 two(2, 1);
  two.SetPixel(0, 0, clBlack32);
  two.SetPixel(1, 0, clWhite32);
  TAsciiFont bold;
  bold.Bold = true;
  bold.Color = clRed;
  GraphicToAsciiHtml(two, text, " #", "F", "H", &bold, 120, amCharacters, &kSquare);
  EXPECT_EQ(text, "H<TT><FONT NAME=\"Courier New\" STYLE=\"font-size: 8pt\"><B><FONT COLOR=\"#ff0000\">"
                  "&nbsp;#</FONT></B></FONT></TT>F");
}

TEST(ImageAscii, PageNamesReplaceOnlyTheLastExtensionAndNeverCollide) {
  EXPECT_EQ(HtmlPageName("/out/", "/tmp/x/ZantSave_1.jpg", {}), "/out/ZantSave_1.html");
  EXPECT_EQ(HtmlPageName("/out", "/tmp/a.bmp.jpg", {}), "/out/a.bmp.html");
  EXPECT_EQ(HtmlPageName("/out/", "/tmp/UP.JPG", {}), "/out/UP.html");
  EXPECT_EQ(HtmlPageName("/out/", "/tmp/b.jpg", {"/out/b.html", "/out/b_2.html"}), "/out/b_3.html");
}

TEST(ImageAscii, MakerWritesOnePagePerReadablePhoto) {
  const QString src = test::NewFolder("htmlsrc");
  const QString out = test::NewFolder("htmlout") + "/";
  QDir().mkpath(src + "/sub");
  TBitmap32 photo = Picture3x2();
  ASSERT_TRUE(SavePicture(photo, src + "/p.png"));
  ASSERT_TRUE(SavePicture(photo, src + "/sub/p.png"));
  QFile bad(src + "/bad.jpg");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("no picture");
  bad.close();
  int previews = 0;
  const THtmlResult r = MakeHtmlFiles({src + "/p.png", bad.fileName(), src + "/sub/p.png"}, out, true, TAsciiFont(),
                                      [&](const TBitmap32& p, const QString& text) {
                                        ++previews;
                                        EXPECT_EQ(p.Width(), 3);
                                        EXPECT_TRUE(text.startsWith(AsciiHtmlHeader()));
                                      },
                                      &kSquare);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(r.Pages, QStringList({out + "p.html", out + "p_2.html"}));
  EXPECT_EQ(r.Skipped, QStringList{bad.fileName()});
  EXPECT_TRUE(r.Message.contains("bad.jpg"));
  QFile page(out + "p.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  QString golden;
  GraphicToAsciiHtml(photo, golden, "01", AsciiHtmlFooter(), AsciiHtmlHeader(), nullptr, 120, amGrey, &kSquare);
  EXPECT_EQ(QString::fromUtf8(page.readAll()), golden);
}

// A photo that gives no picture is named with the reason of its kind (a shortage is not
// called damage); a damaged photo makes its page from what could be read and is named
// after the pages are made.
TEST(ImageAscii, MakerSaysEachUnreadPhotoByKindAndUsesTheReadablePartOfADamagedOne) {
  const QString src = test::NewFolder("htmlkinds");
  const QString out = test::NewFolder("htmlkindsout") + "/";
  ASSERT_TRUE(SavePicture(Picture3x2(), src + "/p.png"));
  test::WriteCutJpeg(src + "/cut.jpg");
  test::WriteBytes(src + "/letter.jpg", "see you on friday");
  TBitmap32 large(1000, 1000);
  large.Clear(clWhite32);
  ASSERT_TRUE(SavePicture(large, src + "/large.png"));
  const struct {
    const char* name;
    QString reason;
  } unread[] = {
      {"letter.jpg", "사진 파일이 아니거나 알 수 없는 형식입니다"},
      {"gone.jpg", "파일이 없습니다"},
      {"large.png", "메모리가 부족하여 사진을 열지 못했습니다"},
  };
  QStringList photos{src + "/p.png", src + "/cut.jpg"};
  for (const auto& u : unread) photos << src + "/" + u.name;
  SetLargeBlockLimit(1024 * 1024);  // the cut 320 x 240 photo fits, the 1000 x 1000 one does not
  const THtmlResult r = MakeHtmlFiles(photos, out, true, TAsciiFont(), {}, &kSquare);
  SetLargeBlockLimit(0);
  EXPECT_TRUE(r.Ok) << r.Message.toStdString();
  EXPECT_EQ(r.Pages, QStringList({out + "p.html", out + "cut.html"}));
  EXPECT_EQ(r.Partial, QStringList{src + "/cut.jpg"});
  EXPECT_TRUE(r.Message.endsWith(PartlyReadPhotosText({src + "/cut.jpg"}))) << r.Message.toStdString();
  for (const auto& u : unread) {
    EXPECT_TRUE(r.Skipped.contains(src + "/" + u.name)) << u.name;
    // A line of its own: the partly read photos follow the list.
    EXPECT_TRUE(r.Message.contains(src + "/" + u.name + ": " + u.reason + "\n")) << r.Message.toStdString();
  }
  EXPECT_FALSE(r.Message.contains(QStringLiteral("손상되어 건너뛰었습니다"))) << r.Message.toStdString();
}
