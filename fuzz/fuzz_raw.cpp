#include "PictureFuzz.h"

// Camera RAW files are known by their names; inputs of odd length take the thumbnail
// path (the embedded preview).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::TLoadOptions options;
  if (size & 1) options.RawThumbnail = true;
  return FuzzPictureReader(data, size, "fuzz.dng", options);
}
