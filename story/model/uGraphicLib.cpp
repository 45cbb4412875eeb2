#include "uGraphicLib.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Arith.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "EffectsSupport.h"
#include "uColorAdjust.h"
#include "uNoiseReduce.h"

namespace zant::story {

namespace {

size_t PixelCount(const TBitmap32& b) { return size_t(b.Width()) * size_t(b.Height()); }

// Multiplies each channel by its factor, limited to 255; alpha kept.
void ScaleChannels(TBitmap32& bitmap, double fr, double fg, double fb) {
  std::array<std::array<uint8_t, 256>, 3> lut{};
  const double f[3] = {fr, fg, fb};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) lut[c][i] = uint8_t(std::clamp<int64_t>(Round(i * f[c]), 0, 255));
  TColor32* p = bitmap.Bits();
  const size_t n = PixelCount(bitmap);
  for (size_t i = 0; i < n; ++i) {
    const TColor32 c = p[i];
    p[i] = (c & 0xFF000000u) | (TColor32(lut[0][RedComponent(c)]) << 16) |
           (TColor32(lut[1][GreenComponent(c)]) << 8) | lut[2][BlueComponent(c)];
  }
}

double FactorTo(double target, double mean) { return mean > 0 ? target / mean : 1.0; }

// The sample values at which a channel's histogram leaves clip pixels below and above.
void ClipLevels(const std::array<uint64_t, 256>& hist, uint64_t clip, int& lo, int& hi) {
  uint64_t sum = 0;
  lo = 0;
  while (lo < 255 && sum + hist[lo] <= clip) sum += hist[lo++];
  sum = 0;
  hi = 255;
  while (hi > 0 && sum + hist[hi] <= clip) sum += hist[hi--];
  if (hi < lo) hi = lo;
}

}  // namespace

// ---------------------------------------------------------------- operations

void WhiteBalanceAutoWhite(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const TColor32* p = bitmap.Bits();
  const size_t n = PixelCount(bitmap);
  std::vector<uint64_t> bySum(766, 0);
  for (size_t i = 0; i < n; ++i) ++bySum[RedComponent(p[i]) + GreenComponent(p[i]) + BlueComponent(p[i])];
  const uint64_t wanted = std::max<uint64_t>(1, n / 100);
  // The lowest brightness that still belongs to the brightest share.
  uint64_t taken = 0;
  int threshold = 765;
  while (threshold > 0 && taken + bySum[threshold] < wanted) taken += bySum[threshold--];
  double sr = 0, sg = 0, sb = 0;
  uint64_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    const TColor32 c = p[i];
    if (RedComponent(c) + GreenComponent(c) + BlueComponent(c) < threshold) continue;
    sr += RedComponent(c);
    sg += GreenComponent(c);
    sb += BlueComponent(c);
    ++count;
  }
  if (count == 0) return;
  const double mr = sr / count, mg = sg / count, mb = sb / count;
  const double level = std::max({mr, mg, mb});
  ScaleChannels(bitmap, FactorTo(level, mr), FactorTo(level, mg), FactorTo(level, mb));
  bitmap.Changed();
}

void WhiteBalanceGrayWorld(TBitmap32& bitmap) {
  if (bitmap.Empty()) return;
  const TColor32* p = bitmap.Bits();
  const size_t n = PixelCount(bitmap);
  double sr = 0, sg = 0, sb = 0;
  for (size_t i = 0; i < n; ++i) {
    sr += RedComponent(p[i]);
    sg += GreenComponent(p[i]);
    sb += BlueComponent(p[i]);
  }
  const double mr = sr / n, mg = sg / n, mb = sb / n;
  const double grey = (mr + mg + mb) / 3;
  ScaleChannels(bitmap, FactorTo(grey, mr), FactorTo(grey, mg), FactorTo(grey, mb));
  bitmap.Changed();
}

void AutoImageEnhance(TBitmap32& bitmap, int strength, int contrast, int saturation, int clipPercent) {
  if (bitmap.Empty()) return;
  const size_t n = PixelCount(bitmap);
  std::array<std::array<uint64_t, 256>, 3> hist{};
  const TColor32* p = bitmap.Bits();
  for (size_t i = 0; i < n; ++i) {
    ++hist[0][RedComponent(p[i])];
    ++hist[1][GreenComponent(p[i])];
    ++hist[2][BlueComponent(p[i])];
  }
  const uint64_t clip = uint64_t(n) * uint64_t(std::clamp(clipPercent, 0, 49)) / 100;
  const double share = std::clamp(strength, 0, 100) / 100.0;
  std::array<TLookupTable, 3> lut{};
  for (int c = 0; c < 3; ++c) {
    int lo = 0, hi = 255;
    ClipLevels(hist[c], clip, lo, hi);
    for (int i = 0; i < 256; ++i) {
      // A channel of one value everywhere has no range to stretch and keeps it.
      const double stretched = hi > lo ? std::clamp((i - lo) * 255.0 / (hi - lo), 0.0, 255.0) : double(i);
      lut[c][i] = uint8_t(std::clamp<int64_t>(Round(i + (stretched - i) * share), 0, 255));
    }
  }
  ApplyChannelLUTs(bitmap, bitmap, lut[0], lut[1], lut[2]);
  AdjustContrast(bitmap, std::clamp(contrast, -100, 100) / 100.0);
  AdjustHSL(bitmap, 0, saturation, 0);
  bitmap.Changed();
}

