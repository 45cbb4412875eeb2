#include "uModifyThread.h"

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>

#include "Errors.h"
#include "Exif.h"
#include "FileUtil.h"
#include "Folders.h"
#include "PictureFile.h"
#include "uNamedList.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::batch {

namespace {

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

namespace {

QString JobName(TBatchJobKind job) {
  switch (job) {
    case TBatchJobKind::Format: return QStringLiteral("형식변경");
    case TBatchJobKind::Resize: return QStringLiteral("크기변경");
    case TBatchJobKind::Rotate: return QStringLiteral("회전변경");
    case TBatchJobKind::Signature: return QStringLiteral("서명하기");
    case TBatchJobKind::Logo: return QStringLiteral("로고입력");
    case TBatchJobKind::Background: return QStringLiteral("배경합성");
    case TBatchJobKind::Filter: return QStringLiteral("필터적용");
    case TBatchJobKind::Rename: break;
  }
  return QStringLiteral("이름변경");
}

}  // namespace

QString JobCompletionText(TBatchJobKind job) { return JobName(job) + QStringLiteral(" 작업이 완료 되었습니다."); }

QString JobFailureText(TBatchJobKind job) {
  return JobName(job) + QStringLiteral(" 작업을 하지 못했습니다. 변경된 파일이 없습니다.");
}

// An answer to the duplicate question as it travels from the window's thread to the
// waiting worker; Done once it is given or the wait was cancelled.
// (Standard locks: the waiting is then visible to the thread checker, too.)
struct TModifyThread::TAnswer {
  std::mutex Lock;
  std::condition_variable Given;
  int Value = kAnswerCancel;
  bool Done = false;

  bool IsDone() {
    std::lock_guard lock(Lock);
    return Done;
  }

  void Give(int value) {
    std::lock_guard lock(Lock);
    if (Done) return;
    Value = value;
    Done = true;
    Given.notify_all();
  }

