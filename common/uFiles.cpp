/*
 * Gives the suite's folders, each ending in "/", and its automatic "ZantSave_" names. It also
 * provides the listing, copying and path helpers the programs share. Every listing goes through
 * ListFolder, which drops unfinished saves and sorts by CompareFileNames, so the disk's own order
 * never shows. Nothing here keeps state: each call asks Folders.h or the file system again.
 */
#include "uFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileUtil.h"
#include "Folders.h"

#ifndef ZANT_VERSION_TEXT
// Used when the build passes no version, so GetFileVersionText still gives four numbers.
#define ZANT_VERSION_TEXT "0.0.0.0"
#endif

namespace zant {

namespace {

// An empty folder stays empty rather than becoming "/", so callers such as GetTempFolder can tell
// that no folder is known.
QString WithSlash(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith('/')) return folder;
  return folder + '/';
}

// The program's version as four numbers, whatever the build gave.
QString FourPartVersion() {
  QStringList parts = QString::fromLatin1(ZANT_VERSION_TEXT).split('.', Qt::SkipEmptyParts);
  while (parts.size() < 4) parts << "0";
  return parts.mid(0, 4).join('.');
}

}  // namespace

// ---- folders

QString GetSystemFolder() { return WithSlash(ConfigFolder()); }
QString GetCommonFilesFolder() { return WithSlash(CommonFilesFolder()); }

// Falls back to the common files folder when the platform gives no temp folder or it is not a
// directory.
QString GetTempFolder() {
  const QString temp = WithSlash(TempFolder());
  if (!temp.isEmpty() && QFileInfo(temp).isDir()) return temp;
  return GetCommonFilesFolder();
}

QString GetMyDocumentsFolder() { return WithSlash(DocumentsFolder()); }
QString GetWorkFolder() { return GetMyDocumentsFolder(); }

QString GetContentFolder(const char* Path) { return GetCommonFilesFolder() + QLatin1String(Path); }

// ---- names, text and files

QString MakeAutoSaveName(const QString& Ext, const QTime& Time) {
  // At 13:05:07.042 with ".jpg" this gives "ZantSave_130507042.jpg"; names made within the same
  // millisecond coincide.
  return "ZantSave_" + Time.toString("HHmmsszzz") + Ext;
}

QString MakeAutoSaveName(const QString& Ext) { return MakeAutoSaveName(Ext, QTime::currentTime()); }

QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext, const QTime& Time) {
  return "ZantSave_" + Prefix + "_" + Time.toString("HHmmsszzz") + Ext;
}

QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext) {
  return MakeAutoSaveNameWithPrefix(Prefix, Ext, QTime::currentTime());
}

QString MakeAutoSaveJpgName() { return MakeAutoSaveName(".jpg"); }

// With no "/" the slash index is -1 and the folder part is empty. Such a name matches only if
// GetTempFolder itself were empty. The folder comparison is exact text, with no canonical path.
bool IsAutoSaveTempFile(const QString& FileName) {
  const int slash = FileName.lastIndexOf('/');
  const QString folder = FileName.left(slash + 1);
  const QString name = FileName.mid(slash + 1);
  return folder == GetTempFolder() && name.contains(QLatin1String("ZantSave_"));
}

// Copies in 1 MiB chunks. Any early return leaves the TSafeReplace uncommitted, so Dst keeps its
// old content.
bool CopyFileOverwrite(const QString& Src, const QString& Dst) {
  QFile in(Src);
  if (!in.open(QIODevice::ReadOnly)) return false;
  TSafeReplace out;  // discards itself on any failure
  if (!out.Open(QFile::encodeName(Dst).toStdString())) return false;
  QByteArray chunk;
  while (!(chunk = in.read(1 << 20)).isEmpty()) {
    if (!out.Write(chunk.constData(), size_t(chunk.size()))) return false;
  }
  // An empty read means either the end of the file or a read error; this check tells them apart,
  // so a cut-short copy is never committed.
  if (in.error() != QFileDevice::NoError) return false;
  return out.Commit();
}

bool FileNameLess(const QString& A, const QString& B) { return CompareFileNames(A, B) < 0; }

QStringList ListFolder(const QString& Folder, const QStringList& Masks, QDir::Filters Filters) {
  if (Folder.isEmpty()) return {};
  const QString folder = WithSlash(Folder);
  // Windows matched masks without regard to case; the default QDir name filter does too.
  QStringList names = QDir(folder).entryList(Masks, Filters | QDir::NoDotAndDotDot, QDir::Unsorted);
  names.removeIf([](const QString& name) { return IsUnfinishedWriteName(name); });  // a save in progress or cut short
  SortFileNames(names);
  for (QString& name : names) name.prepend(folder);
  return names;
}

QStringList ExtensionMasks(const QStringList& Extensions) {
  QStringList masks;
  for (const QString& ext : Extensions) masks << QLatin1Char('*') + ext;
  return masks;
}

void ListFiles(bool Clear, QStringList& List, const QString& Folder, const QString& Mask) {
  if (Clear) List.clear();
  List << ListFolder(Folder, QStringList{Mask}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

void FindFiles(QStringList& List, const QString& Folder, const QString& Extensions) {
  if (Folder.isEmpty()) return;
  QStringList extensions;
  for (const QString& ext : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!ext.trimmed().isEmpty()) extensions << ext.trimmed();
  List.clear();
  if (extensions.isEmpty()) return;
  List = ListFolder(Folder, ExtensionMasks(extensions), QDir::Files | QDir::Hidden | QDir::System);
}

QString ReplaceAll(const QString& S, const QString& Old, const QString& New) {
  // An empty Old would match everywhere and never advance, so S is returned unchanged.
  if (Old.isEmpty()) return S;
  QString result;
  qsizetype from = 0;
  // Searching resumes after each match: replacing "aa" with "b" in "aaa" gives "ba".
  for (qsizetype at = S.indexOf(Old, from); at >= 0; at = S.indexOf(Old, from)) {
    result += S.mid(from, at - from);
    result += New;
    from = at + Old.size();
  }
  result += S.mid(from);
  return result;
}

// Any "//" in Folder or Name is collapsed too: "a" and "/b" give "a/b". Since ReplaceAll does not
// search inserted text again, "///" becomes "//".
QString JoinPath(const QString& Folder, const QString& Name) {
  const QString joined = Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name;
  return ReplaceAll(joined, "//", "/");
}

QString GetFileVersionText(const QString& FileName) {
  // Needs a running QCoreApplication for the program's own path. A file that does not exist has an
  // empty canonical path and gives "".
  if (FileName.isEmpty() || !QCoreApplication::instance()) return QString();
  const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const QString asked = QFileInfo(FileName).canonicalFilePath();
  if (asked.isEmpty() || asked != own) return QString();
  return FourPartVersion();
}

}  // namespace zant
