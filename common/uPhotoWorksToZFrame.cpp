#include "uPhotoWorksToZFrame.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "Cp949.h"
#include "Errors.h"
#include "FileUtil.h"
#include "IniFile.h"
#include "PictureFile.h"

namespace zant {

namespace {

// Frame files hold a small skin and a thumbnail; anything far larger is not one.
constexpr qint64 kMaxFrameFileBytes = qint64(256) << 20;

// Piece sizes come from outside files and may be anything an int32 holds; geometry is
// worked out in 64 bits and kept within this range so no sum can overflow.
constexpr int64_t kCoordLimit = int64_t(1) << 30;

int32_t Coord(int64_t v) { return int32_t(std::clamp(v, -kCoordLimit, kCoordLimit)); }

TRect MakeRect(int64_t l, int64_t t, int64_t r, int64_t b) { return TRect{Coord(l), Coord(t), Coord(r), Coord(b)}; }

// What a user reads for a frame file whose bytes do not hold a frame: which field
// broke helps nobody at home, so every field says the same.
EZantError FrameFileDamaged() { return EZantError(QStringLiteral("액자 파일이 잘렸거나 손상되었습니다.").toStdString()); }

// What a user reads when the frame's picture found no memory: a shortage, which callers
// tell apart from a damaged frame file by its type.
EOutOfMemory FramePictureShortage() {
  return EOutOfMemory(QStringLiteral("메모리가 부족하여 액자 그림을 읽지 못했습니다.").toStdString());
}

// Reader position restored when a field cannot be read whole. what names the field
// ("integer", "text", "skin", ...) for whoever reads this code in a debugger.
[[noreturn]] void FieldCutShort(TByteReader& stream, int64_t start, [[maybe_unused]] const char* what) {
  (void)stream.Seek(start);  // where the field began, so a place the reader has been
  throw FrameFileDamaged();
}

// Reads a picture block's count and bytes; false when the count is 0 or less.
bool ReadBlockBytes(TByteReader& stream, QByteArray& bytes, const char* what) {
  const int64_t start = stream.Position();
  int32_t count = 0;
  if (!stream.ReadInt32(count)) FieldCutShort(stream, start, what);
  if (count <= 0) return false;
  if (count > stream.Remaining() || !stream.ReadBytes(count, bytes)) FieldCutShort(stream, start, what);
  return true;
}

// Where a PhotoWorks skin is looked for: the ".ini" name with ".bmp", matched without
// regard to case as on the Windows file system the frames came from.
QString SkinPathFor(const QString& iniFile) {
  const QFileInfo info(iniFile);
  const QString wanted = info.completeBaseName() + ".bmp";
  const QString found = FindEntryIgnoringCase(info.path(), wanted, TEntryKind::File);
  return found.isEmpty() ? info.dir().filePath(wanted) : found;
}

// Parses what DivisionNumber left: an optional sign or "$" (hexadecimal) first, then
// digits; false when it spells no int32.
bool ParseCleanInteger(const QString& s, int32_t& value) {
  if (s.isEmpty()) return false;
  int pos = 0;
  bool negative = false;
  bool hex = false;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    pos = 1;
  } else if (s[0] == '$') {
    hex = true;
    pos = 1;
  } else if (s[0] == ' ') {
    pos = 1;  // a leading blank is skipped like the platform's parser did
  }
  if (pos >= s.size()) return false;
  int64_t v = 0;
  for (int i = pos; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c < '0' || c > '9') return false;
    v = v * (hex ? 16 : 10) + (c.unicode() - '0');
    if (v > (hex ? int64_t(0xFFFFFFFF) : int64_t(1) << 31)) return false;
  }
  if (hex) {
    value = int32_t(uint32_t(v));
    return true;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = int32_t(v);
  return true;
}

const char* const kPieceMessages[8] = {
    "상단좌측 프레임 설정 에러", "상단중앙 프레임 설정 에러", "상단우측 프레임 설정 에러",
    "중앙좌측 프레임 설정 에러", "중앙우측 프레임 설정 에러", "하단좌측 프레임 설정 에러",
    "하단중앙 프레임 설정 에러", "하단우측 프레임 설정 에러"};

// Draws the pieces of one rendering and remembers what they covered, so the hole only
// has to be cut again where a piece reached into it.
class TPiecePainter {
 public:
  TPiecePainter(const TBitmap32& skin, TBitmap32& target) : FSkin(skin), FTarget(target) {}

