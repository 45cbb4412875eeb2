// The transition catalogue: every number from 1 to 149 is a real effect of its own that
// starts on the old picture and ends on the new one; the numbers the output pages name
// keep their meaning.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cstdlib>
#include <map>

#include "uTransitionEffects.h"

using namespace zant;

namespace {

constexpr int kW = 64, kH = 48;

// Two pictures that differ in every pixel (blue 40 against 154 and more) and vary across the frame,
// so a moved, stretched or mixed picture shows in the result.
TBitmap32 Source() {
  TBitmap32 b(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 5), 40));
  return b;
}
TBitmap32 Target() {
  TBitmap32 b(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) b.SetPixel(x, y, Color32(200, uint8_t(255 - x * 3), uint8_t(250 - y * 2), 255));
  return b;
}

bool Near(TColor32 a, TColor32 b, int tolerance) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
  return true;
}
double NearShare(const TBitmap32& a, const TBitmap32& b, int tolerance) {
  int n = 0;
  for (int i = 0; i < kW * kH; ++i) n += Near(a.Bits()[i], b.Bits()[i], tolerance);
  return double(n) / (kW * kH);
}
bool Same(const TBitmap32& a, const TBitmap32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * a.Height(), b.Bits());
}
QByteArray Digest(const TBitmap32& b) {
  return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(b.Bits()), qsizetype(b.Width()) * b.Height() * 4),
                                  QCryptographicHash::Sha1);
}

}  // namespace

TEST(TransitionEffects, EveryNumberRunsFromSourceToTarget) {
  const TBitmap32 s = Source(), t = Target();
  TBitmap32 frame;
  for (int effect = 1; effect < kTransitionEffectCount; ++effect) {
    SCOPED_TRACE(effect);
    RenderTransition(effect, s, t, 0, frame);
    EXPECT_TRUE(Same(frame, s));
    RenderTransition(effect, s, t, 1000, frame);
    EXPECT_TRUE(Same(frame, t));
    // Half way the frame is neither picture, and the ends are approached smoothly.
    RenderTransition(effect, s, t, 500, frame);
    EXPECT_FALSE(Same(frame, s));
    EXPECT_FALSE(Same(frame, t));
    RenderTransition(effect, s, t, 20, frame);
    EXPECT_GT(NearShare(frame, s, 24), 0.8);
    RenderTransition(effect, s, t, 980, frame);
    EXPECT_GT(NearShare(frame, t, 24), 0.8);
  }
}

TEST(TransitionEffects, EveryNumberIsAnEffectOfItsOwn) {
  const TBitmap32 s = Source(), t = Target();
  std::map<QByteArray, int> seen;
  TBitmap32 frame;
  for (int effect = 1; effect < kTransitionEffectCount; ++effect) {
    QByteArray key;
    for (int progress : {300, 600}) {
      RenderTransition(effect, s, t, progress, frame);
      key += Digest(frame);
    }
    const auto [it, inserted] = seen.emplace(key, effect);
    EXPECT_TRUE(inserted) << "effect " << effect << " draws the same frames as effect " << it->second;
  }
}

TEST(TransitionEffects, NoneAndUnknownNumbersShowTheTarget) {
  const TBitmap32 s = Source(), t = Target();
  TBitmap32 frame;
  for (int effect : {0, -1, 150, 1000})
    for (int progress : {-5, 0, 500, 1000, 2000}) {
      RenderTransition(effect, s, t, progress, frame);
      EXPECT_TRUE(Same(frame, t)) << effect << " at " << progress;
    }
}

