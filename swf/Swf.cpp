#include "Swf.h"

#include <memory>

#include "SWFShape.h"

namespace zant::swf {
namespace {

// A full-size shape filled by one bitmap pixel per stage pixel, outlined clockwise from
// its top-left corner.
void FillWithBitmap(CSWFShape& shape, uint16_t bitmapId, double w, double h) {
  shape.AddBitmapFill(bitmapId, kFillClippedBitmap, 0, 0, w, h, 0, 0, w, h);
  shape.AddStyleChange(1, 1, 0, 0, 0);
  shape.AddLine(w, 0);
  shape.AddLine(0, h);
  shape.AddLine(-w, 0);
  shape.AddLine(0, -h);
}

}  // namespace

CSwf::CSwf(int32_t width, int32_t height, int32_t fps) : FFps(fps), FWidth(width), FHeight(height) {}

bool CSwf::StageSizeAllowed(int32_t width, int32_t height) {
  return width >= 1 && height >= 1 && width <= kMaxStageSide && height <= kMaxStageSide;
}

bool CSwf::Open(const std::string& path) {
  if (!FMovie.Open(path, FWidth, FHeight, FFps)) return false;
  FMovie.SetBackgroundColor(255, 255, 255);
  return true;
}

int32_t CSwf::AddPhotoFrame(const std::string& photoPath, const std::string& thumbPath, int32_t frames) {
  if (frames < 0 || frames > kMaxMovieFrames - FTotalFrames) return kPhotoRefused;
  // Character ids are 16 bits; a photo takes at most four.
  if (FLastId + 4 > 0xFFFF) return kPhotoRefused;

  // Both pictures are read first, so a refused photo uses up no ids and writes nothing.
  const auto id = [this](int offset) { return static_cast<uint16_t>(FLastId + offset); };
  CSWFBitmap photo(id(1), photoPath);
  if (!photo.IsValid()) return kPhotoRefused;
  std::unique_ptr<CSWFBitmap> thumb;
  int32_t result = kPhotoAdded;
  if (!thumbPath.empty()) {
    thumb = std::make_unique<CSWFBitmap>(id(4), thumbPath);
    if (!thumb->IsValid()) {
      thumb.reset();
      result = kPhotoWithoutThumb;
    }
  }

  const double W = FWidth;
  const double H = FHeight;
  const double S = kThumbSize;
  if (!FMovie.AddObject(photo, 0, false)) return kPhotoRefused;  // the movie is full
  const uint16_t photoId = static_cast<uint16_t>(++FLastId);

  const uint16_t photoShapeId = static_cast<uint16_t>(++FLastId);
  CSWFShape photoShape(photoShapeId, 0, 0, W, H, photoShapeId);
  FillWithBitmap(photoShape, photoId, W, H);
  // A bitmap nothing shows is harmless; a shape that was never defined would not be.
  if (!FMovie.AddObject(photoShape, photoShapeId, true)) return kPhotoRefused;
  FTotalFrames += frames;

  // The thumbnail shape's id is used up even when there is no thumbnail.
  const uint16_t thumbShapeId = static_cast<uint16_t>(++FLastId);
  CSWFShape thumbShape(thumbShapeId, 0, 0, S, S, thumbShapeId);
  if (thumb) {
    const uint16_t thumbId = static_cast<uint16_t>(++FLastId);
    FillWithBitmap(thumbShape, thumbId, S, S);
    if (!FMovie.AddObject(*thumb, 0, false) || !FMovie.AddObject(thumbShape, thumbShapeId, true)) {
      thumb.reset();  // the movie is full: the photo goes on without its thumbnail
      result = kPhotoWithoutThumb;
    }
  }

  const double y = H - S;
  const double travel = W - S;
  double step = frames > 0 ? travel / frames : 0;
  double x = 0;
  for (int32_t i = 0; i < frames; ++i) {
    if (thumb) {
      if (FPhotoCount % 2 == 0) {
        x += step;
      } else {
        x = travel - step;
        step += travel / frames;
      }
      thumbShape.SetTranslate(x, y);
      FMovie.MoveObject(&thumbShape, thumbShapeId, nullptr, 0);
    }
    photoShape.SetTranslate(0, 0);
    FMovie.MoveObject(&photoShape, photoShapeId, nullptr, 0);
    // Cannot fail: the frames were counted against the 16-bit limit above.
    (void)FMovie.ShowFrame();
  }
  ++FPhotoCount;
  return result;
}

}  // namespace zant::swf
