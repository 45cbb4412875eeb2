/*
 * Draws a source rectangle onto a four-cornered destination by backward mapping. Matrices builds,
 * from the corner fields, a projective matrix taking the unit square to the corners, along with
 * its inverse. Each public method rebuilds both on every call, so the transformation holds no
 * cached state. Transform walks the corners' bounding box in the target and maps each pixel back
 * through the inverse into unit-square coordinates. It scales those into SrcRect, samples the
 * source there and puts the colour by the source's draw mode.
 */
#include "ProjectiveTransform.h"

#include <algorithm>
#include <cmath>

namespace zant {

namespace {

// Twice the signed area of the corner polygon (shoelace).
double DoubleArea(const double* x, const double* y) {
  double a = 0;
  for (int i = 0; i < 4; ++i) a += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
  return a;
}

TColor32 SampleLinear(const TBitmap32& b, double sx, double sy) {
  // Positions off the picture are pulled to its edge, and x1, y1 repeat the last column or row, so
  // edge pixels stretch rather than fade.
  sx = std::clamp(sx, 0.0, double(b.Width() - 1));
  sy = std::clamp(sy, 0.0, double(b.Height() - 1));
  const int x0 = int(sx), y0 = int(sy);
  const int x1 = std::min(x0 + 1, b.Width() - 1), y1 = std::min(y0 + 1, b.Height() - 1);
  // Fractions become weights in 1/256 steps. The four weights of a channel sum to 65536, so adding
  // 32768 and shifting by 16 rounds back to 0..255. E.g. sx = 3.25 gives wx = 64: three quarters
  // of column 3, one quarter of column 4.
  const uint32_t wx = uint32_t((sx - x0) * 256 + 0.5), wy = uint32_t((sy - y0) * 256 + 0.5);
  const TColor32 c00 = b.Pixel(x0, y0), c10 = b.Pixel(x1, y0), c01 = b.Pixel(x0, y1), c11 = b.Pixel(x1, y1);
  TColor32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t top = ((c00 >> shift) & 255) * (256 - wx) + ((c10 >> shift) & 255) * wx;
    const uint32_t bottom = ((c01 >> shift) & 255) * (256 - wx) + ((c11 >> shift) & 255) * wx;
    out |= (((top * (256 - wy) + bottom * wy) + 32768) >> 16) << shift;
  }
  return out;
}

}  // namespace

