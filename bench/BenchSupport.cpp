/*
 * Makes repeatable test pictures and files for the benchmarks, plus process measurements.
 * MakePhoto uses the program's seeded Random, while MakeCameraPhoto draws every number from its
 * own TMix in a fixed order, so reordering its draws changes the picture. Photo and
 * LargePictureFile build their pictures once in function statics. LargePictureFile also keeps each
 * written path in a static table, and for its tiffcp kinds it first obtains the LZW TIFF and
 * converts that. ResetPeak and PeakMegabytes read Linux's /proc files, and RunWidgetBenchmarks
 * sets the offscreen platform before the QApplication exists.
 */
#include "BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <sys/resource.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "PictureFile.h"
#include "Random.h"

namespace zant::bench {

TBitmap32 MakePhoto(int width, int height, uint32_t seed, int grain, bool randomAlpha) {
  TBitmap32 b(width, height);
  RandSeed(seed);
  const int span = 2 * grain + 1;
  for (int y = 0; y < height; ++y) {
    TColor32* row = b.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      // Random(span) - grain spans plus or minus grain: grain 3 makes span 7, giving offsets
      // -3..3.
      const int g = Random(span) - grain;
      auto c = [g](int v) { return uint8_t(std::clamp(v + g, 0, 255)); };
      // Each channel is a gradient plus the shared offset: red rises from 30 to at most 229 across
      // the width, and x = width / 2 gives 130 before grain.
      row[x] = Color32(c(x * 200 / width + 30), c(y * 180 / height + 40), c((x + y) * 120 / (width + height) + 60),
                       randomAlpha ? uint8_t(Random(256)) : uint8_t(255));
    }
  }
  return b;
}

namespace {

// A small fast generator of its own, so making a photo does not disturb the program's.
struct TMix {
  uint64_t state;
  // A xorshift step whose result is bits 16..47 of the state; a zero state would stay zero
  // forever.
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return uint32_t(state >> 16);
  }
};

// Value noise of one scale: random levels -range..range on a grid of cell pixels,
// interpolated bilinearly between grid points.
class TNoiseOctave {
 public:
  TNoiseOctave(int width, int height, int cell, int range, TMix& mix)
      : FCell(cell), FColumns(width / cell + 2), FLevels(size_t(FColumns) * size_t(height / cell + 2)) {
    for (int& v : FLevels) v = int(mix.Next() % uint32_t(2 * range + 1)) - range;
  }
  int At(int x, int y) const {
    const int gx = x / FCell, gy = y / FCell, fx = x % FCell, fy = y % FCell;
    const int* row = FLevels.data() + size_t(gy) * size_t(FColumns) + size_t(gx);
    const int top = row[0] * (FCell - fx) + row[1] * fx;
    const int bottom = row[FColumns] * (FCell - fx) + row[FColumns + 1] * fx;
    // The weights sum to FCell in each direction, so dividing by FCell * FCell normalises. With
    // cell 4, fx 1 and fy 0, the result is (3 * a + b) / 4 of the two upper levels a and b.
    return (top * (FCell - fy) + bottom * fy) / (FCell * FCell);
  }

 private:
  int FCell, FColumns;
  std::vector<int> FLevels;
};

}  // namespace

TBitmap32 MakeCameraPhoto(int width, int height, uint32_t seed) {
  TMix mix{0x9E3779B97F4A7C15ull ^ seed};
  // Light over the whole scene, then textures of ever finer scale (foliage, fabric).
  const TNoiseOctave light(width, height, 700, 90, mix), shade(width, height, 160, 45, mix),
      texture(width, height, 24, 30, mix), fine(width, height, 5, 22, mix), tint(width, height, 300, 40, mix);
  // Hard-edged shapes: discs and boxes of their own colour, as objects in a scene.
  struct TShape {
    int x, y, r, dr, dg, db;
    bool box;
  };
  std::vector<TShape> shapes(400);
  for (TShape& s : shapes) {
    s.x = int(mix.Next() % uint32_t(width));
    s.y = int(mix.Next() % uint32_t(height));
    // The radius is 10 plus less than a twelfth of the shorter side; max(1, ...) keeps the modulus
    // from being zero on tiny pictures.
    s.r = 10 + int(mix.Next() % uint32_t(std::max(1, std::min(width, height) / 12)));
    s.dr = int(mix.Next() % 121) - 60;
    s.dg = int(mix.Next() % 121) - 60;
    s.db = int(mix.Next() % 121) - 60;
    s.box = mix.Next() % 2 == 0;
  }
  TBitmap32 b(width, height);
  std::vector<int> dr(static_cast<size_t>(width)), dg(static_cast<size_t>(width)), db(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    std::fill(dr.begin(), dr.end(), 0);
    std::fill(dg.begin(), dg.end(), 0);
    std::fill(db.begin(), db.end(), 0);
    for (const TShape& s : shapes) {
      const int dy = y - s.y;
      if (dy < -s.r || dy > s.r) continue;
      // A disc's half-width on this row is sqrt(r² - dy²), so r 10 and dy 6 give 8; a box keeps r
      // on every row it covers. Overlapping shapes add their shifts.
      const int half = s.box ? s.r : int(std::sqrt(double(s.r) * s.r - double(dy) * dy));
      for (int x = std::max(0, s.x - half); x <= std::min(width - 1, s.x + half); ++x) {
        dr[size_t(x)] += s.dr;
        dg[size_t(x)] += s.dg;
        db[size_t(x)] += s.db;
      }
    }
    TColor32* row = b.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const int base = 120 + light.At(x, y) + shade.At(x, y) + texture.At(x, y) + fine.At(x, y);
      const int warm = tint.At(x, y);
      // Sensor grain: a little noise of its own in every channel.
      const uint32_t g = mix.Next();
      auto c = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
      // Four bits of g per channel give grain of -7..8; warm is added to red and taken from blue,
      // and each channel is clamped to 0..255.
      row[x] = Color32(c(base + warm + dr[size_t(x)] + int(g & 15) - 7),
                       c(base + dg[size_t(x)] + int((g >> 4) & 15) - 7),
                       c(base - warm + db[size_t(x)] + int((g >> 8) & 15) - 7), 255);
    }
  }
  return b;
}

