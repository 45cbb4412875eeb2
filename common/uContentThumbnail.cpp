/*
 * Builds fixed-size thumbnails of content pictures and caches them as files next to those
 * pictures. WriteContentThumbnail loads a picture through CQelImage, renders it with
 * MakeContentThumbnail and saves it under the name from ContentThumbnailFile.
 * ContentThumbnailIsCurrent accepts a cached file only when it is not older than the content file
 * and has the thumbnail size.
 */
#include "uContentThumbnail.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

#include "FileUtil.h"
#include "PictureFile.h"
#include "uContentClass.h"
#include "uFiles.h"

namespace zant {

namespace {

constexpr uint32_t kNearWhite = 224;                     // mean brightness (0..255) counted as white
constexpr TColor32 kLightBackdrop = Color32(150, 150, 150);  // under a picture that is

// True when folder holds a file other than name whose name equals it without regard to
// letter case.
bool HasCaseTwin(const QString& folder, const QString& name) {
  // An empty folder means the current directory.
  const QStringList twins = EntriesIgnoringCase(folder.isEmpty() ? QStringLiteral(".") : folder, name, TEntryKind::File);
  // The name itself may be listed, so only an entry spelled differently counts as a twin.
  return std::any_of(twins.begin(), twins.end(), [&name](const QString& twin) { return twin != name; });
}

// True when what shows of the picture (its pixels weighted by their alpha) is near
// white: on a white thumbnail it would not be seen at all.
bool ShowsNearWhite(const TBitmap32& picture) {
  uint64_t weight = 0, light = 0;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    const TColor32* row = picture.ScanLine(y);
    for (int32_t x = 0; x < picture.Width(); ++x) {
      const uint32_t a = AlphaComponent(row[x]);
      // Fully transparent pixels add no weight, so they cannot pull the mean either way.
      if (a == 0) continue;
      const uint32_t c = row[x];
      const uint32_t luma = (((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000;
      weight += a;
      light += uint64_t(a) * luma;
    }
  }
  // This tests a weighted mean of at least 224 without dividing: a single pixel of alpha 128 and
  // luma 230 gives 29,440 against 28,672, so it counts as near white.
  return weight > 0 && light >= weight * kNearWhite;
}

}  // namespace

QString ContentThumbnailFile(const QString& contentFile) {
  const QFileInfo info(contentFile);
  const QString name = info.fileName();
  // The folder part keeps its trailing separator, so plain concatenation below forms a valid path.
  const QString folder = contentFile.left(contentFile.size() - name.size());
  const QString plain = ReplaceAll(name.toLower(), QStringLiteral(".png"), QStringLiteral(".bmp"));
  // Names that differ only in case would share one cache file, so "Star.png" beside "star.png"
  // gets a hash suffix, as in "_THUMB_star~" plus eight hex digits plus ".bmp".
  if (name == name.toLower() || !HasCaseTwin(folder, name)) return folder + "_THUMB_" + plain;
  const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
  QString stem = plain;
  // The suffix goes before ".bmp"; a name that did not end in ".png" keeps its own extension ahead
  // of the "~".
  if (stem.endsWith(QStringLiteral(".bmp"))) stem.chop(4);
  return folder + "_THUMB_" + stem + "~" + QString::fromLatin1(digest) + ".bmp";
}

bool ContentThumbnailIsCurrent(const QString& contentFile, TBitmap32* thumbnail) {
  const QString cache = ContentThumbnailFile(contentFile);
  const QFileInfo cacheInfo(cache);
  if (!cacheInfo.isFile()) return false;
  // Equal timestamps count as current; only an older cache is rebuilt.
  if (cacheInfo.lastModified() < QFileInfo(contentFile).lastModified()) return false;
  TBitmap32 picture;
  if (!LoadPicture(cache, picture).Ok) return false;
  if (picture.Width() != kContentThumbWidth || picture.Height() != kContentThumbHeight) return false;
  // The caller's bitmap changes only after every check has passed.
  if (thumbnail) thumbnail->Assign(picture);
  return true;
}

void MakeContentThumbnail(const TBitmap32& picture, TBitmap32& thumbnail) {
  thumbnail.SetSize(kContentThumbWidth, kContentThumbHeight);
  thumbnail.Clear(clWhite32);
  if (picture.Empty()) return;
  if (ShowsNearWhite(picture)) thumbnail.Clear(kLightBackdrop);
  // The drawing settings are set on a copy, so the caller's bitmap keeps its own.
  TBitmap32 source(picture);
  source.DrawMode = TDrawMode::dmBlend;
  source.MasterAlpha = 255;
  source.Resampler = TResamplerKind::Linear;
  source.DrawTo(thumbnail, thumbnail.BoundsRect());
  // Alpha is reset so the saved thumbnail is opaque, whatever the picture's transparency was.
  thumbnail.ResetAlpha(255);
}

bool WriteContentThumbnail(const QString& contentFile, QString* error) {
  TBitmap32 picture;
  try {
    CQelImage image;
    image.LoadFromFile(contentFile);
    image.ToBitmap32(picture);
  } catch (const std::exception&) {
    // A thrown load error, such as a broken ".qtxt", is treated the same as a file that gives no
    // picture.
    picture.Delete();  // reported below as unreadable
  }
  if (picture.Empty()) {
    if (error) *error = contentFile + ": not a readable picture";
    return false;
  }
  TBitmap32 thumbnail;
  MakeContentThumbnail(picture, thumbnail);
  QString why;
  if (SavePicture(thumbnail, ContentThumbnailFile(contentFile), {}, &why)) return true;
  if (error) *error = ContentThumbnailFile(contentFile) + ": " + why;
  return false;
}

}  // namespace zant
