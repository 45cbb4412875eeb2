// Camera data of a JPEG photo for the editor's "Exif" stamp: model, time of the shot,
// ISO speed and shutter speed from the EXIF block of the first APP1 segment that carries
// one, wherever it stands among the header segments. A minimal walker: it reads only
// these four values and treats anything malformed as missing data.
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
  // The same on bytes already in memory (the start of a JPEG file).
  void ReadFromBytes(const QByteArray& data);

  bool HasExif = false;
  QString Model;
  QString DateTimeOriginal;
  int32_t ISOSpeed = 0;
  QString ShutterSpeed;
};

// "1/120 seconds" for an APEX value v; "1 seconds" from 65535 on (how the unsigned
// reading of long exposures comes out); "" where 2^v is beyond a 64-bit count.
QString ShutterSpeedText(double apexValue);

}  // namespace zant
