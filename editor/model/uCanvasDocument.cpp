#include "uCanvasDocument.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "Errors.h"
#include "Arith.h"
#include "uCanvasDocumentShared.h"
#include "uContentClass.h"
#include "uGradient.h"
#include "uPhotoLayer.h"
#include "uTextStyles.h"
#include "uPhotoWorksToZFrame.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "uRects.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "Bitmap32.h"

namespace zant {

namespace {

// Gives bitmap the size and fills it; a bitmap of that size already keeps its memory, so
// switching between photos of one size does not allocate the canvas anew.
void Refill(TBitmap32& bitmap, int width, int height, TColor32 colour) {
  if (bitmap.Width() != width || bitmap.Height() != height) {
    bitmap.Delete();
    bitmap.SetSizeUninitialized(width, height);  // the fill below sets every pixel
  }
  bitmap.Clear(colour);
}

// The fixed-ratio rule of a photo's band: the dragged side leads, the other follows the
// proportions of the rectangle before the drag.
void KeepRatio(TRubberbandLayer*, const TFloatRect& old, TFloatRect& next, TDragState state, TShiftState) {
  const double w = old.Right - old.Left, h = old.Bottom - old.Top;
  const double nw = next.Right - next.Left, nh = next.Bottom - next.Top;
  if (w <= 0 || h <= 0 || nw <= 0 || nh <= 0) return;
  switch (state) {
    case TDragState::dsSizeL:
    case TDragState::dsSizeR:
    case TDragState::dsSizeBL:
    case TDragState::dsSizeBR:
      next.Bottom = next.Top + double(Round(h / (w / nw)));
      break;
    case TDragState::dsSizeT:
    case TDragState::dsSizeB:
    case TDragState::dsSizeTR:
      next.Right = next.Left + double(Round(w / (h / nh)));
      break;
    case TDragState::dsSizeTL:
      next.Left = next.Right - double(Round(w / (h / nh)));
      break;
    default:
      break;
  }
}

// A calendar is drawn at its rendered size: its band moves it on whole pixels and keeps
// its size.
void KeepCalendarSize(TRubberbandLayer*, const TFloatRect& old, TFloatRect& next, TDragState, TShiftState) {
  const double w = double(Round(old.Right - old.Left)), h = double(Round(old.Bottom - old.Top));
  next.Left = double(Round(next.Left));
  next.Top = double(Round(next.Top));
  next.Right = next.Left + w;
  next.Bottom = next.Top + h;
}

// Position of layer in list, -1 when it is not there.
template <class T>
int IndexIn(const std::vector<T*>& list, const TCustomLayer* layer) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == layer) return int(i);
  return -1;
}

template <class T>
void Renumber(std::vector<T*>& list) {
  for (size_t i = 0; i < list.size(); ++i) list[i]->FIndex = int32_t(i);
}

// Exchanges layer with its neighbour in its own list; false when it is not in this list.
template <class T>
bool MoveWithin(std::vector<T*>& list, const TCustomLayer* layer, int delta) {
  const int at = IndexIn(list, layer);
  if (at < 0) return false;
  const int to = at + delta;
  if (to < 0 || to >= int(list.size())) return true;
  std::swap(list[size_t(at)], list[size_t(to)]);
  return true;
}

// Frees every layer of a list, the last first.
template <class T>
void FreeAll(std::vector<T*>& list) {
  while (!list.empty()) {
    T* layer = list.back();
    list.pop_back();
    delete layer;
  }
}

template <class T>
bool Erase(std::vector<T*>& list, TCustomLayer* layer) {
  const int at = IndexIn(list, layer);
  if (at < 0) return false;
  list.erase(list.begin() + at);
  Renumber(list);
  return true;
}

}  // namespace