const TBitmap32& Photo() {
  static const TBitmap32 photo = MakePhoto(kPhotoWidth, kPhotoHeight, 1, 3);
  return photo;
}

QString WriteJpeg2000(const TBitmap32& picture, const QString& folder, const QString& name, int tile) {
  const QString ppm = folder + "/" + name + ".ppm", out = folder + "/" + name;
  {
    QFile f(ppm);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QStringLiteral("P6\n%1 %2\n255\n").arg(picture.Width()).arg(picture.Height()).toLatin1());
    QByteArray row(qsizetype(picture.Width()) * 3, '\0');
    for (int32_t y = 0; y < picture.Height(); ++y) {
      const TColor32* p = picture.ScanLine(y);
      for (int32_t x = 0; x < picture.Width(); ++x) {
        row[3 * x] = char(RedComponent(p[x]));
        row[3 * x + 1] = char(GreenComponent(p[x]));
        row[3 * x + 2] = char(BlueComponent(p[x]));
      }
      f.write(row);
    }
  }
  QStringList args = {"-i", ppm, "-o", out, "-r", "20"};
  if (tile > 0) args << "-t" << QStringLiteral("%1,%1").arg(tile);
  QProcess p;
  p.start("opj_compress", args);
  // waitForFinished(-1) waits with no time limit. A writer that fails to start, crashes or exits
  // non-zero counts as failed, and the PPM is removed in every case.
  const bool written = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  QFile::remove(ppm);
  return written ? out : QString();
}

double CpuMilliseconds(int who) {
  rusage u{};
  getrusage(who, &u);
  // User plus system time: 1 s and 500 µs in total gives 1000.5 ms.
  return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec)) / 1e3;
}

QStringList WriteJpegCopies(const TBitmap32& picture, const QString& folder, const QString& prefix, int count) {
  QByteArray jpeg;
  TSaveOptions options;
  options.Quality = 90;
  if (!EncodePicture(picture, TPictureFormat::Jpeg, jpeg, options)) qFatal("the benchmark photo could not be encoded");
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path = folder + QStringLiteral("/%1%2.jpg").arg(prefix).arg(i, 2, 10, QChar('0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    paths << path;
  }
  return paths;
}

int RunWidgetBenchmarks(int argc, char** argv) {
  // The platform variable must be set before QApplication is built, and QApplication removes its
  // own arguments from argv before benchmark::Initialize reads the rest.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

namespace {

double StatusMegabytes(const QByteArray& field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

}  // namespace

double ResetPeak() {
  QFile reset("/proc/self/clear_refs");
  // Writing 5 to clear_refs makes Linux restart the VmHWM peak from the current resident size.
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");
  return StatusMegabytes("VmRSS:");
}

double PeakMegabytes() { return StatusMegabytes("VmHWM:"); }

const char* const kLargePictureKinds[7] = {"png",          "tiff-strips-lzw",    "tiff-strips-deflate",
                                           "tiff-strips-none", "tiff-tiles-deflate", "tiff-tiles-lzw",
                                           "tiff-tiles-none"};

QString LargePictureFile(const QString& kind, const QString& folder) {
  static QHash<QString, QString> written;
  // Failures are stored too, so an empty path is returned again without a second attempt.
  if (written.contains(kind)) return written.value(kind);
  static const TBitmap32 photo = MakeCameraPhoto(12000, 9000, 21);
  QString path;
  if (kind == "png" || kind == "tiff-strips-lzw") {
    QByteArray data;
    const bool png = kind == "png";
    path = folder + (png ? "/large.png" : "/large-strips-lzw.tif");
    QFile f(path);
    if (!EncodePicture(photo, png ? TPictureFormat::Png : TPictureFormat::Tiff, data) ||
        !f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
      path.clear();
  } else {
    const QString lzw = LargePictureFile("tiff-strips-lzw", folder);
    const QStringList parts = kind.split('-');  // tiff, strips or tiles, packing
    // Kind tiff-tiles-deflate gives parts tiff, tiles and deflate, compression zip, and the output
    // large-tiles-deflate.tif.
    const QString packing = parts.value(2) == "deflate" ? "zip" : parts.value(2);
    QStringList args{"-m", "0", "-c", packing};
    if (parts.value(1) == "tiles") args << "-t" << "-w" << "256" << "-l" << "256";
    path = folder + "/large-" + parts.value(1) + "-" + parts.value(2) + ".tif";
    if (lzw.isEmpty() || QProcess::execute("tiffcp", args << lzw << path) != 0) path.clear();
  }
  written.insert(kind, path);
  return path;
}

}  // namespace zant::bench
