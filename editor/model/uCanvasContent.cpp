#include "uCanvasContent.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

#include "Arith.h"
#include "Errors.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "uCanvasDocument.h"
#include "uContentClass.h"
#include "uFiles.h"
#include "uPhotoLayer.h"
#include "uRects.h"
#include "Exif.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace zant {
namespace {

TRect Centred(int width, int height, int w, int h) {
  TRect r{0, 0, w, h};
  CenterRectIn(r, TRect{0, 0, width, height});
  return r;
}

// The same box with width and height exchanged around its top-left corner.
TFloatRect SwapSides(const TFloatRect& r) {
  return TFloatRect{r.Left, r.Top, r.Left + (r.Bottom - r.Top), r.Top + (r.Right - r.Left)};
}

bool ReadContentPicture(const QString& fileName, TBitmap32& picture, QString& why) {
  try {
    CQelImage content;
    content.LoadFromFile(fileName);
    content.ToBitmap32(picture);
    // The loader keeps quiet about why it loaded nothing: a shortage is said as one.
    if (picture.Empty() && content.Failure() != TLoadFailure::None) why = LoadFailureText(content.Failure()) + '.';
  } catch (const std::exception& e) {
    picture.Delete();
    why = UserErrorText(e);
  }
  return !picture.Empty();
}

// The calendar is drawn see-through (the photo shows between its days): the file keeps
// the alpha channel, or the calendar rebuilt from it after a switch would cover the photo.
bool WriteCalendarFile(const TBitmap32& calendar, const QString& fileName, QString* error) {
  QString why;
  TSaveOptions options;
  options.BmpBitCount = 32;
  options.KeepAlpha = true;
  if (SavePicture(calendar, fileName, options, &why)) return true;
  if (error) *error = QStringLiteral("달력 그림을 저장하지 못했습니다.\n") + fileName + QStringLiteral("\n") + why;
  return false;
}

void Reselect(TCanvasDocument& doc, TPositionedLayer* layer) {
  doc.SelectLayer(nullptr);
  doc.SelectLayer(layer);
}

}  // namespace

TRect NewIconRect(int width, int height) { return Centred(width, height, width / 8, height / 8); }
TRect NewTextBoxRect(int width, int height) { return Centred(width, height, width / 9, height / 11); }
TRect NewCalendarRect(int width, int height, int calendarWidth, int calendarHeight) {
  return Centred(width, height, calendarWidth, calendarHeight);
}
TRect NewExifTextRect(int width, int height) { return TRect{width - width / 3, height - height / 17, width, height}; }

TIconLayer* AddIconLayer(TCanvasDocument& doc, const QString& fileName, QString* error) {
  if (!QFileInfo(fileName).isFile()) return nullptr;
  if (!doc.HasCanvas()) {
    if (error) *error = QStringLiteral("사진을 선택해 주세요.");
    return nullptr;
  }
  // Read before a layer exists, so an unreadable picture leaves no empty layer behind.
  TBitmap32 picture;
  QString why;
  if (!ReadContentPicture(fileName, picture, why)) {
    if (error) {
      *error = QStringLiteral("그림을 읽을 수 없습니다.\n") + fileName;
      if (!why.isEmpty()) *error += QStringLiteral("\n") + why;
    }
    return nullptr;
  }
  TIconLayer* layer = doc.NewIconLayer();
  layer->FOriginal = std::move(picture);
  layer->FIconFile = fileName;
  layer->Bitmap.DrawMode = TDrawMode::dmBlend;
  layer->Bitmap.MasterAlpha = 255;
  layer->SetLocation(FloatRect(NewIconRect(doc.Canvas().Width(), doc.Canvas().Height())));
  layer->ApplyEdits();
  doc.RestackLayers();
  emit doc.LayersChanged();
  return layer;
}

TTextLayer* AddTextLayer(TCanvasDocument& doc) {
  if (!doc.HasCanvas()) return nullptr;
  TTextLayer* layer = doc.NewTextLayer();
  layer->FShadow = true;
  layer->FShadowColor = TColor(0x808080);
  layer->SetLocation(FloatRect(NewTextBoxRect(doc.Canvas().Width(), doc.Canvas().Height())));
  doc.SelectLayer(layer);
  emit doc.LayersChanged();
  return layer;
}