TCanvasDocument::TCanvasDocument(QObject* parent) : QObject(parent) {
  // The fixed layers: the border at the bottom, the painter's two layers on top of
  // everything the user places (RestackLayers keeps them there).
  FContentLayer = new TBitmapLayer(&FLayers);
  FContentLayer->SetScaled(true);
  FContentLayer->SetMouseEvents(false);
  FPainterLayer = new TBitmapLayer(&FLayers);
  FPainterLayer->SetScaled(true);
  FPainterLayer->SetMouseEvents(false);
  FPainterLayer->Bitmap.DrawMode = TDrawMode::dmTransparent;
  FPainterLayer->Bitmap.OuterColor = kPainterKeyColor;
  FShapeLayer = new TBitmapLayer(&FLayers);
  FShapeLayer->SetScaled(true);
  FShapeLayer->SetMouseEvents(false);
  FShapeLayer->Bitmap.DrawMode = TDrawMode::dmTransparent;
  FShapeLayer->Bitmap.OuterColor = kPainterKeyColor;
  FShapeLayer->SetVisible(false);
}

TCanvasDocument::~TCanvasDocument() {
  // The collection frees every layer; nothing may report to a view on the way out.
  FLayers.OnChange = nullptr;
  FCanvas.SetOnChange(nullptr);
  FSelectedLayer = nullptr;
  FRubberBand = nullptr;
  FLayers.Clear();
}

// ---------------------------------------------------------------- canvas

bool TCanvasDocument::HasContent() const { return FContentLayer && !FContentLayer->Bitmap.Empty(); }

void TCanvasDocument::ResizeCanvas(int width, int height, TColor32 colour, bool filled) {
  if (!filled) Refill(FCanvas, width, height, colour);
  FCanvasColor = colour;
  const TFloatRect whole{0, 0, double(width), double(height)};
  FContentLayer->SetLocation(whole);
  // The strokes and the shape preview take their pictures when something is drawn, not
  // with the canvas.
  if (!FPainterLayer->Bitmap.Empty()) FPainterLayer->Bitmap.Delete();
  DropShapePreview();
  for (TBitmapLayer* layer : {FPainterLayer, FShapeLayer}) {
    layer->Bitmap.OuterColor = kPainterKeyColor;
    layer->Bitmap.DrawMode = TDrawMode::dmTransparent;
    layer->SetLocation(whole);
  }
  FShapeLayer->SetVisible(false);
  FCanvas.Changed();
  emit CanvasChanged();
}

void TCanvasDocument::ClearCanvas() {
  // The painting layers have the canvas's size and nothing to paint on without it: they
  // go with it.
  if (!FPainterLayer->Bitmap.Empty()) {
    FPainterLayer->Bitmap.Delete();
    FPainterLayer->Changed();
  }
  DropShapePreview();
  if (FCanvas.Empty()) return;
  FCanvas.Delete();
  FCanvas.Changed();
  emit CanvasChanged();
}

void TCanvasDocument::PaintGradient(TBitmap32& bitmap, TGradientStyle style, TColor endColor, TColor startColor) {
  if (int(style) < 0 || int(style) >= kGradientStyleCount || bitmap.Empty()) return;
  TBitmap32 pattern;
  TGradient().PaintPattern(pattern, style, endColor, startColor);
  if (pattern.Empty()) return;
  pattern.DrawMode = TDrawMode::dmOpaque;
  pattern.DrawTo(bitmap, bitmap.BoundsRect());
}

// ---------------------------------------------------------------- adding

template <class T>
T* TCanvasDocument::Place(T* layer, std::vector<T*>& list) {
  layer->SetScaled(true);
  layer->FIndex = int32_t(list.size());
  list.push_back(layer);
  RestackLayers();
  emit LayersChanged();
  return layer;
}

TImageLayer* TCanvasDocument::NewImageLayer() {
  auto* layer = new TImageLayer(&FLayers);
  layer->Cropped = true;
  return Place(layer, FImageLayers);
}

TIconLayer* TCanvasDocument::NewIconLayer() {
  auto* layer = new TIconLayer(&FLayers);
  layer->Bitmap.DrawMode = TDrawMode::dmBlend;
  layer->Bitmap.MasterAlpha = 255;
  return Place(layer, FIconLayers);
}

