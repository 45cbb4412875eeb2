// Small files the frame maker tests open: skins, PhotoWorks and PhotoScape frames, and
// the test's own walk over a frame file's bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <ostream>

#include "Bitmap32.h"
#include "ZantTestSupport.h"

namespace fmtest {

// A skin of w x h whose every pixel differs, saved as a BMP at path.
zant::TBitmap32 PatternSkin(int w, int h);
void WriteSkin(const QString& path, int w, int h);
void WriteBytes(const QString& path, const QByteArray& data);
QByteArray ReadBytes(const QString& path);
// A PhotoWorks ".ini" (CP949) with the given title and fixed sizes: corners 20 x 20,
// edges 10 x 20 / 20 x 10, stretch mode 1, hole at (20, 20) with margin (40, 40).
void WritePhotoWorksIni(const QString& path, const QString& title);
// A ".psi" made of the given lines, CP949, Windows line ends.
void WritePsi(const QString& path, const QStringList& lines);

// The frame file's fields as the file lays them out, read without the production reader.
struct FrameFields {
  QByteArray Title;  // CP949 bytes
  QByteArray Jpeg;
  QByteArray Bmp;
  int32_t Direction = 0;
  QByteArray Pieces[8];
  int32_t StretchMode = 0;
  QByteArray DrawPt;
  QByteArray ExtraSpace;
  bool WholeFile = false;  // every byte used, none missing
};
FrameFields WalkFrameFile(const QByteArray& data);

}  // namespace fmtest
