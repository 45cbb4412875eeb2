// The movie writer of the SWF library: CSWFMovie collects tags in memory and writes the
// whole uncompressed file ("FWS", version 3) at Close, through a temporary file that is
// renamed over the target, so a failed write never leaves a half movie or empties an
// existing file. CSWFObject is the base of the characters a movie defines and places.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "SWFRecords.h"

namespace zant::swf {

// Kinds of characters as PlaceObject2 distinguishes them.
enum class TSWFObjectKind : int32_t { Shape = 0, Morph = 1, Bitmap = 2, Named = 4 };

class CSWFObject {
 public:
  CSWFObject(TSWFObjectKind kind, uint16_t characterId, uint16_t depth)
      : FKind(kind), FCharacterId(characterId), FDepth(depth) {}
  virtual ~CSWFObject() = default;
  CSWFObject(const CSWFObject&) = delete;
  CSWFObject& operator=(const CSWFObject&) = delete;

  // The object's whole tag, header included (built when needed); empty when the object
  // has nothing to define.
  virtual const TBytes& TagData() = 0;
  virtual size_t TagDataLength() = 0;

  TSWFObjectKind Kind() const { return FKind; }
  uint16_t CharacterId() const { return FCharacterId; }
  uint16_t Depth() const { return FDepth; }
  // The matrix written when the object is placed or moved.
  CSWFMatrix& Matrix() { return FMatrix; }
  const CSWFMatrix& Matrix() const { return FMatrix; }

 protected:
  TBytes FTagData;

 private:
  TSWFObjectKind FKind;
  uint16_t FCharacterId;
  uint16_t FDepth;
  CSWFMatrix FMatrix;
};

// Largest JPEG file embedded as one bitmap.
constexpr size_t kMaxJpegFileBytes = size_t(256) << 20;

// True when data is a JPEG stream: SOI, then marker segments (each inside the data) up
// to a frame header with a non-zero size. width and height are filled when given.
bool IsJpegData(const TBytes& data, int32_t* width = nullptr, int32_t* height = nullptr);
// Reads a whole JPEG file (at most kMaxJpegFileBytes); false when missing, unreadable,
// too large or not a JPEG.
[[nodiscard]] bool ReadJpegFile(const std::string& path, TBytes& data);

// A JPEG picture as a DefineBitsJPEG2 character; the file's bytes are embedded as they
// are. A file that is missing or not a JPEG gives a bitmap with no tag (IsValid false).
class CSWFBitmap : public CSWFObject {
 public:
  CSWFBitmap(uint16_t characterId, const std::string& jpegPath);
  const std::string& Path() const { return FPath; }
  bool IsValid() const { return !FTagData.empty(); }
  const TBytes& TagData() override { return FTagData; }
  size_t TagDataLength() override { return FTagData.size(); }

 private:
  std::string FPath;
};

class CSWFMovie {
 public:
  CSWFMovie();
  virtual ~CSWFMovie() = default;
  CSWFMovie(const CSWFMovie&) = delete;
  CSWFMovie& operator=(const CSWFMovie&) = delete;

  // Takes the target file for Close, the frame size 0, 0, width, height (pixels) and the
  // rate fps << 8 (fps taken modulo 256). The target is not touched; Open checks that a
  // file can be created in its folder. False when already open, when the path names a
  // folder or when nothing can be created there (the movie then stays closed).
  [[nodiscard]] bool Open(const std::string& path, int32_t width, int32_t height, int32_t fps);
  bool IsOpen() const { return FOpen; }

  void SetBackgroundColor(uint8_t red, uint8_t green, uint8_t blue);
  // False (nothing appended) once the 16-bit frame count is full.
  [[nodiscard]] bool ShowFrame();
  void AddFrameLabel(const std::string& name);
  void RemoveObject(uint16_t depth);
  void AddAction(CSWFAction& actions);
  // Appends the object's tag; when place is set and the object is not a bitmap, places it
  // new at depth. False when the object has no tag (nothing appended).
  [[nodiscard]] bool AddObject(CSWFObject& object, uint16_t depth, bool place);
  // PlaceObject2: new placement (with character id) or move, with an optional colour
  // transform, and the ratio for morph objects. Nothing for a missing object or a bitmap.
  void PlaceObject(CSWFObject* object, uint16_t depth, bool newPlacement, const CSWFColorTransform* transform,
                   uint16_t ratio);
  void PlaceObjectEx(CSWFObject* object, uint16_t depth, const CSWFColorTransform* transform, uint16_t ratio,
                     bool newPlacement) {
    PlaceObject(object, depth, newPlacement, transform, ratio);
  }
  void MoveObject(CSWFObject* object, uint16_t depth, const CSWFColorTransform* transform, uint16_t ratio) {
    PlaceObject(object, depth, false, transform, ratio);
  }

  // Writes the file header and the tag buffer to file; false on a write error.
  [[nodiscard]] bool WriteHeader(std::FILE* file);
  // Writes header, tags and the End tag in place of the target, replacing it safely
  // (SafeReplace.h). True when the whole file was written; nothing happens (false) when
  // the movie is not open. The movie is closed afterwards either way.
  [[nodiscard]] bool Close();

  const CSWFRectangle& FrameSize() const { return FFrameSize; }
  uint16_t FrameRate() const { return FFrameRate; }
  uint16_t FrameCount() const { return FFrameCount; }
  const TBytes& TagBuffer() const { return FTags; }
  // Bytes of the finished file (header, tags, End), as Close writes them.
  TBytes FileBytes() const;

 private:
  TBytes HeaderBytes() const;

  std::string FPath;
  uint32_t FFileLength = 0;
  uint16_t FFrameRate = 0x0C00;
  uint16_t FFrameCount = 0;
  bool FOpen = false;
  CSWFRectangle FFrameSize;
  TBytes FTags;
};

}  // namespace zant::swf
