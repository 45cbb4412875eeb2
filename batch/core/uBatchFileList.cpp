/*
 * Keeps the batch list of source photos and derives each one's destination folder and name from
 * the save place, prefix, format and rename options. Each entry holds a source folder and name
 * plus a destination folder and name, and the destination starts as a copy of the source. After
 * the names are built, FindDestCollision reports the first pair of entries that would write to the
 * same path or over another listed source. DropMissingFiles removes entries whose source no longer
 * exists.
 */
#include "uBatchFileList.h"

#include <QFileInfo>
#include <QHash>

#include "uBatchJobs.h"

namespace zant::batch {

TFileNameList MakeFileItem(const QString& path) {
  const QFileInfo fi(path);
  TFileNameList item;
  QString folder = fi.path();
  // The folder is stored with a trailing '/' so that folder plus name forms the full path used by
  // IndexOf and the collision check.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  item.FSrcFolder = folder;
  item.FSrcName = fi.fileName();
  item.FDstFolder = folder;
  item.FDstName = item.FSrcName;
  return item;
}

namespace {

// The extensions that name each format, first the one written for another source.
const QStringList& FormatExtensions(const QString& FormatExt) {
  static const QStringList jpg{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe")};
  static const QStringList tif{QStringLiteral("tif"), QStringLiteral("tiff")};
  static const QStringList none;
  if (FormatExt.compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0) return jpg;
  if (FormatExt.compare(QLatin1String("TIF"), Qt::CaseInsensitive) == 0) return tif;
  return none;
}

// Cuts at the last dot: "a.b.jpg" gives "a.b", and a name with no dot comes back whole.
QString WithoutExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

}  // namespace

// Keeps the source's own extension, in its own case, when it already names the format: "a.JPEG"
// with JPG stays "JPEG", "a.png" gives "JPG", and a name without a dot gives FormatExt.
QString FormatDestExtension(const QString& SrcName, const QString& FormatExt) {
  const qsizetype dot = SrcName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return FormatExt;
  const QString own = SrcName.mid(dot + 1);
  if (own.compare(FormatExt, Qt::CaseInsensitive) == 0) return own;
  for (const QString& ext : FormatExtensions(FormatExt))
    if (own.compare(ext, Qt::CaseInsensitive) == 0) return own;
  return FormatExt;
}

// A linear, case-sensitive comparison of folder plus name against the full path; -1 when the path
// is absent.
int TBatchFileList::IndexOf(const QString& path) const {
  for (int i = 0; i < Count(); ++i) {
    const TFileNameList& item = FFileList[size_t(i)];
    if (item.FSrcFolder + item.FSrcName == path) return i;
  }
  return -1;
}

int TBatchFileList::AddFiles(const QStringList& paths) {
  int duplicates = 0;
  for (const QString& p : paths) {
    // Made absolute so that it compares like the absolute folders the list stores.
    const QString full = QFileInfo(p).absoluteFilePath();
    if (IsListed(full)) {
      ++duplicates;
      continue;
    }
    FFileList.push_back(MakeFileItem(full));
  }
  return duplicates;
}

void TBatchFileList::RemoveAt(int index) {
  // An index out of range is ignored.
  if (index >= 0 && index < Count()) FFileList.erase(FFileList.begin() + index);
}

void TBatchFileList::BuildDestNames(TSavePlace Place, const TDestNameOptions& o) {
  const QString sub = o.SubFolder.trimmed();
  QString target = o.TargetFolder.trimmed();
  // An empty target stays empty, so a checked Target place gives each entry an empty destination
  // folder.
  if (!target.isEmpty() && !target.endsWith(QLatin1Char('/'))) target += QLatin1Char('/');
  const QString prefix = o.Prefix.trimmed();
  for (TFileNameList& item : FFileList) {
    switch (Place) {
      case TSavePlace::Beside: item.FDstFolder = item.FSrcFolder; break;
      case TSavePlace::SubFolder:
        // With the box unchecked or the name blank, the destination folder keeps whatever it held
        // before.
        if (o.SubChecked && !sub.isEmpty()) {
          item.FDstFolder = item.FSrcFolder + sub;
          if (!item.FDstFolder.endsWith(QLatin1Char('/'))) item.FDstFolder += QLatin1Char('/');
        }
        break;
      case TSavePlace::Target:
        if (o.TargetChecked) item.FDstFolder = target;
        break;
      case TSavePlace::None: break;
    }
    if (!o.FormatExt.isEmpty()) {
      // E.g. prefix "s_", source "a.jpeg" and format JPG give "s_a.jpeg".
      item.FDstName =
          prefix + WithoutExtension(item.FSrcName) + QLatin1Char('.') + FormatDestExtension(item.FSrcName, o.FormatExt);
    } else {
      item.FDstName = prefix + item.FSrcName;
    }
  }
}

void TBatchFileList::SetDestFormat(const QString& FormatExt) {
  // The stem comes from the current destination name but the extension choice from the source:
  // destination "s_a.jpeg" with source "a.jpeg" and TIF gives "s_a.TIF".
  for (TFileNameList& item : FFileList)
    item.FDstName =
        WithoutExtension(item.FDstName) + QLatin1Char('.') + FormatDestExtension(item.FSrcName, FormatExt);
}

int TBatchFileList::SourceRenamed(const QString& folder, const QString& oldName, const QString& newName) {
  const int i = IndexOf(folder + oldName);
  // Only the source name changes; the destination stays as it is until the names are built again.
  if (i >= 0) FFileList[size_t(i)].FSrcName = newName;
  return i;
}

void TBatchFileList::ApplyRenameRule(TRenameMode Mode, const QString& Front, const QString& Back, const QString& Find,
                                     const QString& Replace, const QString& SavePrefix) {
  // A rule with nothing to add or find falls back to the save prefix on the source name.
  const bool ruleSaysNothing = Mode == TRenameMode::AddText ? Front.isEmpty() && Back.isEmpty() : Find.isEmpty();
  for (TFileNameList& item : FFileList)
    item.FDstName = ruleSaysNothing ? SavePrefix + item.FSrcName
                                    : RenameDestName(item.FSrcName, Mode, Front, Back, Find, Replace);
}

QString TBatchFileList::FindDestCollision() const {
  QHash<QString, int> sources;
  // Maps each source path to its index, so a destination is checked against every listed source,
  // later entries included.
  for (int i = 0; i < Count(); ++i) sources.insert(FFileList[size_t(i)].FSrcFolder + FFileList[size_t(i)].FSrcName, i);
  QHash<QString, int> seen;
  for (int i = 0; i < Count(); ++i) {
    const TFileNameList& item = FFileList[size_t(i)];
    const QString dst = item.FDstFolder + item.FDstName;
    const auto other = seen.constFind(dst);
    if (other != seen.constEnd()) {
      const TFileNameList& o = FFileList[size_t(*other)];
      // Two entries share a destination; the earlier source is named first.
      return o.FSrcFolder + o.FSrcName + QStringLiteral(", ") + item.FSrcFolder + item.FSrcName;
    }
    seen.insert(dst, i);
    // Writing over another listed photo replaces that photo (or changes it before it is read).
    const auto src = sources.constFind(dst);
    // An entry writing back over its own source does not count as a collision.
    if (src != sources.constEnd() && *src != i) {
      const TFileNameList& o = FFileList[size_t(*src)];
      return item.FSrcFolder + item.FSrcName + QStringLiteral(", ") + o.FSrcFolder + o.FSrcName;
    }
  }
  // Empty when no destination collides.
  return QString();
}

int TBatchFileList::DropMissingFiles() {
  int dropped = 0;
  // Runs backwards so that removing an entry never shifts an index not yet visited.
  for (int i = Count() - 1; i >= 0; --i) {
    const TFileNameList& item = FFileList[size_t(i)];
    if (!QFileInfo::exists(item.FSrcFolder + item.FSrcName)) {
      RemoveAt(i);
      ++dropped;
    }
  }
  return dropped;
}

bool SubFolderNameAllowed(const QString& name) {
  const QString n = name.trimmed();
  // Blank names, separators of either kind, "." and ".." are refused, so the destination is a
  // single folder name below the source folder.
  return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && n != QLatin1String("..") &&
         n != QLatin1String(".");
}

}  // namespace zant::batch
