#include "uPhotoLayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numbers>

#include "Arith.h"
#include "Cp949.h"
#include "Errors.h"
#include "FileUtil.h"
#include "Fonts.h"
#include "PictureFile.h"
#include "QtColor.h"
#include "TextFit.h"
#include "ThreadHandOver.h"
#include "uColorAdjust.h"
#include "uContentClass.h"
#include "uOutlineMask.h"
#include "uRects.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "uUnreadPhotos.h"
#include "Bitmap32.h"
#include "uWorkingCopies.h"

namespace zant {

namespace {

// A painter on the bitmap's pixels drawing crisp, device-like shapes.
class CrispPainter : public QPainter {
 public:
  CrispPainter(QImage& image, TColor brush, TColor pen) : QPainter(&image) {
    setRenderHint(QPainter::Antialiasing, false);
    setRenderHint(QPainter::TextAntialiasing, false);
    setBrush(ToQColor(brush));
    setPen(QPen(ToQColor(pen), 1));
  }
};

// Edges rounded to whole pixels, left/top before right/bottom.
TRect NormalRect(const TFloatRect& f) {
  const TRect r = Rounded(f);
  return Rect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
              std::max(r.Top, r.Bottom));
}

TRect Shrunk(const TRect& r, int32_t dx, int32_t dy) { return Rect(r.Left + dx, r.Top + dy, r.Right - dx, r.Bottom - dy); }

int32_t TakeOneTurn(int32_t angle) { return angle > 360 ? angle - 360 : angle; }

// Step one of every rebuild: the unedited picture, mirrored as asked. Mirroring comes
// before any turn so that a flip always runs along the picture's own axes.
void CopyAndFlip(TBitmap32& bitmap, const TBitmap32& original, bool flipHorz, bool flipVert) {
  if (original.Empty()) {
    bitmap.Delete();
    return;
  }
  bitmap.Assign(original);
  // Mirrored in place: a photo-sized copy per flip costs more than the flip itself.
  const int32_t w = bitmap.Width(), h = bitmap.Height();
  if (flipHorz)
    for (int32_t y = 0; y < h; ++y) std::reverse(bitmap.ScanLine(y), bitmap.ScanLine(y) + w);
  if (flipVert)
    for (int32_t y = 0; y < h / 2; ++y) std::swap_ranges(bitmap.ScanLine(y), bitmap.ScanLine(y) + w, bitmap.ScanLine(h - 1 - y));
}

void RotateBitmap(TBitmap32& target, const TBitmap32& Source, float Angle);

void TurnBitmap(TBitmap32& bitmap, int32_t angle) {
  if (angle == 0 || bitmap.Empty()) return;
  bitmap.Resampler = TResamplerKind::Linear;
  TBitmap32 turned(bitmap.Width(), bitmap.Height());
  RotateBitmap(turned, bitmap, float(angle));
  // The turned pixels under the bitmap's own drawing settings, made transparent
  // around the turned picture as the turn leaves them.
  bitmap.SwapPixels(turned);
  bitmap.OuterColor = turned.OuterColor;
  bitmap.DrawMode = turned.DrawMode;
}

void FinishLayerBitmap(TBitmap32& bitmap, int32_t alpha) {
  if (bitmap.Empty()) return;
  bitmap.DrawMode = TDrawMode::dmBlend;
  bitmap.MasterAlpha = uint8_t(Clamp255(alpha));
}

TLayerFailureReport& FailureReport() {
  static TLayerFailureReport report;
  return report;
}

thread_local const TLayerRebuildPurpose* tPurpose = nullptr;

// Made with the report on the thread that talks to the user: a layer rebuilt on a worker
// (an export) is told about there.
std::unique_ptr<TThreadHandOver>& FailureHandOver() {
  static std::unique_ptr<TThreadHandOver> handOver;
  return handOver;
}

// Tells what failed. A memory shortage is told by its cause alone; another failure
// (a picture beyond the size limits) adds its own words.
void ReportFailure(const QString& message, const char* detail) {
  if (!FailureReport()) return;
  const QString text = detail ? message + QStringLiteral("\n(") + QString::fromUtf8(detail) + ')' : message;
  TThreadHandOver* handOver = FailureHandOver().get();
  if (handOver && QThread::currentThread() != handOver->thread())
    handOver->Post([text] { if (FailureReport()) FailureReport()(text); });
  else
    FailureReport()(text);
}

const QString kOutOfMemory = QStringLiteral("메모리가 부족하여 ");
const QString kEditFailed = QStringLiteral("사진에 편집을 적용하지 못했습니다.\n사진은 편집하기 전 그대로입니다.");
const QString kPaintFailed = QStringLiteral("사진을 화면에 그리지 못했습니다.");

// What a rebuild that failed did not do: the purpose on this thread, else an edit.
QString RebuildFailed() {
  const QString purpose = TLayerRebuildPurpose::Failed();
  return purpose.isEmpty() ? kEditFailed : purpose;
}

// Builds a layer's shown picture aside with build and puts it in place only when it is
// complete, after keep (which takes the picture it was built from, when that is a new
// one) has done its part. When memory runs out, or the picture is beyond the size
// limits, the shown picture stays as it was, the failure is reported and false returned.
template <class Build, class Keep = void (*)()>
bool RebuildAside(TBitmap32& shown, Build build, Keep keep = [] {}) {
  try {
    TBitmap32 built;
    build(built);
    keep();
    // Moving keeps the shown bitmap's change callback; only pixels and drawing settings
    // come across.
    shown = std::move(built);
    return true;
  } catch (const std::bad_alloc&) {
    ReportFailure(kOutOfMemory + RebuildFailed(), nullptr);
  } catch (const EZantError& e) {
    ReportFailure(RebuildFailed(), e.what());
  }
  return false;
}

// Paints with paint; a failure is reported once, when it follows a paint that worked,
// so a view repainting over and over does not bring up a box each time.
template <class Paint>
void PaintReportingOnce(bool& failed, Paint paint) {
  try {
    paint();
    failed = false;
    return;
  } catch (const std::bad_alloc&) {
    if (!failed) ReportFailure(kOutOfMemory + kPaintFailed, nullptr);
  } catch (const EZantError& e) {
    if (!failed) ReportFailure(kPaintFailed, e.what());
  }
  failed = true;
}

// Files this program made and may therefore delete: "ZantSave_" names directly in the
// temp or the work folder.
bool IsOwnWorkFile(const QString& fileName) {
  if (fileName.isEmpty()) return false;
  const QFileInfo info(fileName);
  if (!info.fileName().startsWith(QLatin1String("ZantSave_"))) return false;
  const QString folder = fileName.left(fileName.size() - info.fileName().size());
  return folder == GetTempFolder() || folder == GetWorkFolder();
}

void RemoveIfExists(const QString& fileName) {
  if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) QFile::remove(fileName);
}

