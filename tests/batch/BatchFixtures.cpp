#include "BatchFixtures.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include "PictureFile.h"

namespace zant::batch::test {

TBitmap32 MakeGradient(int32_t w, int32_t h) {
  TBitmap32 b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32(uint8_t(x * 255 / std::max(1, w - 1)), uint8_t(y * 255 / std::max(1, h - 1)), 90));
  return b;
}

QString WritePhoto(const QString& folder, const QString& name, int32_t w, int32_t h) {
  const QString path = folder + name;
  TSaveOptions o;
  o.Quality = 95;
  if (!SavePicture(MakeGradient(w, h), path, o)) return QString();
  return path;
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

void Put16(QByteArray& b, uint32_t v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

struct Tag {
  uint16_t tag, type;
  uint32_t count;
  QByteArray data;
};

}  // namespace

QByteArray MakeDng(int w, int h) {
  QByteArray pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put16(pixels, uint32_t(200 + (x * 3000) / w + (y * 600) / h));
  const auto shorts = [](std::initializer_list<uint32_t> v) {
    QByteArray d;
    for (uint32_t x : v) Put16(d, x);
    return d;
  };
  const auto longs = [](std::initializer_list<uint32_t> v) {
    QByteArray d;
    for (uint32_t x : v) Put32(d, x);
    return d;
  };
  const QByteArray model("Zant Test Camera\0", 17);
  std::vector<Tag> tags = {
      {254, 4, 1, longs({0})},
      {256, 4, 1, longs({uint32_t(w)})},
      {257, 4, 1, longs({uint32_t(h)})},
      {258, 3, 1, shorts({16})},
      {259, 3, 1, shorts({1})},
      {262, 3, 1, shorts({32803})},
      {271, 2, 5, QByteArray("Zant\0", 5)},
      {272, 2, uint32_t(model.size()), model},
      {273, 4, 1, longs({0})},  // the pixels' place, set below
      {274, 3, 1, shorts({1})},
      {277, 3, 1, shorts({1})},
      {278, 4, 1, longs({uint32_t(h)})},
      {279, 4, 1, longs({uint32_t(pixels.size())})},
      {284, 3, 1, shorts({1})},
      {33421, 3, 2, shorts({2, 2})},
      {33422, 1, 4, QByteArray("\0\1\1\2", 4)},
      {50706, 1, 4, QByteArray("\1\4\0\0", 4)},
      {50708, 2, uint32_t(model.size()), model},
      {50714, 4, 1, longs({0})},
      {50717, 4, 1, longs({4095})},
      {50721, 10, 9, longs({1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1})},
      {50728, 5, 3, longs({1, 1, 1, 1, 1, 1})},
      {50778, 3, 1, shorts({21})},
  };
  QByteArray f("II*\0", 4);
  Put32(f, 8);
  const uint32_t ifdSize = 2 + 12 * uint32_t(tags.size()) + 4;
  const uint32_t extra = 8 + ifdSize;
  QByteArray tail;
  // Values that do not fit the entry go after the directory, then the pixels.
  QByteArray entries;
  for (const Tag& t : tags) {
    Put16(entries, t.tag);
    Put16(entries, t.type);
    Put32(entries, t.count);
    if (t.data.size() <= 4) {
      entries += t.data + QByteArray(4 - t.data.size(), 0);
    } else {
      Put32(entries, extra + uint32_t(tail.size()));
      tail += t.data;
      if (tail.size() & 1) tail += '\0';
    }
  }
  const uint32_t pixelsAt = extra + uint32_t(tail.size());
  // Patch StripOffsets (the 9th entry) now that the pixels' place is known.
  const int stripEntry = 8;
  QByteArray at;
  Put32(at, pixelsAt);
  entries.replace(stripEntry * 12 + 8, 4, at);
  Put16(f, uint32_t(tags.size()));
  f += entries;
  Put32(f, 0);
  f += tail;
  f += pixels;
  return f;
}

bool EndedAsQtTells(const QThread& thread) {
  const QDeadlineTimer limit(60000);
  while (!thread.isFinished()) {
    if (limit.hasExpired()) return false;
    QThread::msleep(1);
  }
  return true;
}

QString Identify(const QString& format, const QString& path) {
  QProcess p;
  p.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TBatchSettings EverySettingChanged(const QString& logoFolder) {
  TBatchSettings s;
  s.SavePlace = TSavePlace::Target;
  s.PathSub = "작게";
  s.PathTarget = "/home/me/out";
  s.CheckAddString = true;
  s.AddString = "x_";
  s.CheckDeleteFile = true;
  s.QuestionDuplicate = TDupRule::Overwrite;
  s.JpegQuality = 77;
  s.FileFormat = TSaveFormat::Pcx;
  s.FileBit = 1;
  s.ResizeWork = TResizeMode::OneSide;
  s.RatioValue = 250;
  s.SizePixelWidth = "1024";
  s.SizePixelHeight = "768";
  s.SizePixelCheck = false;
  s.SizeSpecOption = TResizeSide::Short;
  s.SizeSpecValue = "1600";
  s.ResizeQuality = TQuality::High;
  s.RotateWork = 1;
  s.RotateOption = TRotateOp::Turn180;
  s.RotateComboSpecOption = TRotateAxis::Short;
  s.RotateSpecOption = 1;
  s.RotateQuality = TQuality::High;
  s.RenameWork = TRenameMode::Replace;
  s.FrontString = "F";
  s.BackString = "B";
  s.ChangeSourceString = "DSC";
  s.ChangeDstString = "_";
  s.SignatureWork = 1;
  s.OptionMake = s.OptionModel = s.OptionShutter = s.OptionAperture = s.OptionIso = s.OptionDateTime = true;
  s.SignaturePos = 3;
  s.SignatureFontName = "돋움";
  s.SignatureFontColor = 0x123456;
  s.SignatureFontShadow = false;
  s.SignatureShadowColor = 0x654321;
  s.SignatureBlendValue = 99;
  for (int i = 0; i < 4; ++i) {
    s.UseLogo[i] = i % 2 == 0;
    s.LogoFileName[i] = logoFolder + QStringLiteral("%1.png").arg(i);
    s.LogoRect[i] = TRect{-5 + i, 10, 300, 200 + i};
    s.LogoAlpha[i] = 10 + i;
  }
  s.LogoSample = TPoint{2400, 15000};
  s.BorderWork = TBackgroundKind::Frame;
  s.RandomBorder = true;
  s.SelectBorderIndex = 4;
  s.SelectFrameIndex = 6;
  s.FilterWork = TBatchFilter::Sepia;
  return s;
}

}  // namespace zant::batch::test