  int Wait() {
    std::unique_lock lock(Lock);
    Given.wait(lock, [this] { return Done; });
    return Value;
  }
};

TModifyThread::TModifyThread(const TBatchJob& Job, QObject* parent)
    : QThread(parent), FJob(Job), FBackground(std::move(FJob.Background)) {
  // On the window's thread once the run has ended, with what it noted.
  FEndReport.Prepare([this] {
    FEnd.Wait();
    emit WorkDone(FJob.DeleteSource && FJob.Kind != TBatchJobKind::Rename, MakeCompletionText(), FDone, FFailed,
                  FDamaged > 0);
  });
}

TModifyThread::~TModifyThread() {
  Halt();
  wait();
  // The members the run wrote are destroyed next.
  FEnd.Wait();
}

const TModifyThread& TModifyThread::Ended() const {
  FEnd.Wait();
  return *this;
}

void TModifyThread::StartJob() {
  // Random borders differ from one run to the next.
  if (FJob.RandomBorder) {
    Randomize();
    FRandom = TRandomStream();
  }
  start(QThread::HighPriority);
}

void TModifyThread::CancelWork() {
  if (FTerminated.exchange(true)) return;
  Halt();
  emit WorkCancel(FJob.DeleteSource);
}

// No photo is begun after the one in hand, and a duplicate question the worker waits on
// is answered "this file only". A rename in hand finishes and is reported first.
void TModifyThread::Halt() {
  std::lock_guard lock(FCancelLock);
  FCancelled = true;
  if (FPendingAnswer) FPendingAnswer->Give(kAnswerCancel);
}

// Under the cancel lock: a progress report is never sent after the cancel report, and a
// cancel asked for meanwhile is reported after it.
void TModifyThread::ReportProgress(int index, const QString& name) {
  std::lock_guard lock(FCancelLock);
  if (FCancelled) return;
  emit WorkProgress(index, name);
}

bool TModifyThread::RenderFrame(const QString& FileName, int32_t Width, int32_t Height, QString& why) {
  FBackground.Delete();
  bool made = false;
  try {
    TPhotoWorksToZFrame frame;
    made = frame.LoadFromZTFrame(FileName) && frame.MakeFrame(FBackground, Width, Height);
  } catch (const EZantError& e) {
    FBackground.Delete();
    why = UserErrorText(e);
    return false;
  } catch (const EOutOfMemory& e) {  // the frame's picture, in its own words
    FBackground.Delete();
    why = UserErrorText(e);
    return false;
  }
  if (!made || FBackground.Empty()) {
    FBackground.Delete();
    why = QStringLiteral("액자 파일을 읽을 수 없습니다.");
    return false;
  }
  return true;
}

void TModifyThread::run() {
  const TThreadEnd::TRun running(FEnd);
  // Nothing leaves the thread (that would end the program): a run stopped by a shortage
  // outside its photos' own (its list of targets, say) ends with its report all the same.
  try {
    Execute();
  } catch (...) {
    if (!FTerminated.exchange(true)) FEndReport.Post();
  }
}

void TModifyThread::Execute() {
  const std::vector<TFileNameList>& files = FJob.Files.FFileList;
  const bool renaming = FJob.Kind == TBatchJobKind::Rename;
  for (FIndex = 0; FIndex < int(files.size()); ++FIndex) {
    if (FCancelled) return;  // the cancel was reported when it was asked for
    QString why;
    TOutcome outcome;
    try {
      outcome = renaming ? RenameItem(FIndex) : ProcessItem(FIndex, why);
    } catch (const std::exception& e) {
      outcome = TOutcome::Failed;
      why = UserErrorTextOrShortage(e);
    }
    const TFileNameList& item = files[size_t(FIndex)];
    switch (outcome) {
      case TOutcome::Done:
        ++FDone;
        if (FSourceDamaged) {
          ++FDamaged;
          NoteNameOf(FDamagedNames, [&] { return item.FSrcName; });
        }
        break;
      case TOutcome::Skipped:
        ++FSkipped;
        NoteNameOf(FSkippedNames, [&] {
          return renaming || why.isEmpty() ? item.FSrcName : item.FSrcName + QStringLiteral(" - ") + why;
        });
        break;
      case TOutcome::Failed:
        ++FFailed;
        NoteNameOf(FFailedNames, [&] {
          return renaming ? item.FSrcName + QStringLiteral(" -> ") + item.FDstName
                          : item.FSrcName + QStringLiteral(" - ") + why;
        });
        break;
    }
  }
  if (FTerminated.exchange(true)) return;
  const bool deleted = FJob.DeleteSource && !renaming;
  try {
    emit WorkDone(deleted, MakeCompletionText(), FDone, FFailed, FDamaged > 0);
  } catch (const std::bad_alloc&) {
    // No memory for the report's text or its copies: the report made before the run
    // makes it on the window's thread, once the run has ended.
    FEndReport.Post();
  }
}

QString TModifyThread::MakeCompletionText() const {
  QString text = FDone == 0 && FFailed > 0 ? JobFailureText(FJob.Kind) : JobCompletionText(FJob.Kind);
  // A photo changed only as far as its damaged source decodes is not counted as changed.
  text += QStringLiteral("\n\n변경 %1개").arg(FDone - FDamaged);
  if (FDamaged > 0) text += QStringLiteral(", 일부만 변경 %1개").arg(FDamaged);
  text += QStringLiteral(", 건너뜀 %1개, 실패 %2개").arg(FSkipped).arg(FFailed);
  if (FJob.Kind == TBatchJobKind::Rename) {
    if (FFailed > 0)
      text += NamedList(QStringLiteral("이름을 바꾸지 못한 파일 (같은 이름의 파일이 있거나 바꿀 수 없음):"),
                        FFailedNames, FFailed);
    // A rename skips a file only when the rule leaves its name as it is.
    if (FSkipped > 0)
      text += NamedList(QStringLiteral("이름을 바꾸지 않은 파일 (새 이름이 지금 이름과 같음):"), FSkippedNames, FSkipped);
    return text;
  }
  if (FFailed > 0)
    text += NamedList(QStringLiteral("변경하지 못한 파일 (원본은 그대로 남아 있습니다):"), FFailedNames, FFailed);
  if (FSkipped > 0) text += NamedList(QStringLiteral("건너뛴 파일:"), FSkippedNames, FSkipped);
  if (FDamaged > 0)
    text += NamedList(QStringLiteral("손상된 원본이라 읽을 수 있는 부분만 변경한 파일 (원본은 그대로 남아 있습니다):"),
                      FDamagedNames, FDamaged);
  return text;
}

TModifyThread::TOutcome TModifyThread::RenameItem(int index) {
  TFileNameList& item = FJob.Files.FFileList[size_t(index)];
  ReportProgress(index, item.FSrcName);
  if (item.FDstName == item.FSrcName || item.FDstName.isEmpty()) return TOutcome::Skipped;
  const QString from = item.FSrcFolder + item.FSrcName, to = item.FSrcFolder + item.FDstName;
  std::lock_guard lock(FCancelLock);
  if (FCancelled) return TOutcome::Skipped;  // the loop stops before the next one
  // One rename of the file system: the file has either name, never a copy of both. It
  // never replaces a file that is already there.
  if (QFileInfo::exists(to) || !QFile::rename(from, to)) return TOutcome::Failed;
  emit ItemRenamed(item.FSrcFolder, item.FSrcName, item.FDstName);
  item.FSrcName = item.FDstName;
  return TOutcome::Done;
}

TModifyThread::TOutcome TModifyThread::ProcessItem(int index, QString& why) {
  const TFileNameList& item = FJob.Files.FFileList[size_t(index)];
  FSrcPath = item.FSrcFolder + item.FSrcName;
  TBitmap32 picture;
  if (!LoadSource(FSrcPath, picture, why)) return TOutcome::Failed;
  ReportProgress(index, item.FDstName);

  const QString target = item.FDstFolder + item.FDstName;
  // A damaged source may hold more than this decoder could read: it is never written
  // over, as it is never deleted.
  if (FSourceDamaged && AbsolutePath(FSrcPath) == AbsolutePath(target)) {
    why = QStringLiteral("원본이 손상되어 있어 덮어쓰지 않았습니다.");
    return TOutcome::Failed;
  }
  const TOutcome prepared = PrepareTarget(target, why);
  if (prepared != TOutcome::Done) return prepared;

  TOutcome outcome = TOutcome::Done;
  if (!RunStep(picture, outcome, why)) return outcome;
  const bool saved =
      FJob.Kind == TBatchJobKind::Format ? SaveFormat(picture, target, why) : SaveByExtension(picture, target, why);
  if (!saved) return TOutcome::Failed;

  // Only now, with the result in place, may the source go; a result written over its
  // own source is the source. A damaged source is never deleted.
  if (FJob.DeleteSource && !FSourceDamaged && AbsolutePath(FSrcPath) != AbsolutePath(target) && !QFile::remove(FSrcPath)) {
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
  if (FJob.Kind == TBatchJobKind::Resize && ReadJpegInfo(data, fw, fh, components)) {
    const TSizeF s = ResizeTarget(FJob.Resize, fw, fh);
    if (ChooseResizeFilter(s, FJob.Resize.Quality) != TResizeFilter::None) {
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
  if (FJob.Kind == TBatchJobKind::Resize) {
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
  const auto kept = [&why] {
    why = QStringLiteral("같은 이름의 파일이 이미 있어 그대로 두었습니다.");
    return TOutcome::Skipped;
  };
  switch (FJob.DupRule) {
    case TDupRule::Skip: return kept();
    case TDupRule::Overwrite: return TOutcome::Done;
    case TDupRule::Ask: break;
  }
  if (FDupAnswer == TDupAnswer::OverwriteAll) return TOutcome::Done;
  if (FDupAnswer == TDupAnswer::SkipAll) return kept();
  const QString text = QStringLiteral("변경후의 파일 : ") + target +
                       QStringLiteral("\n내용 : 변경파일후의 파일이름과 동일한 파일이 이미 컴퓨터에 존재합니다.\n\n"
                                      "예(Y) - 모든 중복파일 덮어쓰기...\n"
                                      "아니오(N) - 모든 중복파일 변경안함...\n"
                                      "취소 - 현재파일만 변경안함...");
  const int answer = AskDuplicate(text);
  if (answer == kAnswerYes) {
    FDupAnswer = TDupAnswer::OverwriteAll;
    return TOutcome::Done;
  }
  if (answer == kAnswerNo) FDupAnswer = TDupAnswer::SkipAll;
  return kept();
}

// The duplicate question, asked where SetAskDuplicate said; kAnswerCancel when it cannot
// be asked or the run was cancelled meanwhile.
void TModifyThread::SetAskDuplicate(std::function<int(const QString& text)> ask, QObject* context) {
  FAskDuplicate = std::move(ask);
  FAskContext = context;
  FAskHandOver.reset();
  if (context) {
    FAskHandOver = std::make_unique<TThreadHandOver>();
    FAskHandOver->moveToThread(context->thread());
  }
}

int TModifyThread::AskDuplicate(const QString& text) {
  if (!FAskDuplicate) return kAnswerCancel;
  if (!FAskHandOver) return FAskDuplicate(text);
  const auto answer = std::make_shared<TAnswer>();
  {
    std::lock_guard lock(FCancelLock);
    if (FCancelled) return kAnswerCancel;
    FPendingAnswer = answer;
  }
  // Dropped unasked when the context is gone first, and not asked once the wait was
  // cancelled; Halt ends the wait.
  FAskHandOver->Post([answer, ask = FAskDuplicate, context = FAskContext, text] {
    if (context && !answer->IsDone()) answer->Give(ask(text));
  });
  const int value = answer->Wait();
  std::lock_guard lock(FCancelLock);
  FPendingAnswer.reset();
  return value;
}

bool TModifyThread::RunStep(TBitmap32& picture, TOutcome& outcome, QString& why) {
  switch (FJob.Kind) {
    case TBatchJobKind::Format: return true;  // the format is the writer's business
    case TBatchJobKind::Resize: {
      const TResizeOptions& resize = FJob.Resize;
      const TSizeF s = ResizeTarget(resize, FResizeFull.X, FResizeFull.Y);
      if (resize.Mode == TResizeMode::Pixels && (resize.Width <= 0 || resize.Height <= 0)) {
        why = QStringLiteral("크기가 올바르지 않습니다.");
        outcome = TOutcome::Failed;
        return false;
      }
      int32_t w = 0, h = 0;
      ResizePixels(s, w, h);
      TResamplerKind kind = TResamplerKind::Nearest;
      switch (ChooseResizeFilter(s, resize.Quality)) {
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
    case TBatchJobKind::Rotate: ApplyRotation(picture, FJob.RotateOp, FJob.RotateAxis); return true;
    case TBatchJobKind::Signature: {
      const TSignatureExif exif = ReadSignatureExif(FSrcPath);
      const QString text = FJob.ExifMode ? ExifText(exif, FJob.Caption, FJob.ExifFields)
                                         : FileDateText(exif, QFileInfo(FSrcPath).lastModified());
      if (text.isEmpty()) {
        why = FJob.ExifMode ? QStringLiteral("서명에 넣을 촬영 정보(EXIF)가 없습니다.")
                            : QStringLiteral("촬영 날짜를 알 수 없습니다.");
        outcome = TOutcome::Skipped;
        return false;
      }
      DrawSignature(picture, text, FJob.SignStyle);
      return true;
    }
    case TBatchJobKind::Logo:
      if (DrawLogos(picture, why)) return true;
      outcome = TOutcome::Failed;
      return false;
    case TBatchJobKind::Background: {
      if (FJob.RandomBorder && !FJob.RandomFiles.isEmpty()) {
        // A pick that loads nothing fails this photo; the last photo's border must
        // never stand in for it.
        uint32_t n = 0;
        FRandom.Draw(uint32_t(FJob.RandomFiles.size()), &n, 1);
        const QString pick = FJob.RandomFiles[qsizetype(n)];
        const bool ok = FJob.BackgroundKind == TBackgroundKind::Border ? LoadBackgroundImage(pick, FBackground)
                                        : RenderFrame(pick, picture.Width(), picture.Height(), why);
        if (!ok) {
          if (why.isEmpty()) why = QStringLiteral("배경 파일을 읽을 수 없습니다: ") + QFileInfo(pick).fileName();
          outcome = TOutcome::Failed;
          return false;
        }
      } else if (FJob.BackgroundKind == TBackgroundKind::Frame) {
        if (!RenderFrame(FJob.BackgroundFile, picture.Width(), picture.Height(), why)) {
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
    case TBatchJobKind::Filter: ApplyBatchFilter(picture, FJob.Filter); return true;
    case TBatchJobKind::Rename: break;
  }
  outcome = TOutcome::Skipped;
  return false;
}

// Every logo in use where it sits on the sample relative to this photo.
bool TModifyThread::DrawLogos(TBitmap32& picture, QString& why) {
  const int32_t W = picture.Width(), H = picture.Height();
  const bool known = FJob.LogoSample.X > 0 && FJob.LogoSample.Y > 0;
  const int32_t sw = known ? FJob.LogoSample.X : W, sh = known ? FJob.LogoSample.Y : H;
  TBitmap32 logo;
  for (int i = 0; i < 4; ++i) {
    // A photo written without a logo it should carry is no success.
    if (!LoadLogoBitmap(FJob.UseLogo[i], FJob.LogoFile[i], logo, FJob.LogoAlpha[i])) {
      why = QStringLiteral("로고 파일을 읽을 수 없습니다: ") + QFileInfo(FJob.LogoFile[i]).fileName();
      return false;
    }
    if (logo.Empty()) continue;
    const TRect onSample =
        FJob.LogoRect[i].IsEmpty() ? CentredLogo(logo.Width(), logo.Height(), sw, sh) : FJob.LogoRect[i];
    const TRect at = PlaceLogo(onSample, sw, sh, W, H);
    // A photo too small to take the logo is not changed without it.
    if (at.IsEmpty()) {
      why = QStringLiteral("사진이 너무 작아 로고를 넣을 수 없습니다.");
      return false;
    }
    DrawLogo(picture, logo, at);
  }
  return true;
}

bool TModifyThread::SaveByExtension(const TBitmap32& picture, const QString& target, QString& why) {
  TSaveOptions options;
  options.Quality = FJob.JpegQuality;  // ".jpg" and ".jpeg" alike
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
  const int format = int(FJob.Format);
  if (format < 0 || format > 4) {
    why = QStringLiteral("알 수 없는 형식입니다.");
    return false;
  }
  TSaveOptions options;
  options.Quality = FJob.JpegQuality;
  options.Exif = FSourceExif;
  if (FJob.BitDepth == 8) {
    options.BmpBitCount = 8;
    options.Palette256 = true;
  }
  QByteArray data;
  QString error;
  if (EncodePicture(picture, formats[format], data, options, &error) && WriteFileAtomically(target, data, &error))
    return true;
  why = error.isEmpty() ? QStringLiteral("파일을 저장할 수 없습니다.") : error;
  return false;
}

}  // namespace zant::batch