// The font a device would pick for a description: the cell height (ascent + descent)
// and the average character width as asked, measured on the substituted face.
QFont DeviceFont(const TLogFont& lf) {
  return DeviceFontFor(lf.FaceName, lf.Height, lf.Width, lf.Weight, lf.Italic);
}

}  // namespace

// ---------------------------------------------------------------- TLayerCanvas

void TLayerCanvas::Rectangle(const TRect& r) {
  if (r.IsEmpty() || FBitmap.Empty()) return;
  QImage image = FBitmap.View();
  CrispPainter p(image, BrushColor, PenColor);
  p.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TLayerCanvas::Ellipse(const TRect& r) {
  if (r.IsEmpty() || FBitmap.Empty()) return;
  QImage image = FBitmap.View();
  CrispPainter p(image, BrushColor, PenColor);
  p.drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TLayerCanvas::RoundRect(const TRect& r, int cornerWidth, int cornerHeight) {
  if (r.IsEmpty() || FBitmap.Empty()) return;
  QImage image = FBitmap.View();
  CrispPainter p(image, BrushColor, PenColor);
  p.drawRoundedRect(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1), cornerWidth / 2.0, cornerHeight / 2.0);
}

void TLayerCanvas::Polygon(const TPoint* points, int count) {
  if (count < 2 || FBitmap.Empty()) return;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].X, points[i].Y);
  QImage image = FBitmap.View();
  CrispPainter p(image, BrushColor, PenColor);
  p.drawPolygon(polygon);
}

void TLayerCanvas::LineTo(int32_t x, int32_t y) {
  FBitmap.Line(FPenPos.X, FPenPos.Y, x, y, Color32FromColor(PenColor), false);
  FPenPos = Point(x, y);
}

