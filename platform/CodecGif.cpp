// GIF through giflib: the first frame of a file read onto its logical screen (the
// transparent colour as alpha 0), and still or animated files written with one local
// palette per frame, delays and the NETSCAPE2.0 loop count.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// Where giflib reads: a file as it asks for it, or bytes in memory.
struct TGifInput {
  // The source giflib reads from; Pos is the offset of the next byte it will ask for.
  TPictureSource* Source = nullptr;
  uint64_t Pos = 0;
};

// giflib's read callback. It returns the count actually read, which falls short at the end of the
// source, and moves Pos by that count. A negative length reads nothing.
int ReadInput(GifFileType* gif, GifByteType* buffer, int length) {
  auto* in = static_cast<TGifInput*>(gif->UserData);
  const size_t n = in->Source->ReadAt(in->Pos, buffer, size_t(std::max(length, 0)));
  in->Pos += n;
  return int(n);
}

// Appends to the QByteArray given to EGifOpen and reports every byte as written.
int WriteMemory(GifFileType* gif, const GifByteType* buffer, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer), length);
  return length;
}

// giflib's text for the code, or the bare number when giflib gives no text.
QString GifError(int code) {
  const char* text = GifErrorString(code);
  return text ? QString::fromLatin1(text) : QStringLiteral("error %1").arg(code);
}

// What a giflib read error means for the user; other errors are broken data.
TLoadFailure GifFailure(int code) {
  if (code == D_GIF_ERR_NOT_ENOUGH_MEM) return TLoadFailure::NoMemory;
  if (code == D_GIF_ERR_NOT_GIF_FILE) return TLoadFailure::NotAPicture;
  return TLoadFailure::Damaged;
}

// Walks the records up to the first image. Extensions are read through, and a graphics control
// block sets the transparent index. The image is drawn onto a bitmap at least the size of the
// logical screen. Returns false after Refuse; a file that terminates first holds no picture.
bool ReadFirstFrame(GifFileType* gif, TBitmap32& bitmap, TLoadResult& result) {
  auto fail = [&](const QString& why) { return Refuse(result, GifFailure(gif->Error), QStringLiteral("The GIF file could not be read: %1").arg(why)); };
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return fail(GifError(gif->Error));
    if (type == TERMINATE_RECORD_TYPE) return fail(QStringLiteral("it holds no picture"));
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return fail(GifError(gif->Error));
      // block[0] is the sub-block length, and a control block needs four bytes. A later control
      // block replaces an earlier one's index.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      // The rest of the extension's sub-blocks must be consumed, so that the next record type is
      // read from the right place.
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return fail(GifError(gif->Error));
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return fail(GifError(gif->Error));
    const GifImageDesc& d = gif->Image;
    const int64_t right = int64_t(d.Left) + d.Width, bottom = int64_t(d.Top) + d.Height;
    // An empty frame, or one larger than a bitmap may be, gets AcceptSize's answer as the result.
    if (!BitmapSizeAllowed(d.Width, d.Height) || d.Width <= 0 || d.Height <= 0)
      return AcceptSize(d.Width, d.Height, result);
    // A frame that sticks out of the logical screen widens the picture rather than lose pixels.
    const int64_t width = std::max<int64_t>(gif->SWidth, right), height = std::max<int64_t>(gif->SHeight, bottom);
    if (!AcceptSize(width, height, result)) return false;
    // A local colour table takes precedence over the global one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map || !map->Colors) return fail(QStringLiteral("it has no colour table"));
    TColor32 colors[256];
    // All 256 slots are filled, black past the table's count, so any index a line holds finds a
    // colour.
    for (int i = 0; i < 256; ++i) {
      colors[i] = i < map->ColorCount ? Color32(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue)
                                      : clBlack32;
    }
    if (transparent >= 0 && transparent < 256) colors[transparent] = clTransparent32;
    // The lines come as indices into memory that grows with what decodes; the picture is
    // allocated only once the data has filled the frame. A file that claims a huge frame
    // and holds a few bytes costs what it holds, not what it claims.
    const size_t lineSize = size_t(d.Width), frameSize = lineSize * size_t(d.Height);
    std::vector<GifPixelType> lines;
    for (int line = 0; line < d.Height; ++line) {
      const size_t at = lines.size();
      // For a frame 1000 pixels wide, the capacity grows to 1000, 2000, 4000 and so on as lines
      // decode, capped at the frame's size.
      if (at + lineSize > lines.capacity()) lines.reserve(std::min(frameSize, std::max(2 * at, at + lineSize)));
      lines.resize(at + lineSize);
      if (DGifGetLine(gif, lines.data() + at, d.Width) == GIF_ERROR) return fail(GifError(gif->Error));
    }
    // When the frame fills the screen, every pixel is written below, so the bitmap need not be
    // cleared.
    const bool covers = d.Left == 0 && d.Top == 0 && d.Width == width && d.Height == height;
    if (covers)
      bitmap.SetSizeUninitialized(int32_t(width), int32_t(height));
    else
      bitmap.SetSize(int32_t(width), int32_t(height));  // uncovered screen stays transparent
    // Interlaced frames store their lines in four passes: every 8th from 0, every 8th
    // from 4, every 4th from 2, every 2nd from 1.
    static const int kPassStart[] = {0, 4, 2, 1}, kPassStep[] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    const GifPixelType* src = lines.data();
    for (int pass = 0; pass < passes; ++pass) {
      const int start = d.Interlace ? kPassStart[pass] : 0, step = d.Interlace ? kPassStep[pass] : 1;
      // src steps one line at a time in decoding order. A 10-line interlaced frame fills rows 0,
      // 8, 4, 2, 6, 1, 3, 5, 7, 9.
      for (int y = start; y < d.Height; y += step, src += lineSize) {
        TColor32* row = bitmap.ScanLine(d.Top + y) + d.Left;
        for (int x = 0; x < d.Width; ++x) row[x] = colors[src[x]];
      }
    }
    // Alpha is reported only when some pixel ended up translucent.
    result.HasAlpha = AnyTranslucent(bitmap);
    result.Ok = true;
    return true;
  }
}

