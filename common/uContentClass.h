// The loader of the suite's decoration pictures (stamps, icons, borders, masks, text
// frames): ".png", ".tga", and the packed ".qimg" (picture + grey mask) and ".qtxt"
// (picture + text rectangle) files, handed over as a 32-bit bitmap whose alpha comes
// from the mask. The editor and the batch editor load every content picture through it.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "Bitmap32.h"
#include "LoadFailure.h"
#include "Streams.h"
#include "Types.h"

namespace zant {

class CQelImage {
 public:
  // Content-recognised picture formats; other formats give other values, 0 unknown.
  static constexpr int kFormatUnknown = 0;
  static constexpr int kFormatJpeg = 3;
  static constexpr int kFormatBmp = 5;
  static constexpr int kFormatPng = 8;

  // readTga: the batch editor reads ".tga" files; the editor's loader does not know
  // them and loads nothing from one.
  explicit CQelImage(bool readTga = false) : FReadTga(readTga) {}

  // By the lower-cased extension: ".png", ".tga" (when enabled), ".qimg", ".qtxt".
  // A missing file or another extension loads nothing. ".png", ".tga" and ".qimg" never
  // throw: what failed is kept in Failure(); ".qtxt" errors throw EZantError.
  void LoadFromFile(const QString& fileName);
  // Why the last LoadFromFile of a ".png" or ".tga", or the last LoadFromStream, loaded
  // nothing, or why the last ".qimg" (file or stream) was dropped whole: a memory shortage
  // is not a broken picture. None after one that loaded, after a ".qimg" whose damaged
  // data stopped it (it keeps what was read), and for the other kinds of file.
  TLoadFailure Failure() const { return FFailure; }
  void LoadQimgFile(const QString& fileName);
  // Colour block (JPEG or BMP) into the picture, then mask block (BMP or PNG) into the
  // alpha channel; a count of 0 or less skips a block. Damaged data (a count beyond the
  // data, an unreadable block) stops it, keeping what was read before. A memory shortage
  // drops everything read (picture and mask) and sets Failure() to NoMemory.
  void LoadQimgStream(TByteReader& stream);
  // Text rectangle, then a picture of any readable format. Throws EZantError when the
  // file is short or the picture unreadable, EOutOfMemory when the picture found no
  // memory; the object is then unchanged.
  void LoadQtxtFile(const QString& fileName);
  void LoadQtxtData(const QByteArray& data);
  // One picture of any readable format from memory (the story page's layout picture):
  // its alpha channel, where it has one, becomes the mask. True when a picture was
  // loaded; on failure (nothing readable, or a damaged picture that decodes only in
  // part) the object keeps what it had.
  [[nodiscard]] bool LoadFromStream(const QByteArray& data);
  // The picture format recognised from the data's first bytes.
  static int DetectStreamFormat(const QByteArray& data);

  // Nothing when no picture is loaded (bitmap untouched). Otherwise bitmap becomes the
  // picture with alpha = the mask's intensity (R * 61 + G * 174 + B * 21) shr 8; pixels
  // the mask does not reach get alpha 0; without a mask the result is opaque.
  void ToBitmap32(TBitmap32& bitmap) const;

  TRect FTextRect;
  int32_t FWidth = 0;
  int32_t FHeight = 0;

 private:
  void SetPicture(TBitmap32&& picture);

  bool FReadTga = false;
  TBitmap32 FPicture;   // colours only
  TBitmap32 FAlpha;     // grey mask, its own size
  bool FHasAlpha = false;
  TLoadFailure FFailure = TLoadFailure::None;
};

}  // namespace zant