// ---------------------------------------------------------------- TImageLayer

TImageLayer::TImageLayer(TLayerCollection* owner) : TBitmapLayer(owner) {}

void TImageLayer::LoadFromFile(const QString& FileName, bool* Damaged, bool LeaveHeld, bool* CutoutUnread,
                               TLoadFailure* Failure) {
  if (Damaged) *Damaged = false;
  if (Failure) *Failure = TLoadFailure::None;
  if (CutoutUnread) *CutoutUnread = !FCutoutFile.isEmpty();  // until it has loaded
  FSource = {};
  if (!FCutoutFile.isEmpty() && QFileInfo(FCutoutFile).isFile()) {
    try {
      CQelImage cutout;
      cutout.LoadFromFile(FCutoutFile);
      if (cutout.Failure() == TLoadFailure::NoMemory) throw std::bad_alloc();
      TBitmap32 picture;
      cutout.ToBitmap32(picture);
      // A cut-out that gives no picture counts as broken: the photo file stands in.
      if (!picture.Empty()) {
        FOriginal.Assign(picture);
        FOriginal.Resampler = TResamplerKind::Linear;
        FOriginal.DrawMode = TDrawMode::dmBlend;
        FOriginal.MasterAlpha = 255;
        if (CutoutUnread) *CutoutUnread = false;
        return;
      }
    } catch (const EZantError&) {
      // A cut-out that cannot be read counts as broken too: the photo file stands in. A
      // memory shortage goes on to the caller, which tells it as one.
    }
  }
  // A working copy whose picture is still in memory is not decoded again; a JPEG is
  // decoded opaque at once rather than set opaque afterwards.
  bool opaque = true;
  bool damaged = false;
  TPictureSource source;
  // A copy left held keeps no source: the layer read beside the editor's hands nothing over.
  if (LeaveHeld ? WorkingCopies().CopyOf(FileName, FOriginal) : WorkingCopies().Take(FileName, FOriginal, &FSource)) {
    opaque = false;
  } else {
    // Taken before the decode: a file changed meanwhile no longer matches it.
    if (LowerExt(FileName) == QLatin1String(".jpg")) source = TPictureSource::Of(FileName);
    if (!LoadPictureFile(FileName, FOriginal, &damaged, &opaque, Failure)) {
      if (Damaged) *Damaged = damaged;
      return;
    }
  }
  if (Damaged) *Damaged = damaged;
  // A working copy of this program's own holds a picture read before, and whether that
  // read was whole stays with the layer; a photo's own file says it afresh.
  if (!IsAutoSaveTempFile(FileName)) FDamaged = damaged;
  FOriginal.Resampler = TResamplerKind::Linear;
  FOriginal.DrawMode = TDrawMode::dmBlend;
  FOriginal.MasterAlpha = 255;
  if (!opaque) FOriginal.ResetAlpha(255);
  FImageFile = FileName;
  // Only a whole decode is the file's picture: a damaged file reads differently once its
  // missing part is filled in.
  if (source.Known() && !damaged) {
    source.Digest = PictureDigest(FOriginal);
    FSource = source;
  }
}

bool TImageLayer::TakePicture(TBitmap32&& picture) {
  // The shown copy is built from the new picture first: a shortage on the way leaves the
  // stored picture as it was, so the next effect or a switch never meets one the user
  // was told did not change.
  return ShowPicture(picture, [&] { FOriginal = std::move(picture); });
}

bool TImageLayer::TakePicture(const TBitmap32& picture) {
  // Assign makes its copy before it lets go of the old pixels, so a shortage there
  // leaves the stored picture whole as well.
  return ShowPicture(picture, [&] { FOriginal.Assign(picture); });
}

bool TImageLayer::ApplyEdits() {
  return ShowPicture(FOriginal, [] {});
}

