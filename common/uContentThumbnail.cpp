#include "uContentThumbnail.h"

#include <QFileInfo>

#include "PictureFile.h"
#include "uContentClass.h"
#include "uFiles.h"

namespace zant {

QString ContentThumbnailFile(const QString& contentFile) {
  const QFileInfo info(contentFile);
  QString folder = contentFile.left(contentFile.size() - info.fileName().size());
  return folder + "_THUMB_" + ReplaceAll(info.fileName().toLower(), QStringLiteral(".png"), QStringLiteral(".bmp"));
}

void MakeContentThumbnail(const TBitmap32& picture, TBitmap32& thumbnail) {
  thumbnail.SetSize(kContentThumbWidth, kContentThumbHeight);
  thumbnail.Clear(clWhite32);
  if (picture.Empty()) return;
  TBitmap32 source(picture);
  source.DrawMode = TDrawMode::dmBlend;
  source.MasterAlpha = 255;
  source.Resampler = TResamplerKind::Linear;
  source.DrawTo(thumbnail, thumbnail.BoundsRect());
  thumbnail.ResetAlpha(255);
}

bool WriteContentThumbnail(const QString& contentFile, QString* error) {
  TBitmap32 picture;
  try {
    CQelImage image;
    image.LoadFromFile(contentFile);
    image.ToBitmap32(picture);
  } catch (const std::exception&) {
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
