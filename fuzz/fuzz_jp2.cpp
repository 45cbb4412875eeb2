#include "PictureFuzz.h"

// Inputs of odd length also go through the reduced-resolution thumbnail path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::TLoadOptions options;
  if (size & 1) options.MinWidth = options.MinHeight = 16;
  return FuzzPictureReader(data, size, "fuzz.jp2", options);
}