bool TImageLayer::ShowPicture(const TBitmap32& source, const std::function<void()>& keep) {
  FUnreadMaskFile.clear();
  FUnreadMaskReason.clear();
  const bool built = RebuildAside(Bitmap, [this, &source](TBitmap32& bitmap) {
    CopyAndFlip(bitmap, source, FFlipHorz, FFlipVert);
    if (!bitmap.Empty()) {
      switch (FOutlineStyle) {
        case TOutlineStyle::RoundRect: RoundRectMaskBitmap(bitmap, FOutlineParam); break;
        case TOutlineStyle::Ellipse: EllipseMaskBitmap(bitmap); break;
        case TOutlineStyle::FadedEdges: FadeBitmapEdges(bitmap, FOutlineParam); break;
        case TOutlineStyle::MaskFile:
          if (const TLoadFailure failure = FileMaskBitmap(bitmap, FMaskFile); failure != TLoadFailure::None) {
            FUnreadMaskFile = FMaskFile;
            FUnreadMaskReason = UnreadReason(FMaskFile, failure);
            FOutlineStyle = TOutlineStyle::None;
            FMaskFile.clear();
          }
          break;
        default: break;
      }
    }
    TurnBitmap(bitmap, FAngle);
    FinishLayerBitmap(bitmap, FAlpha);
  }, keep);
  if (built) {
    FShownEdits = CurrentEdits();
  } else {
    // The settings go back below; a mask that went unread goes with them.
    FUnreadMaskFile.clear();
    FUnreadMaskReason.clear();
  }
  if (!built && FShownEdits) {
    // The settings go back to what the picture shows, so what is stored is what is seen.
    // A layer that never showed its picture keeps them: they may be a stored record's.
    FOutlineStyle = FShownEdits->OutlineStyle;
    FOutlineParam = FShownEdits->OutlineParam;
    FMaskFile = FShownEdits->MaskFile;
    FFlipHorz = FShownEdits->FlipHorz;
    FFlipVert = FShownEdits->FlipVert;
    FAngle = FShownEdits->Angle;
    FAlpha = FShownEdits->Alpha;
  }
  Changed();
  return built;
}

TImageLayer::TEdits TImageLayer::CurrentEdits() const {
  return {FOutlineStyle, FOutlineParam, FMaskFile, FFlipHorz, FFlipVert, FAngle, FAlpha};
}

void TImageLayer::NameWorkingCopy() {
  if (IsAutoSaveTempFile(FImageFile)) return;
  const QString name = QFileInfo(FImageFile).fileName();
  const qsizetype dot = name.lastIndexOf('.');
  // The name keeps a hint of the photo, short enough for any file system; the random
  // part keeps two layers of the same photo apart.
  const QString prefix = dot < 0 ? QString() : name.left(dot).left(64);
  FImageFile = GetTempFolder() + QFileInfo(UniqueTempPath("ZantSave_" + prefix + "_", ".jpg")).fileName();
}

bool TImageLayer::SaveWorkingCopy() {
  NameWorkingCopy();
  // A picture handed over earlier must not replace this one when its write comes later.
  WorkingCopies().Discard(FImageFile);
  return SaveJPEGFile(FImageFile, FOriginal);
}

bool TImageLayer::HandOverWorkingCopy() {
  if (FOriginal.Empty()) return false;
  WorkingCopies().Keep(FImageFile, std::move(FOriginal), FSource);
  FOriginal.Delete();
  return true;
}

void TImageLayer::ResetEdits() {
  if (IsAutoSaveTempFile(FImageFile)) {
    WorkingCopies().Discard(FImageFile);
    RemoveIfExists(FImageFile);
  }
  FOutlineStyle = TOutlineStyle::None;
  FOutlineParam = 0;
  FAlpha = 255;
  FFlipHorz = false;
  FFlipVert = false;
  FAngle = 0;
  if (IsOwnWorkFile(FCutoutFile)) RemoveIfExists(FCutoutFile);
}

void TImageLayer::SetAngle(int32_t A) { FAngle = TakeOneTurn(A); }

// Each works on a copy that the photo takes only once its shown copy is built too, so
// a shortage leaves the photo as the message says it is.
bool TImageLayer::AutoLevels() {
  TBitmap32 work;
  work.Assign(FOriginal);
  zant::AutoLevels(work);
  return TakePicture(std::move(work));
}

bool TImageLayer::AutoContrast() {
  TBitmap32 work;
  work.Assign(FOriginal);
  zant::AutoContrast(work);
  return TakePicture(std::move(work));
}

bool TImageLayer::EditPicture(const std::function<bool(TBitmap32& picture)>& edit) {
  TBitmap32 work;
  work.Assign(FOriginal);
  if (!edit(work)) return false;
  TakePicture(std::move(work));
  return true;
}

