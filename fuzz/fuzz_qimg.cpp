// Packed content pictures come with content folders and may be anything: the ".qimg"
// reader never throws (a shortage it keeps in Failure()), the ".qtxt" reader reports
// every error, and neither may read past the data or hand over a bitmap that disagrees
// with its size.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Errors.h"
#include "Streams.h"
#include "uContentClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zant;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  CQelImage packed;
  TByteReader reader(bytes);
  packed.LoadQimgStream(reader);
  TBitmap32 out;
  packed.ToBitmap32(out);
  if (!out.Empty() && (out.Width() != packed.FWidth || out.Height() != packed.FHeight)) std::abort();

  CQelImage text;
  try {
    text.LoadQtxtData(bytes);
    TBitmap32 picture;
    text.ToBitmap32(picture);
    if (picture.Empty()) std::abort();
  } catch (const EZantError&) {
  } catch (const EOutOfMemory&) {  // a picture beyond the fuzzer's memory
  }
  (void)CQelImage::DetectStreamFormat(bytes);
  return 0;
}
