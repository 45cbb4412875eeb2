#include "uModifyThread.h"

#include <QFile>
#include <QFileInfo>

#include "Errors.h"
#include "Exif.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PictureFile.h"
#include "Random.h"
#include "uContentClass.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::batch {

namespace {

// How many failed photos the completion text names before it only counts the rest.
constexpr int kNamedFailures = 20;

QString AbsolutePath(const QString& path) {
  const QFileInfo fi(path);
  const QString canonical = fi.canonicalFilePath();
  return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// The camera data a signature may print.
TSignatureExif ReadSignatureExif(const QString& fileName) {
  TExif exif;
  exif.ReadFromFile(fileName);
  TSignatureExif s;
  s.HasExif = exif.HasExif;
  s.Make = exif.Make;
  s.Model = exif.Model;
  s.HasShutter = exif.HasShutterSpeedValue;
  s.ShutterApex = exif.ShutterSpeedValue;
  s.HasAperture = exif.HasApertureValue;
  s.ApertureApex = exif.ApertureValue;
  s.Iso = exif.ISOSpeed;
  s.DateTime = exif.DateTime;
  s.DateTimeOriginal = exif.DateTimeOriginal;
  return s;
}

}  // namespace

TFileNameList MakeFileItem(const QString& path) {
  const QFileInfo fi(path);
  TFileNameList item;
  QString folder = fi.path();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  item.FSrcFolder = folder;
  item.FSrcName = fi.fileName();
  item.FDstFolder = folder;
  item.FDstName = item.FSrcName;
  return item;
}

namespace {

// The jobs by the worker's numbers (0: renaming, done by the window itself).
QString JobName(int job) {
  switch (job) {
    case 1: return QStringLiteral("형식변경");
    case 2: return QStringLiteral("크기변경");
    case 3: return QStringLiteral("회전변경");
    case 4: return QStringLiteral("서명하기");
    case 5: return QStringLiteral("로고입력");
    case 6: return QStringLiteral("배경합성");
    case 7: return QStringLiteral("필터적용");
    default: return QStringLiteral("이름변경");
  }
}

}  // namespace

QString JobCompletionText(int job) { return JobName(job) + QStringLiteral(" 작업이 완료 되었습니다."); }

QString JobFailureText(int job) {
  return JobName(job) + QStringLiteral(" 작업을 하지 못했습니다. 변경된 파일이 없습니다.");
}

TModifyThread::TModifyThread(const std::vector<TFileNameList>& FileList, QObject* parent)
    : QThread(parent), FFileList(FileList) {}

TModifyThread::~TModifyThread() {
  FCancelled = true;
  wait();
}

void TModifyThread::StartJob(int Job) {
  FJob = Job;
  // Random borders differ from one run to the next.
  if (!FRandomFiles.isEmpty()) Randomize();
  start(QThread::HighPriority);
}

void TModifyThread::CancelWork() {
  if (FTerminated.exchange(true)) return;
  FCancelled = true;
  emit WorkCancel(FDeleteSource);
}

void TModifyThread::SetExifOptions(const QString& Caption, bool Make, bool Model, bool Shutter, bool Aperture,
                                   bool Iso, bool DateTime) {
  FCaption = Caption;
  FExifFields = TSignatureFields{Make, Model, Shutter, Aperture, Iso, DateTime};
}

bool TModifyThread::LoadBackgroundImage(const QString& FileName) {
  FBackground.Delete();
  CQelImage image(true);
  image.LoadFromFile(FileName);
  image.ToBitmap32(FBackground);
  FBackground.DrawMode = TDrawMode::dmBlend;
  FBackground.MasterAlpha = 255;
  return !FBackground.Empty();
}

bool TModifyThread::RenderFrame(const QString& FileName, int32_t Width, int32_t Height, QString* error) {
  FBackground.Delete();
  try {
    TPhotoWorksToZFrame frame;
    if (frame.LoadFromZTFrame(FileName)) frame.MakeFrame(FBackground, Width, Height);
  } catch (const EZantError& e) {
    FBackground.Delete();
    if (error) *error = QString::fromUtf8(e.what());
    return false;
  }
  if (FBackground.Empty() && error) *error = QStringLiteral("액자 파일을 읽을 수 없습니다.");
  return !FBackground.Empty();
}

void TModifyThread::run() { Execute(); }

void TModifyThread::Execute() {
  for (FIndex = 0; FIndex < int(FFileList.size()); ++FIndex) {
    if (FCancelled) return;  // the cancel was reported when it was asked for
    QString why;
    TOutcome outcome;
    try {
      outcome = ProcessItem(FIndex, why);
    } catch (const std::exception& e) {
      outcome = TOutcome::Failed;
      why = QString::fromUtf8(e.what());
    }
    switch (outcome) {
      case TOutcome::Done:
        ++FDone;
        if (FSourceDamaged && FDamagedNames.size() < kNamedFailures) FDamagedNames << FFileList[size_t(FIndex)].FSrcName;
        break;
      case TOutcome::Skipped: ++FSkipped; break;
      case TOutcome::Failed:
        ++FFailed;
        if (FFailedNames.size() < kNamedFailures)
          FFailedNames << FFileList[size_t(FIndex)].FSrcName + QStringLiteral(" - ") + why;
        break;
    }
  }
  if (FTerminated.exchange(true)) return;
  emit WorkDone(FDeleteSource, CompletionText(), FDone, FFailed);
}

QString TModifyThread::CompletionText() const {
  QString text = FDone == 0 && FFailed > 0 ? JobFailureText(FJob) : JobCompletionText(FJob);
  text += QStringLiteral("\n\n변경 %1개, 건너뜀 %2개, 실패 %3개").arg(FDone).arg(FSkipped).arg(FFailed);
  if (FFailed > 0) {
    text += QStringLiteral("\n\n변경하지 못한 파일 (원본은 그대로 남아 있습니다):");
    for (const QString& name : FFailedNames) text += QStringLiteral("\n") + name;
    if (FFailed > FFailedNames.size()) text += QStringLiteral("\n외 %1개").arg(FFailed - FFailedNames.size());
  }
  if (!FDamagedNames.isEmpty()) {
    text += QStringLiteral("\n\n손상된 원본이라 읽을 수 있는 부분만 변경한 파일 (원본은 그대로 남아 있습니다):");
    for (const QString& name : FDamagedNames) text += QStringLiteral("\n") + name;
  }
  return text;
}

TModifyThread::TOutcome TModifyThread::ProcessItem(int index, QString& why) {
  const TFileNameList& item = FFileList[size_t(index)];
  FSrcPath = item.FSrcFolder + item.FSrcName;
  TBitmap32 picture;
  if (!LoadSource(FSrcPath, picture, why)) return TOutcome::Failed;
  emit WorkProgress(index, item.FDstName);

  const QString target = item.FDstFolder + item.FDstName;
  const TOutcome prepared = PrepareTarget(target, why);
  if (prepared != TOutcome::Done) return prepared;

  TOutcome outcome = TOutcome::Done;
  if (!RunStep(picture, item, outcome, why)) return outcome;
  const bool saved = FJob == 1 ? SaveFormat(picture, target, why) : SaveByExtension(picture, target, why);
  if (!saved) return TOutcome::Failed;

  // Only now, with the result in place, may the source go; a result written over its
  // own source is the source.
  // A damaged source may hold more than this decoder could read: it is never deleted.
  if (FDeleteSource && !FSourceDamaged && AbsolutePath(FSrcPath) != AbsolutePath(target) && !QFile::remove(FSrcPath)) {
    why = QStringLiteral("원본 파일을 삭제하지 못했습니다.");
    return TOutcome::Failed;
  }
  return TOutcome::Done;
}

bool TModifyThread::LoadSource(const QString& path, TBitmap32& picture, QString& why) {
  FSourceDamaged = false;
  if (!QFileInfo::exists(path)) {
    why = QStringLiteral("원본 파일이 없습니다.");
    return false;
  }
  TLoadOptions options;
  QByteArray data;
  if (!ReadWholeFile(path, data)) {
    why = QStringLiteral("원본 파일을 읽을 수 없습니다.");
    return false;
  }
  // A JPEG that is reduced anyway may be decoded at a reduced DCT scale, as long as the
  // decoded picture stays at least as large as the result.
  int32_t fw = 0, fh = 0;
  int components = 0;
  if (FJob == 2 && ReadJpegInfo(data, fw, fh, components)) {
    const TSizeF s = ResizeTarget(FResize, fw, fh);
    if (ChooseResizeFilter(s, FResize.Quality) != TResizeFilter::None) {
      ResizePixels(s, options.MinWidth, options.MinHeight);
    }
  }
  FSourceExif.clear();
  const TLoadResult r = LoadPictureFromMemory(data, picture, options, path);
  if (!r.Ok || picture.Empty()) {
    why = r.Error.isEmpty() ? QStringLiteral("그림을 읽을 수 없습니다.") : r.Error;
    picture.Delete();
    return false;
  }
  // A damaged source (often whole but for a lost restart marker) is changed as far as it
  // decodes; the completion text names it, so grey gaps are never passed off as whole.
  FSourceDamaged = r.Damaged;
  // Date taken and camera stay with the photo; the picture is upright by now.
  FSourceExif = r.Exif;
  if (FJob == 2) {
    // The new size follows the picture's size in the file, not the decoded one.
    FResizeFull = {r.FullWidth, r.FullHeight};
  }
  return true;
}

TModifyThread::TOutcome TModifyThread::PrepareTarget(const QString& target, QString& why) {
  const QString folder = QFileInfo(target).path();
  QString cause;
  if (!ForceFolder(folder, &cause)) {
    why = QStringLiteral("저장할 폴더를 만들 수 없습니다. ") + cause;
    return TOutcome::Failed;
  }
  if (!QFileInfo::exists(target)) return TOutcome::Done;
  switch (FDupMode) {
    case 1: return TOutcome::Skipped;
    case 2: return TOutcome::Done;
    default: break;
  }
  if (FDupAnswer == 1) return TOutcome::Done;
  if (FDupAnswer == 2) return TOutcome::Skipped;
  const QString text = QStringLiteral("변경후의 파일 : ") + target +
                       QStringLiteral("\n내용 : 변경파일후의 파일이름과 동일한 파일이 이미 컴퓨터에 존재합니다.\n\n"
                                      "예(Y) - 모든 중복파일 덮어쓰기...\n"
                                      "아니오(N) - 모든 중복파일 변경안함...\n"
                                      "취소 - 현재파일만 변경안함...");
  const int answer = FAskDuplicate ? FAskDuplicate(text) : kAnswerCancel;
  if (answer == kAnswerYes) {
    FDupAnswer = 1;
    return TOutcome::Done;
  }
  if (answer == kAnswerNo) FDupAnswer = 2;
  return TOutcome::Skipped;
}

bool TModifyThread::RunStep(TBitmap32& picture, const TFileNameList& item, TOutcome& outcome, QString& why) {
  (void)item;
  switch (FJob) {
    case 1: return true;  // the format is the writer's business
    case 2: {
      const TSizeF s = ResizeTarget(FResize, FResizeFull.X, FResizeFull.Y);
      if (FResize.Mode == 1 && (FResize.Width <= 0 || FResize.Height <= 0)) {
        why = QStringLiteral("크기가 올바르지 않습니다.");
        outcome = TOutcome::Failed;
        return false;
      }
      int32_t w = 0, h = 0;
      ResizePixels(s, w, h);
      TResamplerKind kind = TResamplerKind::Nearest;
      switch (ChooseResizeFilter(s, FResize.Quality)) {
        case TResizeFilter::None: return true;
        case TResizeFilter::Nearest: kind = TResamplerKind::Nearest; break;
        case TResizeFilter::FastLinear: kind = TResamplerKind::Linear; break;
        case TResizeFilter::Bicubic: kind = TResamplerKind::Bicubic; break;
      }
      if (!BitmapSizeAllowed(w, h)) {
        why = QStringLiteral("새 크기가 너무 큽니다.");
        outcome = TOutcome::Failed;
        return false;
      }
      TBitmap32 resized;
      ResampleBitmap(picture, resized, w, h, kind);
      picture = std::move(resized);
      return true;
    }
    case 3: ApplyRotation(picture, FRotateOp, FRotateAxis); return true;
    case 4: {
      const TSignatureExif exif = ReadSignatureExif(FSrcPath);
      const QString text = FExifMode ? ExifText(exif, FCaption, FExifFields)
                                     : FileDateText(exif, QFileInfo(FSrcPath).lastModified());
      if (text.isEmpty()) {
        outcome = TOutcome::Skipped;
        return false;
      }
      DrawSignature(picture, text, FSignStyle);
      return true;
    }
    case 5: {
      TBitmap32 logo;
      for (int i = 0; i < 4; ++i) {
        LoadLogoBitmap(FUseLogo[i], FLogoFile[i], logo, FLogoAlpha[i]);
        DrawLogo(picture, logo, FLogoRect[i]);
      }
      return true;
    }
    case 6: {
      if (!FRandomFiles.isEmpty()) {
        // A pick that loads nothing fails this photo; the last photo's border must
        // never stand in for it.
        const QString pick = FRandomFiles[Random(int32_t(FRandomFiles.size()))];
        const bool ok = FBorderKind ? LoadBackgroundImage(pick)
                                    : RenderFrame(pick, picture.Width(), picture.Height(), &why);
        if (!ok) {
          if (why.isEmpty()) why = QStringLiteral("배경 파일을 읽을 수 없습니다: ") + QFileInfo(pick).fileName();
          outcome = TOutcome::Failed;
          return false;
        }
      } else if (!FBorderKind) {
        if (!RenderFrame(FFrameFile, picture.Width(), picture.Height(), &why)) {
          outcome = TOutcome::Failed;
          return false;
        }
      }
      if (FBackground.Empty()) {
        why = QStringLiteral("합성할 배경이 없습니다.");
        outcome = TOutcome::Failed;
        return false;
      }
      DrawBackground(picture, FBackground);
      return true;
    }
    case 7: ApplyBatchFilter(picture, FFilter); return true;
    default:
      outcome = TOutcome::Skipped;
      return false;
  }
}

bool TModifyThread::SaveByExtension(const TBitmap32& picture, const QString& target, QString& why) {
  TSaveOptions options;
  options.Quality = FJpegQuality;  // ".jpg" and ".jpeg" alike
  options.BmpBitCount = 24;
  options.Exif = FSourceExif;
  QString error;
  if (SavePicture(picture, target, options, &error)) return true;
  why = error.isEmpty() ? QStringLiteral("파일을 저장할 수 없습니다.") : error;
  return false;
}

bool TModifyThread::SaveFormat(const TBitmap32& picture, const QString& target, QString& why) {
  static const TPictureFormat formats[] = {TPictureFormat::Jpeg, TPictureFormat::Bmp, TPictureFormat::Tiff,
                                           TPictureFormat::Pcx, TPictureFormat::Gif};
  if (FFormat < 0 || FFormat > 4) {
    why = QStringLiteral("알 수 없는 형식입니다.");
    return false;
  }
  TSaveOptions options;
  options.Quality = FJpegQuality;
  options.Exif = FSourceExif;
  if (FBitDepth == 8) {
    options.BmpBitCount = 8;
    options.Palette256 = true;
  }
  QByteArray data;
  QString error;
  if (EncodePicture(picture, formats[FFormat], data, options, &error) && WriteFileAtomically(target, data, &error))
    return true;
  why = error.isEmpty() ? QStringLiteral("파일을 저장할 수 없습니다.") : error;
  return false;
}

}  // namespace zant::batch
