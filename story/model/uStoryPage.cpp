#include "uStoryPage.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>

#include "Arith.h"
#include "Errors.h"
#include "PictureFile.h"
#include "Random.h"
#include "uLayoutReader.h"
#include "uPhotoWorksToZFrame.h"
#include "story/model/uAreaRects.h"
#include "Types.h"

namespace zant::story {

const QString kSelectPhotoAreaMessage = QStringLiteral("포토영역을 선택해 주십시오.");
const QString kNothingToSaveMessage = QStringLiteral("저장할 내용이 없습니다.");
const QString kNoMemoryToSaveMessage = QStringLiteral("메모리가 부족하여 저장할 수 없습니다.");
const QString kFramesNotDrawnMessage = QStringLiteral("메모리가 부족하여 액자를 그리지 못했습니다.");

namespace {

// A layout coordinate at the page's scale: the factor is a 32-bit float, the product is
// taken in double and cut toward zero (101 % of 500 is 504, not 505).
int32_t Scaled(int32_t v, float factor) { return int32_t(Trunc(double(v) * double(factor))); }

// Where layout edge e lands on a page of pageSide pixels stretched from layoutSide: the
// nearest-neighbour stretch shows layout pixel floor((x + 0.5) * layoutSide / pageSide)
// at page pixel x, so the first page pixel at or past e is ceil(e * pageSide / layoutSide
// - 0.5), in whole numbers.
int32_t StretchedEdge(int32_t e, int32_t layoutSide, int32_t pageSide) {
  const int64_t num = 2 * int64_t(e) * pageSide - layoutSide, den = 2 * int64_t(layoutSide);
  return int32_t(num >= 0 ? (num + den - 1) / den : -((-num) / den));
}

// A photo window at the page's size. Its edges come from the float factors, cut toward
// zero; where the cut falls short of the hole the stretched layout picture leaves for the
// window, the window reaches the hole's edge, so no pixel of the page shows between the
// window and the picture.
TRect ScaledWindow(const TRect& l, float sx, float sy, int32_t layoutW, int32_t layoutH, int32_t W, int32_t H) {
  return Rect(std::min(Scaled(l.Left, sx), StretchedEdge(l.Left, layoutW, W)),
              std::min(Scaled(l.Top, sy), StretchedEdge(l.Top, layoutH, H)),
              std::max(Scaled(l.Right, sx), StretchedEdge(l.Right, layoutW, W)),
              std::max(Scaled(l.Bottom, sy), StretchedEdge(l.Bottom, layoutH, H)));
}

bool Contains(const TRect& r, double x, double y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// A coordinate a few rounding steps away from a whole pixel is that pixel, so scaling a
// box there and back again lands where it started.
double Snap(double v) {
  const double r = std::nearbyint(v);
  return std::abs(v - r) < 1e-6 ? r : v;
}

}  // namespace

const std::array<TPagePreset, 9>& PagePresets() {
  static const std::array<TPagePreset, 9> presets = {{{"사용자 조정", 0, 0},
                                                      {"3x5", 1270, 890},
                                                      {"D4", 1350, 1020},
                                                      {"4x6", 1520, 1020},
                                                      {"5x7", 1780, 1270},
                                                      {"8x10", 2540, 2030},
                                                      {"A4", 2970, 2100},
                                                      {"10x15", 3810, 2540},
                                                      {"11X14", 3560, 2790}}};
  return presets;
}

TStoryPage::TStoryPage() {
  FBackgroundLayer = new TBitmapLayer(&FLayers);
  FBackgroundLayer->SetScaled(true);
}

TStoryPage::~TStoryPage() {
  ClearPage();
  delete FBackgroundLayer;
}

void TStoryPage::Changed() {
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------- building

bool TStoryPage::LoadLayoutFile(const QString& fileName, QString* error) {
  TLayoutRecord record;
  if (!ReadLayoutFile(fileName, record, error)) return false;
  ApplyLayout(record);
  return true;
}

void TStoryPage::ApplyLayout(const TLayoutRecord& record) {
  LoadLayoutImage(record.Background);
  for (size_t i = 0; i < record.PhotoAreas.size(); ++i) AddPhotoArea(record.PhotoAreas[i], int(i));
  for (size_t i = 0; i < record.TextAreas.size(); ++i) AddTextArea(record.TextAreas[i], int(i));
  for (const QByteArray& entry : record.TextEntries) SetTextAreaText(entry);
  RestackLayers();
  Changed();
}

void TStoryPage::LoadLayoutImage(const TBitmap32& background) {
  // The new layout's pictures are made before the page is cleared: a shortage
  // (std::bad_alloc) leaves the page the user built as it is.
  TBitmap32 layout(background), page;
  page.SetSize(background.Width(), background.Height());
  ClearPage();
  if (!FBackgroundLayer) {
    FBackgroundLayer = new TBitmapLayer(&FLayers);
    FBackgroundLayer->SetScaled(true);
  }
  FBackgroundLayer->Bitmap = std::move(layout);
  FBackgroundLayer->Bitmap.DrawMode = TDrawMode::dmBlend;
  FBackgroundLayer->Bitmap.MasterAlpha = 255;
  FLayoutWidth = background.Width();
  FLayoutHeight = background.Height();
  FScaleX = FScaleY = 1;
  FPageColor = clWhite32;
  FPage = std::move(page);
  ShowPageOfSize(FLayoutWidth, FLayoutHeight);
  FBackgroundLayer->SetIndex(int(FPhotoAreas.size()));
}

void TStoryPage::SetPageSize(int32_t W, int32_t H) {
  FPage.Delete();
  FPage.SetSize(W, H);
  ShowPageOfSize(W, H);
}

void TStoryPage::ShowPageOfSize(int32_t W, int32_t H) {
  FPage.Clear(0x00EEEEEEu);
  if (FBackgroundLayer) FBackgroundLayer->SetLocation(FloatRect(0, 0, W, H));
  FPage.Changed();
  if (OnSizeChange) OnSizeChange();
}

void TStoryPage::AddPhotoArea(const TRect& r, int position) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  auto* area = new CQelImageLayer(&FLayers);
  area->FLayoutRect = r;
  area->FAreaRect = r;
  area->FAreaIndex = position + 1;
  area->Cropped = true;
  area->SetScaled(true);
  area->SetLocation(FloatRect(r));
  FPhotoAreas.push_back(area);
  auto* frame = new TBitmapLayer(&FLayers);
  frame->Cropped = true;
  frame->SetScaled(true);
  frame->SetLocation(FloatRect(r));
  // Frames only decorate: presses go to the areas and text boxes beneath.
  frame->SetMouseEvents(false);
  FFrameLayers.push_back(frame);
}

void TStoryPage::AddTextArea(const TRect& r, int position) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  auto* text = new CQelTextLayer(&FLayers);
  text->FLayoutRect = r;
  text->FTextIndex = position;
  text->Cropped = true;
  text->SetScaled(true);
  text->SetLocation(FloatRect(r));
  FTextAreas.push_back(text);
}

void TStoryPage::SetTextAreaText(const QByteArray& entry) {
  int index = 0;
  QStringList lines;
  if (!CutTextEntry(entry, index, lines)) return;
  if (index < 0 || size_t(index) >= FTextAreas.size()) return;
  FTextAreas[size_t(index)]->FLines = lines;
}

void TStoryPage::EditTextArea(CQelTextLayer* area, const QString& fontName, int alignment, TColor color,
                              const QString& text) {
  if (!area) return;
  if (!fontName.isEmpty()) area->FFontName = fontName;
  if (alignment >= 0 && alignment <= 2) area->FAlignment = alignment;
  area->FColor = color;
  QString body = text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  area->FLines = body.isEmpty() ? QStringList() : body.split('\n');
}

void TStoryPage::ClearPage() {
  SelectLayer(nullptr);
  delete FRubberBand;
  FRubberBand = nullptr;
  if (FBackgroundLayer) FBackgroundLayer->Bitmap.Delete();
  for (auto it = FPhotoAreas.rbegin(); it != FPhotoAreas.rend(); ++it) delete *it;
  for (auto it = FTextAreas.rbegin(); it != FTextAreas.rend(); ++it) delete *it;
  for (auto it = FFrameLayers.rbegin(); it != FFrameLayers.rend(); ++it) delete *it;
  FPhotoAreas.clear();
  FTextAreas.clear();
  FFrameLayers.clear();
  FPage.Delete();
  FLayoutWidth = FLayoutHeight = 0;
  FPage.Changed();
}

void TStoryPage::RestackLayers() {
  int position = 0;
  for (size_t i = 0; i < FPhotoAreas.size(); ++i) {
    FPhotoAreas[i]->SetIndex(position++);
    FPhotoAreas[i]->FAreaIndex = int32_t(i);
  }
  if (FBackgroundLayer) FBackgroundLayer->SetIndex(position++);
  for (TBitmapLayer* frame : FFrameLayers) frame->SetIndex(position++);
  for (size_t j = 0; j < FTextAreas.size(); ++j) {
    FTextAreas[j]->SetIndex(position++);
    FTextAreas[j]->FTextIndex = int32_t(j);
  }
  // The selection frame stays on top of everything it frames.
  if (FRubberBand) FRubberBand->BringToFront();
}

QString TStoryPage::SizeInfo() const { return QStringLiteral("%1*%2").arg(FPage.Width()).arg(FPage.Height()); }

// ---------------------------------------------------------------- size

TFloatRect TStoryPage::ToPage(const TFloatRect& place) const {
  return TFloatRect{Snap(place.Left * FScaleX), Snap(place.Top * FScaleY), Snap(place.Right * FScaleX),
                    Snap(place.Bottom * FScaleY)};
}

void TStoryPage::SetPresetSize(int32_t width, int32_t height) {
  FPresetWidth = width;
  FPresetHeight = height;
}

bool TStoryPage::ResizePage(bool fromPreset, int32_t percent, QString* error) {
  if (IsPageEmpty() || FLayoutWidth <= 0 || FLayoutHeight <= 0) return false;
  // Free text boxes remember where they are in layout units before the factors change.
  std::vector<TFloatRect> freePlaces;
  for (CQelTextLayer* text : FTextAreas) {
    const TFloatRect& l = text->Location();
    freePlaces.push_back(TFloatRect{l.Left / FScaleX, l.Top / FScaleY, l.Right / FScaleX, l.Bottom / FScaleY});
  }
  // Single precision, as the page sizes of layouts made for this program rely on.
  float sx, sy;
  int32_t W, H;
  if (fromPreset) {
    sx = float(FPresetWidth) / float(FLayoutWidth);
    sy = float(FPresetHeight) / float(FLayoutHeight);
    W = FPresetWidth;
    H = FPresetHeight;
  } else {
    sx = sy = float(percent) * 0.01f;
    W = int32_t(Trunc(double(FLayoutWidth) * double(sx)));
    H = int32_t(Trunc(double(FLayoutHeight) * double(sy)));
  }
  if (!BitmapSizeAllowed(W, H)) {
    if (error) *error = QStringLiteral("페이지가 너무 큽니다 (%1 x %2). 더 작은 크기를 선택해 주십시오.").arg(W).arg(H);
    return false;
  }
  // The page picture comes first: a shortage (std::bad_alloc) leaves the page at its
  // old size, every area where it was.
  FPage.SetSize(W, H);
  SelectLayer(nullptr);
  FScaleX = sx;
  FScaleY = sy;
  FPage.Clear(FPageColor);
  if (FBackgroundLayer) FBackgroundLayer->SetLocation(FloatRect(0, 0, W, H));
  bool framesDrawn = true;
  for (size_t i = 0; i < FPhotoAreas.size(); ++i) {
    CQelImageLayer* area = FPhotoAreas[i];
    const TRect& l = area->FLayoutRect;
    area->FAreaRect = ScaledWindow(l, sx, sy, FLayoutWidth, FLayoutHeight, W, H);
    framesDrawn = PlaceFrame(i) && framesDrawn;
    area->SetLocation(FloatRect(area->Bitmap.Empty() ? area->FAreaRect : area->PhotoRect()));
  }
  if (!framesDrawn && error) *error = kFramesNotDrawnMessage;
  // Text areas follow the page like the photo areas: layout texts from their layout
  // rectangles, free boxes from their place in layout units.
  for (size_t j = 0; j < FTextAreas.size(); ++j) {
    CQelTextLayer* text = FTextAreas[j];
    const TRect& l = text->FLayoutRect;
    if (l == TRect{})
      text->SetLocation(ToPage(freePlaces[j]));
    else
      text->SetLocation(FloatRect(Scaled(l.Left, sx), Scaled(l.Top, sy), Scaled(l.Right, sx), Scaled(l.Bottom, sy)));
  }
  FPage.Changed();
  if (OnSizeChange) OnSizeChange();
  Changed();
  return true;
}

bool TStoryPage::PlaceFrame(size_t index) {
  CQelImageLayer* area = FPhotoAreas[index];
  TBitmapLayer* frame = FFrameLayers[index];
  frame->Bitmap.Delete();
  frame->SetLocation(FloatRect(area->FAreaRect));
  if (area->FFrameFile.isEmpty() || !QFileInfo(area->FFrameFile).isFile()) return true;
  TPhotoWorksToZFrame maker;
  // A frame file damaged since it was applied leaves the area without its frame; the
  // photo itself is untouched, so nothing of the user's is lost. So does a frame with
  // no memory left for it, which the caller tells; the area keeps its frame file, and
  // the next resize draws it again.
  bool drawn = true;
  try {
    if (!maker.LoadFromZTFrame(area->FFrameFile) ||
        !maker.MakeFrame(frame->Bitmap, area->FAreaRect.Width(), area->FAreaRect.Height()))
      frame->Bitmap.Delete();
  } catch (const EOutOfMemory&) {  // the frame file's picture found no memory
    frame->Bitmap.Delete();
    drawn = false;
  } catch (const EZantError&) {
    frame->Bitmap.Delete();
  } catch (const std::bad_alloc&) {
    frame->Bitmap.Delete();
    drawn = false;
  }
  frame->Changed();
  return drawn;
}

// ---------------------------------------------------------------- photos

bool TStoryPage::InsertPhotoToSelected(const QString& file, QString* message) {
  CQelImageLayer* area = SelectedPhotoArea();
  if (!area) {
    if (message) *message = kSelectPhotoAreaMessage;
    return false;
  }
  QString text;
  if (!area->LoadPhoto(file, text)) {
    if (message) *message = text;
    return false;
  }
  if (message) *message = text;  // a damaged photo is placed with its warning
  SelectLayer(nullptr);
  area->SetLocation(FloatRect(area->PhotoRect()));
  SelectLayer(area);
  Changed();
  return true;
}

bool TStoryPage::InsertPhotoToArea(int index, const QString& file, QString* message) {
  if (index < 0 || size_t(index) >= FPhotoAreas.size()) return false;
  SelectLayer(nullptr);
  CQelImageLayer* area = FPhotoAreas[size_t(index)];
  QString text;
  if (!area->LoadPhoto(file, text)) {
    if (message) *message = text;
    return false;
  }
  if (message) *message = text;  // a damaged photo is placed with its warning
  area->SetLocation(FloatRect(area->PhotoRect()));
  Changed();
  return true;
}

int TStoryPage::FirstUnfilledPhotoArea() const {
  for (size_t i = 0; i < FPhotoAreas.size(); ++i)
    if (FPhotoAreas[i]->Bitmap.Empty()) return int(i);
  return -1;
}

bool TStoryPage::HasPhoto() const {
  return std::any_of(FPhotoAreas.begin(), FPhotoAreas.end(), [](const CQelImageLayer* a) { return !a->Bitmap.Empty(); });
}

void TStoryPage::InsertInOrder(const QStringList& files, const TProgress& progress, QStringList* messages) {
  for (int i = 0; i < files.size(); ++i) {
    if (progress) progress(int(files.size()), i + 1);
    if (!QFileInfo(files[i]).isFile()) continue;
    if (size_t(i) >= FPhotoAreas.size()) continue;
    QString message;
    // A photo not placed says why; a damaged one placed says so too.
    const bool placed = InsertPhotoToArea(i, files[i], &message);
    if ((!placed || !message.isEmpty()) && messages) *messages << message;
  }
}

void TStoryPage::InsertAtRandom(const QStringList& files, const TProgress& progress, QStringList* messages) {
  if (files.isEmpty()) return;
  Randomize();
  const int count = int(FPhotoAreas.size());
  for (int i = 0; i < count; ++i) {
    if (progress) progress(count, i + 1);
    const QString& file = files[Random(int32_t(files.size()))];
    if (!QFileInfo(file).isFile()) continue;
    QString message;
    const bool placed = InsertPhotoToArea(i, file, &message);
    if ((!placed || !message.isEmpty()) && messages) *messages << message;  // not placed, or placed damaged
  }
}

// ---------------------------------------------------------------- frames

bool TStoryPage::ApplyFrameToSelectedArea(const QString& frameFile, QString* message) {
  CQelImageLayer* area = SelectedPhotoArea();
  if (!area) {
    if (message) *message = kSelectPhotoAreaMessage;
    return false;
  }
  const auto it = std::find(FPhotoAreas.begin(), FPhotoAreas.end(), area);
  TBitmapLayer* frame = FFrameLayers[size_t(it - FPhotoAreas.begin())];
  TPhotoWorksToZFrame maker;
  TBitmap32 rendered;
  try {
    if (!maker.LoadFromZTFrame(frameFile) ||
        !maker.MakeFrame(rendered, area->FAreaRect.Width(), area->FAreaRect.Height()))
      throw EZantError("no frame");
  } catch (const EOutOfMemory&) {  // the frame file's picture found no memory
    if (message) *message = kFramesNotDrawnMessage;
    return false;
  } catch (const EZantError&) {
    if (message) *message = QStringLiteral("액자 파일을 읽을 수 없습니다.\n%1").arg(frameFile);
    return false;
  } catch (const std::bad_alloc&) {
    if (message) *message = kFramesNotDrawnMessage;
    return false;
  }
  frame->Bitmap = std::move(rendered);
  area->FFrameFile = frameFile;
  frame->Changed();
  Changed();
  return true;
}

bool TStoryPage::DeleteSelectedFrame(QString* message) {
  CQelImageLayer* area = SelectedPhotoArea();
  if (!area) {
    if (message) *message = kSelectPhotoAreaMessage;
    return false;
  }
  const auto it = std::find(FPhotoAreas.begin(), FPhotoAreas.end(), area);
  FFrameLayers[size_t(it - FPhotoAreas.begin())]->Bitmap.Delete();
  Changed();
  return true;
}

// ---------------------------------------------------------------- text

CQelTextLayer* TStoryPage::AddTextLayer() {
  if (IsPageEmpty()) return nullptr;
  TRect r{0, 0, 250, 70};
  CenterRectIn(r, 0, 0, FPage.Width(), FPage.Height());
  auto* text = new CQelTextLayer(&FLayers);
  text->Cropped = true;
  text->SetScaled(true);
  text->SetLocation(FloatRect(r));
  text->FTextIndex = int32_t(FTextAreas.size());
  FTextAreas.push_back(text);
  SelectLayer(text);
  Changed();
  return text;
}

// ---------------------------------------------------------------- selection

CQelImageLayer* TStoryPage::SelectedPhotoArea() const { return dynamic_cast<CQelImageLayer*>(FSelectedLayer); }

CQelTextLayer* TStoryPage::SelectedTextArea() const { return dynamic_cast<CQelTextLayer*>(FSelectedLayer); }

bool TStoryPage::IsSelectedAreaEmpty() const {
  const CQelImageLayer* area = SelectedPhotoArea();
  return area && area->Bitmap.Empty();
}

void TStoryPage::SelectLayer(TPositionedLayer* layer) {
  if (layer == FSelectedLayer) return;
  if (FRubberBand) {
    FRubberBand->SetChildLayer(nullptr);
    FRubberBand->SetLayerOptions(LOB_NO_UPDATE);
    Changed();
  }
  FSelectedLayer = layer;
  if (!layer) return;
  delete FRubberBand;
  FRubberBand = new TRubberbandLayer(&FLayers);
  FRubberBand->MinWidth = 10;
  FRubberBand->MinHeight = 10;
  FRubberBand->HandleSize = 5;
  FRubberBand->SetLayerOptions(LOB_VISIBLE | LOB_MOUSE_EVENTS | LOB_NO_UPDATE);
  FRubberBand->SetChildLayer(layer);
  if (dynamic_cast<CQelImageLayer*>(layer)) {
    FRubberBand->OnConstrain = [this](TRubberbandLayer*, const TFloatRect& oldRect, TFloatRect& newRect,
                                      TDragState state, TShiftState) { ResizingKeepAspect(oldRect, newRect, state); };
  }
  Changed();
}

bool TStoryPage::HitTestLayerEdge(const TPositionedLayer* layer, int x, int y) const {
  if (!layer) return false;
  TRect r = Rounded(FLayers.LocalToViewport(layer->Location(), layer->Scaled()));
  r.Right -= 1;
  r.Bottom -= 1;
  const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  const TPoint grips[] = {{r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Right, r.Top}, {r.Left, r.Top},
                          {r.Right, cy},       {cx, r.Bottom},     {r.Left, cy},     {cx, r.Top}};
  return std::any_of(std::begin(grips), std::end(grips),
                     [&](const TPoint& g) { return std::abs(x - g.X) <= 5 && std::abs(y - g.Y) <= 5; });
}

bool TStoryPage::MousePress(bool onPage, TMouseButton button, TShiftState shift, int x, int y) {
  if (!onPage) {
    SelectLayer(nullptr);
    return false;
  }
  if (HitTestLayerEdge(FSelectedLayer, x, y)) return false;
  const TFloatPoint p = FLayers.ViewportToLocal(TFloatPoint{double(x), double(y)}, true);
  TPositionedLayer* hit = nullptr;
  bool pick = false;
  for (auto it = FTextAreas.rbegin(); it != FTextAreas.rend() && !hit; ++it)
    if (Contains(Rounded((*it)->Location()), p.X, p.Y)) hit = *it;
  // An area is found by its window first, then by where its photo lies; a press on an
  // area without a photo asks for one, whichever way it was found.
  for (auto it = FPhotoAreas.rbegin(); it != FPhotoAreas.rend() && !hit; ++it)
    if (Contains((*it)->FAreaRect, p.X, p.Y)) hit = *it;
  for (auto it = FPhotoAreas.rbegin(); it != FPhotoAreas.rend() && !hit; ++it)
    if (Contains(Rounded((*it)->Location()), p.X, p.Y)) hit = *it;
  if (!hit) {
    SelectLayer(nullptr);
    return false;
  }
  if (auto* area = dynamic_cast<CQelImageLayer*>(hit)) pick = button == TMouseButton::mbLeft && area->Bitmap.Empty();
  SelectLayer(hit);
  if (FRubberBand) {
    FLayers.SetMouseListener(FRubberBand);
    FRubberBand->MouseDown(button, shift, x, y);
  }
  return pick;
}

void TStoryPage::ResizingKeepAspect(const TFloatRect& oldRect, TFloatRect& newRect, TDragState dragState) const {
  if (IsSelectedAreaEmpty()) {
    newRect = oldRect;
    return;
  }
  const float ow = float(oldRect.Right - oldRect.Left), oh = float(oldRect.Bottom - oldRect.Top);
  if (ow <= 0 || oh <= 0) return;
  const float nw = float(newRect.Right - newRect.Left), nh = float(newRect.Bottom - newRect.Top);
  switch (dragState) {
    case TDragState::dsSizeTL:
      newRect.Left = float(newRect.Right) - ow * nh / oh;
      break;
    case TDragState::dsSizeTR:
      newRect.Right = float(newRect.Left) + ow * nh / oh;
      break;
    case TDragState::dsSizeBL:
    case TDragState::dsSizeBR:
      newRect.Bottom = float(newRect.Top) + oh * nw / ow;
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- commands

void TStoryPage::FlipSelected(bool horizontal) {
  CQelImageLayer* area = SelectedPhotoArea();
  if (!area) return;
  bool& flip = horizontal ? area->FFlipHorz : area->FFlipVert;
  flip = !flip;
  try {
    area->RenderShown();
  } catch (const std::bad_alloc&) {
    flip = !flip;  // the photo shows as it did, and says so
    throw;
  }
  Changed();
}

void TStoryPage::RotateSelected(int32_t step) {
  CQelImageLayer* area = SelectedPhotoArea();
  if (!area) return;
  const int32_t angle = area->FAngle;
  area->AddAngle(step);
  try {
    area->RenderShown();
  } catch (const std::bad_alloc&) {
    area->FAngle = angle;  // the photo shows as it did, and says so
    throw;
  }
  // A turned photo has the other proportions: it is fitted again so it still covers its
  // whole window (turning its old box would leave part of the window blank).
  const TFloatRect place = FloatRect(area->PhotoRect());
  if (FRubberBand && FRubberBand->ChildLayer() == area)
    FRubberBand->SetLocation(place);
  else
    area->SetLocation(place);
  Changed();
}

bool TStoryPage::ApplyFilter(void (CGraphicLib::*filter)()) {
  CQelImageLayer* area = SelectedPhotoArea();
  if (!area || !area->ApplyFilter(filter)) return false;
  Changed();
  return true;
}

bool TStoryPage::CanMoveSelected(int step) const {
  auto canMove = [step](const auto& list, const auto* layer) {
    const auto at = std::find(list.begin(), list.end(), layer);
    if (at == list.end()) return false;
    const auto to = (at - list.begin()) + step;
    return to >= 0 && to < std::ssize(list);
  };
  if (const CQelImageLayer* area = SelectedPhotoArea()) return canMove(FPhotoAreas, area);
  if (const CQelTextLayer* text = SelectedTextArea()) return canMove(FTextAreas, text);
  return false;
}

bool TStoryPage::MoveSelected(int step) {
  if (!CanMoveSelected(step)) return false;
  if (CQelImageLayer* area = SelectedPhotoArea()) {
    const auto i = std::find(FPhotoAreas.begin(), FPhotoAreas.end(), area) - FPhotoAreas.begin();
    // Frame i belongs to area i: both lists swap alike so each photo keeps its frame.
    std::swap(FPhotoAreas[i], FPhotoAreas[i + step]);
    std::swap(FFrameLayers[i], FFrameLayers[i + step]);
  } else {
    const auto j = std::find(FTextAreas.begin(), FTextAreas.end(), SelectedTextArea()) - FTextAreas.begin();
    std::swap(FTextAreas[j], FTextAreas[j + step]);
  }
  RestackLayers();
  Changed();
  return true;
}

void TStoryPage::SetPageColor(TColor32 color) {
  FPageColor = color | 0xFF000000u;
  if (FPage.Empty()) return;
  FPage.Clear(FPageColor);
  FPage.Changed();
  Changed();
}

bool TStoryPage::DeleteSelectedLayer(const std::function<bool(const QString&)>& ask) {
  if (CQelImageLayer* area = SelectedPhotoArea()) {
    if (!area->Bitmap.Empty() && !ask(QStringLiteral("포토를 지우시겠습니까 ?"))) return false;
    area->ClearPictures();
    const TFloatRect place = FloatRect(area->FAreaRect);
    if (FRubberBand && FRubberBand->ChildLayer() == area)
      FRubberBand->SetLocation(place);
    else
      area->SetLocation(place);
  } else if (CQelTextLayer* text = SelectedTextArea()) {
    if (!ask(QStringLiteral("삭제하시겠습니까 ?"))) return false;
    SelectLayer(nullptr);
    FTextAreas.erase(std::find(FTextAreas.begin(), FTextAreas.end(), text));
    delete text;
  } else {
    return false;
  }
  RestackLayers();
  Changed();
  return true;
}

// ---------------------------------------------------------------- output

void TStoryPage::PaintLayersAt(TBitmap32& out, double scale) {
  // The view's transform comes back however the painting ends, a shortage included.
  struct TViewTransform {
    TLayerCollection& layers;
    const double sx = layers.ScaleX(), sy = layers.ScaleY(), dx = layers.ShiftX(), dy = layers.ShiftY();
    ~TViewTransform() { layers.SetTransform(sx, sy, dx, dy); }
  } view{FLayers};
  FLayers.SetTransform(scale, scale, 0, 0);
  DrawBitmapTo(FPage, out, TFloatRect{0, 0, FPage.Width() * scale, FPage.Height() * scale}, out.BoundsRect());
  FLayers.Paint(out, false);
}

void TStoryPage::RenderPage(TBitmap32& out) {
  SelectLayer(nullptr);
  out.SetSize(FPage.Width(), FPage.Height());
  out.Clear(0);
  if (!out.Empty()) PaintLayersAt(out, 1.0);
}

bool TStoryPage::RenderPageToFile(const QString& fileName, const QString& kind, QString* error) {
  try {
    return WritePage(fileName, kind, error);
  } catch (const std::bad_alloc&) {
    if (error) *error = kNoMemoryToSaveMessage;
    return false;
  }
}

bool TStoryPage::WritePage(const QString& fileName, const QString& kind, QString* error) {
  TBitmap32 out;
  RenderPage(out);
  if (out.Empty()) {
    if (error) *error = kNothingToSaveMessage;
    return false;
  }
  CGraphicLib lib;
  if (!lib.LoadFromBitmap(out)) {
    if (error) *error = kNothingToSaveMessage;
    return false;
  }
  // A page made from one photo keeps that photo's date taken and camera.
  QStringList sources;
  for (const CQelImageLayer* area : FPhotoAreas)
    if (!area->FPhoto.Empty() && !sources.contains(area->FPhotoFile)) sources << area->FPhotoFile;
  if (sources.size() == 1) lib.FExif = ReadPictureExif(sources.first());
  return lib.SaveToFile(fileName, kind, error);
}

bool TStoryPage::RenderThumbnailToFile(const QString& fileName, const QString& kind, int32_t W, int32_t H,
                                       QString* error) {
  try {
    return WriteThumbnail(fileName, kind, W, H, error);
  } catch (const std::bad_alloc&) {
    if (error) *error = kNoMemoryToSaveMessage;
    return false;
  }
}

bool TStoryPage::WriteThumbnail(const QString& fileName, const QString& kind, int32_t W, int32_t H, QString* error) {
  SelectLayer(nullptr);
  if (IsPageEmpty()) return false;
  TRect r = FPage.BoundsRect();
  ScaleRectToFit(r, W, H);
  TBitmap32 out(std::max(1, r.Width()), std::max(1, r.Height()));
  out.Clear(0);
  PaintLayersAt(out, double(out.Width()) / FPage.Width());
  CGraphicLib lib;
  if (!lib.LoadFromBitmap(out)) {
    if (error) *error = kNothingToSaveMessage;
    return false;
  }
  return lib.SaveToFile(fileName, kind, error);
}

}  // namespace zant::story