TBalloonLayer* AddBalloonLayer(TCanvasDocument& doc) {
  if (!doc.HasCanvas()) return nullptr;
  TBalloonLayer* layer = doc.NewBalloonLayer();
  layer->FTailPos = 3;
  layer->SetLocation(FloatRect(NewTextBoxRect(doc.Canvas().Width(), doc.Canvas().Height())));
  doc.SelectLayer(layer);
  emit doc.LayersChanged();
  return layer;
}

TCalendarLayer* AddCalendarLayer(TCanvasDocument& doc, const TBitmap32& calendar, const TCalendarDefaultInfo& info,
                                 QString* error) {
  if (!doc.HasCanvas()) {
    if (error) *error = QStringLiteral("사진을 선택해 주세요.");
    return nullptr;
  }
  if (calendar.Empty()) return nullptr;
  // The layer's picture is made first: a shortage (std::bad_alloc) adds no calendar and
  // leaves no file behind.
  TBitmap32 shown(calendar);
  const QString file = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".bmp"));
  if (!WriteCalendarFile(calendar, file, error)) {
    QFile::remove(file);
    return nullptr;
  }
  TCalendarLayer* layer = doc.NewCalendarLayer();
  layer->FInfo = info;
  layer->FCalendarFile = file;
  layer->SetPicture(std::move(shown));
  layer->SetLocation(
      FloatRect(NewCalendarRect(doc.Canvas().Width(), doc.Canvas().Height(), calendar.Width(), calendar.Height())));
  doc.RestackLayers();
  emit doc.LayersChanged();
  return layer;
}

bool ReplaceCalendarPicture(TCalendarLayer& layer, const TBitmap32& calendar, const TCalendarDefaultInfo& info,
                            QString* error) {
  if (calendar.Empty()) return false;
  // The new picture is made before the file is replaced: a shortage (std::bad_alloc)
  // leaves the calendar and its file as they were.
  TBitmap32 shown(calendar);
  QString file = layer.FCalendarFile;
  if (file.isEmpty()) file = UniqueTempPath(QStringLiteral("ZantSave_"), QStringLiteral(".bmp"));
  if (!WriteCalendarFile(calendar, file, error)) return false;
  layer.FInfo = info;
  layer.FCalendarFile = file;
  const TFloatRect old = layer.Location();
  const double left = Round(old.Left), top = Round(old.Top);
  layer.SetPicture(std::move(shown));
  layer.SetLocation(TFloatRect{left, top, left + calendar.Width(), top + calendar.Height()});
  return true;
}

QString ExifTextOf(const QString& photoFile) {
  QString text;
  try {
    GetExifSummary(photoFile, text);
  } catch (const std::exception&) {
    // A damaged camera block is the same to the user as none.
    return QString();
  }
  text = text.trimmed();
  if (text == QStringLiteral("|  | 0")) return QString();
  return text;
}

TTextLayer* AddExifTextLayer(TCanvasDocument& doc, const QString& text) {
  if (!doc.HasCanvas() || text.isEmpty()) return nullptr;
  TTextLayer* layer = doc.NewTextLayer();
  layer->FFontName = QStringLiteral("돋움");
  layer->SetText(text);
  layer->FBackground = false;
  layer->SetLocation(FloatRect(NewExifTextRect(doc.Canvas().Width(), doc.Canvas().Height())));
  doc.SelectLayer(layer);
  emit doc.LayersChanged();
  return layer;
}

bool SetSelectedAlpha(TCanvasDocument& doc, int alpha) {
  if (TImageLayer* photo = doc.SelectedImageLayer()) {
    photo->FAlpha = alpha;
    photo->ApplyEdits();
    return true;
  }
  if (TIconLayer* icon = doc.SelectedIconLayer()) {
    icon->FAlpha = alpha;
    icon->ApplyEdits();
    return true;
  }
  return false;
}

bool TurnSelectedBy(TCanvasDocument& doc, int delta) {
  if (TImageLayer* photo = doc.SelectedImageLayer()) {
    photo->SetAngle(photo->FAngle + delta);
    photo->ApplyEdits();
    return true;
  }
  if (TIconLayer* icon = doc.SelectedIconLayer()) {
    icon->SetAngle(icon->FAngle + delta);
    icon->ApplyEdits();
    return true;
  }
  return false;
}

