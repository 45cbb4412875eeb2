// Reads the frames of another photo program: a ".psi" text file (name=value lines in
// CP949) naming its title and the frame picture beside it. The frame maker loads that
// picture as a new skin; the piece sizes are then set by the user, so they stay 0 here.
#pragma once

#include <QString>

#include "uPhotoWorksToZFrame.h"

namespace zant::framemaker {

// The fields are the suite's frame fields, so the frame maker fills its controls alike;
// this reader fills FTitle, FDirection, FLoaded and FBmpPath (the frame picture) only.
class TPhotoScapeToZFrame : public TZFrameFields {
 public:
  // Reads fileName. False when it does not exist, when its picture does not exist
  // (FBmpPath then names the missing file, so the caller can say which) or when the
  // picture path is not made of plain names inside the ".psi" file's folder (an absolute
  // path, a drive, "..", or a part with a ':'): the picture is then not looked at,
  // FBmpPath stays empty and *refused, when given, holds the path as written. Throws EZantError when the file cannot be read as text.
  [[nodiscard]] bool LoadPsiFile(const QString& fileName, QString* refused = nullptr);
};

}  // namespace zant::framemaker
