/*
 * Keeps the photo layers of one page and turns them into a laid-out canvas and one saved picture.
 * AddPhoto loads a file into a layer at the end of FPhotoLayers. LayoutPage and ApplyRoundToAll
 * both compute every new location and picture aside first and change the layers only once all of
 * them exist, so a failure leaves the page as it was. The selection frame follows FSelected and is
 * made and freed only through SelectPhoto, which is why every removal drops the selection before
 * it deletes the selected layer.
 */
#include "uAttachPage.h"

#include <algorithm>
#include <new>

#include "Errors.h"
#include "PictureFile.h"
#include "uAttachJPEG.h"
#include "uRects.h"

namespace zant::attach {

namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

const QString kDamagedPhotoMessage = QStringLiteral("사진 파일이 손상되었습니다. 읽을 수 있는 부분만 넣었습니다.");

}  // namespace

QString PhotoMemoryMessage() { return QStringLiteral("메모리가 부족하여 사진을 그릴 수 없습니다."); }

QString PageTooLargeMessage() {
  return QStringLiteral("만들어야할 사진크기가 너무큽니다.\n\n \"페이지 기준\"을 기준크기 또는 작은사진크기에 맞춰보십시오.");
}

TAttachPage::TAttachPage() = default;

// The selection frame is freed first, through SelectPhoto, while the photo it may frame still
// exists; the photos are deleted after it.
TAttachPage::~TAttachPage() {
  SelectPhoto(nullptr);
  for (TImageLayer* layer : FPhotoLayers) delete layer;
}

// The layer is created inside FLayers before the file is read; when loading fails it is deleted
// again and nullptr is returned, with error set by whichever branch failed.
TImageLayer* TAttachPage::AddPhoto(const QString& fileName, QString* error) {
  auto* layer = new TImageLayer(&FLayers);
  bool loaded = false;
  try {
    bool damaged = false;
    TLoadFailure failure = TLoadFailure::None;
    loaded = layer->LoadSource(fileName, &damaged, &failure);
    // A failed load that reports no failure kind is worded as a damaged file.
    if (!loaded && failure == TLoadFailure::NoMemory)
      SetError(error, PhotoMemoryMessage());
    else if (!loaded)
      SetError(error, QStringLiteral("사진 파일을 읽을 수 없습니다.\n%1.")
                          .arg(LoadFailureText(failure == TLoadFailure::None ? TLoadFailure::Damaged : failure)));
    // A damaged photo goes onto the page as far as it decodes; the user is told.
    if (loaded && damaged) SetError(error, kDamagedPhotoMessage);
  } catch (const std::bad_alloc&) {
    SetError(error, PhotoMemoryMessage());
  } catch (const std::exception& e) {
    // The step, the file and the kind of the failure, in Korean words.
    SetError(error, UserErrorText(e).replace('\r', '\n'));
  }
  if (!loaded) {
    delete layer;
    return nullptr;
  }
  // Only a loaded layer takes the page's current rounding, colour and fit mode; a later change of
  // Round or BackColor reaches the layer through ApplyRoundToAll.
  layer->FRound = Round;
  layer->FRoundColor = BackColor;
  layer->FFitMode = FillMode;
  layer->OnMouseDown = [this](TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
    PressPhoto(sender, button, shift, x, y);
  };
  FPhotoLayers.push_back(layer);
  return layer;
}

// Removes from the back, so the vector never shifts. A negative index counts as 0, and an index at
// or past Count() removes nothing. Example: with 5 photos and index 3, the photos at 4 and then 3
// are freed, leaving 3.
void TAttachPage::RemovePhotosFrom(int index) {
  index = std::max(index, 0);
  while (int(FPhotoLayers.size()) > index) {
    if (FPhotoLayers.back() == FSelected) SelectPhoto(nullptr);
    delete FPhotoLayers.back();
    FPhotoLayers.pop_back();
  }
}

void TAttachPage::DeletePhoto(TImageLayer* layer) {
  const auto it = std::find(FPhotoLayers.begin(), FPhotoLayers.end(), layer);
  if (it == FPhotoLayers.end()) return;
  if (layer == FSelected) SelectPhoto(nullptr);
  FPhotoLayers.erase(it);
  delete layer;
}

void TAttachPage::ClearAll() {
  SelectPhoto(nullptr);
  RemovePhotosFrom(0);
  FCanvas.Delete();
  FCanvas.Changed();
}