void GaussianBlur(TBitmap32& bitmap, double sigma) {
  if (bitmap.Empty() || !(sigma >= 0.5)) return;
  // The editor's Gaussian weights: radius r spans sigma = r / 3.329..., so sigma px
  // needs r = sigma * 3.329... taps on each side.
  const int radius = int(std::max<int64_t>(1, Round(sigma * 3.329042969)));
  const std::vector<uint16_t> w = MakeGaussianWeights(radius);
  uint32_t total = 0;
  for (int k = 0; k <= 2 * radius; ++k) total += w[size_t(k)];
  const int32_t width = bitmap.Width(), height = bitmap.Height();
  const uint32_t half = total / 2;
  // Along rows: each row is split into channel planes padded with its edge pixels, then
  // every output pixel sums its neighbours tap by tap over the whole row, which keeps the
  // loops straight and the reads in order. Rows are independent and run in stripes.
  SplitRows(height, int64_t(width) * (2 * radius + 1), [&](int32_t first, int32_t last) {
    const size_t padded = size_t(width) + 2 * size_t(radius);
    std::vector<uint32_t> pr(padded), pg(padded), pb(padded);
    std::vector<uint32_t> r(static_cast<size_t>(width)), g(static_cast<size_t>(width)), b(static_cast<size_t>(width));
    for (int32_t y = first; y < last; ++y) {
      TColor32* row = bitmap.ScanLine(y);
      for (size_t i = 0; i < padded; ++i) {
        const TColor32 c = row[std::clamp<int64_t>(int64_t(i) - radius, 0, width - 1)];
        pr[i] = RedComponent(c);
        pg[i] = GreenComponent(c);
        pb[i] = BlueComponent(c);
      }
      std::fill(r.begin(), r.end(), 0u);
      std::fill(g.begin(), g.end(), 0u);
      std::fill(b.begin(), b.end(), 0u);
      for (int k = 0; k <= 2 * radius; ++k) {
        const uint32_t wk = w[size_t(k)];
        const uint32_t* sr = pr.data() + k;
        const uint32_t* sg = pg.data() + k;
        const uint32_t* sb = pb.data() + k;
        for (int32_t x = 0; x < width; ++x) {
          r[size_t(x)] += sr[x] * wk;
          g[size_t(x)] += sg[x] * wk;
          b[size_t(x)] += sb[x] * wk;
        }
      }
      for (int32_t x = 0; x < width; ++x)
        row[x] = (row[x] & 0xFF000000u) | (((r[size_t(x)] + half) / total) << 16) |
                 (((g[size_t(x)] + half) / total) << 8) | ((b[size_t(x)] + half) / total);
    }
  });
  // Along columns, a whole row at a time from a copy of the row-blurred picture: each
  // output row sums its neighbour rows, which keeps the memory reads in order.
  const TBitmap32 source(bitmap);
  SplitRows(height, int64_t(width) * (2 * radius + 1), [&](int32_t first, int32_t last) {
    std::vector<uint32_t> r(static_cast<size_t>(width)), g(static_cast<size_t>(width)), b(static_cast<size_t>(width));
    for (int32_t y = first; y < last; ++y) {
      std::fill(r.begin(), r.end(), 0u);
      std::fill(g.begin(), g.end(), 0u);
      std::fill(b.begin(), b.end(), 0u);
      for (int k = -radius; k <= radius; ++k) {
        const TColor32* in = source.ScanLine(std::clamp(y + k, 0, height - 1));
        const uint32_t wk = w[size_t(k + radius)];
        for (int32_t x = 0; x < width; ++x) {
          r[size_t(x)] += RedComponent(in[x]) * wk;
          g[size_t(x)] += GreenComponent(in[x]) * wk;
          b[size_t(x)] += BlueComponent(in[x]) * wk;
        }
      }
      TColor32* row = bitmap.ScanLine(y);
      for (int32_t x = 0; x < width; ++x)
        row[x] = (row[x] & 0xFF000000u) | (((r[size_t(x)] + half) / total) << 16) |
                 (((g[size_t(x)] + half) / total) << 8) | ((b[size_t(x)] + half) / total);
    }
  });
  bitmap.Changed();
}

void GammaCorrect(TBitmap32& bitmap, double gamma) {
  if (bitmap.Empty() || !(gamma > 0)) return;
  // The editor's gamma table raises to the given power; brightening takes its inverse.
  AdjustGamma(bitmap, 1.0 / gamma);
}

