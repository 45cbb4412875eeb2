#include "uFolderConversion.h"

#include <QFileInfo>
#include <exception>

#include "Errors.h"
#include "uPhotoWorksToZFrame.h"
#include "framemaker/uSkinPicture.h"

namespace zant::framemaker {

QString ConvertedFramePath(const QString& iniFile, const QString& targetFolder) {
  QString folder = targetFolder;
  if (!folder.endsWith('/')) folder += '/';
  return folder + QFileInfo(iniFile).completeBaseName() + QStringLiteral(".ztframe");
}

QStringList ExistingConversions(const QStringList& iniFiles, const QString& targetFolder) {
  QStringList existing;
  for (const QString& ini : iniFiles)
    if (QFileInfo::exists(ConvertedFramePath(ini, targetFolder))) existing << ini;
  return existing;
}

TConversionResult ConvertPhotoWorksFrames(const QStringList& iniFiles, const QString& targetFolder,
                                          bool replaceExisting, const std::function<bool(int, int)>& progress) {
  TConversionResult result;
  const int total = int(iniFiles.size());
  for (int i = 0; i < total; ++i) {
    if (progress && !progress(i, total)) break;
    const QString& ini = iniFiles[i];
    const QString target = ConvertedFramePath(ini, targetFolder);
    if (!replaceExisting && QFileInfo::exists(target)) {
      ++result.Skipped;
      continue;
    }
    bool ok = false;
    QString why;
    try {
      TPhotoWorksToZFrame frame;
      // The skin must be readable and whole: a frame file without one would be no frame
      // at all, and one with a damaged skin would carry the gap into every photo.
      if (!frame.LoadIniFile(ini) || !LoadPictureToBitmap32(frame.FBmpPath, frame.FFrameBitmap)) {
        why = QFileInfo(QFileInfo(ini).isFile() ? frame.FBmpPath : ini).fileName() + QStringLiteral(" 파일이 없습니다.");
      } else {
        frame.FBmpPath.clear();  // the skin is held; saving need not read it again
        ok = frame.SaveToZTFrameFile(target, &why);
      }
    } catch (const EPictureDamaged&) {
      why = QStringLiteral("손상된 사진 파일이라 액자로 만들 수 없습니다.");
    } catch (const std::exception& e) {
      why = UserErrorText(e);  // a shortage as a shortage, a skin that is no picture as such
    }
    // Counted and named with the reason in the result, which the window shows.
    if (ok) {
      ++result.Converted;
    } else {
      ++result.Failed;
      result.FailedFiles << ini;
      result.FailedReasons << why;
    }
  }
  if (progress) progress(total, total);
  return result;
}

}  // namespace zant::framemaker
