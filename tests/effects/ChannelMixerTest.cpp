/*
 * Tests a channel mixer that recomputes each pixel's red, green and blue from weighted sums of its
 * own channels plus a constant. Each test sets weight fields or calls setters, then runs pixels
 * through Mix or whole bitmaps through MixChannels and compares exact colours. The checks cover
 * Reset returning to identity, limiting of results to 0..255, rounding of 32-bit float sums, which
 * weights the setters touch depending on OutputChannel and Monochrome, and mixing into a bitmap of
 * another size or in place.
 */
#include <gtest/gtest.h>

#include "EffectsFixtures.h"
#include "uChannelMixer.h"

namespace zant {
namespace {

// MixPixel takes no argument and reads the mixer's Pixel field, so the pixel has to be stored
// there before each call.
TColor32 Mix(TChannelMixer& mixer, TColor32 pixel) {
  mixer.Pixel = pixel;
  return mixer.MixPixel();
}

// Reset has to discard the earlier SetRed, so every pixel comes back unchanged, alpha included.
TEST(ChannelMixer, ResetMixerKeepsEveryPixel) {
  TChannelMixer mixer;
  mixer.SetRed(0.25f);
  mixer.Reset();
  for (TColor32 c : {Color32(0, 0, 0, 0), Color32(1, 128, 255, 0x12), Color32(255, 255, 255)})
    EXPECT_EQ(Mix(mixer, c), c);
}

// RR = 2 doubles red. 200 gives 400, which is limited to 255, and 100 gives 200. A constant CR of
// -1 takes 255 away from full red, which leaves 0. Green, blue and alpha pass through.
TEST(ChannelMixer, WeightsAndConstantsAreLimited) {
  TChannelMixer mixer;
  mixer.RR = 2;
  EXPECT_EQ(Mix(mixer, Color32(200, 1, 2, 3)), Color32(255, 1, 2, 3));
  EXPECT_EQ(Mix(mixer, Color32(100, 1, 2, 3)), Color32(200, 1, 2, 3));
  mixer.Reset();
  mixer.CR = -1;
  EXPECT_EQ(Mix(mixer, Color32(255, 9, 9)), Color32(0, 9, 9));
}

TEST(ChannelMixer, PartialSumsAreThirtyTwoBitFloats) {
  // With these weights a double sum would give 143, 29 and 205.
  TChannelMixer mixer;
  mixer.SetRed(0.3f);
  mixer.SetGreen(0.59f);
  mixer.SetBlue(0.11f);
  mixer.SetConstant(0.1f);
  EXPECT_EQ(Mix(mixer, Color32(0, 200, 0)), Color32(144, 200, 0));   // 143.5 to even
  EXPECT_EQ(Mix(mixer, Color32(10, 0, 0)), Color32(28, 0, 0));       // 28.5 to even
  EXPECT_EQ(Mix(mixer, Color32(5, 255, 255)), Color32(206, 255, 255));
}

// With OutputChannel 1, SetRed writes only the green row's red weight GR, and the getters read
// that row. In monochrome the setters write the M field and all three rows, and OutputChannel
// reads as 0. With OutputChannel 3, SetBlue changes no row and GetBlue reports 0.
TEST(ChannelMixer, SettersEditOneRowOrTheWholeColumnInMonochrome) {
  TChannelMixer mixer;
  mixer.OutputChannel = 1;
  mixer.SetRed(0.5f);
  EXPECT_EQ(mixer.GR, 0.5f);
  EXPECT_EQ(mixer.RR, 1.0f);
  EXPECT_EQ(mixer.BR, 0.0f);
  EXPECT_EQ(mixer.GetRed(), 0.5f);
  EXPECT_EQ(mixer.GetGreen(), 1.0f);

  mixer.Reset();
  mixer.Monochrome = true;
  mixer.SetRed(0.5f);
  mixer.SetConstant(-0.25f);
  EXPECT_EQ((std::array<float, 4>{mixer.MR, mixer.RR, mixer.GR, mixer.BR}), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ((std::array<float, 4>{mixer.MC, mixer.CR, mixer.CG, mixer.CB}),
            (std::array<float, 4>{-0.25f, -0.25f, -0.25f, -0.25f}));
  EXPECT_EQ(mixer.GetRed(), 0.5f);
  EXPECT_EQ(mixer.GetGreen(), 0.0f);  // MG, not the row's 1
  EXPECT_EQ(mixer.OutputChannel, 0);

  mixer.Reset();
  mixer.OutputChannel = 3;
  mixer.SetBlue(7);
  EXPECT_EQ(mixer.GetBlue(), 0.0f);
  EXPECT_EQ(mixer.BB, 1.0f);
  EXPECT_EQ(mixer.RB, 0.0f);
}

// Red takes its value from blue. MixChannels resizes the 5 x 5 target to the 2 x 1 source. Mixing
// in place still reads each pixel's own blue, so (50, 60, 70, 80) becomes (70, 60, 70, 80).
TEST(ChannelMixer, MixChannelsInPlaceAndIntoAnotherSize) {
  TChannelMixer mixer;
  mixer.RR = 0;
  mixer.RB = 1;  // red takes blue
  TBitmap32 b = test::FromPixels(2, 1, {Color32(10, 20, 30, 40), Color32(50, 60, 70, 80)});
  TBitmap32 other(5, 5);
  MixChannels(mixer, b, other);
  ASSERT_EQ(other.Width(), 2);
  ASSERT_EQ(other.Height(), 1);
  EXPECT_EQ(other.Pixel(1, 0), Color32(70, 60, 70, 80));
  MixChannels(mixer, b, b);
  EXPECT_EQ(b.Pixel(0, 0), Color32(30, 20, 30, 40));
  EXPECT_EQ(b.Pixel(1, 0), Color32(70, 60, 70, 80));
}

}  // namespace
}  // namespace zant
