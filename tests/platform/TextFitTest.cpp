// Text fitted to its box as the story page and the editor's text boxes fit it: Korean
// texts come out pixel for pixel as they always have, and a Latin text whose capitals and
// digits run wider than the face's average width is narrowed to fit instead of cut off.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFontMetricsF>

#include "Fonts.h"
#include "TextFit.h"

using namespace zant;

namespace {

// Draws lines as a text box of w x h does: fitted to the box less 5 pixels each side.
TBitmap32 DrawFitted(const QString& face, int32_t w, int32_t h, const QStringList& lines) {
  TBitmap32 b(w, h);
  b.Clear(clWhite32);
  const TRect box{5, 5, w - 5, h - 5};
  const TFittedFont fitted = FitFontToBox(box.Width(), box.Height(), lines);
  DrawTextLines(b, box, lines, DeviceFontFor(face, fitted.Height, fitted.Width, 400, false), clBlack32, 0);
  return b;
}

// The columns holding ink, from the first to one past the last ({0, 0}: none).
std::pair<int32_t, int32_t> InkColumns(const TBitmap32& b) {
  int32_t first = b.Width(), last = -1;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != clWhite32) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return last < 0 ? std::pair<int32_t, int32_t>{0, 0} : std::pair<int32_t, int32_t>{first, last + 1};
}

// The Korean texts of the starter layouts and of a new text box, each in the faces the
// layouts and the editor name, at its area's size and as a zoomed-out view shows it.
// The digests are of the drawing as it has always been: Korean text fits its box, and
// the narrowing of text that does not must leave it exactly so.
TEST(TextFit, KoreanTextsAreDrawnAsTheyWere) {
  if (SubstituteFontFamily(QStringLiteral("바탕체")) != QStringLiteral("NanumMyeongjo") ||
      SubstituteFontFamily(QStringLiteral("굴림")) != QStringLiteral("NanumGothic"))
    GTEST_SKIP() << "the digests were taken with the Nanum faces";
  const struct {
    int32_t w, h;
    QStringList lines;
    const char* digest;
  } cases[] = {
      {700, 80, {QStringLiteral("오늘의 한 장")}, "e0c5969d3cd5c722"},
      {600, 90, {QStringLiteral("우리의 이야기")}, "eaa48be26ce09a4a"},
      {600, 80, {QStringLiteral("사진 설명을 입력하세요")}, "b11d5be5d25d3070"},
      {600, 80, {QStringLiteral("즐거운 하루")}, "bf1e77fee91455e3"},
      {800, 90, {QStringLiteral("추억의 필름")}, "37366adbf6b5501b"},
      {600, 80, {QStringLiteral("소중한 순간")}, "7e6fdcfd5f8e7adc"},
      {250, 70, {QStringLiteral("내용을 변경하려면 "), QStringLiteral("더블클릭 하십시오.")}, "6134c1b52e2ffcc2"},
      {300, 120, {QStringLiteral("우리 가족 사진"), QStringLiteral("가족 2009")}, "36a12544073c453b"},
  };
  for (const auto& c : cases) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const char* face : {"바탕체", "굴림", "궁서체", "돋움체"})
      for (const double zoom : {1.0, 0.45, 1.7}) {
        const TBitmap32 b = DrawFitted(QString::fromUtf8(face), int32_t(c.w * zoom), int32_t(c.h * zoom), c.lines);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(b.Bits()), qsizetype(b.Width()) * b.Height() * 4));
      }
    EXPECT_EQ(hash.result().toHex().left(16).toStdString(), std::string(c.digest)) << c.lines.join('|').toStdString();
  }
}

// Latin text with capitals and digits fills its box and is not cut off at its right
// edge: the last letter's ink ends inside the box, and the text still spans most of it.
TEST(TextFit, LatinTextIsNarrowedToItsBoxNotCutOff) {
  const struct {
    const char* face;
    int32_t w, h;
    QStringList lines;
  } cases[] = {
      {"바탕체", 610, 90, {"Happy Day 2026"}},  // a starter layout's title area
      {"바탕체", 274, 45, {"Happy Day 2026"}},  // the same, zoomed out
      {"굴림", 610, 90, {"HAPPY BIRTHDAY"}},
      {"굴림", 1000, 90, {QStringLiteral("여행의 기억 2026")}},  // the digits ran past the box
      {"굴림", 300, 120, {"Family", "2026.12.25"}},
      {"Arial", 400, 60, {"WWW 0000"}},
      {"궁서체", 500, 100, {"MERRY CHRISTMAS", "from us"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + c.lines.join('|').toStdString());
    const TBitmap32 b = DrawFitted(QString::fromUtf8(c.face), c.w, c.h, c.lines);
    const auto [first, last] = InkColumns(b);
    EXPECT_LT(last, c.w - 5);  // the box's last column holds no cut letter
    EXPECT_GT(last - first, (c.w - 10) * 8 / 10);
  }
}

}  // namespace