  // One to one; a source beyond the skin is clipped and moves the destination with it.
  void Copy(int64_t x, int64_t y, const TRect& src) {
    if (src.IsEmpty()) return;
    FSkin.DrawTo(FTarget, Coord(x), Coord(y), src);
    Cover(MakeRect(x, y, x + src.Width(), y + src.Height()));
  }

  void Stretch(const TRect& dst, const TRect& src) {
    if (src.IsEmpty() || dst.IsEmpty()) return;
    FSkin.DrawTo(FTarget, dst, src);
    Cover(dst);
  }

  // Copies of src laid from (x, y) one after the other along x (horizontal) or y, while
  // a copy's near side is before the canvas end. Copies wholly before the canvas start
  // are skipped, so a far negative start costs nothing.
  void Repeat(int64_t x, int64_t y, const TRect& src, bool horizontal) {
    if (src.IsEmpty()) return;
    const int64_t step = horizontal ? src.Width() : src.Height();
    int64_t& pos = horizontal ? x : y;
    const int64_t end = horizontal ? FTarget.Width() : FTarget.Height();
    if (pos + step <= 0) pos += ((-pos) / step) * step;
    const int64_t first = pos;
    for (; pos < end; pos += step) FSkin.DrawTo(FTarget, Coord(x), Coord(y), src);
    if (pos == first) return;
    if (horizontal)
      Cover(MakeRect(first, y, pos, y + src.Height()));
    else
      Cover(MakeRect(x, first, x + src.Width(), pos));
  }

  const std::vector<TRect>& Covered() const { return FCovered; }

 private:
  void Cover(const TRect& r) {
    const TRect c = IntersectRect(r, FTarget.BoundsRect());
    if (!c.IsEmpty()) FCovered.push_back(c);
  }

  const TBitmap32& FSkin;
  TBitmap32& FTarget;
  std::vector<TRect> FCovered;
};

}  // namespace

// ---------------------------------------------------------------- TJpegImage

void TJpegImage::LoadFromBytes(const QByteArray& data) {
  int32_t w = 0, h = 0;
  int components = 0;
  if (!ReadJpegInfo(data, w, h, components) || w <= 0 || h <= 0)
    throw FrameFileDamaged();  // the thumbnail block is no JPEG
  FData = data;
  FWidth = w;
  FHeight = h;
}

