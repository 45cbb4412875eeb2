#include "uCanvasDocument.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <thread>

#include "Arith.h"
#include "uBasketItem.h"
#include "uContentClass.h"
#include "uGradient.h"
#include "uPhotoLayer.h"
#include "uTextStyles.h"
#include "uPhotoWorksToZFrame.h"
#include "Errors.h"
#include "FileUtil.h"
#include "LargeMemory.h"
#include "PictureFile.h"
#include "editor/model/uUtil.h"

namespace zant {

namespace {

const QString kNoFile = QStringLiteral("파일이 없습니다");
const QString kNotAPicture = QStringLiteral("사진 파일이 아니거나 손상된 파일입니다");
const QString kDamaged = QStringLiteral("손상된 파일입니다. 읽을 수 있는 부분만 보입니다");
const QString kCutoutUnread = QStringLiteral("잘라낸 사진을 읽을 수 없어 보관해 둔 사진을 대신 보입니다");

TFloatRect ToFloatRect(const TRect& r) { return TFloatRect{double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)}; }

TRect Rounded(const TFloatRect& r) {
  return TRect{int32_t(Round(r.Left)), int32_t(Round(r.Top)), int32_t(Round(r.Right)), int32_t(Round(r.Bottom))};
}

// Every layer record keeps the layer's place as whole canvas pixels (rounded).
template <class Rec>
TFloatRect RecRect(const Rec& rec) {
  return TFloatRect{double(rec.Left), double(rec.Top), double(rec.Right), double(rec.Bottom)};
}

template <class Rec>
void StoreLocation(const TPositionedLayer& layer, Rec& rec) {
  const TRect r = Rounded(layer.Location());
  rec.Left = r.Left, rec.Top = r.Top, rec.Right = r.Right, rec.Bottom = r.Bottom;
}

// Photo and icon records share the look of the picture: alpha, mirroring and turn.
template <class Layer, class Rec>
void StoreLook(const Layer& layer, Rec& rec) {
  rec.Alpha = layer.FAlpha;
  rec.FlipHorz = layer.FFlipHorz;
  rec.FlipVert = layer.FFlipVert;
  rec.Angle = layer.FAngle;
}

template <class Rec, class Layer>
void LoadLook(const Rec& rec, Layer& layer) {
  layer.FAlpha = rec.Alpha;
  layer.FFlipHorz = rec.FlipHorz;
  layer.FFlipVert = rec.FlipVert;
  layer.SetAngle(rec.Angle);
}

QString Problem(const QString& file, const QString& reason) {
  return QFileInfo(file).fileName() + QStringLiteral(": ") + reason;
}

// The file a problem line names: the program's own working copies and paint files have
// names that mean nothing to the user, so the line names the photo they belong to.
QString ToldFile(const QString& file, const QString& photo) {
  if (photo.isEmpty() || !IsAutoSaveTempFile(file)) return file;
  return photo + (LowerExt(file) == QLatin1String(".bmp") ? QStringLiteral(" (그리기)") : QStringLiteral(" (편집본)"));
}

// Text and balloon records share the text-box fields; one copy each way serves both.
template <class Rec>
void StoreTextBox(const TTextBoxLayer& layer, Rec& rec) {
  rec.Text = layer.GetText();
  rec.FontName = layer.FFontName;
  rec.TextColor = layer.FTextColor;
  rec.Italic = layer.FItalic;
  rec.Align = layer.FAlign;
  rec.Background = layer.FBackground;
  rec.BackgroundShape = layer.FBackgroundShape;
  rec.Escapement = layer.FEscapement;
  StoreLocation(layer, rec);
}

template <class Rec>
void LoadTextBox(const Rec& rec, TTextBoxLayer& layer) {
  layer.SetText(rec.Text);
  layer.FFontName = rec.FontName;
  layer.FTextColor = rec.TextColor;
  layer.FItalic = rec.Italic;
  layer.FAlign = uint8_t(rec.Align);
  layer.FBackground = rec.Background;
  layer.FBackgroundShape = rec.BackgroundShape;
  layer.FEscapement = rec.Escapement;
  layer.SetLocation(RecRect(rec));
}

bool SameSize(const TBitmap32& a, const TBitmap32& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

// Gives bitmap the size and fills it; a bitmap of that size already keeps its memory, so
// switching between photos of one size does not allocate the canvas anew.
void Refill(TBitmap32& bitmap, int width, int height, TColor32 colour) {
  if (bitmap.Width() != width || bitmap.Height() != height) {
    bitmap.Delete();
    bitmap.SetSizeUninitialized(width, height);  // the fill below sets every pixel
  }
  bitmap.Clear(colour);
}

// Refill on the calling thread alone, for a thread that works beside another.
void RefillHere(TBitmap32& bitmap, int width, int height, TColor32 colour) {
  if (bitmap.Width() != width || bitmap.Height() != height) {
    bitmap.Delete();
    bitmap.SetSizeUninitialized(width, height);
  }
  bitmap.FillRect(0, 0, width, height, colour);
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
  for (TBitmapLayer* layer : {FPainterLayer, FShapeLayer}) {
    if (!filled) Refill(layer->Bitmap, width, height, kPainterKeyColor);
    layer->Bitmap.OuterColor = kPainterKeyColor;
    layer->Bitmap.DrawMode = TDrawMode::dmTransparent;
    layer->SetLocation(whole);
  }
  FShapeLayer->SetVisible(false);
  FCanvas.Changed();
  emit CanvasChanged();
}

void TCanvasDocument::ClearCanvas() {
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
  QString failure;
  bool damaged = false;
  try {
    layer->LoadFromFile(fileName, &damaged);
    layer->FAlpha = 255;
    layer->ApplyEdits();
  } catch (const std::exception& e) {
    failure = UserErrorText(e);
  }
  if (layer->GetPictureWidth() <= 0 || layer->GetPictureHeight() <= 0) {
    delete layer;
    QString text = QStringLiteral("사진을 읽을 수 없습니다. 사진 파일이 아니거나 손상된 파일입니다.\n") + fileName;
    if (!failure.isEmpty()) text += QStringLiteral("\n") + failure;
    return fail(text);
  }
  if (damaged && warning) *warning = Problem(fileName, kDamaged);
  TRect r{0, 0, layer->GetPictureWidth(), layer->GetPictureHeight()};
  if (r.Right >= FCanvas.Width() || r.Bottom >= FCanvas.Height()) ScaleRectToFit(r, FCanvas.Width(), FCanvas.Height());
  CenterRectIn(r, FCanvas.BoundsRect());
  layer->SetLocation(ToFloatRect(r));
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
      failure = kNotAPicture + QStringLiteral(" (") + UserErrorText(e) + QLatin1Char(')');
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
  FContentLayer->SetLocation(ToFloatRect(FCanvas.BoundsRect()));
  FContentLayer->Changed();
  RestackLayers();
  emit LayersChanged();
  return true;
}

bool TCanvasDocument::LoadBorder(const QString& fileName, QString* error) {
  return LoadContent(fileName, error, [&fileName](TBitmap32& picture) {
    CQelImage content;
    content.LoadFromFile(fileName);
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
  FSelectedLayer->SetLocation(ToFloatRect(r));
  if (FRubberBand->ChildLayer() == FSelectedLayer) FRubberBand->SetLocation(ToFloatRect(r));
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
  FEditMode = mode;
  emit EditModeChanged(mode);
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
    if (error) *error = QString::fromUtf8(e.what());
  }
  return false;
}

// ---------------------------------------------------------------- the basket record

void TCanvasDocument::SetZoom(double zoom) {
  if (!(zoom > 0) || zoom == FZoom) return;
  FZoom = zoom;
  emit ZoomChanged(zoom);
}

bool TCanvasDocument::SaveToBasketItem(TBasketItem& item, QString* error) { return StoreRecords(item, error, false); }

bool TCanvasDocument::StoreForSwitch(TBasketItem& item, QString* error) { return StoreRecords(item, error, true); }

namespace {

// ---- storing: one record per layer, by kind

// What a store writes into the item, all made before the item takes any of it.
struct TRecords {
  std::vector<TImageLayerRec> Photos;
  std::vector<TCalendarDefaultInfo> Calendars;
  std::vector<TIconLayerRec> Icons;
  std::vector<TTextLayerRec> Texts;
  std::vector<TBalloonLayerRec> Balloons;
  QString PaintFile;     // the painter's file to store; empty without strokes
  bool Strokes = false;  // the painter holds strokes
};

// A photo's record. Its picture goes to its working copy first; on a switch (handOver)
// the copy is only named and its place checked, since the picture is handed over and
// written later. Throws EZantError when the copy cannot be written there.
TImageLayerRec PhotoRecord(TImageLayer& layer, bool handOver) {
  if (handOver) {
    layer.NameWorkingCopy();
    // What can be seen now is told now: a folder in the copy's place, or no folder
    // to write it in. Whatever else fails while it is written is told then.
    const QFileInfo target(layer.FImageFile);
    if (!layer.FOriginal.Empty() && (target.isDir() || !QFileInfo(target.absolutePath()).isWritable()))
      throw EZantError(QStringLiteral("작업 사본을 그곳에 저장할 수 없습니다.").toStdString());
  } else if (!layer.FOriginal.Empty() && !layer.SaveWorkingCopy()) {
    throw EZantError(QStringLiteral("작업 사본을 저장할 수 없습니다.").toStdString());
  }
  TImageLayerRec rec;
  rec.OriginalFile = layer.FOriginalFile;
  rec.ImageFile = layer.FImageFile;
  rec.MaskFile = layer.FMaskFile;
  rec.CutoutFile = layer.FCutoutFile;
  StoreLocation(layer, rec);
  rec.OutlineStyle = layer.FOutlineStyle;
  rec.OutlineParam = layer.FOutlineParam;
  StoreLook(layer, rec);
  return rec;
}

// Writes the painter's strokes to paintFile; on a switch (handOver) only checks that
// they can go there, since they are handed over and written later. Throws EZantError
// when they cannot be written.
void WritePaintFile(const TBitmap32& strokes, const QString& paintFile, bool handOver) {
  if (handOver) {
    const QFileInfo target(paintFile);
    if (target.isDir() || !QFileInfo(target.absolutePath()).isWritable())
      throw EZantError(QStringLiteral("그리기 내용을 그곳에 저장할 수 없습니다.").toStdString());
    return;
  }
  // A hand-over still waiting must not replace these strokes when its write comes.
  WorkingCopies().Discard(paintFile);
  QString why;
  if (!SaveBitmap32ByExt(strokes, paintFile, ".bmp", 0, &why))
    throw EZantError((QStringLiteral("그리기 내용을 저장할 수 없습니다. ") + why).toStdString());
}

// A wiped painter drops its file (one of this program's own), so the old strokes do not
// come back; paintFile is emptied.
void DropPaintFile(QString& paintFile) {
  if (paintFile.isEmpty()) return;
  WorkingCopies().Discard(paintFile);
  if (IsAutoSaveTempFile(paintFile)) QFile::remove(paintFile);
  paintFile.clear();
}

// A calendar's record: its settings, its picture's file and its place.
TCalendarDefaultInfo CalendarRecord(const TCalendarLayer& layer) {
  TCalendarDefaultInfo rec;
  CopyCalendarInfo(layer, rec);
  rec.FileName = layer.FCalendarFile;
  StoreLocation(layer, rec);
  return rec;
}

// An icon's record: its content file, look and place.
TIconLayerRec IconRecord(const TIconLayer& layer) {
  TIconLayerRec rec;
  rec.IconFile = layer.FIconFile;
  StoreLook(layer, rec);
  StoreLocation(layer, rec);
  return rec;
}

// A text box's record: the shared text-box fields, shadow and colours.
TTextLayerRec TextRecord(const TTextLayer& layer) {
  TTextLayerRec rec;
  StoreTextBox(layer, rec);
  rec.Shadow = layer.FShadow;
  rec.ShadowColor = layer.FShadowColor;
  rec.BackColor = layer.FBackColor;
  rec.BorderColor = layer.FBorderColor;
  return rec;
}

// A balloon's record: the shared text-box fields, colours and tail.
TBalloonLayerRec BalloonRecord(const TBalloonLayer& layer) {
  TBalloonLayerRec rec;
  StoreTextBox(layer, rec);
  rec.BrushColor = layer.FBrushColor;
  rec.PenColor = layer.FPenColor;
  rec.TailPos = layer.FTailPos;
  return rec;
}

// The item's layer records become records, kind by kind, in list order.
void GiveRecords(TBasketItem& item, const TRecords& records) {
  item.FPaintFile = records.PaintFile;
  item.ClearImageLayers();
  for (const auto& rec : records.Photos) item.AddImageLayer(item.ImageLayerCount(), rec);
  item.ClearCalendarLayers();
  for (const auto& rec : records.Calendars) item.AddCalendarLayer(item.CalendarLayerCount(), rec);
  item.ClearIconLayers();
  for (const auto& rec : records.Icons) item.AddIconLayer(item.IconLayerCount(), rec);
  item.ClearTextLayers();
  for (const auto& rec : records.Texts) item.AddTextLayer(item.TextLayerCount(), rec);
  item.ClearBalloonLayers();
  for (const auto& rec : records.Balloons) item.AddBalloonLayer(item.BalloonLayerCount(), rec);
}

}  // namespace

// Makes every record first, a routine per kind, and gives them to the item only when all
// are made; on a switch (handOver) the pictures then leave their layers.
bool TCanvasDocument::StoreRecords(TBasketItem& item, QString* error, bool handOver) {
  TRecords records;
  records.PaintFile = item.FPaintFile;
  QString writing;  // the file a failure is about
  try {
    for (TImageLayer* layer : FImageLayers) {
      writing = layer->FOriginalFile;
      records.Photos.push_back(PhotoRecord(*layer, handOver));
    }
    // The paint file is written only when there is something on the painter layer. On
    // a switch the strokes are handed over as a photo's picture is: written in the
    // background and kept in memory for the way back.
    records.Strokes = !FPainterLayer->Bitmap.Empty() && HasStrokes();
    if (records.Strokes) {
      if (records.PaintFile.isEmpty())
        records.PaintFile = GetTempFolder() + MakeAutoSaveNameWithPrefix(QStringLiteral("paint"), ".bmp");
      writing = records.PaintFile;
      WritePaintFile(FPainterLayer->Bitmap, records.PaintFile, handOver);
    } else {
      DropPaintFile(records.PaintFile);
    }
    for (const TCalendarLayer* layer : FCalendarLayers) records.Calendars.push_back(CalendarRecord(*layer));
    for (const TIconLayer* layer : FIconLayers) records.Icons.push_back(IconRecord(*layer));
    for (const TTextLayer* layer : FTextLayers) records.Texts.push_back(TextRecord(*layer));
    for (const TBalloonLayer* layer : FBalloonLayers) records.Balloons.push_back(BalloonRecord(*layer));
  } catch (const std::exception& e) {
    if (error) *error = Problem(writing, QString::fromUtf8(e.what()));
    return false;
  }

  // Every record is made: now the item takes them.
  item.FCanvasWidth = FCanvas.Width();
  item.FCanvasHeight = FCanvas.Height();
  item.FCanvasColor = TColor(FCanvasColor);
  item.FEditorValue = FEditorValue;
  item.FZoom = FZoom;
  item.FFrameFile = HasContent() ? FContentFile : QString();
  // Without a canvas nothing of the photo is left to come back to: the photo opens
  // again from its file, as when it first entered the basket.
  if (!HasCanvas()) item.FNewPhoto = true;
  GiveRecords(item, records);
  // Only now that the records are the item's do the pictures leave their layers.
  if (handOver) {
    for (TImageLayer* layer : FImageLayers) layer->HandOverWorkingCopy();
    if (records.Strokes) {
      // The painter keeps its settings; the next photo gives it pixels of its own size.
      TBitmap32 painted;
      painted.SwapPixels(FPainterLayer->Bitmap);
      WorkingCopies().Keep(records.PaintFile, std::move(painted));
    }
  }
  return true;
}

void TCanvasDocument::ReleaseForSwitch() {
  SelectLayer(nullptr);
  // The canvas bitmap is kept for the next photo to reuse; the rebuild gives it the new
  // photo's size and colour, or empties it when the photo has none. The layers' pixel
  // memory is kept for the next pictures of its size (see LargeMemory.h).
  DeleteEveryLayer();
}

namespace {

// ---- rebuilding: the layers of a record, by kind

// Reads a basket record's layers back onto doc, one routine per kind, each appending to
// its kind's list. Whatever can be read is shown; every file that cannot is collected in
// Problems as "name: reason", a working file by the photo it belongs to (photoFile, the
// photo shown, unless a layer names its own). leaveHeld and partial as for
// LoadFromBasketItem.
class TRecordReader {
 public:
  TRecordReader(TCanvasDocument& doc, const QString& photoFile, bool leaveHeld, QStringList* partial)
      : FDoc(doc), FPhotoFile(photoFile), FLeaveHeld(leaveHeld), FPartial(partial) {}
  QStringList Problems;

  // Reads a photo layer's picture; a file that gives none, a damaged one and a lasso
  // cut-out that cannot be read are noted.
  void ReadPhoto(TImageLayer& layer, const QString& file);
  // The photo records on top of the photos there are.
  void Photos(const TBasketItem& item);
  // The border or frame; a file of another extension is not shown.
  void Content(const TBasketItem& item);
  // The painter's strokes, with their key colour transparent.
  void Strokes(const TBasketItem& item);
  void Calendars(const TBasketItem& item);
  void Icons(const TBasketItem& item);
  void Texts(const TBasketItem& item);
  void Balloons(const TBasketItem& item);

 private:
  void Note(const QString& file, const QString& reason, const QString& photo = {});
  // The name the user knows file by (see ToldFile).
  QString Told(const QString& file, const QString& photo) const {
    return ToldFile(file, photo.isEmpty() ? FPhotoFile : photo);
  }
  TCanvasDocument& FDoc;
  QString FPhotoFile;
  bool FLeaveHeld;
  QStringList* FPartial;
};

void TRecordReader::Note(const QString& file, const QString& reason, const QString& photo) {
  const QString line = Problem(Told(file, photo), reason);
  if (!Problems.contains(line)) Problems << line;
}

void TRecordReader::ReadPhoto(TImageLayer& layer, const QString& file) {
  const QString reason = QFileInfo(file).isFile() ? kNotAPicture : kNoFile;
  bool damaged = false, cutoutUnread = false;
  try {
    layer.LoadFromFile(file, &damaged, FLeaveHeld, &cutoutUnread);
  } catch (const std::exception&) {
    // No picture at all: the layer stays empty and is reported below with the reason
    // a person can act on; the decoder's own words help nobody here.
  }
  // The lasso's shape is lost while its file cannot be read: the user is told, and the
  // layer keeps naming it so the record does not forget it.
  if (cutoutUnread) Note(layer.FCutoutFile, kCutoutUnread, layer.FOriginalFile);
  if (layer.FOriginal.Empty()) {
    Note(file, reason, layer.FOriginalFile);
  } else if (damaged && FPartial) {
    const QString name = QFileInfo(Told(file, layer.FOriginalFile)).fileName();
    if (!FPartial->contains(name)) *FPartial << name;
  } else if (damaged) {
    Note(file, kDamaged, layer.FOriginalFile);
  }
}

void TRecordReader::Photos(const TBasketItem& item) {
  for (int i = 0; i < item.ImageLayerCount(); ++i) {
    TImageLayerRec rec;
    item.GetImageLayer(i, rec);
    TImageLayer* layer = FDoc.NewImageLayer();
    layer->FCutoutFile = rec.CutoutFile;
    layer->FOriginalFile = rec.OriginalFile;
    ReadPhoto(*layer, rec.ImageFile);
    // A working copy that cannot be read keeps its name in the record, so the next store
    // does not point the record at nothing.
    if (layer->FOriginal.Empty()) layer->FImageFile = rec.ImageFile;
    layer->FMaskFile = rec.MaskFile;
    layer->SetLocation(RecRect(rec));
    layer->FOutlineStyle = rec.OutlineStyle;
    layer->FOutlineParam = rec.OutlineParam;
    LoadLook(rec, *layer);
    layer->ApplyEdits();
  }
}

void TRecordReader::Content(const TBasketItem& item) {
  if (item.FFrameFile.isEmpty() || !FDoc.HasCanvas()) return;
  QString why;
  const QString ext = QFileInfo(item.FFrameFile).suffix().toLower();
  const bool ok =
      ext == QLatin1String("ztframe") ? FDoc.LoadFrame(item.FFrameFile, &why) : FDoc.LoadBorder(item.FFrameFile, &why);
  if (!ok) Problems << why;
}

void TRecordReader::Strokes(const TBasketItem& item) {
  if (item.FPaintFile.isEmpty() || !FDoc.HasCanvas()) return;
  // Strokes still in memory are not read from their file (a copy of them for a
  // document read beside the editor's, which hands nothing over).
  TBitmap32 strokes;
  const bool held = FLeaveHeld ? WorkingCopies().CopyOf(item.FPaintFile, strokes)
                               : WorkingCopies().Take(item.FPaintFile, strokes);
  TBitmap32& painter = FDoc.PainterLayer()->Bitmap;
  if (!held && !QFileInfo(item.FPaintFile).isFile()) {
    Note(item.FPaintFile, kNoFile);
  } else if ((!held && !LoadPictureFile(item.FPaintFile, strokes)) || !SameSize(strokes, FDoc.Canvas())) {
    Note(item.FPaintFile, kNotAPicture);
  } else {
    strokes.ResetAlpha(255);
    painter.SwapPixels(strokes);
  }
  painter.OuterColor = kPainterKeyColor;
  painter.DrawMode = TDrawMode::dmTransparent;
}

void TRecordReader::Calendars(const TBasketItem& item) {
  for (int i = 0; i < item.CalendarLayerCount(); ++i) {
    TCalendarDefaultInfo rec;
    item.GetCalendarLayer(i, rec);
    TCalendarLayer* layer = FDoc.NewCalendarLayer();
    layer->FInfo = rec;
    layer->FCalendarFile = rec.FileName;
    layer->LoadCalendarImage();
    if (layer->Bitmap.Empty()) Note(rec.FileName, QFileInfo(rec.FileName).isFile() ? kNotAPicture : kNoFile);
    layer->SetLocation(RecRect(rec));
  }
}

void TRecordReader::Icons(const TBasketItem& item) {
  for (int i = 0; i < item.IconLayerCount(); ++i) {
    TIconLayerRec rec;
    item.GetIconLayer(i, rec);
    TIconLayer* layer = FDoc.NewIconLayer();
    const QString reason = QFileInfo(rec.IconFile).isFile() ? kNotAPicture : kNoFile;
    try {
      CQelImage picture;
      picture.LoadFromFile(rec.IconFile);
      picture.ToBitmap32(layer->FOriginal);
    } catch (const std::exception&) {
      // Reported below as a damaged picture, as every unreadable file of the record is.
    }
    if (layer->FOriginal.Empty()) Note(rec.IconFile, reason);
    layer->FIconFile = rec.IconFile;
    LoadLook(rec, *layer);
    layer->SetLocation(RecRect(rec));
    layer->ApplyEdits();
  }
}

void TRecordReader::Texts(const TBasketItem& item) {
  for (int i = 0; i < item.TextLayerCount(); ++i) {
    TTextLayerRec rec;
    item.GetTextLayer(i, rec);
    TTextLayer* layer = FDoc.NewTextLayer();
    layer->FShadow = rec.Shadow;
    layer->FShadowColor = rec.ShadowColor;
    layer->FBackColor = rec.BackColor;
    layer->FBorderColor = rec.BorderColor;
    LoadTextBox(rec, *layer);
  }
}

void TRecordReader::Balloons(const TBasketItem& item) {
  for (int i = 0; i < item.BalloonLayerCount(); ++i) {
    TBalloonLayerRec rec;
    item.GetBalloonLayer(i, rec);
    TBalloonLayer* layer = FDoc.NewBalloonLayer();
    layer->FBrushColor = rec.BrushColor;
    layer->FPenColor = rec.PenColor;
    layer->FTailPos = rec.TailPos;
    LoadTextBox(rec, *layer);
  }
}

// The size a new photo will have, told by a JPEG's or PNG's header at once (as the
// photo is shown, upright); false for other files and for a header that tells none.
bool HeaderSize(const QString& fileName, int& width, int& height) {
  const QString ext = LowerExt(fileName);
  if (ext != QLatin1String(".jpg") && ext != QLatin1String(".jpeg") && ext != QLatin1String(".png")) return false;
  int32_t w = 0, h = 0;
  if (!ReadPictureSize(fileName, w, h)) return false;
  width = w, height = h;
  return true;
}

// Fills the canvas (with colour) and the painter's two layers (with the key colour) at
// width x height on one thread of their own: split over more, the filling would take
// cores from the decode it is meant to hide behind. ready becomes true once they are
// filled; it stays false when memory or a thread is short, and the caller then makes
// them itself. The bitmaps are not to be touched until the thread is joined.
std::jthread FillAside(std::array<TBitmap32*, 3> bitmaps, int width, int height, TColor32 colour, bool& ready) {
  try {
    return std::jthread([bitmaps, width, height, colour, &ready] {
      try {
        RefillHere(*bitmaps[0], width, height, colour);
        RefillHere(*bitmaps[1], width, height, kPainterKeyColor);
        RefillHere(*bitmaps[2], width, height, kPainterKeyColor);
        ready = true;
      } catch (const std::exception&) {
        // No memory for them now: they are made after the decode, which tells.
      }
    });
  } catch (const std::system_error&) {
    return {};  // no thread to spare: they are made after the decode
  }
}

}  // namespace

bool TCanvasDocument::PlaceNewPhoto(const QString& fileName, TColor32 colour, const TPhotoReader& readPhoto) {
  TImageLayer* layer = NewImageLayer();
  layer->FOriginalFile = fileName;
  // The canvas and the painting layers are made ready at the photo's size on a thread
  // of their own while the photo decodes: the header tells that size, and otherwise the
  // next photo of a camera has the size of the one before. Filling them after the
  // decode would add to the wait, and memory fresh from the system (the first photo, or
  // one of another size) costs about as much as the decode on first touch. Nothing else
  // touches them until the thread is joined.
  int readyWidth = FCanvas.Width(), readyHeight = FCanvas.Height();
  HeaderSize(fileName, readyWidth, readyHeight);
  bool ready = false;
  std::jthread preparing;
  if (readyWidth > 0 && readyHeight > 0) {
    // The photo's shown copy takes a block of its size after the decode; made ready
    // meanwhile when none is at hand.
    PrepareLarge(size_t(readyWidth) * size_t(readyHeight) * sizeof(TColor32));
    preparing = FillAside({&FCanvas, &FPainterLayer->Bitmap, &FShapeLayer->Bitmap}, readyWidth, readyHeight, colour,
                          ready);
  }
  readPhoto(*layer, fileName);
  if (preparing.joinable()) preparing.join();
  layer->FAlpha = 255;
  layer->ApplyEdits();
  const int w = layer->GetPictureWidth(), h = layer->GetPictureHeight();
  if (w <= 0 || h <= 0) return false;
  ResizeCanvas(w, h, colour, ready && w == readyWidth && h == readyHeight);
  layer->SetLocation(ToFloatRect(TRect{0, 0, w, h}));
  return true;
}

void TCanvasDocument::MakeCanvasReady(const QString& fileName, TBasketItem& item, const TPhotoReader& readPhoto) {
  bool sized = false;
  if (item.FNewPhoto) {
    sized = PlaceNewPhoto(fileName, TColor32(item.FCanvasColor), readPhoto);
  } else if (item.FCanvasWidth > 0 && item.FCanvasHeight > 0) {
    ResizeCanvas(item.FCanvasWidth, item.FCanvasHeight, TColor32(item.FCanvasColor));
    sized = true;
  }
  if (!sized) {
    ClearCanvas();
    ClearPainter();
  }
  // A new photo that could not be read stays new, so it is read again next time.
  if (!item.FNewPhoto || sized) item.FNewPhoto = false;
}

// The canvas first, then each kind of layer in the order the record keeps them.
QStringList TCanvasDocument::LoadFromBasketItem(const QString& fileName, TBasketItem& item, bool leaveHeld,
                                                QStringList* partial) {
  TRecordReader reader(*this, fileName, leaveHeld, partial);
  QElapsedTimer ticks;
  ticks.start();
  SelectLayer(nullptr);
  FLayers.BeginUpdate();
  MakeCanvasReady(fileName, item, [&reader](TImageLayer& layer, const QString& file) { reader.ReadPhoto(layer, file); });
  reader.Photos(item);
  FEditorValue = item.FEditorValue;
  SetZoom(item.FZoom);
  TGradientStyle style;
  if (item.FUseGradient && GradientStyleOf(item.FGradientStyle, style))
    PaintGradient(FCanvas, style, item.FGradientEndColor, item.FGradientStartColor);
  reader.Content(item);
  reader.Strokes(item);
  reader.Calendars(item);
  reader.Icons(item);
  reader.Texts(item);
  reader.Balloons(item);

  // The pictures of the photo left behind stay in memory for the way back (see
  // uWorkingCopies.h): of the two blocks the next photo of this size takes (its picture
  // and its shown copy) the switch frees only the second, so the first is made ready
  // now, off the user's path.
  for (const TImageLayer* layer : FImageLayers)
    if (!layer->FOriginal.Empty())
      PrepareLarge(size_t(layer->FOriginal.Width()) * size_t(layer->FOriginal.Height()) * sizeof(TColor32));
  FCurrentFile = fileName;
  FLoadTime = QString::number(ticks.elapsed()) + QStringLiteral("ms");
  FLayers.EndUpdate();
  RestackLayers();
  FCanvas.Changed();
  emit LayersChanged();
  emit PhotoChanged();
  return reader.Problems;
}

}  // namespace zant
