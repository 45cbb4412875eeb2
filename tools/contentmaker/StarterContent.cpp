#include "StarterContent.h"

#include <QDir>

namespace zant::content {

bool WriteStarterContent(const QString& root, QString* error) {
  for (const char* sub : {kFramesFolder, kBordersFolder, kTextureFolder, kStampFolder, kMaskFolder}) {
    if (!QDir().mkpath(root + "/" + sub)) {
      if (error) *error = root + "/" + sub + ": cannot create the folder";
      return false;
    }
  }
  return true;
}

}  // namespace zant::content
