// The camera data of a photo comes straight from the file: any bytes must read without a
// crash, and a block that says it has EXIF leaves the values it could read. The same bytes
// go through the orientation reader and, as a photo's block, the one a written JPEG carries;
// as a TIFF file, through the reader of its camera values.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Exif.h"
#include "ExifData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::TExif exif;
  exif.ReadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  // The speed is a 16-bit value; anything else means a read went astray.
  if (exif.ISOSpeed < 0 || exif.ISOSpeed > 65535) std::abort();
  if (!exif.HasExif && (!exif.Model.isEmpty() || !exif.DateTimeOriginal.isEmpty())) std::abort();
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  const int orientation = zant::StoredOrientation(bytes);
  if (orientation < 1 || orientation > 8) std::abort();
  const QByteArray block = zant::JpegExifBlock(bytes);
  for (const QByteArray& source : {block, bytes}) {
    // What is carried must fit one segment and read back with the sizes written.
    const QByteArray carried = zant::ExifForWrittenPicture(source, 640, 480);
    if (carried.size() > zant::kMaxExifBlockBytes) std::abort();
    if (!carried.isEmpty() && zant::StoredOrientation(carried) != 1) std::abort();
  }
  const QByteArray fromTiff = zant::TiffCameraExif(bytes);
  if (!fromTiff.isEmpty() && zant::StoredOrientation(fromTiff) != 1) std::abort();
  return 0;
}
