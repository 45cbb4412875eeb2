// Whole-picture routines written for vector code against their one-pixel forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Random.h"
#include "uChannelMixer.h"

namespace zant {
namespace {

// Seeding first makes the picture repeatable for a given seed. Random(0x7FFFFFFF) * 2 plus
// Random(2) fills all 32 bits, the lowest bit included, so every channel, alpha too, takes
// arbitrary values.
TBitmap32 RandomPicture(int32_t w, int32_t h, uint32_t seed) {
  TBitmap32 b(w, h);
  RandSeed(seed);
  for (int32_t i = 0; i < w * h; ++i) b.Bits()[i] = TColor32(Random(0x7FFFFFFF)) * 2u + TColor32(Random(2));
  // Every grey and the channel extremes, where sums land on whole numbers and halves.
  for (int32_t i = 0; i < 256 && i < w * h; ++i) b.Bits()[i] = Color32(uint8_t(i), uint8_t(i), uint8_t(i), uint8_t(i));
  return b;
}

TEST(VectorForms, MixChannelsMatchesMixPixelForEveryPixel) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct TWeights {
    float r[3], g[3], b[3], c[3];  // per output channel: weight of red, green, blue; constant
  };
  const TWeights cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},                    // identity
      {{0.3f, 0.5f, 0.25f}, {0.59f, 0.5f, 0.25f}, {0.11f, 0, 0.5f}, {0.1f, 0.002f, -0.5f}},  // halves
      {{-1.5f, 2, 0.7f}, {0.25f, -3, 1.3f}, {1.1f, 0.9f, -0.4f}, {1, -1, 0.3f}},  // clamps both ways
      {{1e37f, 1e-30f, -2}, {-1e37f, 0, 0}, {0, 5e36f, 0}, {0, 0, 2}},   // infinite and no-number sums
      {{nan, 1, 0}, {0, inf, 0}, {0, 0, -inf}, {0, 0, 0}},
      {{0.0039215f, 0.33333f, 0.1f}, {0.0039216f, 0.33334f, 0.2f}, {0.9960784f, 0.33333f, 0.7f}, {0, 0, 0}},
  };
  const TBitmap32 src = RandomPicture(301, 67, 99);
  for (const TWeights& k : cases) {
    TChannelMixer mixer;
    // Each case's three rows and constants are copied field by field into the mixer before both
    // whole-picture runs.
    mixer.RR = k.r[0], mixer.GR = k.r[1], mixer.BR = k.r[2];
    mixer.RG = k.g[0], mixer.GG = k.g[1], mixer.BG = k.g[2];
    mixer.RB = k.b[0], mixer.GB = k.b[1], mixer.BB = k.b[2];
    mixer.CR = k.c[0], mixer.CG = k.c[1], mixer.CB = k.c[2];
    // The destination starts at 1 x 1, so MixChannels has to size it to the source. The in-place
    // run checks that reading and writing the same bitmap gives the same result.
    TBitmap32 into(1, 1), inPlace = src;
    MixChannels(mixer, src, into);
    MixChannels(mixer, inPlace, inPlace);
    // A copy keeps the same weights; only its Pixel changes per iteration, so MixPixel is the
    // one-pixel reference for each source pixel.
    TChannelMixer single = mixer;
    int wrong = 0;
    for (int32_t i = 0; i < src.Width() * src.Height(); ++i) {
      single.Pixel = src.Bits()[i];
      const TColor32 expected = single.MixPixel();
      if (into.Bits()[i] != expected || inPlace.Bits()[i] != expected) {
        // Every mismatch is counted but only the first three are reported, to keep the output
        // short.
        if (++wrong <= 3)
          ADD_FAILURE() << "pixel " << std::hex << src.Bits()[i] << " gives " << into.Bits()[i] << " / "
                        << inPlace.Bits()[i] << ", expected " << expected;
      }
    }
    // &k - cases is the index of the failing weights case.
    EXPECT_EQ(wrong, 0) << "weights case " << (&k - cases);
  }
}

}  // namespace
}  // namespace zant