// One frame's palette (power-of-two size) and its pixels as indices.
struct TIndexed {
  ColorMapObject* Map = nullptr;
  std::vector<uint8_t> Indices;
  int Transparent = -1;
  // Frees the map on every path out of PutGifFrame, including failures.
  ~TIndexed() { GifFreeMapObject(Map); }
};

// When transparency is allowed and a pixel is translucent, at most 255 colours are chosen and one
// slot is appended as the transparent index. The map size is the next power of two, at least 2: 5
// colours make 8, with the extra slots black.
bool Index(const TBitmap32& picture, bool allowTransparency, TIndexed& out) {
  const bool clear = allowTransparency && AnyTranslucent(picture);
  std::vector<TColor32> palette;
  BuildPalette(picture, clear ? 255 : 256, clear, palette, out.Indices);
  if (clear) {
    out.Transparent = int(palette.size());
    palette.push_back(clBlack32);
  }
  int size = 2;
  while (size < int(palette.size())) size *= 2;
  out.Map = GifMakeMapObject(size, nullptr);
  if (!out.Map) return false;
  for (int i = 0; i < size; ++i) {
    const TColor32 c = i < int(palette.size()) ? palette[size_t(i)] : clBlack32;
    out.Map->Colors[i] = GifColorType{RedComponent(c), GreenComponent(c), BlueComponent(c)};
  }
  return true;
}

}  // namespace

// Writes one frame at the screen's origin with its own local map, rows in order and not
// interlaced. A control block goes first for animation or a transparent index. The delay is
// clamped to the block's 16-bit field.
bool PutGifFrame(GifFileType* gif, const TBitmap32& picture, int delay, bool animated, bool allowTransparency) {
  TIndexed indexed;
  if (!Index(picture, allowTransparency, indexed)) return false;
  if (animated || indexed.Transparent >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.DelayTime = animated ? std::clamp(delay, 0, 65535) : 0;
    gcb.TransparentColor = indexed.Transparent >= 0 ? indexed.Transparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_ERROR) return false;
  }
  if (EGifPutImageDesc(gif, 0, 0, picture.Width(), picture.Height(), false, indexed.Map) == GIF_ERROR)
    return false;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    if (EGifPutLine(gif, indexed.Indices.data() + size_t(y) * size_t(picture.Width()), picture.Width()) == GIF_ERROR)
      return false;
  }
  return true;
}