bool TurnSelectedQuarter(TCanvasDocument& doc, bool clockwise, bool backLocked, const TCanvasBackground* background,
                         QString* problem) {
  // The angle counts counter-clockwise: a clockwise quarter takes 90 off, the other
  // way 270 (a turn of 360 - 90).
  const int delta = clockwise ? -90 : -270;
  if (TImageLayer* photo = doc.SelectedImageLayer()) {
    if (!backLocked && doc.HasCanvas()) {
      TBitmap32& canvas = doc.Canvas();
      const int w = canvas.Width(), h = canvas.Height();
      // The strokes are part of the picture the user made: they turn with the canvas
      // instead of being stretched over its new shape.
      for (TBitmapLayer* layer : {doc.PainterLayer(), doc.ShapeLayer()}) {
        if (!layer) continue;
        if (!layer->Bitmap.Empty()) {
          if (clockwise) layer->Bitmap.RotateClockwise90();
          else layer->Bitmap.RotateCounterClockwise90();
        }
        layer->SetLocation(TFloatRect{0, 0, double(h), double(w)});
      }
      if (clockwise) canvas.RotateClockwise90();
      else canvas.RotateCounterClockwise90();
      if (background) {
        canvas.Clear(background->Colour);
        if (background->UseGradient)
          TCanvasDocument::PaintGradient(canvas, background->Style, background->EndColor, background->StartColor);
      }
      if (TBitmapLayer* content = doc.ContentLayer()) {
        content->SetLocation(TFloatRect{0, 0, double(h), double(w)});
        // A frame is drawn for its canvas size; a border picture just stretches.
        const QString file = doc.ContentFile();
        if (doc.HasContent() && LowerExt(file) == QStringLiteral(".ztframe") && !doc.LoadFrame(file, problem) && problem)
          *problem = QStringLiteral("액자를 돌린 캔버스에 맞게 다시 그리지 못했습니다.\n") + *problem;
      }
      photo->SetLocation(SwapSides(photo->Location()));
      canvas.Changed();
      emit doc.CanvasChanged();
    }
    photo->SetAngle(photo->FAngle + delta);
    photo->ApplyEdits();
    Reselect(doc, photo);
    return true;
  }
  if (TIconLayer* icon = doc.SelectedIconLayer()) {
    icon->SetAngle(icon->FAngle + delta);
    icon->ApplyEdits();
    icon->SetLocation(SwapSides(icon->Location()));
    Reselect(doc, icon);
    return true;
  }
  return false;
}

bool FlipSelected(TCanvasDocument& doc, bool horizontal) {
  // Both kinds rebuild their picture from the original with the flip before the turn,
  // so a later change of transparency or angle shows the same mirror.
  if (TImageLayer* photo = doc.SelectedImageLayer()) {
    (horizontal ? photo->FFlipHorz : photo->FFlipVert) ^= true;
    photo->ApplyEdits();
    return true;
  }
  if (TIconLayer* icon = doc.SelectedIconLayer()) {
    (horizontal ? icon->FFlipHorz : icon->FFlipVert) ^= true;
    icon->ApplyEdits();
    return true;
  }
  return false;
}

