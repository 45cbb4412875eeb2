/*
 * Finds the index file beside the program without regard to letter case, reads at most 16 MiB of
 * it, unscrambles it and cuts it by the part separator into three parts in fixed order: music,
 * seconds, photos. The music and photo parts are cut again by the item separator. Each item is
 * decoded from CP949, kept only if it is a plain name, and kept only if it is found in the data
 * folder.
 */
#include "uAlbumIndex.h"

#include <QFileInfo>
#include <algorithm>

#include "Cp949.h"
#include "FileUtil.h"
#include "UEncrypt.h"
#include "uAlbumPackage.h"

namespace zant::viewers {

namespace {

// An index names a few hundred items; anything far larger is not an index.
constexpr qint64 kMaxIndexBytes = 16 * 1024 * 1024;

// Items are plain file names inside the data folder; anything else could reach files
// outside the album.
bool PlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QStringList ExistingItems(QByteArray part, const QString& dataFolder) {
  QStringList found;
  // Without a data folder no item is kept, so the album has no music and no photos.
  if (dataFolder.isEmpty()) return found;
  QByteArray item;
  while (!part.isEmpty()) {
    CutToken(part, kAlbumItemSeparator, item);
    const QString name = FromCp949(item);
    // Skipping is still safe because CutToken has already taken the item from part. Empty items
    // from doubled separators fail PlainName.
    if (!PlainName(name)) continue;
    const QString path = FindEntryIgnoringCase(dataFolder, name, TEntryKind::File);
    if (!path.isEmpty()) found << path;
  }
  return found;
}

}  // namespace

void CutToken(QByteArray& Source, const QByteArray& Separator, QByteArray& Token) {
  // An empty separator counts as not found, because Source.indexOf would match it at 0 and leave
  // Source unchanged, and the item loop would never end. Example: Source "a|b", Separator "|"
  // gives Token "a" and Source "b".
  const qsizetype at = Separator.isEmpty() ? -1 : Source.indexOf(Separator);
  if (at < 0) {
    Token = Source;
    Source.clear();
    return;
  }
  Token = Source.left(at);
  Source = Source.mid(at + Separator.size());
}

TAlbumContents ParseAlbumIndex(QByteArray text, const QString& dataFolder) {
  TAlbumContents c;
  QByteArray part;
  CutToken(text, kAlbumPartSeparator, part);
  c.Music = ExistingItems(part, dataFolder);
  CutToken(text, kAlbumPartSeparator, part);
  bool ok = false;
  // Example: " 15 " reads as 15 and is clamped to kAlbumMaxSeconds; "x" fails and gives 3.
  const int seconds = part.trimmed().toInt(&ok);
  c.Seconds = ok ? std::clamp(seconds, kAlbumMinSeconds, kAlbumMaxSeconds) : 3;
  CutToken(text, kAlbumPartSeparator, part);
  c.Photos = ExistingItems(part, dataFolder);
  return c;
}

TAlbumLoad LoadAlbumIndex(const QString& programPath, TAlbumContents& contents, QString* indexName) {
  // Cleared first, so an IndexMissing result leaves empty lists behind.
  contents = TAlbumContents();
  const QFileInfo program(programPath);
  const QString folder = program.absolutePath();
  const QString wanted = AlbumIndexName(program.fileName());
  if (indexName) *indexName = wanted;
  const QString indexPath = PlainName(wanted) ? FindEntryIgnoringCase(folder, wanted, TEntryKind::File) : QString();
  QByteArray scrambled;
  // A missing index, an unreadable one or one over the size cap all give IndexMissing.
  if (indexPath.isEmpty() || !ReadWholeFile(indexPath, scrambled, kMaxIndexBytes)) return TAlbumLoad::IndexMissing;
  // A missing data folder still gives Loaded, but with empty lists.
  const QString dataFolder = FindEntryIgnoringCase(folder, kAlbumDataFolder, TEntryKind::Folder);
  contents = ParseAlbumIndex(Decrypt(scrambled, kAlbumScrambleKey), dataFolder);
  return TAlbumLoad::Loaded;
}

}  // namespace zant::viewers
