/*
 * Maps the font names used by Windows layouts and settings to installed families, and point sizes
 * to pixel heights. SubstituteFontFamily looks the trimmed, lower-cased name up in kTable and
 * takes the first listed family that is installed. When there is no such family, it takes the name
 * itself if installed, else NanumGothic. Each answer is cached per key under a mutex. ToQFont
 * combines that family with PointsToPixels and the style bits.
 */
#include "Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <algorithm>
#include <cstdint>
#include <mutex>

#include "Arith.h"

namespace zant {
namespace {
struct Substitute {
  const char* windowsName;
  const char* families[3];
};
// Korean faces go to the Nanum families of fonts-nanum, Latin ones to the metric-
// compatible Liberation faces or DejaVu.
const Substitute kTable[] = {
    {"굴림", {"NanumGothic", "DejaVu Sans", nullptr}},
    {"굴림체", {"NanumGothicCoding", "DejaVu Sans Mono", nullptr}},
    {"돋움", {"NanumGothic", "DejaVu Sans", nullptr}},
    {"돋움체", {"NanumGothicCoding", "DejaVu Sans Mono", nullptr}},
    {"바탕", {"NanumMyeongjo", "DejaVu Serif", nullptr}},
    {"바탕체", {"NanumMyeongjo", "DejaVu Serif", nullptr}},
    {"궁서", {"NanumMyeongjo", "DejaVu Serif", nullptr}},
    {"궁서체", {"NanumMyeongjo", "DejaVu Serif", nullptr}},
    {"Gulim", {"NanumGothic", "DejaVu Sans", nullptr}},
    {"Dotum", {"NanumGothic", "DejaVu Sans", nullptr}},
    {"Batang", {"NanumMyeongjo", "DejaVu Serif", nullptr}},
    {"Arial", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
    {"Comic Sans MS", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
};

// The family list is read once, at the first call, so fonts installed later in the run are not
// seen; matching ignores letter case.
bool Installed(const QString& family) {
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}
}  // namespace

QString SubstituteFontFamily(const QString& windowsName) {
  // Worker threads measure text too: the cache is shared under a lock.
  static std::mutex mutex;
  static QHash<QString, QString> cache;
  // " Arial" and "arial" share one key and one cache entry; table names are compared lower-cased
  // too.
  const QString key = windowsName.trimmed().toLower();
  const std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  QString result;
  for (const Substitute& s : kTable) {
    if (QString::fromUtf8(s.windowsName).toLower() != key) continue;
    for (const char* f : s.families) {
      if (f && Installed(QString::fromUtf8(f))) { result = QString::fromUtf8(f); break; }
    }
    // Only the first table row with this name is tried, found or not.
    break;
  }
  // For a name missing from the table, such as "Consolas", the result is the name as given when
  // installed, else NanumGothic.
  if (result.isEmpty()) result = Installed(windowsName) ? windowsName : QStringLiteral("NanumGothic");
  cache.insert(key, result);
  return result;
}

int PointsToPixels(int points) {
  // In 64 bits and clamped: sizes come from files, and INT_MIN has no positive twin.
  const int64_t pixels = points < 0 ? -int64_t(points) : Round(points * 96.0 / 72.0);
  return int(std::min<int64_t>(pixels, INT32_MAX));
}

QFont ToQFont(const TFont& font) {
  QFont f(SubstituteFontFamily(font.Name));
  // A size of 0 would give 0 pixels, which is not a usable pixel size, so at least 1 is set.
  f.setPixelSize(std::max(1, PointsToPixels(font.Size)));
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

}  // namespace zant