void TImageLayer::Paint(TBitmap32& buffer) {
  PaintReportingOnce(FPaintFailed, [&] { TBitmapLayer::Paint(buffer); });
}

// ---------------------------------------------------------------- TIconLayer

TIconLayer::TIconLayer(TLayerCollection* owner) : TBitmapLayer(owner) {}

bool TIconLayer::ApplyEdits() {
  const bool built = RebuildAside(Bitmap, [this](TBitmap32& bitmap) {
    CopyAndFlip(bitmap, FOriginal, FFlipHorz, FFlipVert);
    TurnBitmap(bitmap, FAngle);
    FinishLayerBitmap(bitmap, FAlpha);
  });
  if (built) {
    FShownEdits = TEdits{FFlipHorz, FFlipVert, FAngle, FAlpha};
  } else if (FShownEdits) {
    FFlipHorz = FShownEdits->FlipHorz;
    FFlipVert = FShownEdits->FlipVert;
    FAngle = FShownEdits->Angle;
    FAlpha = FShownEdits->Alpha;
  }
  Changed();
  return built;
}

void TIconLayer::ResetEdits() {
  FFlipHorz = false;
  FFlipVert = false;
  FAngle = 0;
  FAlpha = 255;
}

void TIconLayer::SetAngle(int32_t A) { FAngle = TakeOneTurn(A); }

// ---------------------------------------------------------------- TTextBoxLayer

TTextBoxLayer::TTextBoxLayer(TLayerCollection* owner) : TBitmapLayer(owner) {}

QString TTextBoxLayer::GetText() const {
  QString text;
  for (const QString& line : FLines) text += line + QStringLiteral("\r\n");
  return text;
}

void TTextBoxLayer::SetText(const QString& S) {
  FLines.clear();
  qsizetype start = 0;
  for (qsizetype i = 0; i < S.size(); ++i) {
    if (S[i] != '\r' && S[i] != '\n') continue;
    FLines << S.mid(start, i - start);
    if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < S.size()) FLines << S.mid(start);
}

int TTextBoxLayer::LineCount() const { return std::max<int>(1, int(FLines.size())); }

int TTextBoxLayer::MaxLineLength() const {
  int longest = 1;
  for (const QString& line : FLines) longest = std::max(longest, Cp949Length(line));
  return longest;
}

bool TTextBoxLayer::ScreenRect(TRect& r) const {
  r = NormalRect(GetAdjustedLocation());
  return RectWidth(r) >= 10 && RectHeight(r) >= 10;
}

void TTextBoxLayer::FitFont(const TRect& r) {
  FLogFont.Escapement = FEscapement;
  FLogFont.Italic = FItalic;
  const TFittedFont fitted = FitFontToBox(RectWidth(r), RectHeight(r), FLines);
  FLogFont.Width = fitted.Width;
  FLogFont.Height = fitted.Height;
  FLogFont.FaceName = FFontName;
}

void TTextBoxLayer::DrawLines(TBitmap32& buffer, const TRect& box, TColor color) const {
  DrawTextLines(buffer, box, FLines, DeviceFont(FLogFont), Color32FromColor(color), FAlign, FLogFont.Escapement);
}

// ---------------------------------------------------------------- TTextLayer

TTextLayer::TTextLayer(TLayerCollection* owner) : TTextBoxLayer(owner) {}

void TTextLayer::Paint(TBitmap32& buffer) {
  PaintReportingOnce(FPaintFailed, [&] {
    TRect r;
    if (!ScreenRect(r)) return;
    if (FBackground) {
      TLayerCanvas canvas(buffer);
      canvas.BrushColor = FBackColor;
      canvas.PenColor = FBorderColor;
      switch (FBackgroundShape) {
        case TTextShape::Rectangle: canvas.Rectangle(r); break;
        case TTextShape::Ellipse: canvas.Ellipse(r); break;
        case TTextShape::RoundRect: canvas.RoundRect(r, 20, 20); break;
        default: break;  // a number no shape has, read from a record: no background
      }
    }
    r = Shrunk(r, RectWidth(r) / 10, RectHeight(r) / 10);
    FitFont(r);
    if (FShadow) {
      // The shadow grows with the letters: one pixel per eleven of font width.
      const int32_t d = std::max(1, FLogFont.Width / 11);
      DrawLines(buffer, Rect(r.Left + d, r.Top + d, r.Right + d, r.Bottom + d), FShadowColor);
    }
    DrawLines(buffer, r, FTextColor);
  });
}

