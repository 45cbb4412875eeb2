#include "uBlendModes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zant {
namespace {

enum class TBlendMode { None, Additive, Subtract, Multiply, Divide, Darkest, Lightest, Average, Difference };

// Names compare with only the ASCII letters upper-cased, as the mode names are English.
QString AsciiUpper(const QString& text) {
  QString result = text;
  for (QChar& ch : result)
    if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ch = QChar(ch.unicode() - 32);
  return result;
}

TBlendMode ModeOfName(const QString& name) {
  static const struct {
    const char* name;
    TBlendMode mode;
  } kModes[] = {{"ADDITIVE", TBlendMode::Additive}, {"SUBTRACT", TBlendMode::Subtract},
                {"MULTIPLY", TBlendMode::Multiply}, {"DIVIDE", TBlendMode::Divide},
                {"DARKEST", TBlendMode::Darkest},   {"LIGHTEST", TBlendMode::Lightest},
                {"AVERAGE", TBlendMode::Average},   {"DIFFERENCE", TBlendMode::Difference}};
  const QString upper = AsciiUpper(name);
  for (const auto& m : kModes)
    if (upper == QLatin1String(m.name)) return m.mode;
  return TBlendMode::None;
}

// One channel: d from the picture being changed, s from the one blended in.
int BlendChannel(TBlendMode mode, int d, int s) {
  switch (mode) {
    case TBlendMode::Additive: return std::min(d + s, 255);
    case TBlendMode::Subtract: return std::max(d + s - 256, 0);
    case TBlendMode::Multiply: return (d * s) >> 8;
    case TBlendMode::Divide: return d == 0 ? 0 : std::min((s << 8) / d, 255);
    case TBlendMode::Darkest: return std::min(d, s);
    case TBlendMode::Lightest: return std::max(d, s);
    case TBlendMode::Average: return (d + s) >> 1;
    case TBlendMode::Difference: return std::abs(s - d);
    case TBlendMode::None: break;
  }
  return d;
}

}  // namespace

bool BlendByName(const TBitmap32& src, TBitmap32& dst, const QString& modeName) {
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return false;
  dst.MasterAlpha = 255;
  dst.DrawMode = TDrawMode::dmBlend;
  const TBlendMode mode = ModeOfName(modeName);
  if (mode == TBlendMode::Average && !src.Empty()) {
    // The soft glow's mode, four channels per word: (d + s) shr 1 is the sum of both
    // halves plus the carry of their low bits.
    const size_t n = size_t(src.Width()) * size_t(src.Height());
    const TColor32* ps = src.Bits();
    TColor32* pd = dst.Bits();
    for (size_t i = 0; i < n; ++i) {
      const TColor32 s = ps[i], d = pd[i];
      pd[i] = 0xFF000000u | ((((d & 0xFEFEFEu) >> 1) + ((s & 0xFEFEFEu) >> 1) + (d & s & 0x010101u)) & 0xFFFFFFu);
    }
  } else if (mode != TBlendMode::None && !src.Empty()) {
    // Every channel pair maps through one table built for the mode.
    std::vector<uint8_t> table(256 * 256);
    for (int d = 0; d < 256; ++d)
      for (int s = 0; s < 256; ++s) table[size_t(d) * 256 + size_t(s)] = uint8_t(BlendChannel(mode, d, s));
    const size_t n = size_t(src.Width()) * size_t(src.Height());
    const TColor32* ps = src.Bits();
    TColor32* pd = dst.Bits();
    for (size_t i = 0; i < n; ++i) {
      const TColor32 s = ps[i], d = pd[i];
      pd[i] = 0xFF000000u | (TColor32(table[((d >> 8) & 0xFF00) | ((s >> 16) & 0xFF)]) << 16) |
              (TColor32(table[(d & 0xFF00) | ((s >> 8) & 0xFF)]) << 8) |
              table[((d << 8) & 0xFF00) | (s & 0xFF)];
    }
  }
  dst.Changed();
  return true;
}

}  // namespace zant
