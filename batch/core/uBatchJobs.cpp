/*
 * Works out, for each batch job, what happens to one picture. Resize targets stay in doubles until
 * ResizePixels makes whole pixels of them. Rotations go through RotateAngle, so the axis rule is
 * decided in one place. A signature is sized by FitSignatureFont, shrunk by DrawSignature until it
 * fits and placed by PlaceSignature. The logo and background loaders leave their bitmaps set to
 * blend, so the drawing routines only draw. The routines share no state; each works on the bitmap
 * or values it is given.
 */
#include "uBatchJobs.h"

#include <algorithm>
#include <new>
#include <cmath>

#include <QFileInfo>

#include "Arith.h"
#include "uColorAdjust.h"
#include "uContentClass.h"
#include "uFiles.h"
#include "uPhotoEffects.h"
#include "uRects.h"
#include "batch/core/uPictureLoaders.h"
#include "Bitmap32.h"
#include "Types.h"

namespace zant::batch {

// ---------------------------------------------------------------- resize

namespace {

// The proportional side: plus 1 when its rounded value is odd (tested on the rounded
// value, added to the unrounded one).
double EvenedSide(double v) { return (Round(v) % 2 != 0) ? v + 1 : v; }

}  // namespace

TSizeF ResizeTarget(const TResizeOptions& o, int32_t w32, int32_t h32) {
  const double w = w32, h = h32;
  switch (o.Mode) {
    // Nothing is rounded here: 50 % of 3000 x 2000 gives 1500 x 1000, and 33.3 % of a 100-pixel
    // side gives 33.3.
    case TResizeMode::Percent: return {o.Percent / 100 * w, o.Percent / 100 * h};
    case TResizeMode::Pixels:
      // A zero side skips the proportion arithmetic, which would divide by it, and falls through
      // to the plain pixel size.
      if (o.KeepProportions && w > 0 && h > 0) {
        // Multiplied before dividing, so a side in exact proportion is not cut by one.
        if (double(o.Width) * h <= double(o.Height) * w) return {double(o.Width), h * o.Width / w};
        return {w * o.Height / h, double(o.Height)};
      }
      return {double(o.Width), double(o.Height)};
    case TResizeMode::OneSide: {
      const double v = o.SideLength;
      // A square picture counts as not wide, so Long sets its height and Short sets its width.
      const bool wide = w > h;
      if (o.SideChoice == TResizeSide::Long) {
        // Example: 3000 x 2000 with a long side of 800 gives a height of 533.33; Round gives 533,
        // which is odd, so 534.33 comes back and truncates to 534.
        if (wide) return {v, EvenedSide(h * (v / w))};
        return {EvenedSide(w * (v / h)), v};
      }
      // On a wide picture the short side is the height: 3000 x 2000 with 800 gives 1200 x 800, and
      // 1200 is even so it is unchanged.
      if (wide) return {EvenedSide(w * (v / h)), v};
      return {v, EvenedSide(h * (v / w))};
    }
  }
  // Reached only for a mode value outside the three cases.
  return {w, h};
}

void ResizePixels(const TSizeF& s, int32_t& width, int32_t& height) {
  // Values far beyond any picture are capped before the conversion; the bitmap refuses
  // them afterwards.
  const auto side = [](double v) {
    // The negated test also sends NaN to 1, since every comparison with NaN is false.
    if (!(v >= 1)) return int32_t(1);
    // The inner min caps the value before Trunc, so the int32_t conversion stays in range; 1e9
    // fits in int32_t.
    return int32_t(std::min<double>(Trunc(std::min(v, 1e9)), 1e9));
  };
  width = side(s.W);
  height = side(s.H);
}

TResizeFilter ChooseResizeFilter(const TSizeF& s, TQuality quality) {
  // Tested before the quality, so a huge target such as 5000 x 5000 (25,000,000 pixels) is fast
  // linear even on high quality.
  if (s.W * s.H > 20000000.0) return TResizeFilter::FastLinear;
  switch (quality) {
    case TQuality::High: return TResizeFilter::Bicubic;
    case TQuality::Middle: return TResizeFilter::Nearest;
  }
  // Any quality value other than High and Middle.
  return TResizeFilter::None;
}

// ---------------------------------------------------------------- rotate

int RotateAngle(TRotateOp Op, TRotateAxis Axis, int32_t w, int32_t h) {
  // Positive angles are counter-clockwise; ApplyRotation maps 90 to RotateCounterClockwise90.
  switch (Axis) {
    case TRotateAxis::Plain:
      switch (Op) {
        case TRotateOp::Left90: return 90;
        case TRotateOp::Right90: return -90;
        // Reported as -180 so that ApplyRotation's case -180 picks Rotate180.
        case TRotateOp::Turn180: return -180;
        case TRotateOp::FlipVertical:
        case TRotateOp::Mirror: break;
      }
      return 0;
    case TRotateAxis::Long:
      // Long axis: only upright pictures (w < h) turn; a square or wide picture gives 0.
      if (w < h && Op == TRotateOp::Left90) return 90;
      if (w < h && Op == TRotateOp::Right90) return -90;
      return 0;
    case TRotateAxis::Short:
      // Short axis: only wide pictures turn, and the sign is the reverse of the long axis, so
      // Left90 gives -90.
      if (w > h && Op == TRotateOp::Left90) return -90;
      if (w > h && Op == TRotateOp::Right90) return 90;
      return 0;
  }
  return 0;
}

void ApplyRotation(TBitmap32& photo, TRotateOp Op, TRotateAxis Axis) {
  if (photo.Empty()) return;
  // Flips are handled before RotateAngle, which reports 0 for them and so could not tell them from
  // no turn.
  if (Axis == TRotateAxis::Plain && Op == TRotateOp::FlipVertical) {
    photo.FlipVert();
    return;
  }
  if (Axis == TRotateAxis::Plain && Op == TRotateOp::Mirror) {
    photo.FlipHorz();
    return;
  }
  // RotateAngle gets the current size, so the axis rules see the picture's orientation.
  switch (RotateAngle(Op, Axis, photo.Width(), photo.Height())) {
    case 90: photo.RotateCounterClockwise90(); break;
    case -90: photo.RotateClockwise90(); break;
    case -180: photo.Rotate180(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- signature

QString ShutterText(double apex) {
  // Bounding the exponent keeps pow(2, apex) finite and well inside the range of a double.
  if (!std::isfinite(apex) || std::fabs(apex) > 40) return QString();
  const double speed = std::pow(2.0, apex);  // 1 / exposure time
  // Apex 7 gives a speed of 128, shown as "1/128". Speeds under 1.5 are shown in seconds instead:
  // apex -1 gives 2 s, shown as "2s".
  if (speed >= 1.5) return QStringLiteral("1/%1").arg(Round(speed));
  const double seconds = 1.0 / speed;
  return QString::number(seconds, 'g', 2) + QLatin1Char('s');
}

QString ApertureText(double apex) {
  if (!std::isfinite(apex) || std::fabs(apex) > 40) return QString();
  // The f-number is sqrt(2)^apex: apex 3 gives 2.83, printed "2.8"; apex 6 gives 8.0, chopped to
  // "8".
  QString n = QString::number(std::pow(std::sqrt(2.0), apex), 'f', 1);
  if (n.endsWith(QLatin1String(".0"))) n.chop(2);
  return QStringLiteral("f/") + n;
}

QString ExifText(const TSignatureExif& exif, const QString& Caption, const TSignatureFields& f) {
  QString t = QStringLiteral("[ ") + Caption;
  const auto add = [&t](const QString& value) {
    if (value.isEmpty()) return;
    // After an empty or blank caption, the first value follows "[ " directly; otherwise a ", "
    // comes first, so a caption of "Trip" gives "[ Trip, Canon".
    if (t.trimmed() == QLatin1String("[")) t += value;
    else t += QStringLiteral(", ") + value;
  };
  if (f.Make) add(exif.Make.trimmed());
  if (f.Model) add(exif.Model.trimmed());
  if (f.Shutter && exif.HasShutter) add(ShutterText(exif.ShutterApex));
  if (f.Aperture && exif.HasAperture) add(ApertureText(exif.ApertureApex));
  if (f.Iso && exif.Iso > 0) add(QString::number(exif.Iso));
  if (f.DateTime) add(exif.DateTime.trimmed());
  t += QStringLiteral(" ]");
  // An empty caption and no fields leave "[ " + " ]", with two spaces, which means there is
  // nothing to print.
  if (t == QLatin1String("[  ]")) return QString();
  return t;
}

QString FileDateText(const TSignatureExif& exif, const QDateTime& lastWrite) {
  // The original capture time is returned as stored, without reformatting.
  const QString shot = exif.DateTimeOriginal.trimmed();
  if (!shot.isEmpty()) return shot;
  if (!lastWrite.isValid()) return QString();
  // The DOS date form keeps seconds in steps of two.
  QDateTime t = lastWrite.toLocalTime();
  const QTime tm = t.time();
  // Clearing the low bit rounds odd seconds down: 10:15:37 becomes 10:15:36.
  t.setTime(QTime(tm.hour(), tm.minute(), tm.second() & ~1));
  return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void FitSignatureFont(TBitmap32& photo, const QString& Text) {
  const int32_t W = photo.Width();
  if (Text.isEmpty() || W <= 0) return;
  // The width at size 8 chooses the band, and the loop below grows the font from this size.
  photo.Font.Size = 8;
  const int32_t t = photo.TextWidth(Text);
  int32_t A, B;
  // Example: W=1200 and t=150 (under 200) give A=240 and B=300. A text already as wide as the
  // photo gets A=W/4, which it already passes, so it stays at size 8.
  if (t < W / 6) {
    A = int32_t(Round(W / 5.0));
    B = int32_t(Round(W / 4.0));
  } else if (t < W / 4) {
    A = int32_t(Round(W / 4.0));
    B = int32_t(Round(W / 3.0));
  } else if (t < W / 2) {
    A = int32_t(Round(W / 3.0));
    B = int32_t(Round(W / 2.0));
  } else if (t < W) {
    A = int32_t(Round(W / 2.0));
    B = W;
  } else {
    A = W / 4;
    B = W / 3;
  }
  for (;;) {
    const int32_t c = photo.TextWidth(Text);
    // Stops at the first size wider than A; the c != B test only keeps growing past an exact hit
    // on B.
    if (c > A && c != B) break;
    // The largest size stays: a long text on a wide photo would otherwise drop to a
    // tiny size after growing the whole way.
    if (photo.Font.Size >= 150) break;
    ++photo.Font.Size;
  }
}

TPoint PlaceSignature(int Place, int32_t W, int32_t H, int32_t w, int32_t h) {
  // The margin is W/40 on both axes: a 1600-wide photo gets 40 pixels from the left and from the
  // bottom.
  const int32_t m = W / 40;
  const int32_t cx = (W - w) / 2, cy = (H - h) / 2;
  // These go negative when the signature is wider or taller than the room left by the margin; the
  // fit check in DrawSignature then shrinks the font.
  const int32_t right = W - w - m, bottom = H - h - m;
  switch (Place) {
    case 0: return {m, m};
    case 1: return {cx, m};
    case 2: return {right, m};
    case 3: return {m, cy};
    case 4: return {cx, cy};
    case 5: return {right, cy};
    case 6: return {m, bottom};
    case 7: return {cx, bottom};
    case 8: return {right, bottom};
    default: return {0, 0};
  }
}

void DrawSignature(TBitmap32& photo, const QString& Text, const TSignatureStyle& style) {
  if (photo.Empty() || Text.isEmpty()) return;
  photo.Font.Name = style.FontName;
  FitSignatureFont(photo, Text);
  // The shadow adds one pixel to the signature's width and height.
  const int32_t s = style.Shadow ? 1 : 0;
  // On a small photo even the smallest fitted size may not fit beside the margin
  // ("8:13 09:47:23" left of a cut-off date): smaller until the signature, shadow
  // included, is whole on the photo at its place.
  const int32_t W = photo.Width(), H = photo.Height();
  const auto whole = [&] {
    const int32_t w = photo.TextWidth(Text) + s, h = photo.TextHeight(Text) + s;
    const TPoint at = PlaceSignature(style.Place, W, H, w, h);
    return at.X >= 0 && at.Y >= 0 && at.X + w <= W && at.Y + h <= H;
  };
  while (photo.Font.Size > 1 && !whole()) --photo.Font.Size;
  const int32_t tw = photo.TextWidth(Text), th = photo.TextHeight(Text);
  // Glyphs are written crisp onto a transparent black sheet; every pixel that took a
  // colour then becomes opaque, which is why pure black is nudged to the value 1.
  const TColor shadowColor = style.ShadowColor == 0 ? 1 : style.ShadowColor;
  const TColor fontColor = style.FontColor == 0 ? 1 : style.FontColor;
  TBitmap32 sign(tw + s, th + s);
  // Clearing to 0 makes every untouched pixel zero, so the loop below leaves it transparent.
  sign.Clear(0);
  sign.Font = photo.Font;
  if (style.Shadow) {
    sign.Font.Color = shadowColor;
    sign.TextOut(1, 1, Text);
  }
  sign.Font.Color = fontColor;
  sign.TextOut(0, 0, Text);
  for (int32_t i = 0, n = sign.Width() * sign.Height(); i < n; ++i) {
    TColor32& p = sign.Bits()[i];
    // Alpha is rebuilt from colour alone, so each pixel is either opaque colour or fully
    // transparent, with no partial edge.
    p = (p & 0x00FFFFFFu) ? (p | 0xFF000000u) : 0;
  }
  sign.DrawMode = TDrawMode::dmBlend;
  // The style's Alpha blends the whole sheet evenly when it is drawn.
  sign.MasterAlpha = style.Alpha;
  // Placed with the sheet's size, shadow pixel included, which is the size the fitting loop
  // checked.
  const TPoint at = PlaceSignature(style.Place, photo.Width(), photo.Height(), sign.Width(), sign.Height());
  sign.DrawTo(photo, at.X, at.Y);
}

// ---------------------------------------------------------------- logos, backgrounds

bool LoadLogoBitmap(bool Use, const QString& FileName, TBitmap32& Bitmap, int Alpha) {
  // Cleared first, so an unused or failed slot leaves an empty bitmap rather than an earlier logo.
  Bitmap.Delete();
  // A slot that is not in use counts as loaded, so CheckLogos passes over it.
  bool loaded = !Use;
  if (Use && !FileName.isEmpty() && QFileInfo::exists(FileName))
    loaded = LoadAlphaPicture(FileName, Bitmap) || LoadPictureToBitmap32(FileName, Bitmap);
  Bitmap.DrawMode = TDrawMode::dmBlend;
  // Clamping keeps an out-of-range alpha, such as 300, at 255 instead of wrapping in the uint8_t
  // cast.
  Bitmap.MasterAlpha = uint8_t(std::clamp(Alpha, 0, 255));
  return loaded;
}

bool LoadBackgroundImage(const QString& FileName, TBitmap32& Background) {
  Background.Delete();
  CQelImage image(true);
  image.LoadFromFile(FileName);
  // A memory shortage throws instead of returning false, so it is not reported as an unreadable
  // border.
  if (image.Failure() == TLoadFailure::NoMemory) throw std::bad_alloc();  // no unreadable border
  image.ToBitmap32(Background);
  Background.DrawMode = TDrawMode::dmBlend;
  Background.MasterAlpha = 255;
  // Success is judged by whether the bitmap has pixels, not by the loader's own status.
  return !Background.Empty();
}

void DrawLogo(TBitmap32& photo, const TBitmap32& logo, const TRect& R) {
  if (logo.Empty() || R.IsEmpty()) return;
  logo.DrawTo(photo, R);
}

TRect PlaceLogo(const TRect& R, int32_t SampleW, int32_t SampleH, int32_t W, int32_t H) {
  if (R.IsEmpty() || SampleW <= 0 || SampleH <= 0 || W <= 0 || H <= 0) return {};
  const double lw = R.Width(), lh = R.Height();
  // Long against long: a portrait photo of the camera that took a landscape sample gets
  // the logo at the same size.
  double s = std::min(double(std::max(W, H)) / std::max(SampleW, SampleH),
                      double(std::min(W, H)) / std::min(SampleW, SampleH));
  // This cap also keeps the logo from exceeding the photo on either side.
  s = std::min({s, W / lw, H / lh});
  const int64_t w = std::min<int64_t>(Round(lw * s), W), h = std::min<int64_t>(Round(lh * s), H);
  if (w < 1 || h < 1) return {};
  // The fraction of the room beside the logo that lies left of (above) it on the sample.
  const auto fraction = [](int32_t at, double room) { return room > 0 ? std::clamp(at / room, 0.0, 1.0) : 0.5; };
  const double fx = fraction(R.Left, SampleW - lw), fy = fraction(R.Top, SampleH - lh);
  // Example: on a 1000-wide sample, a 100-wide logo at left 900 gives fx=1; on a 2000-wide photo a
  // 200-wide logo then goes to 1800, flush right as on the sample.
  const auto left = int32_t(Round(fx * double(W - w))), top = int32_t(Round(fy * double(H - h)));
  return TRect{left, top, left + int32_t(w), top + int32_t(h)};
}

TRect CentredLogo(int32_t LogoW, int32_t LogoH, int32_t W, int32_t H) {
  // The rectangle starts at the origin at the logo's own size; CenterRectIn then places it within
  // the W x H bounds.
  TRect r{0, 0, LogoW, LogoH};
  CenterRectIn(r, TRect{0, 0, W, H});
  return r;
}

void DrawBackground(TBitmap32& photo, TBitmap32& background) {
  if (background.Empty() || photo.Empty()) return;
  // Set again on every call, so the result does not depend on how the bitmap was loaded.
  background.DrawMode = TDrawMode::dmBlend;
  background.MasterAlpha = 255;
  background.DrawTo(photo, photo.BoundsRect());
}

// ---------------------------------------------------------------- filters

void ApplyBatchFilter(TBitmap32& photo, TBatchFilter Filter) {
  switch (Filter) {
    case TBatchFilter::AutoLevels: AutoLevels(photo); break;
    case TBatchFilter::AutoContrast: AutoContrast(photo); break;
    case TBatchFilter::Gray: GrayTone(photo); break;
    case TBatchFilter::Sepia: SepiaTone(photo); break;
  }
}

// ---------------------------------------------------------------- rename

QString RenameDestName(const QString& SrcName, TRenameMode Mode, const QString& Front, const QString& Back,
                       const QString& Find, const QString& Replace) {
  // The last dot splits off the extension: "a.b.jpg" gives "a.b" and ".jpg"; a name with no dot
  // has no extension.
  const qsizetype dot = SrcName.lastIndexOf(QLatin1Char('.'));
  const QString base = dot < 0 ? SrcName : SrcName.left(dot);
  const QString ext = dot < 0 ? QString() : SrcName.mid(dot);
  // Example: "IMG_1.jpg" with Front "trip_" and Back "_x" gives "trip_IMG_1_x.jpg".
  if (Mode == TRenameMode::AddText) return Front + base + Back + ext;
  if (Find.isEmpty()) return SrcName;
  // Only the base is searched, so a Find of "jpg" never touches the extension.
  return ReplaceAll(base, Find, Replace) + ext;
}

bool RenameTextAllowed(const QString& text) {
  // Both slash kinds are refused on every platform.
  return !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\'));
}

}  // namespace zant::batch