TTextLayer* TCanvasDocument::NewTextLayer() { return Place(new TTextLayer(&FLayers), FTextLayers); }
TBalloonLayer* TCanvasDocument::NewBalloonLayer() { return Place(new TBalloonLayer(&FLayers), FBalloonLayers); }
TCalendarLayer* TCanvasDocument::NewCalendarLayer() { return Place(new TCalendarLayer(&FLayers), FCalendarLayers); }

bool TCanvasDocument::AddPhotoLayer(const QString& fileName, QString* error, QString* warning) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!HasCanvas()) return fail(QStringLiteral("먼저 바구니에서 사진을 선택해 주세요."));
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
    return fail(QStringLiteral("사진 파일을 찾을 수 없습니다.\n") + fileName);
  // The picture is read into a detached layer first: a file that cannot be read leaves
  // nothing in the document.
  auto* layer = new TImageLayer(&FLayers);
  layer->Cropped = true;
  layer->SetScaled(true);
  layer->FOriginalFile = fileName;
  TLoadFailure failure = TLoadFailure::None;
  bool damaged = false, shown = true;
  try {
    layer->LoadFromFile(fileName, &damaged, false, nullptr, &failure);
    layer->FAlpha = 255;
    shown = layer->ApplyEdits();
  } catch (const std::exception& e) {
    failure = LoadFailureOf(e);
  }
  if (layer->GetPictureWidth() <= 0 || layer->GetPictureHeight() <= 0) {
    // A picture read whose shown copy could not be made (no memory for it) was told by
    // the layers' failure report: the user hears of it once.
    const bool told = !shown && !layer->FOriginal.Empty();
    delete layer;
    if (told) return fail(QString());
    return fail(QStringLiteral("사진을 읽을 수 없습니다. %1.\n%2").arg(UnreadReason(fileName, failure), fileName));
  }
  if (damaged && warning) *warning = Problem(fileName, kDamaged);
  TRect r{0, 0, layer->GetPictureWidth(), layer->GetPictureHeight()};
  if (r.Right >= FCanvas.Width() || r.Bottom >= FCanvas.Height()) ScaleRectToFit(r, FCanvas.Width(), FCanvas.Height());
  CenterRectIn(r, FCanvas.BoundsRect());
  layer->SetLocation(FloatRect(r));
  Place(layer, FImageLayers);
  SelectLayer(layer);
  return true;
}

bool TCanvasDocument::LoadContent(const QString& fileName, QString* error,
                                  const std::function<void(TBitmap32&)>& decode) {
  if (!HasCanvas()) {
    if (error) *error = QStringLiteral("사진을 선택해 주세요.");
    return false;
  }
  TBitmap32 picture;
  QString failure = kNotAPicture;
  if (!QFileInfo(fileName).isFile()) {
    failure = kNoFile;
  } else {
    try {
      decode(picture);
    } catch (const std::exception& e) {
      failure = UnreadReason(fileName, LoadFailureOf(e));
    }
  }
  if (picture.Empty()) {
    if (error) *error = Problem(fileName, failure);
    return false;
  }
  FContentFile = fileName;
  FContentLayer->Bitmap = std::move(picture);
  FContentLayer->Bitmap.DrawMode = TDrawMode::dmBlend;
  FContentLayer->Bitmap.MasterAlpha = 255;
  FContentLayer->SetLocation(FloatRect(FCanvas.BoundsRect()));
  FContentLayer->Changed();
  RestackLayers();
  emit LayersChanged();
  return true;
}

bool TCanvasDocument::LoadBorder(const QString& fileName, QString* error) {
  return LoadContent(fileName, error, [&fileName](TBitmap32& picture) {
    CQelImage content;
    content.LoadFromFile(fileName);
    // The loader keeps its failures to itself; a shortage is told as one, not as a file
    // that is no picture.
    if (content.Failure() == TLoadFailure::NoMemory) throw std::bad_alloc();
    content.ToBitmap32(picture);
  });
}