void MergeEven(TBitmap32& bitmap, const TBitmap32& other) {
  if (bitmap.Empty() || other.Width() != bitmap.Width() || other.Height() != bitmap.Height()) return;
  TColor32* d = bitmap.Bits();
  const TColor32* s = other.Bits();
  const size_t n = PixelCount(bitmap);
  for (size_t i = 0; i < n; ++i) {
    const TColor32 a = d[i], b = s[i];
    auto mix = [](uint32_t x, uint32_t y) { return (x + y + 1) / 2; };
    d[i] = (a & 0xFF000000u) | (mix(RedComponent(a), RedComponent(b)) << 16) |
           (mix(GreenComponent(a), GreenComponent(b)) << 8) | mix(BlueComponent(a), BlueComponent(b));
  }
  bitmap.Changed();
}

// ---------------------------------------------------------------- CGraphicLib

namespace {
const QString kDamagedPhotoMessage = QStringLiteral("사진 파일이 손상되었습니다. 읽을 수 있는 부분만 보입니다.\n%1");
}  // namespace

bool CGraphicLib::LoadFromFile(const QString& fileName, QString* message) {
  if (!QFileInfo(fileName).isFile()) {
    if (message) *message = QStringLiteral("파일을 찾을수 없습니다.");
    return false;
  }
  TBitmap32 loaded;
  const TLoadResult result = LoadPicture(fileName, loaded);
  if (!result.Ok || loaded.Empty()) {
    FBitmap.Delete();
    FWidth = FHeight = 0;
    // Why, by its kind: a photo short of memory is not to be taken for a broken one.
    const QString why = result.Ok ? LoadFailureText(TLoadFailure::Damaged) + QLatin1Char('.') : result.Error;
    if (message) *message = QStringLiteral("사진 파일을 읽을 수 없습니다.\n%1\n%2").arg(fileName, why);
    return false;
  }
  // A damaged photo shows what decodes (often all of it, where only a restart marker was
  // lost); the user is told, since the page may show grey where the photo broke off.
  if (message) *message = result.Damaged ? kDamagedPhotoMessage.arg(fileName) : QString();
  FBitmap = std::move(loaded);
  FWidth = FBitmap.Width();
  FHeight = FBitmap.Height();
  return true;
}

bool CGraphicLib::LoadFromBitmap(const TBitmap32& bitmap) {
  if (bitmap.Empty()) return false;
  FBitmap.Assign(bitmap);
  return true;
}

bool CGraphicLib::SaveToFile(const QString& fileName, const QString& kind, QString* error) const {
  TSaveOptions options;
  QString target = fileName;
  if (kind == QLatin1String("jpg")) {
    if (FJpegQuality != 0) options.Quality = FJpegQuality;
    options.Exif = FExif;
  } else if (kind != QLatin1String("bmp")) {
    return false;
  }
  if (FBitmap.Empty()) {
    if (error) *error = QStringLiteral("저장할 그림이 없습니다.");
    return false;
  }
  // The writer picks the format by extension; the kind decides it here, whatever the
  // name ends with, so the bytes go through the codec the kind names.
  const TPictureFormat format = kind == QLatin1String("jpg") ? TPictureFormat::Jpeg : TPictureFormat::Bmp;
  QByteArray bytes;
  TBitmap32 opaque(FBitmap);
  opaque.ResetAlpha(255);
  if (!EncodePicture(opaque, format, bytes, options, error)) return false;
  QString why;
  if (!WriteFileAtomically(target, bytes, &why)) {
    if (error) *error = QStringLiteral("파일을 저장할 수 없습니다.\n%1").arg(why);
    return false;
  }
  return true;
}

bool CGraphicLib::CopyToBitmap32(TBitmap32& target) const {
  if (FBitmap.Empty()) {
    target.Delete();
    return false;
  }
  target.Assign(FBitmap);
  target.ResetAlpha(255);
  target.Changed();
  return true;
}

void CGraphicLib::WhiteBalance1() { WhiteBalanceAutoWhite(FBitmap); }

void CGraphicLib::WhiteBalance2() { WhiteBalanceGrayWorld(FBitmap); }

void CGraphicLib::AutoEnhance() { AutoImageEnhance(FBitmap, 60, 20, 25, 2); }

void CGraphicLib::Blur() { GaussianBlur(FBitmap, 3.0); }

void CGraphicLib::BlackTone() {
  // Saturation -100 % takes every colour to its grey of the same lightness.
  if (!FBitmap.Empty()) AdjustHSL(FBitmap, 0, -255, 0);
}

void CGraphicLib::BlueTone() {
  if (!FBitmap.Empty()) AdjustRGB(FBitmap, 0, 0, 100);
}

void CGraphicLib::SepiaTone() {
  if (!FBitmap.Empty()) AdjustRGB(FBitmap, 28, 9, -41);
}

void CGraphicLib::BBoshassy() {
  if (FBitmap.Empty()) return;
  TBitmap32 glow(FBitmap);
  GammaCorrect(glow, 2.0);
  GaussianBlur(glow, 10.0);
  GammaCorrect(FBitmap, 2.0);
  AdjustRGB(FBitmap, -20, -20, -20);
  MergeEven(FBitmap, glow);
  AdjustRGB(FBitmap, 5, 5, 5);
  AdjustContrast(FBitmap, 0.10);
}

}  // namespace zant::story