TEST(TransitionEffects, NamedEffectsKeepTheirMeaning) {
  const TBitmap32 s = Source(), t = Target();
  TBitmap32 f;
  // "나타나기": the new picture fades in over the old one.
  RenderTransition(kEffectAppear, s, t, 500, f);
  EXPECT_TRUE(Near(f.Pixel(10, 10), BlendColor32(t.Pixel(10, 10), s.Pixel(10, 10), 128), 1));
  // "표시후사라지기": the old picture is gone and the new one not yet there half way.
  RenderTransition(kEffectShowThenVanish, s, t, 500, f);
  EXPECT_EQ(f.Pixel(30, 20) & 0xFFFFFF, 0u);
  RenderTransition(kEffectShowThenVanish, s, t, 250, f);
  EXPECT_TRUE(Near(f.Pixel(30, 20), BlendColor32(clBlack32, s.Pixel(30, 20), 128), 1));
  // "우측으로 밀기": the old picture moves right, the new one follows on its left.
  RenderTransition(kEffectPushRight, s, t, 500, f);
  EXPECT_EQ(f.Pixel(40, 5), s.Pixel(8, 5));
  EXPECT_EQ(f.Pixel(3, 5), t.Pixel(35, 5));
  // "좌측으로 밀기" and "아래로 밀기".
  RenderTransition(kEffectPushLeft, s, t, 500, f);
  EXPECT_EQ(f.Pixel(3, 5), s.Pixel(35, 5));
  EXPECT_EQ(f.Pixel(40, 5), t.Pixel(8, 5));
  RenderTransition(kEffectPushDown, s, t, 500, f);
  EXPECT_EQ(f.Pixel(5, 30), s.Pixel(5, 6));
  EXPECT_EQ(f.Pixel(5, 4), t.Pixel(5, 28));
  // "우측으로 펴기": the whole new picture, squeezed into the part unfolded from the left.
  RenderTransition(kEffectUnfoldRight, s, t, 500, f);
  EXPECT_EQ(f.Pixel(31, 7), t.Pixel(62, 7));
  EXPECT_EQ(f.Pixel(40, 7), s.Pixel(40, 7));
  // "아래로 펴기" from the top edge; "네방향으로 펴기" from the centre.
  RenderTransition(kEffectUnfoldDown, s, t, 500, f);
  EXPECT_EQ(f.Pixel(9, 23), t.Pixel(9, 46));
  EXPECT_EQ(f.Pixel(9, 30), s.Pixel(9, 30));
  RenderTransition(kEffectUnfoldFourWays, s, t, 500, f);
  EXPECT_EQ(f.Pixel(16, 12), t.Pixel(0, 0));
  EXPECT_EQ(f.Pixel(2, 2), s.Pixel(2, 2));
  EXPECT_EQ(f.Pixel(60, 45), s.Pixel(60, 45));
  // The combo items map onto these numbers.
  EXPECT_EQ(TransitionEffectOf(TransitionChoiceOf(1)), kEffectNone);
  EXPECT_EQ(TransitionEffectOf(TransitionChoiceOf(7)), 29);
  EXPECT_EQ(TransitionEffectOf(TransitionChoiceOf(8)), 17);
}

TEST(TransitionEffects, SourceOfAnotherSizeIsStretchedAndEmptyTargetEmpties) {
  TBitmap32 small(kW / 2, kH / 2);
  small.Clear(Color32(10, 20, 30));
  const TBitmap32 t = Target();
  TBitmap32 f;
  RenderTransition(40, small, t, 0, f);
  ASSERT_EQ(f.Width(), kW);
  ASSERT_EQ(f.Height(), kH);
  EXPECT_EQ(f.Pixel(kW - 1, kH - 1), Color32(10, 20, 30));
  RenderTransition(40, TBitmap32(), t, 0, f);
  EXPECT_EQ(f.Pixel(5, 5), 0u);
  RenderTransition(40, small, TBitmap32(), 500, f);
  EXPECT_TRUE(f.Empty());
  // The frame may be drawn into the target itself.
  TBitmap32 inPlace = Target();
  RenderTransition(kEffectPushRight, Source(), inPlace, 500, inPlace);
  RenderTransition(kEffectPushRight, Source(), Target(), 500, f);
  EXPECT_TRUE(Same(inPlace, f));
}
