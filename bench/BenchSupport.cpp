#include "BenchSupport.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <algorithm>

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
      const int g = Random(span) - grain;
      auto c = [g](int v) { return uint8_t(std::clamp(v + g, 0, 255)); };
      row[x] = Color32(c(x * 200 / width + 30), c(y * 180 / height + 40), c((x + y) * 120 / (width + height) + 60),
                       randomAlpha ? uint8_t(Random(256)) : uint8_t(255));
    }
  }
  return b;
}

const TBitmap32& Photo() {
  static const TBitmap32 photo = MakePhoto(kPhotoWidth, kPhotoHeight, 1, 3);
  return photo;
}

QStringList WriteJpegCopies(const TBitmap32& picture, const QString& folder, const QString& prefix, int count) {
  QByteArray jpeg;
  TSaveOptions options;
  options.Quality = 90;
  EncodePicture(picture, TPictureFormat::Jpeg, jpeg, options);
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace zant::bench