bool TProjectiveTransformation::Matrices(TMatrix& forward, TMatrix& inverse) const {
  if (!(SrcRect.Right > SrcRect.Left) || !(SrcRect.Bottom > SrcRect.Top)) return false;
  const double x[4] = {X0, X1, X2, X3}, y[4] = {Y0, Y1, Y2, Y3};
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
  if (std::fabs(DoubleArea(x, y)) < 1e-9) return false;
  // The unit square onto the four corners (a projective map; affine when the corners
  // form a parallelogram).
  double a, b, c, d, e, f, g, h;
  // sx and sy vanish when the corners form a parallelogram. E.g. (0,0), (10,0), (10,5), (0,5)
  // gives a = 10, e = 5 and all else zero, so (0.5, 0.5) lands at (5, 2.5).
  const double sx = X0 - X1 + X2 - X3, sy = Y0 - Y1 + Y2 - Y3;
  if (std::fabs(sx) < 1e-12 && std::fabs(sy) < 1e-12) {
    a = X1 - X0; b = X3 - X0; c = X0;
    d = Y1 - Y0; e = Y3 - Y0; f = Y0;
    g = 0; h = 0;
  } else {
    // g and h, the perspective terms, come from the two edges meeting at corner 2. a..f are then
    // fitted so that (1,0) and (0,1) land on corners 1 and 3 once divided by w.
    const double dx1 = X1 - X2, dx2 = X3 - X2, dy1 = Y1 - Y2, dy2 = Y3 - Y2;
    const double den = dx1 * dy2 - dx2 * dy1;
    if (std::fabs(den) < 1e-12) return false;
    g = (sx * dy2 - dx2 * sy) / den;
    h = (dx1 * sy - sx * dy1) / den;
    a = X1 - X0 + g * X1; b = X3 - X0 + h * X3; c = X0;
    d = Y1 - Y0 + g * Y1; e = Y3 - Y0 + h * Y3; f = Y0;
  }
  forward = TMatrix{{{a, b, c}, {d, e, f}, {g, h, 1}}};
  // The inverse is the adjugate over this determinant; a near-singular forward matrix is refused
  // rather than inverted into huge values.
  const double det = a * (e - f * h) - b * (d - f * g) + c * (d * h - e * g);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  inverse = TMatrix{{{(e - f * h) / det, (c * h - b) / det, (b * f - c * e) / det},
                     {(f * g - d) / det, (a - c * g) / det, (c * d - a * f) / det},
                     {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
  return true;
}

bool TProjectiveTransformation::IsValid() const {
  TMatrix f, i;
  return Matrices(f, i);
}

TFloatPoint TProjectiveTransformation::Transform(const TFloatPoint& p) const {
  TMatrix f, i;
  // A degenerate mapping gives the default point.
  if (!Matrices(f, i)) return {};
  // SrcRect is normalised to the unit square first, so Left maps to u = 0 and Right to u = 1.
  const double u = (p.X - SrcRect.Left) / (SrcRect.Right - SrcRect.Left);
  const double v = (p.Y - SrcRect.Top) / (SrcRect.Bottom - SrcRect.Top);
  const double w = f.m[2][0] * u + f.m[2][1] * v + 1;
  return {(f.m[0][0] * u + f.m[0][1] * v + f.m[0][2]) / w, (f.m[1][0] * u + f.m[1][1] * v + f.m[1][2]) / w};
}

bool TProjectiveTransformation::ReverseTransform(const TFloatPoint& p, TFloatPoint& source) const {
  TMatrix f, i;
  return Matrices(f, i) && Reverse(i, p, source);
}

bool TProjectiveTransformation::Reverse(const TMatrix& i, const TFloatPoint& p, TFloatPoint& source) const {
  const double w = i.m[2][0] * p.X + i.m[2][1] * p.Y + i.m[2][2];
  // A zero w puts the point at infinity, with no source position.
  if (w == 0) return false;
  const double u = (i.m[0][0] * p.X + i.m[0][1] * p.Y + i.m[0][2]) / w;
  const double v = (i.m[1][0] * p.X + i.m[1][1] * p.Y + i.m[1][2]) / w;
  constexpr double kSlack = 1e-9;
  if (!(u >= -kSlack && u <= 1 + kSlack && v >= -kSlack && v <= 1 + kSlack)) return false;
  source = {SrcRect.Left + u * (SrcRect.Right - SrcRect.Left), SrcRect.Top + v * (SrcRect.Bottom - SrcRect.Top)};
  return true;
}

void Transform(TBitmap32& target, const TBitmap32& source, const TProjectiveTransformation& t) {
  if (target.Empty() || source.Empty()) return;
  TProjectiveTransformation::TMatrix forward, inverse;
  if (!t.Matrices(forward, inverse)) return;
  // Only the corners' bounding box (clipped to the target) can receive pixels.
  const double xs[4] = {t.X0, t.X1, t.X2, t.X3}, ys[4] = {t.Y0, t.Y1, t.Y2, t.Y3};
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  // Pixel centres sit on whole coordinates, so the box runs from the first whole x at or after
  // minX to the last at or before maxX, end exclusive: minX = 2.3 and maxX = 7.8 give columns 3 to
  // 7.
  const int x0 = int(std::clamp(std::ceil(minX), 0.0, double(target.Width())));
  const int x1 = int(std::clamp(std::floor(maxX) + 1, 0.0, double(target.Width())));
  const int y0 = int(std::clamp(std::ceil(minY), 0.0, double(target.Height())));
  const int y1 = int(std::clamp(std::floor(maxY) + 1, 0.0, double(target.Height())));
  const bool nearest = source.Resampler == TResamplerKind::Nearest;
  const auto& m = inverse.m;
  const double sl = t.SrcRect.Left, st = t.SrcRect.Top;
  const double sw = t.SrcRect.Right - t.SrcRect.Left, sh = t.SrcRect.Bottom - t.SrcRect.Top;
  constexpr double kSlack = 1e-9;
  for (int y = y0; y < y1; ++y) {
    TColor32* row = target.ScanLine(y);
    // Along a row the three terms of the reverse mapping grow linearly with x.
    double un = m[0][0] * x0 + m[0][1] * y + m[0][2];
    double vn = m[1][0] * x0 + m[1][1] * y + m[1][2];
    double wn = m[2][0] * x0 + m[2][1] * y + m[2][2];
    // Each step in x adds the inverse's first column to un, vn and wn, so a pixel costs one
    // division instead of a matrix product.
    for (int x = x0; x < x1; ++x, un += m[0][0], vn += m[1][0], wn += m[2][0]) {
      if (wn == 0) continue;
      const double inv = 1 / wn;
      const double u = un * inv, v = vn * inv;
      if (!(u >= -kSlack && u <= 1 + kSlack && v >= -kSlack && v <= 1 + kSlack)) continue;
      const TFloatPoint s{sl + u * sw, st + v * sh};
      TColor32 c;
      if (nearest) {
        // Rounds half up to the nearest source pixel, clamped so that the slack at the edges
        // cannot index outside.
        const int sx = std::clamp(int(std::floor(s.X + 0.5)), 0, source.Width() - 1);
        const int sy = std::clamp(int(std::floor(s.Y + 0.5)), 0, source.Height() - 1);
        c = source.Pixel(sx, sy);
      } else {
        c = SampleLinear(source, s.X, s.Y);
      }
      switch (source.DrawMode) {
        case TDrawMode::dmOpaque: row[x] = c; break;
        case TDrawMode::dmTransparent:
          // Only the colour channels are compared, so the key colour is skipped whatever its
          // alpha.
          if ((c & 0xFFFFFF) != (source.OuterColor & 0xFFFFFF)) row[x] = c;
          break;
        case TDrawMode::dmBlend: {
          const uint32_t a = EffectiveAlpha(AlphaComponent(c), source.MasterAlpha);
          if (a == 0) break;
          // Only plain blend copies a fully opaque colour outright; merge mode sends even full
          // alpha through MergeColor32.
          if (a == 255 && source.CombineMode == TCombineMode::cmBlend) {
            row[x] = c;
            break;
          }
          row[x] = source.CombineMode == TCombineMode::cmMerge ? MergeColor32(c, row[x], a) : BlendColor32(c, row[x], a);
          break;
        }
      }
    }
  }
}

}  // namespace zant