bool TCanvasDocument::LoadFrame(const QString& fileName, QString* error) {
  return LoadContent(fileName, error, [this, &fileName](TBitmap32& picture) {
    TPhotoWorksToZFrame frame;
    if (!frame.LoadFromZTFrame(fileName) || !frame.MakeFrame(picture, FCanvas.Width(), FCanvas.Height())) picture.Delete();
  });
}

// ---------------------------------------------------------------- removing

template <class F>
bool TCanvasDocument::InAnyList(F&& f) {
  return f(FImageLayers) || f(FIconLayers) || f(FTextLayers) || f(FBalloonLayers) || f(FCalendarLayers);
}

void TCanvasDocument::ApplyTextStyle(TTextLayer& layer, const TTextStyle& style) {
  style.StoreTo(layer);
  layer.Changed();
}

void TCanvasDocument::ApplyBalloonStyle(TBalloonLayer& layer, const TBalloonStyle& style) {
  style.StoreTo(layer);
  layer.Changed();
}

void TCanvasDocument::RemoveLayer(TPositionedLayer* layer) {
  if (!layer) return;
  if (layer == FSelectedLayer) SelectLayer(nullptr);
  if (InAnyList([layer](auto& list) { return Erase(list, layer); })) {
    delete layer;
    RestackLayers();
    emit LayersChanged();
  }
}

template <class T>
void TCanvasDocument::DeleteLayersOf(std::vector<T*>& list) {
  if (IndexIn(list, FSelectedLayer) >= 0) SelectLayer(nullptr);
  if (list.empty()) return;
  FreeAll(list);
  emit LayersChanged();
}

void TCanvasDocument::DeleteImageLayers() { DeleteLayersOf(FImageLayers); }
void TCanvasDocument::DeleteIconLayers() { DeleteLayersOf(FIconLayers); }
void TCanvasDocument::DeleteTextLayers() { DeleteLayersOf(FTextLayers); }
void TCanvasDocument::DeleteBalloonLayers() { DeleteLayersOf(FBalloonLayers); }
void TCanvasDocument::DeleteCalendarLayers() { DeleteLayersOf(FCalendarLayers); }

void TCanvasDocument::ClearContentLayer() {
  if (!FContentLayer->Bitmap.Empty()) FContentLayer->Bitmap.Delete();
  FContentFile.clear();
  FContentLayer->Changed();
}

void TCanvasDocument::DeleteEveryLayer() {
  DeleteImageLayers();
  DeleteIconLayers();
  DeleteTextLayers();
  DeleteBalloonLayers();
  DeleteCalendarLayers();
  ClearContentLayer();
}

void TCanvasDocument::ClearAllLayers() {
  SelectLayer(nullptr);
  DeleteEveryLayer();
  ClearCanvas();
}

// ---------------------------------------------------------------- stacking

void TCanvasDocument::RestackLayers() {
  int next = 0;
  auto place = [&next](TCustomLayer* layer) { layer->SetIndex(next++); };
  auto placeAll = [&place](auto& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      list[i]->FIndex = int32_t(i);
      place(list[i]);
    }
  };
  placeAll(FImageLayers);
  place(FContentLayer);
  placeAll(FCalendarLayers);
  placeAll(FIconLayers);
  placeAll(FTextLayers);
  placeAll(FBalloonLayers);
  place(FPainterLayer);
  place(FShapeLayer);
  // Whatever is not in a list (the rubber band) has been pushed above all of these.
}

void TCanvasDocument::MoveSelectedLayer(int delta) {
  if (!FSelectedLayer) return;
  InAnyList([this, delta](auto& list) { return MoveWithin(list, FSelectedLayer, delta); });
  RestackLayers();
  emit LayersChanged();
}

void TCanvasDocument::MoveLayerUp() { MoveSelectedLayer(1); }
void TCanvasDocument::MoveLayerDown() { MoveSelectedLayer(-1); }

void TCanvasDocument::NudgeSelectedLayer(int dx, int dy) {
  if (!FSelectedLayer || !FRubberBand) return;
  TRect r = Rounded(FSelectedLayer->Location());
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
  FSelectedLayer->SetLocation(FloatRect(r));
  if (FRubberBand->ChildLayer() == FSelectedLayer) FRubberBand->SetLocation(FloatRect(r));
  FSelectedLayer->Changed();
}

