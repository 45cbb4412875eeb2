// The camera data of a photo comes straight from the file: any bytes must read without a
// crash, and a block that says it has EXIF leaves the values it could read.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::TExif exif;
  exif.ReadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  // The speed is a 16-bit value; anything else means a read went astray.
  if (exif.ISOSpeed < 0 || exif.ISOSpeed > 65535) std::abort();
  if (!exif.HasExif && (!exif.Model.isEmpty() || !exif.DateTimeOriginal.isEmpty())) std::abort();
  return 0;
}