bool ReturnSelectedToOriginal(TCanvasDocument& doc, QString* error) {
  if (TImageLayer* photo = doc.SelectedImageLayer()) {
    const QString original = photo->FOriginalFile;
    if (original.isEmpty() || !QFileInfo(original).isFile()) {
      if (error) *error = QStringLiteral("원본파일이 존재하지 않습니다.");
      return false;
    }
    // Read before anything is reset: an unreadable original must not cost the photo.
    TBitmap32 picture;
    bool damaged = false;
    TLoadFailure failure = TLoadFailure::None;
    if (!LoadPictureFile(original, picture, &damaged, nullptr, &failure) || picture.Empty()) {
      // A shortage is no unreadable file: the user hears which it was.
      if (error)
        *error = QStringLiteral("원본파일을 읽을 수 없습니다.\n") + original +
                 (failure == TLoadFailure::NoMemory ? QStringLiteral("\n") + LoadFailureText(failure) + QLatin1Char('.')
                                                    : QString());
      return false;
    }
    picture.Resampler = TResamplerKind::Linear;
    picture.DrawMode = TDrawMode::dmBlend;
    picture.MasterAlpha = 255;
    picture.ResetAlpha(255);
    // The original is shown without the edits. When memory runs out for its shown copy
    // the layer says so and puts the edits back: the photo, its files and its place stay
    // as they were.
    photo->FOutlineStyle = TOutlineStyle::None;
    photo->FOutlineParam = 0;
    photo->FAlpha = 255;
    photo->FFlipHorz = false;
    photo->FFlipVert = false;
    photo->FAngle = 0;
    if (!photo->TakePicture(std::move(picture))) {
      if (error) error->clear();
      return false;
    }
    photo->ResetEdits();
    photo->FCutoutFile.clear();
    photo->FMaskFile.clear();
    photo->FImageFile = original;
    photo->FDamaged = damaged;
    photo->SetLocation(TFloatRect{0, 0, double(photo->FOriginal.Width()), double(photo->FOriginal.Height())});
    const TFloatRect whole{0, 0, double(doc.Canvas().Width()), double(doc.Canvas().Height())};
    for (TBitmapLayer* layer : {doc.ContentLayer(), doc.PainterLayer(), doc.ShapeLayer()})
      if (layer) layer->SetLocation(whole);
    Reselect(doc, photo);
    return true;
  }
  if (TIconLayer* icon = doc.SelectedIconLayer()) {
    icon->ResetEdits();
    icon->ApplyEdits();
    const TFloatRect r = icon->Location();
    icon->SetLocation(TFloatRect{r.Left, r.Top, r.Left + icon->FOriginal.Width(), r.Top + icon->FOriginal.Height()});
    Reselect(doc, icon);
    return true;
  }
  if (error) *error = QStringLiteral("원본으로 되돌릴 사진 또는 아이콘을 선택해 주십시오.");
  return false;
}

namespace {

// Layer at place, with its band when it is the one selected.
void PlaceWithBand(TCanvasDocument& doc, TPositionedLayer& layer, const TFloatRect& place) {
  layer.SetLocation(place);
  if (TRubberbandLayer* band = doc.RubberBand(); band && band->ChildLayer() == &layer) band->SetLocation(place);
}

}  // namespace

void SetOutline(TImageLayer& photo, TOutlineStyle style, uint8_t param, const QString& maskFile) {
  photo.FOutlineStyle = style;
  photo.FOutlineParam = param;
  if (style == TOutlineStyle::MaskFile) photo.FMaskFile = maskFile;
  photo.ApplyEdits();
}

bool FitCanvasToPhoto(TCanvasDocument& doc, TImageLayer& photo, TBitmap32 picture) {
  const int w = picture.Width(), h = picture.Height();
  if (!photo.TakePicture(std::move(picture))) return false;
  doc.ResizeCanvas(w, h, 0);
  PlaceWithBand(doc, photo, TFloatRect{0, 0, double(w), double(h)});
  return true;
}

bool CropPhotoInPlace(TCanvasDocument& doc, TImageLayer& photo, TBitmap32 part, const TRect& crop) {
  const TFloatRect loc = photo.Location();
  const int w = photo.FOriginal.Width(), h = photo.FOriginal.Height();
  const double sx = w > 0 ? (loc.Right - loc.Left) / w : 1;
  const double sy = h > 0 ? (loc.Bottom - loc.Top) / h : 1;
  const TFloatRect placed{loc.Left + crop.Left * sx, loc.Top + crop.Top * sy, loc.Left + crop.Right * sx,
                          loc.Top + crop.Bottom * sy};
  if (!photo.TakePicture(std::move(part))) return false;
  PlaceWithBand(doc, photo, placed);
  return true;
}

bool PutCutout(TCanvasDocument& doc, TImageLayer& photo, TBitmap32 cutout, const QString& file) {
  const TRect place = Centred(doc.Canvas().Width(), doc.Canvas().Height(), cutout.Width(), cutout.Height());
  cutout.DrawMode = TDrawMode::dmBlend;
  if (!photo.TakePicture(std::move(cutout))) return false;
  if (photo.FCutoutFile != file && IsAutoSaveTempFile(photo.FCutoutFile)) QFile::remove(photo.FCutoutFile);
  PlaceWithBand(doc, photo, FloatRect(place));
  photo.FCutoutFile = file;
  return true;
}

}  // namespace zant
