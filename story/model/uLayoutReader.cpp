#include "uLayoutReader.h"

#include <QFileInfo>
#include <new>

#include "Cp949.h"
#include "Errors.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "uContentClass.h"
#include "uPhotoWorksToZFrame.h"
#include "story/model/uLayoutTokens.h"
#include "Types.h"

namespace zant::story {

const QString kNotLayoutMessage = QStringLiteral("정상적인 형태의 파일이 아닙니다.");

namespace {

// A layout holds one page picture and a thumbnail; anything far larger is not one.
constexpr qint64 kMaxLayoutFileBytes = qint64(256) << 20;

const QString kDamagedMessage = QStringLiteral("레이아웃 파일이 손상되었습니다. 파일의 일부가 잘렸거나 값이 잘못되었습니다.");
const QString kNoPictureMessage = QStringLiteral("레이아웃 파일에 읽을 수 있는 레이아웃 그림이 없습니다.");

// Reads the signature string; false when it is missing, cut short or not the layout's.
bool ReadSignature(TByteReader& stream) {
  QByteArray scrambled;
  try {
    ReadStringFromStream(stream, scrambled);
  } catch (const EZantError&) {
    return false;  // not even a whole first string: not a layout
  }
  return IsLayoutSignature(scrambled);
}

// A count of items of at least itemBytes each; a negative count means none (the areas
// loop then runs no turn), one beyond the bytes left is damage.
int32_t ReadCount(TByteReader& stream, int64_t itemBytes) {
  int32_t count = 0;
  ReadIntegerFromStream(stream, count);
  if (count < 0) return 0;
  if (int64_t(count) * itemBytes > stream.Remaining()) throw EZantError("count beyond the end of the layout");
  return count;
}

void ReadRects(TByteReader& stream, std::vector<TRect>& rects) {
  const int32_t count = ReadCount(stream, 16);
  rects.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    TRect r;
    ReadRectFromStream(stream, r);
    rects.push_back(r);
  }
}

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

bool IsLayoutSignature(const QByteArray& scrambled) {
  return !scrambled.isEmpty() && Decrypt(scrambled, kLayoutKey) == kLayoutSignatureText;
}

bool ReadLayoutData(const QByteArray& data, TLayoutRecord& record, QString* error) {
  TByteReader stream(data);
  TLayoutRecord read;
  try {
    if (!ReadSignature(stream)) {
      SetError(error, kNotLayoutMessage);
      return false;
    }
    ReadBlockFromStream(stream, read.Thumbnail);
    ReadBlockFromStream(stream, read.Picture);
    ReadRects(stream, read.PhotoAreas);
    ReadRects(stream, read.TextAreas);
    const int32_t entries = ReadCount(stream, 4);
    read.TextEntries.reserve(size_t(entries));
    for (int32_t i = 0; i < entries; ++i) {
      QByteArray entry;
      ReadStringFromStream(stream, entry);
      read.TextEntries.push_back(entry);
    }
  } catch (const EZantError&) {
    SetError(error, kDamagedMessage);
    return false;
  }
  // Without a picture the areas would land on whatever page was there before, or on a
  // page of no size: such a file is refused as a whole.
  CQelImage picture;
  if (read.Picture.isEmpty() || !picture.LoadFromStream(read.Picture)) {
    // A picture the memory had no room for is no broken layout: the caller says why.
    if (picture.Failure() == TLoadFailure::NoMemory) throw std::bad_alloc();
    SetError(error, kNoPictureMessage);
    return false;
  }
  picture.ToBitmap32(read.Background);
  record = std::move(read);
  return true;
}

bool ReadLayoutFile(const QString& fileName, TLayoutRecord& record, QString* error) {
  QByteArray data;
  if (!ReadWholeFile(fileName, data, kMaxLayoutFileBytes)) {
    SetError(error, QStringLiteral("레이아웃 파일을 읽을 수 없습니다.\n%1").arg(fileName));
    return false;
  }
  return ReadLayoutData(data, record, error);
}

bool LoadLayoutThumbnail(const QString& fileName, TBitmap32& bitmap) {
  if (!QFileInfo(fileName).isFile()) return false;
  QByteArray data;
  // Only the signature and the thumbnail are needed, but they lie at the file's start
  // and a layout is small: the whole file is read with the same limit as the editor's.
  if (!ReadWholeFile(fileName, data, kMaxLayoutFileBytes)) return false;
  TByteReader stream(data);
  QByteArray thumbnail;
  try {
    if (!ReadSignature(stream)) return false;
    ReadBlockFromStream(stream, thumbnail);
  } catch (const EZantError&) {
    return false;
  }
  if (thumbnail.isEmpty() || DetectPictureFormat(thumbnail.left(64)) != TPictureFormat::Bmp) return false;
  TBitmap32 loaded;
  if (!LoadPictureFromMemory(thumbnail, loaded).Ok || loaded.Empty()) return false;
  bitmap = std::move(loaded);
  return true;
}

bool CutTextEntry(const QByteArray& entry, int& index, QStringList& lines) {
  QString rest = FromCp949(entry);
  const QString separator = QString::fromLatin1(kTextEntrySeparator);
  const QString indexText = CutTrimmedToken(rest, separator);
  if (indexText.isEmpty()) return false;
  bool ok = false;
  const int value = indexText.toInt(&ok);
  index = ok ? value : 0;
  const QString text = CutTrimmedToken(rest, separator);
  lines = text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
  return true;
}

}  // namespace zant::story