// The looping application extension: an 11-byte identifier, then sub-block 1 with the count as a
// little-endian word. A count of 300 is stored as 44 and 1; negative counts become 0.
bool PutGifLoop(GifFileType* gif, int loopCount) {
  const GifByteType id[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const int count = std::clamp(loopCount, 0, 65535);
  const GifByteType sub[] = {1, GifByteType(count & 0xFF), GifByteType(count >> 8)};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, sizeof id, id) != GIF_ERROR &&
         EGifPutExtensionBlock(gif, sizeof sub, sub) != GIF_ERROR && EGifPutExtensionTrailer(gif) != GIF_ERROR;
}

// When opening fails and the source reports a fault, that is a disk fault rather than a format
// error. The file is closed on both the normal and the exception path. A source fault found after
// reading is also passed to Refuse.
void ReadGif(TPictureSource& source, TBitmap32& bitmap, TLoadResult& result) {
  TGifInput in{&source, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&in, ReadInput, &error);
  if (!gif && source.Fault()) {
    Refuse(result, TLoadFailure::DiskFault, source.FaultText());
    return;
  }
  if (!gif) {
    Refuse(result, GifFailure(error), QStringLiteral("The GIF file could not be read: %1").arg(GifError(error)));
    return;
  }
  try {
    ReadFirstFrame(gif, bitmap, result);
  } catch (...) {
    DGifCloseFile(gif, &error);
    throw;
  }
  DGifCloseFile(gif, &error);
  if (source.Fault()) Refuse(result, TLoadFailure::DiskFault, source.FaultText());
}

// Every frame is checked before anything is written. The logical screen takes the largest width
// and the largest height among the frames. Transparency is allowed only in stills. On failure, the
// writer's error code is reported, else the one from closing.
bool WriteGif(const std::vector<TGifFrame>& frames, int loopCount, bool animated, QByteArray& out, QString& error) {
  if (frames.empty()) {
    error = QStringLiteral("There are no frames to save.");
    return false;
  }
  int width = 0, height = 0;
  for (const TGifFrame& f : frames) {
    if (f.Picture.Empty() || f.Picture.Width() > 65535 || f.Picture.Height() > 65535) {
      error = QStringLiteral("A frame is empty or too large for a GIF file.");
      return false;
    }
    width = std::max(width, f.Picture.Width());
    height = std::max(height, f.Picture.Height());
  }
  out.clear();
  int code = 0;
  GifFileType* gif = EGifOpen(&out, WriteMemory, &code);
  if (!gif) {
    error = QStringLiteral("The GIF file could not be written: %1").arg(GifError(code));
    return false;
  }
  // Chooses the 89a version.
  EGifSetGifVersion(gif, true);
  // No global map: every frame carries its own.
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_ERROR;
  if (ok && animated) ok = PutGifLoop(gif, loopCount);
  try {
    for (size_t i = 0; ok && i < frames.size(); ++i)
      ok = PutGifFrame(gif, frames[i].Picture, frames[i].DelayCentiseconds, animated, !animated);
  } catch (...) {
    EGifCloseFile(gif, &code);
    throw;
  }
  if (!ok) code = gif->Error;
  int closeCode = 0;
  if (EGifCloseFile(gif, &closeCode) == GIF_ERROR && ok) {
    ok = false;
    code = closeCode;
  }
  if (!ok) error = QStringLiteral("The GIF file could not be written: %1").arg(GifError(code));
  return ok;
}

// A single frame with no loop extension and no delay.
bool WriteGifStill(const TBitmap32& bitmap, QByteArray& out, QString& error) {
  std::vector<TGifFrame> frames(1);
  frames[0].Picture = bitmap;
  return WriteGif(frames, 0, false, out, error);
}

}  // namespace zant::codec
