#include "PictureFuzz.h"

// Inputs of odd length also go through the path that makes a picture small while reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::TLoadOptions options;
  if (size & 1) options.MinWidth = options.MinHeight = 4;
  return FuzzPictureReader(data, size, "fuzz.png", options);
}