// A layer of another page is ignored. Asking for the current photo while its frame exists, or for
// nullptr while nothing is selected, returns early, so the frame is not rebuilt.
void TAttachPage::SelectPhoto(TImageLayer* layer) {
  if (layer && std::find(FPhotoLayers.begin(), FPhotoLayers.end(), layer) == FPhotoLayers.end()) return;
  if (layer == FSelected && (layer == nullptr || FSelectionFrame)) return;
  if (FSelectionFrame) {
    FSelectionFrame->SetChildLayer(nullptr);
    FSelectionFrame->SetVisible(false);
    delete FSelectionFrame;
    FSelectionFrame = nullptr;
  }
  FSelected = layer;
  if (!layer) return;
  // Each selection gets a new frame in the same layer stack; it scales with the view and is at
  // least 1 x 1.
  FSelectionFrame = new TRubberbandLayer(&FLayers);
  FSelectionFrame->SetScaled(true);
  FSelectionFrame->MinWidth = 1;
  FSelectionFrame->MinHeight = 1;
  FSelectionFrame->SetChildLayer(layer);
  // Every drag ends where it started: the photo keeps the layout's place.
  FSelectionFrame->OnConstrain = [](TRubberbandLayer* sender, const TFloatRect&, TFloatRect& newLocation, TDragState,
                                    TShiftState) { newLocation = sender->Location(); };
  FSelectionFrame->SetVisible(true);
}

// A press selects the photo, hands the mouse to its new frame and replays the press there, so the
// drag that follows goes to the frame, whose constraint keeps the photo where it is.
void TAttachPage::PressPhoto(TCustomLayer* sender, TMouseButton button, TShiftState shift, int x, int y) {
  auto* layer = dynamic_cast<TImageLayer*>(sender);
  if (!layer) return;
  SelectPhoto(layer);
  if (FSelectionFrame) {
    FLayers.SetMouseListener(FSelectionFrame);
    FSelectionFrame->MouseDown(button, shift, x, y);
  }
}

// Only the mode is stored; no photo is drawn again until the next LayoutPage.
void TAttachPage::SetFillMode(TFitMode mode) {
  FillMode = mode;
  for (TImageLayer* layer : FPhotoLayers) layer->FFitMode = mode;
}

bool TAttachPage::ApplyRoundToAll(QString* error) {
  // Every photo is drawn again aside and takes its new picture only when all of them
  // are there: a shortage leaves every photo with its rounding, colour and picture.
  const size_t count = FPhotoLayers.size();
  // The page's Round and BackColor are written into each layer before that layer is placed and
  // rendered into its own slot here.
  std::vector<TRect> locations(count);
  std::vector<TBitmap32> rendered(count);
  for (size_t i = 0; i < count; ++i) {
    TImageLayer* layer = FPhotoLayers[i];
    const int32_t round = layer->FRound;
    const TColor colour = layer->FRoundColor;
    layer->FRound = Round;
    layer->FRoundColor = BackColor;
    try {
      locations[i] = layer->PlacedRect(Rounded(layer->Location()), layer->FCellRect);
      layer->RenderInto(rendered[i], locations[i]);
    } catch (const std::exception& e) {
      for (size_t j = 0; j <= i; ++j) {
        FPhotoLayers[j]->FRound = round;
        FPhotoLayers[j]->FRoundColor = colour;
      }
      // A shortage, or a picture beyond the size limits said as the platform words it.
      SetError(error, dynamic_cast<const std::bad_alloc*>(&e)
                          ? PhotoMemoryMessage()
                          : QStringLiteral("사진을 그리지 못했습니다.\n") + UserErrorText(e));
      return false;
    }
  }
  // This pass is reached only when every photo rendered, so either every photo takes its new place
  // and picture or none does.
  for (size_t i = 0; i < count; ++i) {
    TImageLayer* layer = FPhotoLayers[i];
    layer->SetLocation(FloatRect(locations[i]));
    layer->Bitmap = std::move(rendered[i]);
    layer->Bitmap.Changed();
  }
  return true;
}

// The photos are redrawn first. The canvas is refilled only after they succeed, and an empty
// canvas (no layout yet) stays empty until LayoutPage fills it.
bool TAttachPage::SetBackColor(TColor color, QString* error) {
  const TColor before = BackColor;
  BackColor = color;
  if (!ApplyRoundToAll(error)) {
    BackColor = before;  // the page keeps its colour, as its photos do
    return false;
  }
  if (!FCanvas.Empty()) {
    FCanvas.Clear(Color32FromColor(color));
    FCanvas.Changed();
  }
  return true;
}

bool TAttachPage::SetRound(int32_t round, QString* error) {
  const int32_t before = Round;
  Round = round;
  if (ApplyRoundToAll(error)) return true;
  Round = before;  // the page keeps its rounding, as its photos do
  return false;
}

TPageLayout TAttachPage::ComputeLayout() const {
  std::vector<TPhotoSize> sizes;
  sizes.reserve(FPhotoLayers.size());
  for (const TImageLayer* layer : FPhotoLayers) sizes.push_back({layer->FSource.Width(), layer->FSource.Height()});
  return ComputePageLayout(sizes, Settings);
}