void TJpegImage::Assign(const TBitmap32& bitmap, int quality) {
  TSaveOptions options;
  options.Quality = quality;
  QByteArray data;
  QString error;
  if (bitmap.Empty() || !EncodePicture(bitmap, TPictureFormat::Jpeg, data, options, &error))
    throw EZantError((QStringLiteral("액자의 미리 보기 그림을 만들지 못했습니다.\n") + error).toStdString());
  FData = data;
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

bool TJpegImage::Decode(TBitmap32& bitmap) const {
  if (Empty()) return false;
  TBitmap32 decoded;
  const TLoadResult result = LoadPictureFromMemory(FData, decoded);
  if (result.Failure == TLoadFailure::NoMemory) throw std::bad_alloc();
  if (!result.Ok || decoded.Empty()) return false;
  decoded.ResetAlpha(255);
  bitmap.SetSize(decoded.Width(), decoded.Height());
  std::copy_n(decoded.Bits(), size_t(decoded.Width()) * size_t(decoded.Height()), bitmap.Bits());
  return true;
}

void TJpegImage::Clear() {
  FData.clear();
  FWidth = FHeight = 0;
}

// ---------------------------------------------------------------- stream primitives

void ReadIntegerFromStream(TByteReader& stream, int32_t& value) {
  const int64_t start = stream.Position();
  if (!stream.ReadInt32(value)) FieldCutShort(stream, start, "integer");
}

void WriteIntegerToStream(TByteWriter& stream, int32_t value) { stream.WriteInt32(value); }

void ReadStringFromStream(TByteReader& stream, QByteArray& value) {
  QByteArray bytes;
  if (ReadBlockBytes(stream, bytes, "text"))
    value = bytes;
  else
    value.clear();
}

void WriteStringToStream(TByteWriter& stream, const QByteArray& value) { stream.WriteBlock(value); }

void ReadRectFromStream(TByteReader& stream, TRect& value) {
  const int64_t start = stream.Position();
  TRect r;
  if (!stream.ReadInt32(r.Left) || !stream.ReadInt32(r.Top) || !stream.ReadInt32(r.Right) ||
      !stream.ReadInt32(r.Bottom))
    FieldCutShort(stream, start, "rectangle");
  value = r;
}

void ReadBlockFromStream(TByteReader& stream, QByteArray& value) {
  QByteArray bytes;
  if (ReadBlockBytes(stream, bytes, "block"))
    value = bytes;
  else
    value.clear();
}

bool ReadJpegFromStream(TByteReader& stream, TJpegImage& image) {
  const int64_t start = stream.Position();
  QByteArray bytes;
  if (!ReadBlockBytes(stream, bytes, "thumbnail")) return false;
  try {
    image.LoadFromBytes(bytes);
  } catch (...) {
    (void)stream.Seek(start);  // where the block began, so a place the reader has been
    throw;
  }
  return true;
}

void WriteJpegToStream(TByteWriter& stream, const TJpegImage& image) { stream.WriteBlock(image.Data()); }

bool ReadBitmapFromStream(TByteReader& stream, TBitmap32& bitmap) {
  const int64_t start = stream.Position();
  QByteArray bytes;
  if (!ReadBlockBytes(stream, bytes, "skin")) return false;
  TBitmap32 loaded;
  // A skin that is no BMP, or a BMP the reader refuses, is a damaged frame file; only a
  // shortage of memory, a skin beyond the size limits or a fault of ours is told as such.
  TLoadFailure failure = TLoadFailure::None;
  try {
    if (DetectPictureFormat(bytes) != TPictureFormat::Bmp) {
      failure = TLoadFailure::Damaged;
    } else {
      const TLoadResult result = LoadPictureFromMemory(bytes, loaded);
      if (!result.Ok) failure = result.Failure == TLoadFailure::None ? TLoadFailure::Damaged : result.Failure;
    }
  } catch (const std::exception& e) {
    failure = LoadFailureOf(e);
  }
  if (failure != TLoadFailure::None) {
    (void)stream.Seek(start);  // where the block began, so a place the reader has been
    if (failure == TLoadFailure::NoMemory) throw FramePictureShortage();
    if (failure == TLoadFailure::TooLarge)
      throw EZantError(QStringLiteral("액자 그림이 너무 커서 열 수 없습니다.").toStdString());
    if (failure == TLoadFailure::Fault)
      throw EZantError(QStringLiteral("프로그램에 예기치 못한 오류가 나서 액자 그림을 읽지 못했습니다.").toStdString());
    throw FrameFileDamaged();
  }
  bitmap = std::move(loaded);
  return true;
}

void WriteBitmapToStream(TByteWriter& stream, const TBitmap32& bitmap) {
  QByteArray data;
  if (!bitmap.Empty()) {
    QString error;
    TSaveOptions options;
    options.BmpBitCount = 24;
    if (!EncodePicture(bitmap, TPictureFormat::Bmp, data, options, &error))
      throw EZantError((QStringLiteral("액자 그림을 저장하지 못했습니다.\n") + error).toStdString());
  }
  stream.WriteBlock(data);
}

void CutToken(QString& text, const QString& separator, QString& token) {
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
  if (at < 0) {
    token = text;
    text.clear();
    return;
  }
  token = text.left(at);
  text.remove(0, at + separator.size());
}

// ---------------------------------------------------------------- point text

QString TPhotoWorksToZFrame::DivisionNumber(const QString& s) {
  if (s.isEmpty()) return s;
  QString result(1, s[0]);
  for (qsizetype i = 1; i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') result += s[i];
  return result;
}

void TPhotoWorksToZFrame::StringToPoint(const QString& s, TPoint& p) {
  p = TPoint{0, 0};
  QString rest = s;
  QString token;
  int32_t v = 0;
  CutToken(rest, QStringLiteral(" "), token);
  if (!ParseCleanInteger(DivisionNumber(token), v)) return;
  p.X = v;
  CutToken(rest, QStringLiteral(" "), token);
  if (!ParseCleanInteger(DivisionNumber(token), v)) return;
  p.Y = v;
}

QString TPhotoWorksToZFrame::PointToString(const TPoint& p) { return QStringLiteral("%1 %2").arg(p.X).arg(p.Y); }

// ---------------------------------------------------------------- frame files

bool TPhotoWorksToZFrame::LoadFromZTFrame(const QString& fileName) {
  QByteArray data;
  if (!ReadWholeFile(fileName, data, kMaxFrameFileBytes))
    throw EZantError(ReadErrorText(fileName, kMaxFrameFileBytes).toStdString());
  return LoadFromZTFrameData(data);
}

bool TPhotoWorksToZFrame::LoadFromZTFrameData(const QByteArray& data) {
  TByteReader r(data);
  QByteArray title;
  ReadStringFromStream(r, title);
  TJpegImage thumbnail = FThumbnail;
  // An empty thumbnail block keeps the thumbnail the object has.
  (void)ReadJpegFromStream(r, thumbnail);
  TBitmap32 skin;
  const bool hasSkin = ReadBitmapFromStream(r, skin);
  int32_t direction = 0;
  ReadIntegerFromStream(r, direction);
  TPoint pieces[8];
  QByteArray text;
  for (TPoint& piece : pieces) {
    ReadStringFromStream(r, text);
    StringToPoint(QString::fromLatin1(text), piece);
  }
  int32_t stretchMode = 0;
  ReadIntegerFromStream(r, stretchMode);
  TPoint drawPt, extraSpace;
  ReadStringFromStream(r, text);
  StringToPoint(QString::fromLatin1(text), drawPt);
  ReadStringFromStream(r, text);
  StringToPoint(QString::fromLatin1(text), extraSpace);

  // Everything was read whole: only now does the object change.
  FTitle = FromCp949(title);
  FThumbnail = thumbnail;
  if (hasSkin) FFrameBitmap = std::move(skin);
  FDirection = direction;
  FUpLeft = pieces[0];
  FUpMid = pieces[1];
  FUpRight = pieces[2];
  FCtLeft = pieces[3];
  FCtRight = pieces[4];
  FBtLeft = pieces[5];
  FBtMid = pieces[6];
  FBtRight = pieces[7];
  FStretchMode = stretchMode;
  FPicDrawPt = drawPt;
  FExtraSpace = extraSpace;
  FLoaded = true;
  return true;
}

QByteArray TPhotoWorksToZFrame::SaveToZTFrameData() const {
  TByteWriter w;
  WriteStringToStream(w, ToCp949(FTitle));
  WriteJpegToStream(w, FThumbnail);
  WriteBitmapToStream(w, FFrameBitmap);
  WriteIntegerToStream(w, FDirection);
  for (const TPoint* p : {&FUpLeft, &FUpMid, &FUpRight, &FCtLeft, &FCtRight, &FBtLeft, &FBtMid, &FBtRight})
    WriteStringToStream(w, PointToString(*p).toLatin1());
  WriteIntegerToStream(w, FStretchMode);
  WriteStringToStream(w, PointToString(FPicDrawPt).toLatin1());
  WriteStringToStream(w, PointToString(FExtraSpace).toLatin1());
  return w.Data();
}

bool TPhotoWorksToZFrame::SaveToZTFrameFile(const QString& fileName, QString* error) {
  if (!FLoaded) {
    if (error) *error = QStringLiteral("저장할 액자가 없습니다.");
    return false;
  }
  try {
    // Picks up the .bmp as it is now; when it is gone since, the skin read with the
    // .ini (FLoaded says there is one) is saved.
    (void)LoadFrameBmp();
    MakeThumbnail();
    return WriteFileAtomically(fileName, SaveToZTFrameData(), error);
  } catch (const std::bad_alloc&) {
    if (error) *error = WriteErrorText(ENOMEM, fileName);
  } catch (const std::exception& e) {
    if (error) *error = UserErrorText(e);
  }
  return false;
}

bool TPhotoWorksToZFrame::LoadIniFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  FBmpPath = SkinPathFor(fileName);
  if (!QFileInfo(FBmpPath).isFile()) return false;

  const TIniFile ini(fileName);
  const auto point = [&ini](const char* section, const char* key) {
    TPoint p;
    StringToPoint(ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString()), p);
    return p;
  };
  FTitle = ini.ReadString(QStringLiteral("Info"), QStringLiteral("title"), QString());
  FDirection = ini.ReadInteger(QStringLiteral("Info"), QStringLiteral("direction"), 0);
  FUpLeft = point("Skin", "upleft");
  FUpMid = point("Skin", "upmid");
  FUpRight = point("Skin", "upright");
  FCtLeft = point("Skin", "ctleft");
  FCtRight = point("Skin", "ctright");
  FBtLeft = point("Skin", "btleft");
  FBtMid = point("Skin", "btmid");
  FBtRight = point("Skin", "btright");
  FStretchMode = ini.ReadInteger(QStringLiteral("Make"), QStringLiteral("stretch_mode"), 0);
  FPicDrawPt = point("Make", "pic_drawpt");
  FExtraSpace = point("Make", "extraspace");
  FLoaded = true;
  return true;
}

