/*
 * Builds the starter content tree under a root folder. It creates every sub-folder first, then
 * draws and writes frames, borders, textures, stamps and masks in that order. All writers report
 * through the same error pointer, and the first failure stops the run. Anything already written
 * stays in place.
 */
#include "StarterContent.h"

#include <QDir>

#include "ArtKit.h"
#include "StarterFrames.h"
#include "StarterPictures.h"
#include "uContentThumbnail.h"

namespace zant::content {
namespace {

bool MakeFolder(const QString& dir, QString* error) {
  // mkpath also creates missing parents and succeeds when the folder already exists, so a rerun
  // into the same root passes here.
  if (QDir().mkpath(dir)) return true;
  if (error) *error = dir + ": cannot create the folder";
  return false;
}

// Pictures with the cached list thumbnail beside each, which is what the thumbnail
// pickers list; it is made from the written file, as the content browser makes it.
bool WritePictures(const std::vector<TArtPicture>& pictures, const QString& dir, bool thumbnails, QString* error) {
  for (const TArtPicture& picture : pictures) {
    // The thumbnail is made from the saved file, so the save must come first. Borders and textures
    // ask for thumbnails; stamps do not.
    if (!SaveArt(picture.image, dir + picture.name + ".png", error)) return false;
    if (thumbnails && !WriteContentThumbnail(dir + picture.name + ".png", error)) return false;
  }
  return true;
}

}  // namespace

bool WriteStarterContent(const QString& root, QString* error) {
  // cleanPath drops a trailing slash, so "out/" and "out" both give "out/". The sub-folder names
  // then join with one separator.
  const QString base = QDir::cleanPath(root) + "/";
  for (const char* sub : {kFramesFolder, kBordersFolder, kTextureFolder, kStampFolder, kMaskFolder})
    if (!MakeFolder(base + sub, error)) return false;

  if (!WriteStarterFrames(base + kFramesFolder, error)) return false;
  if (!WritePictures(DrawBorders(), base + kBordersFolder, true, error)) return false;
  if (!WritePictures(DrawTextures(), base + kTextureFolder, true, error)) return false;
  if (!WritePictures(DrawStamps(), base + kStampFolder, false, error)) return false;
  for (const TMaskArt& mask : DrawMasks()) {
    if (!SaveArt(mask.mask, base + kMaskFolder + mask.name + ".png", error)) return false;
    // Each mask goes out twice: the mask itself as PNG, and its opaque list thumbnail as JPEG
    // under the same name.
    if (!SaveArt(mask.thumbnail, base + kMaskFolder + mask.name + ".jpg", error)) return false;
  }
  return true;
}

}  // namespace zant::content
