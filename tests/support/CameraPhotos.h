// Camera photos for the tests of orientation and EXIF: a small upright picture of six
// coloured blocks, stored turned as each EXIF orientation says, with the tags written by
// exiftool (a writer independent of ours), and exiftool again to read back what the suite
// wrote; and a camera RAW file without a preview, written byte by byte.
#pragma once

#include <QString>
#include <QStringList>

#include "Bitmap32.h"

namespace zant::test {

// The date taken, maker and model WriteCameraJpeg gives every photo.
extern const char* const kCameraTaken;  // "2024:05:06 07:08:09"
extern const char* const kCameraMake;   // "ZantCam"
extern const char* const kCameraModel;  // "Z-1"

// The upright picture: two blocks across, three down, each kBlockSide pixels, in six
// distinct colours; any turn or mirror of it looks different.
constexpr int kBlockSide = 16;
TBitmap32 UprightBlocks();
// The upright picture as a camera stores it for orientation 1..8: stored pixel (sx, sy)
// is the upright pixel the EXIF definition of the orientation shows it at.
TBitmap32 StoredAs(const TBitmap32& upright, int orientation);
// True when picture (of any size) shows the six blocks where UprightBlocks has them;
// otherwise false, with what differs in *why.
bool ShowsUprightBlocks(const TBitmap32& picture, QString* why = nullptr);

// Writes UprightBlocks stored for orientation as a JPEG (quality 95) and lets exiftool
// add the orientation tag, the camera (kCameraMake, kCameraModel), the date taken and,
// with thumbnail, an embedded thumbnail. False when a step fails.
bool WriteCameraJpeg(const QString& path, int orientation, bool thumbnail = false);
// Writes UprightBlocks stored for orientation as a TIFF (our writer) whose orientation
// tag libtiff's tiffset sets, and lets exiftool add the camera, the date taken and the
// exposure values kTiffExposure lists. False when a step fails.
bool WriteCameraTiff(const QString& path, int orientation);
// The exposure values WriteCameraTiff gives, as ExifTool reads them back: ISO,
// ExposureTime, FNumber, FocalLength.
extern const char* const kTiffExposure[4];  // "200", "0.01", "4", "50"
// The values exiftool reads from path for tags (numbers as numbers, "-" for a tag the
// file lacks), in the order asked; empty when exiftool fails.
QStringList ExifTool(const QString& path, const QStringList& tags);
// Runs exiftool with args (its own options, then the file); true when it succeeds.
bool RunExifTool(const QStringList& args);

// What a DNG from MakeDng shows and the camera values it carries.
struct TDngLook {
  // Colour across the picture (red rising to the right, green downwards, blue falling
  // to the lower right) and a bar 64 pixels wide, ending 8 rows above the bottom from the
  // middle on, where the sensor nearly saturates, under a camera's own values: a black
  // level for each place of the 2 x 2 pattern, a 14-bit white level, a white balance and
  // a colour matrix that are not neutral. Otherwise a grey ramp at black 0 and white
  // 4095 with neutral values.
  bool Colourful = false;
  // The bar's height. Over a hundredth of the picture (16 rows of 384 x 256) it is what
  // the develop's brightness takes as white; below, the colours are.
  int BarRows = 8;
  int Orientation = 1;  // the TIFF orientation tag, 1..8
};

// A small camera RAW file in the DNG form (little-endian TIFF, 16-bit RGGB mosaic of
// w x h, no preview), which the RAW reader develops like any camera file.
QByteArray MakeDng(int w, int h, const TDngLook& look = {});

}  // namespace zant::test
