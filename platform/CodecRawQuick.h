// The small picture of a camera RAW file made straight from its sensor data, for the
// thumbnail of a file without a preview: the RAW reader's develop at a fraction of its
// time and memory. Only CodecRaw.cpp calls it, between LibRaw's unpack and develop.
#pragma once

#include <cstdint>

class LibRaw;

namespace zant {
class TBitmap32;
}

namespace zant::codec {

// True when the sensor of the file LibRaw opened can be made small this way: a mosaic of
// red, green and blue (Bayer) repeating every 2 x 2 pixels, of square pixels, at least 2
// x 2, whose black levels repeat within 64 x 64. Other sensors (X-Trans, full colour,
// four colours, a mosaic laid at 45 degrees) go through LibRaw's develop.
bool QuickDevelopFits(LibRaw& raw);

// The picture shrunk by shrink (2 or more) in each direction, as LibRaw's develop with
// the camera's white balance would show it, turned the way the camera was held: each
// colour of the mosaic is averaged over the area a pixel covers, its black level taken
// off and its white level scaled to full, then the white balance, the camera's colour
// matrix to sRGB, the brightness from the picture's levels and the output gamma. Called
// after unpack, on a sensor QuickDevelopFits accepted; leaves the bitmap empty when LibRaw
// holds no sensor data or too little for one pixel. Throws std::bad_alloc when the
// memory cannot hold the picture.
void QuickDevelop(LibRaw& raw, int32_t shrink, TBitmap32& bitmap);

// The memory QuickDevelop takes beyond LibRaw's raw data, for a picture of pixels.
uint64_t QuickDevelopBytes(uint64_t pixels);

}  // namespace zant::codec
