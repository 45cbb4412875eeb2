// The layout template file (".zpss") as the story program reads it and the content build
// writes it: the constants of the format and the record one file holds. Reader, writer,
// starter layouts and tests all take the key and the signature text from here, so every
// layout file the suite makes is one the program accepts.
//
// File: all integers 32-bit signed little-endian; a string or block is an int32 byte
// count then that many bytes (a count of 0 or less: empty, no bytes follow).
//   signature string  Encrypt(kLayoutSignatureText, kLayoutKey)
//   thumbnail block   a whole BMP file (may be empty)
//   picture block     a whole picture file, alpha where photos show through
//   int32 P, then P rectangles (left, top, right, bottom) of photo areas
//   int32 T, then T rectangles of text areas
//   int32 S, then S strings: "<text area index>/nn<text>" in CP949, lines split by CR LF
#pragma once

#include <QByteArray>
#include <vector>

#include "Bitmap32.h"
#include "Types.h"
#include "UEncrypt.h"

namespace zant::story {

// The scramble key of the signature string.
constexpr uint16_t kLayoutKey = kLayoutScrambleKey;
// What the signature string must unscramble to, byte for byte.
inline const QByteArray kLayoutSignatureText = QByteArrayLiteral("ZANT_PHOTOSTORY_LAYOUT");
// Between a text entry's area index and its text.
inline const QByteArray kTextEntrySeparator = QByteArrayLiteral("/nn");

struct TLayoutRecord {
  QByteArray Thumbnail;              // BMP file bytes; empty when the file has none
  QByteArray Picture;                // picture file bytes (never empty in a valid file)
  std::vector<TRect> PhotoAreas;     // in layout picture pixels, file order
  std::vector<TRect> TextAreas;
  std::vector<QByteArray> TextEntries;  // CP949, "index/nntext"
  // Filled by the reader only: the picture decoded, alpha kept.
  TBitmap32 Background;
};

}  // namespace zant::story
