// The slide show behind a ZantMakeSWF handle: every photo becomes a full-stage picture
// shown for a number of frames while a 50 x 50 thumbnail of the next photo slides along
// the bottom edge, left to right for the first, third, ... photo and back for the others.
#pragma once

#include <cstdint>
#include <string>

#include "SWFMovie.h"

namespace zant::swf {

// Stage sides in pixels: coordinates are 16-bit twips (1 px = 20 twips).
constexpr int32_t kMaxStageSide = 1638;
// The movie's frame count is a 16-bit field.
constexpr int32_t kMaxMovieFrames = 65535;
// Thumbnail side in pixels.
constexpr int32_t kThumbSize = 50;

// Results of CSwf::AddPhotoFrame (the same numbers as the AddPhotoFrame export).
constexpr int32_t kPhotoRefused = 0;        // nothing added
constexpr int32_t kPhotoAdded = 1;
constexpr int32_t kPhotoWithoutThumb = 2;   // photo added; the thumbnail was unreadable and left out

class CSwf {
 public:
  CSwf(int32_t width, int32_t height, int32_t fps);
  virtual ~CSwf() = default;
  CSwf(const CSwf&) = delete;
  CSwf& operator=(const CSwf&) = delete;

  // True for stage sizes the movie can hold (1..kMaxStageSide each).
  static bool StageSizeAllowed(int32_t width, int32_t height);

  // Opens the movie on path with a white background; false when no file can be made there.
  [[nodiscard]] bool Open(const std::string& path);
  // Adds one photo shown for frames frames (0 adds its pictures but no frame). Refused
  // (nothing added) when the photo is missing or not a JPEG, frames is negative, or the
  // movie would pass kMaxMovieFrames. An empty thumbPath means no thumbnail.
  int32_t AddPhotoFrame(const std::string& photoPath, const std::string& thumbPath, int32_t frames);
  // Writes the whole file; true when it was written.
  [[nodiscard]] bool Close() { return FMovie.Close(); }

  CSWFMovie& Movie() { return FMovie; }
  int32_t TotalFrames() const { return FTotalFrames; }
  int32_t PhotoCount() const { return FPhotoCount; }
  int32_t LastId() const { return FLastId; }

 private:
  CSWFMovie FMovie;
  int32_t FFps;
  int32_t FTotalFrames = 0;
  int32_t FLastId = -1;
  int32_t FWidth;
  int32_t FHeight;
  int32_t FPhotoCount = 0;
};

}  // namespace zant::swf