bool TPhotoWorksToZFrame::LoadFrameBmp() {
  if (FBmpPath.isEmpty() || !QFileInfo(FBmpPath).isFile()) return false;
  TBitmap32 loaded;
  TLoadFailure failure = TLoadFailure::None;
  try {
    const TLoadResult result = LoadPicture(FBmpPath, loaded);
    if (!result.Ok) failure = result.Failure == TLoadFailure::None ? TLoadFailure::Damaged : result.Failure;
  } catch (const std::exception& e) {
    failure = LoadFailureOf(e);
  }
  if (failure == TLoadFailure::NoMemory) throw FramePictureShortage();
  if (failure != TLoadFailure::None || loaded.Empty()) return false;
  FFrameBitmap = std::move(loaded);
  return true;
}

// ---------------------------------------------------------------- rendering

bool TPhotoWorksToZFrame::MakeFrame(TBitmap32& bitmap, int32_t width, int32_t height) const {
  QString msg;
  return MakeFrame(bitmap, width, height, msg);
}

bool TPhotoWorksToZFrame::MakeFrame(TBitmap32& bitmap, int32_t width, int32_t height, QString& msg) const {
  if (!FLoaded) return false;
  bitmap.Delete();

  TBitmap32 skin;
  if (!FFrameBitmap.Empty()) {
    skin = FFrameBitmap;
  } else if (!FBmpPath.isEmpty()) {
    const TLoadResult result = LoadPicture(FBmpPath, skin);
    if (!result.Ok && result.Failure == TLoadFailure::NoMemory) throw FramePictureShortage();
    if (!result.Ok) throw EZantError((QStringLiteral("액자 그림을 읽을 수 없습니다.\n") + result.Error).toStdString());
  }
  if (skin.Empty() || width <= 0 || height <= 0) return false;
  skin.ResetAlpha(255);
  skin.DrawMode = TDrawMode::dmOpaque;
  skin.Resampler = TResamplerKind::Nearest;

  bitmap.SetSize(width, height);
  bitmap.Clear(kFrameHoleColor);

  const int64_t W = width, H = height, SW = skin.Width(), SH = skin.Height();
  const TPoint UL = FUpLeft, UM = FUpMid, UR = FUpRight, CL = FCtLeft, CR = FCtRight, BL = FBtLeft,
               BM = FBtMid, BR = FBtRight;
  const bool tile = FStretchMode != 0;
  TPiecePainter paint(skin, bitmap);
  const auto piece = [&msg](int i) { msg = QString::fromUtf8(kPieceMessages[i]); };

  // Corners are copied one to one; an inverted source (a negative size) draws nothing.
  piece(0);
  paint.Copy(0, 0, MakeRect(0, 0, UL.X, UL.Y));

  piece(1);
  {
    const TRect src = MakeRect(UL.X, 0, int64_t(UL.X) + UM.X, UM.Y);
    if (tile)
      paint.Repeat(UL.X, 0, src, true);
    else
      paint.Stretch(MakeRect(UL.X, 0, UL.X + (W - UR.X), UM.Y), src);
  }

  piece(2);
  paint.Copy(W - UR.X, 0, MakeRect(SW - UR.X, 0, SW, UR.Y));

  piece(3);
  {
    const TRect src = MakeRect(0, UL.Y, CL.X, int64_t(UL.Y) + CL.Y);
    if (tile)
      paint.Repeat(0, UL.Y, src, false);
    else
      paint.Stretch(MakeRect(0, UL.Y, CL.X, UL.Y + (H - BL.Y)), src);
  }

  piece(4);
  // The stretched right edge is cut where the top-right corner begins (where the frame
  // maker's guides put it); the repeated one flush with the skin's right side.
  if (tile)
    paint.Repeat(W - CR.X, UR.Y, MakeRect(SW - CR.X, UR.Y, SW, int64_t(UR.Y) + CR.Y), false);
  else
    paint.Stretch(MakeRect(W - CR.X, UR.Y, W, UR.Y + (H - BR.Y)),
                  MakeRect(SW - UR.X, UR.Y, SW - UR.X + CR.X, int64_t(UR.Y) + CR.Y));

  piece(5);
  paint.Copy(0, H - BL.Y, MakeRect(0, SH - BL.Y, BL.X, SH));

  piece(6);
  {
    const TRect src = MakeRect(BL.X, SH - BM.Y, int64_t(BL.X) + BM.X, SH);
    if (tile)
      paint.Repeat(BL.X, H - BM.Y, src, true);
    else
      paint.Stretch(MakeRect(BL.X, H - BM.Y, BL.X + (W - BR.X), H), src);
  }

  piece(7);
  if (BR.X != 0) paint.Copy(W - BR.X, H - BR.Y, MakeRect(SW - BR.X, SH - BR.Y, SW, SH));

  // The hole: everywhere untouched is still the hole colour, so only what a piece
  // covered inside it needs cutting again.
  const int64_t holeW = W - FExtraSpace.X, holeH = H - FExtraSpace.Y;
  if (holeW > 0 && holeH > 0) {
    const TRect hole = IntersectRect(
        MakeRect(FPicDrawPt.X, FPicDrawPt.Y, FPicDrawPt.X + holeW, FPicDrawPt.Y + holeH), bitmap.BoundsRect());
    for (const TRect& covered : paint.Covered()) {
      const TRect r = IntersectRect(covered, hole);
      if (!r.IsEmpty()) bitmap.FillRect(r.Left, r.Top, r.Right, r.Bottom, kFrameHoleColor);
    }
  }

  bitmap.DrawMode = TDrawMode::dmBlend;
  bitmap.MasterAlpha = 255;
  return true;
}

void TPhotoWorksToZFrame::MakeThumbnail() {
  TBitmap32 backdrop(260, 200);
  backdrop.Clear(Color32(128, 128, 128));
  TBitmap32 frame;
  if (!MakeFrame(frame, backdrop.Width(), backdrop.Height())) return;
  frame.DrawTo(backdrop, 0, 0);
  TBitmap32 small(130, 100);
  backdrop.DrawMode = TDrawMode::dmOpaque;
  backdrop.Resampler = TResamplerKind::Nearest;
  backdrop.DrawTo(small, small.BoundsRect());
  small.ResetAlpha(255);
  FThumbnail.Assign(small);
}

bool TPhotoWorksToZFrame::GetThumbnailBitmap(TBitmap32& bitmap) const {
  try {
    return FThumbnail.Decode(bitmap) && !bitmap.Empty();
  } catch (const std::bad_alloc&) {
    throw FramePictureShortage();
  }
}

}  // namespace zant