bool TAttachPage::CheckPageSize() const { return PageSizeAllowed(ComputeLayout()); }

// An empty page, or a layout that ComputeLayout marks invalid, returns true and changes nothing; a
// page too large for kMaxPageSide is refused before anything is drawn.
bool TAttachPage::LayoutPage(bool render, const TProgress& progress, QString* error) {
  if (FPhotoLayers.empty()) return true;
  const TPageLayout layout = ComputeLayout();
  if (!layout.Valid) return true;
  if (!PageSizeAllowed(layout)) {
    SetError(error, PageTooLargeMessage());
    return false;
  }

  // Everything that can fail happens first, into new pictures; the page changes only
  // once all of them exist, so a failure leaves it as it was.
  const int count = int(FPhotoLayers.size());
  std::vector<TRect> locations(static_cast<size_t>(count));
  std::vector<TBitmap32> rendered(static_cast<size_t>(count));
  std::vector<bool> redrawn(size_t(count), false);
  TBitmap32 canvas;
  try {
    for (int i = 0; i < count; ++i) {
      const TImageLayer* layer = FPhotoLayers[size_t(i)];
      const TPhotoPlace& place = layout.Places[size_t(i)];
      const TRect location = layer->PlacedRect(place.Rect, place.Cell);
      locations[size_t(i)] = location;
      // A photo that only moves keeps its picture; one whose size changed is drawn again
      // rather than stretched from its old picture.
      const bool resized = layer->Bitmap.Width() != RectWidth(location) || layer->Bitmap.Height() != RectHeight(location);
      // Progress counts from 1: for 3 photos it reports 1/3, 2/3 and 3/3, once before each render.
      if (render && progress) progress(i + 1, count);
      // Without render, a photo placed at 200 x 150 whose picture is 200 x 140 is still drawn
      // again; only photos whose size is unchanged simply move.
      if (render || resized) {
        layer->RenderInto(rendered[size_t(i)], location);
        redrawn[size_t(i)] = true;
      }
    }
    // The canvas takes the layout's page size and is made after every photo, so a failure here
    // also leaves the page untouched.
    canvas.SetSize(int32_t(layout.Width), int32_t(layout.Height));
    canvas.Clear(Color32FromColor(BackColor));
  } catch (const std::bad_alloc&) {
    SetError(error, PhotoMemoryMessage());
    return false;
  } catch (const std::exception& e) {
    SetError(error, QStringLiteral("사진을 배치하지 못했습니다.\n") + UserErrorText(e));
    return false;
  }

  // BeginUpdate and EndUpdate bracket the swap so the layers change as one update; a photo that
  // was not redrawn keeps its old picture and only moves.
  FLayers.BeginUpdate();
  for (int i = 0; i < count; ++i) {
    TImageLayer* layer = FPhotoLayers[size_t(i)];
    layer->FCellRect = layout.Places[size_t(i)].Cell;
    layer->SetLocation(FloatRect(locations[size_t(i)]));
    if (redrawn[size_t(i)]) {
      layer->Bitmap = std::move(rendered[size_t(i)]);
      layer->Bitmap.Changed();
    }
  }
  FCanvas = std::move(canvas);
  FCanvas.Changed();
  FLayers.EndUpdate();
  return true;
}

// A copy of the canvas with each visible photo drawn at its location; it is empty when there are
// no photos or no layout yet.
TBitmap32 TAttachPage::RenderPage() const {
  TBitmap32 page;
  if (FPhotoLayers.empty() || FCanvas.Empty()) return page;
  page = FCanvas;
  for (const TImageLayer* layer : FPhotoLayers)
    if (layer->Visible()) DrawBitmapTo(layer->Bitmap, page, layer->Location(), page.BoundsRect());
  return page;
}

bool TAttachPage::SavePage(const QString& fileName, QString* error) const {
  QString why;
  try {
    const TBitmap32 page = RenderPage();
    if (page.Empty()) {
      SetError(error, QStringLiteral("저장할 사진이 없습니다."));
      return false;
    }
    TSaveOptions options;
    options.Quality = 80;
    // A page made from one photo keeps that photo's date taken and camera.
    QStringList sources;
    // Only distinct source files are counted, so one photo added twice still counts as a single
    // source and its Exif is kept.
    for (const TImageLayer* layer : FPhotoLayers)
      if (!layer->FSourceFile.isEmpty() && !sources.contains(layer->FSourceFile)) sources << layer->FSourceFile;
    if (sources.size() == 1) options.Exif = ReadPictureExif(sources.first());
    // A writer failure leaves its reason in why; a bad_alloc while composing or writing the page
    // becomes the memory message instead.
    if (SavePicture(page, fileName, options, &why)) return true;
  } catch (const std::bad_alloc&) {
    why = PhotoMemoryMessage();
  }
  SetError(error, why);
  return false;
}

}  // namespace zant::attach
