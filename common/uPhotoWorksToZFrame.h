// The suite's nine-slice picture frame: the frame object, its ".ztframe" file, the reader
// of PhotoWorks frames (".ini" + ".bmp") it is converted from, and rendering the frame at
// any size. The frame maker writes frame files; the editor, the story program and the
// batch editor read and render them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "Streams.h"
#include "Types.h"

namespace zant {

// The near-transparent colour of the picture hole and of every pixel no piece covers
// (alpha 1, red, green and blue 1), so a photo shows through when the frame is blended.
constexpr TColor32 kFrameHoleColor = 16843009u;  // 0x01010101

// A JPEG picture kept as the bytes of its file, the way the frame file stores the
// thumbnail. Decoded on demand.
class TJpegImage {
 public:
  bool Empty() const { return FData.isEmpty(); }
  const QByteArray& Data() const { return FData; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Takes the bytes of a JPEG file; throws EZantError (and keeps the old picture) when
  // they are not a readable JPEG.
  void LoadFromBytes(const QByteArray& data);
  // Encodes the bitmap (opaque, 24-bit) with the given quality; throws EZantError when
  // the encoder fails.
  void Assign(const TBitmap32& bitmap, int quality = 90);
  // Decodes into bitmap; false (bitmap untouched) when empty or undecodable. A memory
  // shortage throws std::bad_alloc: the picture is sound.
  [[nodiscard]] bool Decode(TBitmap32& bitmap) const;
  void Clear();

 private:
  QByteArray FData;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

// ---- stream primitives of the frame file. Reads never pass the end of the data: a
// field that is cut short, or a picture block the picture reader rejects, throws
// EZantError and leaves the reader where the field began.
void ReadIntegerFromStream(TByteReader& stream, int32_t& value);
void WriteIntegerToStream(TByteWriter& stream, int32_t value);
// An int32 byte count, then that many bytes; a count of 0 or less gives an empty string.
void ReadStringFromStream(TByteReader& stream, QByteArray& value);
void WriteStringToStream(TByteWriter& stream, const QByteArray& value);
// A rectangle as four int32: left, top, right, bottom (the layout templates' areas).
void ReadRectFromStream(TByteReader& stream, TRect& value);
// A raw block: an int32 count, then that many bytes. A count of 0 or less gives an
// empty block (and reads nothing more); a count beyond the bytes left throws.
void ReadBlockFromStream(TByteReader& stream, QByteArray& value);
// A picture block: an int32 count, then a whole JPEG (BMP) file. A count of 0 or less
// returns false and leaves the picture as it was.
[[nodiscard]] bool ReadJpegFromStream(TByteReader& stream, TJpegImage& image);
void WriteJpegToStream(TByteWriter& stream, const TJpegImage& image);
[[nodiscard]] bool ReadBitmapFromStream(TByteReader& stream, TBitmap32& bitmap);
// Writes an empty bitmap as count 0; throws EZantError when the BMP encoder fails.
void WriteBitmapToStream(TByteWriter& stream, const TBitmap32& bitmap);

// Token := the text before the first separator; text loses everything up to and
// including it. Without the separator the whole text is the token and text becomes empty.
void CutToken(QString& text, const QString& separator, QString& token);

// What a frame is made of: the skin, the thumbnail, the title and where the eight
// pieces, the picture hole and the spare room lie in the skin. The frame object below
// and the frame maker's readers of other programs' frames hold these same fields, so
// the frame maker takes a frame's settings alike from any of them.
struct TZFrameFields {
  TBitmap32 FFrameBitmap;  // the skin; stored as the BMP block
  TJpegImage FThumbnail;   // 130 x 100; stored as the JPEG block
  bool FLoaded = false;
  QString FTitle;          // stored as CP949
  int32_t FDirection = 0;
  TPoint FUpLeft;
  TPoint FUpMid;
  TPoint FUpRight;
  TPoint FCtLeft;
  TPoint FCtRight;
  TPoint FBtLeft;
  TPoint FBtMid;
  TPoint FBtRight;
  int32_t FStretchMode = 0;  // 0 stretches the edges, anything else repeats them
  TPoint FPicDrawPt;         // top-left of the picture hole
  TPoint FExtraSpace;        // the hole is (width - X) x (height - Y)
  QString FBmpPath;          // the skin's picture file; never stored in the frame file
};

class TPhotoWorksToZFrame : public TZFrameFields {
 public:
  // ---- point text: "12 30" is the point (12, 30)
  // Keeps the first character and every later digit ("-12" -> "-12", "12px" -> "12").
  static QString DivisionNumber(const QString& s);
  // P becomes (0, 0), then takes X from the first blank-separated token and Y from the
  // second; a token that spells no integer ends the reading ("10" -> (10, 0)).
  static void StringToPoint(const QString& s, TPoint& p);
  static QString PointToString(const TPoint& p);

  // Reads a frame file. Throws EZantError when the file cannot be read or is short or
  // corrupt; the object is then unchanged. A picture block of count 0 leaves that
  // picture as it was; FBmpPath is not touched.
  [[nodiscard]] bool LoadFromZTFrame(const QString& fileName);
  // The same from the file's bytes (the fuzz target reads through here).
  [[nodiscard]] bool LoadFromZTFrameData(const QByteArray& data);
  // Loads the skin from FBmpPath (when the current one is empty it is kept), renders
  // the thumbnail and replaces the file atomically. False, with any earlier file of that
  // name left whole, when the frame was never loaded or anything fails; *error (when
  // given) then says why as every save does (WriteErrorText: a full disk, a read-only
  // folder, a memory shortage, ...).
  [[nodiscard]] bool SaveToZTFrameFile(const QString& fileName, QString* error = nullptr);
  // The frame file's bytes as SaveToZTFrameFile writes them (thumbnail as it is now).
  QByteArray SaveToZTFrameData() const;
  // Reads a PhotoWorks frame; false when the ".ini" or its ".bmp" is missing.
  [[nodiscard]] bool LoadIniFile(const QString& fileName);
  // Loads FBmpPath into FFrameBitmap; false (nothing changed) when the file is missing,
  // unreadable or empty. A picture that found no memory throws EOutOfMemory (nothing
  // changed): the skin is sound, and the frame is not saved with the one held before.
  [[nodiscard]] bool LoadFrameBmp();

  // Renders the frame at width x height into bitmap: the skin's corners one to one, the
  // edges stretched or repeated between them, the hole and every uncovered pixel in
  // kFrameHoleColor; bitmap is left in blend mode. False (bitmap empty) when not loaded
  // or the skin is empty. A skin file that cannot be read throws EZantError (one with no
  // memory for it EOutOfMemory); msg names
  // the piece being drawn, so a caller that catches can say which one failed.
  [[nodiscard]] bool MakeFrame(TBitmap32& bitmap, int32_t width, int32_t height, QString& msg) const;
  [[nodiscard]] bool MakeFrame(TBitmap32& bitmap, int32_t width, int32_t height) const;
  // Renders at 260 x 200 over grey and keeps a 130 x 100 JPEG of it in FThumbnail;
  // FThumbnail is kept when rendering gives no frame.
  void MakeThumbnail();
  // The thumbnail decoded into bitmap (opaque); false, bitmap untouched, when there is
  // none or it cannot be decoded. A memory shortage throws EOutOfMemory, which the frame
  // lists say as one.
  [[nodiscard]] bool GetThumbnailBitmap(TBitmap32& bitmap) const;
};

}  // namespace zant
