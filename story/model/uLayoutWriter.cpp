/*
 * Turns a layout record into template bytes and files. SetLayoutPictures fills the record's
 * picture and thumbnail, and MakeTextEntry forms its text entries. EncodeLayout writes the record
 * in a fixed order, and WriteLayoutFile stores those bytes.
 */
#include "uLayoutWriter.h"

#include "Cp949.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "Streams.h"
#include "uPhotoWorksToZFrame.h"
#include "story/model/uAreaRects.h"
#include "Types.h"

namespace zant::story {

QByteArray MakeTextEntry(int index, const QStringList& lines) {
  // The decimal index comes first, then kTextEntrySeparator, then the lines joined by CR LF in
  // CP949.
  return QByteArray::number(index) + kTextEntrySeparator + ToCp949(lines.join(QStringLiteral("\r\n")));
}

bool SetLayoutPictures(TLayoutRecord& record, const TBitmap32& picture, int thumbSide) {
  if (picture.Empty()) return false;
  TSaveOptions png;
  png.KeepAlpha = true;
  QByteArray pictureBytes;
  if (!EncodePicture(picture, TPictureFormat::Png, pictureBytes, png)) return false;
  TRect r = picture.BoundsRect();
  ScaleRectToFit(r, thumbSide, thumbSide);
  // std::max(1, ...) keeps each thumbnail side at least one pixel when the fit rounds a very thin
  // picture down to zero.
  TBitmap32 thumb(std::max(1, r.Width()), std::max(1, r.Height()));
  // The white ground under a blended draw makes the picture's transparent windows white in the
  // BMP.
  thumb.Clear(clWhite32);
  TBitmap32 source(picture);
  source.DrawMode = TDrawMode::dmBlend;
  source.Resampler = TResamplerKind::Linear;
  source.DrawTo(thumb, thumb.BoundsRect());
  QByteArray thumbBytes;
  if (!EncodePicture(thumb, TPictureFormat::Bmp, thumbBytes)) return false;
  // The record changes only after both encodings succeed, so a failure leaves it as it was.
  record.Picture = pictureBytes;
  record.Thumbnail = thumbBytes;
  return true;
}

QByteArray EncodeLayout(const TLayoutRecord& record) {
  TByteWriter out;
  WriteStringToStream(out, Encrypt(kLayoutSignatureText, kLayoutKey));
  out.WriteBlock(record.Thumbnail);
  out.WriteBlock(record.Picture);
  // Photo areas first, then text areas: each is an int32 count, then Left, Top, Right and Bottom
  // per rectangle.
  for (const auto* rects : {&record.PhotoAreas, &record.TextAreas}) {
    out.WriteInt32(int32_t(rects->size()));
    for (const TRect& r : *rects) {
      out.WriteInt32(r.Left);
      out.WriteInt32(r.Top);
      out.WriteInt32(r.Right);
      out.WriteInt32(r.Bottom);
    }
  }
  out.WriteInt32(int32_t(record.TextEntries.size()));
  for (const QByteArray& entry : record.TextEntries) WriteStringToStream(out, entry);
  return out.Data();
}

bool WriteLayoutFile(const QString& fileName, const TLayoutRecord& record) {
  return WriteFileAtomically(fileName, EncodeLayout(record));
}

}  // namespace zant::story