// ---------------------------------------------------------------- TBalloonLayer

TBalloonLayer::TBalloonLayer(TLayerCollection* owner) : TTextBoxLayer(owner) { FBackground = true; }

void TBalloonLayer::Paint(TBitmap32& buffer) {
  PaintReportingOnce(FPaintFailed, [&] {
    TRect r;
    if (!ScreenRect(r)) return;
    TLayerCanvas canvas(buffer);
    canvas.BrushColor = FBrushColor;
    canvas.PenColor = FPenColor;
    r = Shrunk(r, 5, 5);
    canvas.RoundRect(r, 16, 16);
    if (RectWidth(r) > 35) DrawTail(FTailPos, canvas, 30, r);
    r = Shrunk(r, 5, 5);
    FitFont(r);
    DrawLines(buffer, r, FTextColor);
  });
}

void TBalloonLayer::DrawTail(int Pos, TLayerCanvas& Canvas, int Inset, const TRect& R) {
  if (Pos < 0 || Pos > 3) return;
  const int32_t c = int32_t(Trunc(RectWidth(R) / 14.0));
  const int32_t e = int32_t(Trunc(RectHeight(R) / 7.0));
  const int32_t c2 = c / 2;
  const bool left = Pos == 0 || Pos == 2;
  const int32_t L = left ? R.Left + Inset : R.Left;
  const int32_t Rt = left ? R.Right : R.Right - Inset;
  const int32_t T = R.Top, B = R.Bottom;
  struct Tail {
    TPoint p[3];
    TPoint start;
    TPoint baseFrom, baseTo;
  };
  const Tail tails[4] = {
      {{{L, T}, {L + c2, T - e}, {L + c, T}}, {L, T}, {L + c - 1, T}, {L, T}},
      {{{Rt - c, T}, {Rt - c2, T - e}, {Rt, T}}, {Rt - c, T}, {Rt - c, T}, {Rt, T}},
      {{{L, B - 1}, {L + c2, B + e}, {L + c, B - 1}}, {L, B}, {L + c, B - 1}, {L, B - 1}},
      {{{Rt - c, B - 1}, {Rt - c2, B + e}, {Rt, B - 1}}, {Rt - c, B}, {Rt - c, B - 1}, {Rt, B - 1}},
  };
  const Tail& t = tails[Pos];
  const TColor pen = Canvas.PenColor;
  Canvas.Polygon(t.p, 3);
  Canvas.MoveTo(t.start.X, t.start.Y);
  Canvas.LineTo(t.p[1].X, t.p[1].Y);
  Canvas.LineTo(t.p[2].X, t.p[2].Y);
  // The base in the fill colour opens the balloon's outline into the tail.
  Canvas.PenColor = Canvas.BrushColor;
  Canvas.MoveTo(t.baseFrom.X, t.baseFrom.Y);
  Canvas.LineTo(t.baseTo.X, t.baseTo.Y);
  Canvas.PenColor = pen;
}

// ---------------------------------------------------------------- TCalendarLayer

TCalendarLayer::TCalendarLayer(TLayerCollection* owner) : TBitmapLayer(owner) {}

TLoadFailure TCalendarLayer::LoadCalendarImage() {
  if (FCalendarFile.isEmpty() || !QFileInfo(FCalendarFile).isFile()) return TLoadFailure::NoFile;
  TBitmap32 picture;
  try {
    const TLoadResult loaded = LoadPicture(FCalendarFile, picture);
    if (!loaded.Ok) return loaded.Failure == TLoadFailure::None ? TLoadFailure::Damaged : loaded.Failure;
  } catch (const EZantError& e) {
    return LoadFailureOf(e);
  }
  SetPicture(std::move(picture));
  return TLoadFailure::None;
}

void TCalendarLayer::SetPicture(const TBitmap32& picture) {
  Bitmap.Assign(picture);
  ShowAsCalendar();
}

void TCalendarLayer::SetPicture(TBitmap32&& picture) {
  Bitmap = std::move(picture);
  ShowAsCalendar();
}

