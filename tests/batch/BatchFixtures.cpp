/*
 * Builds the inputs and checks that the batch tests share: a gradient picture and a photo file
 * saved from it, a file's bytes, a bounded wait for a Qt thread to finish, ImageMagick identify's
 * output, and a batch settings record filled field by field. WritePhoto saves MakeGradient's
 * picture, so turns, flips and filters leave a visible trace in the output. The thread wait and
 * identify both give up after kHangMs.
 */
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
  // The name is appended directly, so folder must end with a separator.
  const QString path = folder + name;
  TSaveOptions o;
  o.Quality = 95;
  if (!SavePicture(MakeGradient(w, h), path, o)) return QString();
  return path;
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  // A missing or unreadable file gives the same empty result as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool EndedAsQtTells(const QThread& thread) {
  const QDeadlineTimer limit(zant::test::kHangMs);
  // Polls isFinished every millisecond instead of waiting on the thread, and gives false once
  // kHangMs has passed.
  while (!thread.isFinished()) {
    if (limit.hasExpired()) return false;
    QThread::msleep(1);
  }
  return true;
}

QString Identify(const QString& format, const QString& path) {
  QProcess p;
  p.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
  // A timeout and a non-zero exit both give an empty string.
  if (!p.waitForFinished(zant::test::kHangMs) || p.exitCode() != 0) return QString();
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
    // Each slot's flag, rect and alpha depend on i, so slots swapped on a round trip would not
    // compare equal.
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
