#include "uPhotoScapeToZFrame.h"

#include <QFileInfo>
#include <QStringList>

#include "Cp949.h"
#include "Errors.h"
#include "FileUtil.h"

namespace zant::framemaker {

namespace {

// A frame description is a few lines; anything larger is not one.
constexpr qint64 kMaxPsiBytes = qint64(1) << 20;

// The value after the first "=" of the first line whose name (the text before it) is
// name, letter case ignored; empty when no line has that name.
QString ValueOf(const QStringList& lines, const QString& name) {
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    if (line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}

// The frame picture path as written (Windows separators) made relative to the frame's
// folder; false unless every part is a plain name: an absolute path ("/x", "\\server\x"),
// a drive ("C:x"), a ".." part or a part with a ':' (which would lead into the program's
// built-in files, ":x" there, and is no name a Windows frame can have) is refused. "."
// parts are left out.
bool RelativePicturePath(const QString& written, QString& relative) {
  relative = written;
  relative.replace('\\', '/');
  if (relative.startsWith('/')) return false;
  QStringList parts = relative.split('/', Qt::SkipEmptyParts);
  parts.removeAll(QStringLiteral("."));
  for (const QString& part : parts)
    if (part == QLatin1String("..") || part.contains(':')) return false;
  relative = parts.join('/');
  return true;
}

// folder + relative, each part matched without regard to letter case when the exact
// spelling is missing, as the frames were made on a file system that ignores case: the
// folders on the way as folders, the last part as a file. A part not found stays as
// written.
QString ResolveInFolder(const QString& folder, const QString& relative) {
  QString path = folder;
  const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const TEntryKind kind = i + 1 < parts.size() ? TEntryKind::Folder : TEntryKind::File;
    const QString found = FindEntryIgnoringCase(path, parts[i], kind);
    path = (found.isEmpty() ? path + parts[i] : found) + '/';
  }
  path.chop(1);
  return path;
}

}  // namespace

bool TPhotoScapeToZFrame::LoadPsiFile(const QString& fileName, QString* refused) {
  if (!QFileInfo(fileName).isFile()) return false;
  QByteArray data;
  if (!ReadWholeFile(fileName, data, kMaxPsiBytes))
    throw EZantError(ReadErrorText(fileName, kMaxPsiBytes).toStdString());
  QStringList lines = FromCp949(data).split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);

  FTitle = ValueOf(lines, QStringLiteral("title"));
  FDirection = 0;
  const QString written = ValueOf(lines, QStringLiteral("frame_file"));
  QString relative;
  if (!RelativePicturePath(written, relative)) {
    FBmpPath.clear();
    if (refused) *refused = written;
    return false;
  }
  const QString folder = QFileInfo(fileName).absolutePath() + '/';
  FBmpPath = relative.isEmpty() ? folder : ResolveInFolder(folder, relative);
  if (relative.isEmpty() || !QFileInfo(FBmpPath).isFile()) return false;
  // frame_type, frame_corner, frame_blank, frame_border and frame_rotate describe how
  // the other program drew its frames; the user sets the pieces here instead.
  FLoaded = true;
  return true;
}

}  // namespace zant::framemaker