void TCalendarLayer::ShowAsCalendar() {
  Bitmap.DrawMode = TDrawMode::dmBlend;
  Bitmap.CombineMode = TCombineMode::cmMerge;
  Bitmap.MasterAlpha = 255;
  Changed();
}

void CopyCalendarInfo(const TCalendarLayer& Src, TCalendarDefaultInfo& Dst) { Dst = Src.FInfo; }

// ---------------------------------------------------------------- rotation

void SetLayerFailureReport(TLayerFailureReport report) {
  FailureHandOver().reset(report ? new TThreadHandOver : nullptr);
  FailureReport() = std::move(report);
}

TLayerRebuildPurpose::TLayerRebuildPurpose(QString failed) : FFailed(std::move(failed)), FOuter(tPurpose) {
  tPurpose = this;
}

TLayerRebuildPurpose::~TLayerRebuildPurpose() { tPurpose = FOuter; }

QString TLayerRebuildPurpose::Failed() { return tPurpose ? tPurpose->FFailed : QString(); }

void RotateLayerBitmap(TBitmapLayer& Layer, const TBitmap32& Source, float Angle) {
  if (Source.Empty() || Layer.Bitmap.Empty()) return;
  RotateBitmap(Layer.Bitmap, Source, Angle);
  Layer.Changed();
}

namespace {

void RotateBitmap(TBitmap32& target, const TBitmap32& Source, float Angle) {
  if (Source.Empty() || target.Empty()) return;
  const int32_t W = Source.Width(), H = Source.Height();
  const float a = Angle * std::numbers::pi_v<float> / 180.0f;
  const double cosA = std::cos(double(a)), sinA = std::sin(double(a));
  // The turned picture's bounding box is scaled to the source's own size.
  const double boxW = std::fabs(cosA) * (W - 1) + std::fabs(sinA) * (H - 1);
  const double boxH = std::fabs(sinA) * (W - 1) + std::fabs(cosA) * (H - 1);
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double s = std::min(boxW > 0 ? W / boxW : kNone, boxH > 0 ? H / boxH : kNone);
  if (!std::isfinite(s)) s = 1;  // a single pixel has nothing to turn
  const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
  const bool linear = Source.Resampler != TResamplerKind::Nearest;

  target.BeginUpdate();
  target.Clear(0);
  for (int32_t y = 0; y < target.Height(); ++y) {
    TColor32* row = target.ScanLine(y);
    for (int32_t x = 0; x < target.Width(); ++x) {
      // Each target pixel looks back through the inverse turn and scale.
      const double u = (x - cx) / s, v = (y - cy) / s;
      const double sx = u * cosA - v * sinA + cx, sy = u * sinA + v * cosA + cy;
      if (sx < -0.5 || sy < -0.5 || sx >= W - 0.5 || sy >= H - 0.5) continue;
      if (!linear) {
        row[x] = Source.Pixel(int32_t(Round(std::clamp(sx, 0.0, W - 1.0))), int32_t(Round(std::clamp(sy, 0.0, H - 1.0))));
        continue;
      }
      const double fx = std::clamp(sx, 0.0, W - 1.0), fy = std::clamp(sy, 0.0, H - 1.0);
      const int32_t x0 = int32_t(fx), y0 = int32_t(fy);
      const int32_t x1 = std::min(x0 + 1, W - 1), y1 = std::min(y0 + 1, H - 1);
      const double wx = fx - x0, wy = fy - y0;
      const TColor32 p00 = Source.Pixel(x0, y0), p10 = Source.Pixel(x1, y0);
      const TColor32 p01 = Source.Pixel(x0, y1), p11 = Source.Pixel(x1, y1);
      TColor32 out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const double top = ((p00 >> shift) & 0xFF) * (1 - wx) + ((p10 >> shift) & 0xFF) * wx;
        const double bottom = ((p01 >> shift) & 0xFF) * (1 - wx) + ((p11 >> shift) & 0xFF) * wx;
        out |= TColor32(Round(top * (1 - wy) + bottom * wy)) << shift;
      }
      row[x] = out;
    }
  }
  target.OuterColor = 0;
  target.DrawMode = TDrawMode::dmTransparent;
  target.EndUpdate();
}

}  // namespace

}  // namespace zant
