// What the benchmarks share: a photo-like test picture made on the spot (no big files in
// the repository), camera-style JPEG copies of it on disk, and a main() for benchmarks
// that need widgets.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "Bitmap32.h"

namespace zant::bench {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

// Smooth gradients with grain of +-grain levels (seeded, so every run is the same), alpha
// 255 unless randomAlpha: like a photo, the JPEG of it carries detail everywhere.
TBitmap32 MakePhoto(int width, int height, uint32_t seed, int grain, bool randomAlpha = false);
// The 4000 x 3000 photo with a little grain, made once per program.
const TBitmap32& Photo();

// A picture with the detail of a camera photo (seeded, so every run is the same):
// smooth light over textures at several scales, hard-edged shapes and sensor grain,
// opaque. Its JPEG is as costly to decode as a camera's file of that size.
TBitmap32 MakeCameraPhoto(int width, int height, uint32_t seed);

// Writes the picture as a quality-90 JPEG count times into folder as <prefix>NN.jpg.
QStringList WriteJpegCopies(const TBitmap32& picture, const QString& folder, const QString& prefix, int count);

// Writes the picture (opaque) as a JPEG 2000 code stream by opj_compress, an outside
// writer, at 20:1, in one tile or, with tile > 0, in tiles of tile x tile, to
// folder/name; the file's path, or empty when the writer failed.
QString WriteJpeg2000(const TBitmap32& picture, const QString& folder, const QString& name, int tile);

// The 12000 x 9000 camera photo as a file of one kind in folder, written once per program:
// "png" (our writer), "tiff-strips-lzw" (our writer, strips of a few rows), and through
// tiffcp "tiff-strips-deflate", "tiff-strips-none", "tiff-tiles-deflate", "tiff-tiles-lzw",
// "tiff-tiles-none" (tiles of 256 x 256). Empty when it could not be written.
QString LargePictureFile(const QString& kind, const QString& folder);
extern const char* const kLargePictureKinds[7];

// Processor time used so far by this process (who RUSAGE_SELF) or by its ended children
// (RUSAGE_CHILDREN), in ms: on a busy machine it tells two programs apart better than
// the time on the clock.
double CpuMilliseconds(int who);
// The process's peak resident size starts again from what it holds now, which ResetPeak
// gives in MB; PeakMegabytes gives the peak since then. 0 when the system cannot say.
double ResetPeak();
double PeakMegabytes();

// main() of a benchmark that needs a QApplication on the offscreen platform.
int RunWidgetBenchmarks(int argc, char** argv);

}  // namespace zant::bench
