// Camera data of a photo for the editor's "Exif" stamp, the story program's EXIF view and the
// batch editor's signature: maker, model, times, ISO speed, shutter speed and aperture
// from the EXIF block of a JPEG (the first APP1 segment that carries one, wherever it
// stands among the header segments) or from the directories of a TIFF file. A minimal
// walker: it reads only these values and treats anything malformed as missing data.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zant {

class TExif {
 public:
  TExif() = default;
  void Clear();
  // Nothing when the file does not exist; otherwise the fields are cleared and read.
  // Never throws: a truncated or malformed block leaves the values it could not read empty.
  void ReadFromFile(const QString& fileName);
  // The same on bytes already in memory (the start of a JPEG file, or a whole TIFF file).
  void ReadFromBytes(const QByteArray& data);

  bool HasExif = false;
  QString Make;              // 271
  QString Model;             // 272
  QString DateTime;          // 306, when the file was last changed
  QString DateTimeOriginal;  // 36867, when the photo was taken
  int32_t ISOSpeed = 0;      // the first value of 34855
  QString ShutterSpeed;      // the editor's stamp text (see ShutterSpeedText)
  // APEX values as stored (37377 signed, 37378 unsigned); valid when the Has flag is set.
  bool HasShutterSpeedValue = false;
  double ShutterSpeedValue = 0;
  bool HasApertureValue = false;
  double ApertureValue = 0;

 private:
  // Reads IFD 0 and the EXIF IFD of the TIFF structure in d[start, end).
  void ReadTiffStructure(const QByteArray& d, qint64 start, qint64 end);
};

// "1/120 seconds" for an APEX value v; "1 seconds" from 65535 on (how the unsigned
// reading of long exposures comes out); "" where 2^v is beyond a 64-bit count.
QString ShutterSpeedText(double apexValue);

// The one-line stamp of a photo's camera data: "Model | DateTimeOriginal | ISO", with
// " | " + the shutter speed when the photo has one. Without an EXIF block (or file) Text
// is left as it was.
void GetExifSummary(const QString& FileName, QString& Text);

}  // namespace zant