// ---------------------------------------------------------------- selection

bool TCanvasDocument::IsTextLayerSelected() const { return dynamic_cast<TTextLayer*>(FSelectedLayer) != nullptr; }
bool TCanvasDocument::IsBalloonLayerSelected() const { return dynamic_cast<TBalloonLayer*>(FSelectedLayer) != nullptr; }
bool TCanvasDocument::IsCalendarLayerSelected() const {
  return dynamic_cast<TCalendarLayer*>(FSelectedLayer) != nullptr;
}
TImageLayer* TCanvasDocument::SelectedImageLayer() const { return dynamic_cast<TImageLayer*>(FSelectedLayer); }
TIconLayer* TCanvasDocument::SelectedIconLayer() const { return dynamic_cast<TIconLayer*>(FSelectedLayer); }

TBitmap32* TCanvasDocument::SelectedLayerBitmap() const {
  if (TImageLayer* photo = SelectedImageLayer()) return &photo->FOriginal;
  if (TIconLayer* icon = SelectedIconLayer()) return &icon->FOriginal;
  return nullptr;
}

void TCanvasDocument::SelectLayer(TPositionedLayer* layer) {
  if (layer == FSelectedLayer) return;
  // The old band goes with the old selection: a band left behind would still catch the
  // mouse over the place it framed.
  if (FRubberBand) {
    if (FLayers.MouseListener() == FRubberBand) FLayers.SetMouseListener(nullptr);
    delete FRubberBand;
    FRubberBand = nullptr;
  }
  FSelectedLayer = layer;
  if (layer) {
    FRubberBand = new TRubberbandLayer(&FLayers);
    FRubberBand->MinWidth = 10;
    FRubberBand->MinHeight = 10;
    FRubberBand->SetChildLayer(layer);
    FRubberBand->SetLayerOptions(FRubberBand->LayerOptions() | LOB_VISIBLE | LOB_MOUSE_EVENTS);
    AttachResizeRule();
  }
  FLayers.Changed();
  emit SelectionChanged(layer);
}

void TCanvasDocument::AttachResizeRule() {
  if (!FRubberBand) return;
  if (dynamic_cast<TCalendarLayer*>(FSelectedLayer)) {
    FRubberBand->SetMouseEvents(false);
    FRubberBand->HandleSize = 1;
    FRubberBand->OnResizing = KeepCalendarSize;
    return;
  }
  FRubberBand->HandleSize = 5;
  FRubberBand->OnResizing = dynamic_cast<TImageLayer*>(FSelectedLayer) && FFixedRatio
                                ? TRubberbandLayer::TResizingEvent(KeepRatio)
                                : TRubberbandLayer::TResizingEvent();
}

void TCanvasDocument::SetFixedRatio(bool on) {
  FFixedRatio = on;
  AttachResizeRule();
}

TPositionedLayer* TCanvasDocument::LayerAtCanvasPoint(const TPoint& p) const {
  // Top of the stack first: balloons, text boxes, icons, calendars, photos, each list
  // from its last entry.
  auto hit = [&p](TPositionedLayer* layer) { return layer->Visible() && PtInRect(Rounded(layer->Location()), p); };
  for (auto it = FBalloonLayers.rbegin(); it != FBalloonLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FTextLayers.rbegin(); it != FTextLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FIconLayers.rbegin(); it != FIconLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FCalendarLayers.rbegin(); it != FCalendarLayers.rend(); ++it) if (hit(*it)) return *it;
  for (auto it = FImageLayers.rbegin(); it != FImageLayers.rend(); ++it) if (hit(*it)) return *it;
  return nullptr;
}

bool TCanvasDocument::HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const {
  if (!layer) return false;
  const TRect r = Rounded(layer->GetAdjustedLocation());
  const int l = r.Left, t = r.Top, rt = r.Right - 1, b = r.Bottom - 1;
  const int mx = (l + rt) / 2, my = (t + b) / 2;
  const TPoint handles[] = {{rt, b}, {l, b}, {rt, t}, {l, t}, {rt, my}, {mx, b}, {l, my}, {mx, t}};
  for (const TPoint& h : handles)
    if (std::abs(x - h.X) <= 5 && std::abs(y - h.Y) <= 5) return true;
  return false;
}

// ---------------------------------------------------------------- edit mode

bool TCanvasDocument::SetEditMode(TEditMode mode) {
  if (mode > TEditMode::Painter || mode == FEditMode) return false;
  if (mode == TEditMode::Layers) {
    // The selection view stays until a layer is chosen.
    if (IsSelectionMode(FEditMode) && !FSelectedLayer) return false;
  } else if (IsSelectionMode(mode)) {
    if (!FSelectedLayer) return false;
  } else {
    SelectLayer(nullptr);
  }
  const TEditMode before = FEditMode;
  FEditMode = mode;
  try {
    emit EditModeChanged(mode);
  } catch (const std::bad_alloc&) {
    // A view found no memory for the new mode's copy of the photo: the mode goes back,
    // and the views with it, and the command that asked tells the shortage.
    FEditMode = before;
    emit EditModeChanged(before);
    throw;
  }
  return true;
}

// ---------------------------------------------------------------- rendering

QString TCanvasDocument::SourcePhoto() const {
  QString source;
  for (const TImageLayer* layer : FImageLayers) {
    if (layer->FOriginalFile.isEmpty()) continue;
    if (!source.isEmpty() && source != layer->FOriginalFile) return QString();
    source = layer->FOriginalFile;
  }
  return source;
}

QStringList TCanvasDocument::DamagedPhotos() const {
  QStringList damaged;
  for (const TImageLayer* layer : FImageLayers)
    if (layer->FDamaged && !damaged.contains(layer->FOriginalFile)) damaged << layer->FOriginalFile;
  return damaged;
}

bool TCanvasDocument::FlattenTo(TBitmap32& bitmap) {
  if (!HasCanvas()) return false;
  if (!bitmap.Empty()) bitmap.Delete();
  // Cleared once, to the black the layers are painted on.
  if (!bitmap.SetSizeUninitialized(FCanvas.Width(), FCanvas.Height())) return false;
  bitmap.Clear(clBlack32);
  PaintFlattened(FCanvas, FLayers, bitmap, bitmap.BoundsRect());
  return !bitmap.Empty();
}

bool TCanvasDocument::RenderThumbnail(QImage& picture, int side) {
  if (!HasCanvas()) return false;
  TRect r{0, 0, FCanvas.Width(), FCanvas.Height()};
  ShrinkRectToFit(r, side, side);
  TBitmap32 small;
  if (!small.SetSize(std::max(r.Width(), 1), std::max(r.Height(), 1))) return false;
  small.Clear(clBlack32);
  PaintFlattened(FCanvas, FLayers, small, small.BoundsRect());
  return Bitmap32ToBitmap(small, picture);
}

bool TCanvasDocument::SaveFlattened(const QString& fileName, const QString& ext, int32_t dpi, QString* error) {
  TBitmap32 flat;
  try {
    if (!FlattenTo(flat)) {
      if (error) *error = QStringLiteral("저장할 그림이 없습니다.");
      return false;
    }
    return SavePhotoByExt(flat, fileName, ext, dpi, SourcePhoto(), error);
  } catch (const std::bad_alloc&) {
    if (error) *error = QStringLiteral("메모리가 부족하여 저장할 수 없습니다.");
  } catch (const std::exception& e) {
    if (error) *error = UserErrorText(e);
  }
  return false;
}

// ---------------------------------------------------------------- what the record carries
// (the store and the rebuild are in uCanvasDocumentRecords.cpp)

void TCanvasDocument::SetZoom(double zoom) {
  if (!(zoom > 0) || zoom == FZoom) return;
  FZoom = zoom;
  emit ZoomChanged(zoom);
}

}  // namespace zant
