#include "uModifyRaw.h"

#include <QFileInfo>
#include <QSet>

#include "Errors.h"
#include "PictureFile.h"
#include "uNamedList.h"

namespace zant::batch {

TRawFileThread::TRawFileThread(const TRawJob& Job, QObject* parent) : QThread(parent), FJob(Job) {
  // On the window's thread once the run has ended, with what it noted.
  FEndReport.Prepare([this] {
    FEnd.Wait();
    emit WorkDone(MakeCompletionText(), FConverted, FFailed);
  });
  FDecoder = [this](const QString& path, TBitmap32& picture, QString& why) {
    const TLoadResult r = LoadPicture(path, picture);
    FDecodedExif = r.Exif;
    if (r.Ok && !r.Damaged && !picture.Empty()) return true;
    why = r.Damaged ? QStringLiteral("손상된 파일입니다.") : r.Error;
    return false;
  };
}

TRawFileThread::~TRawFileThread() {
  FCancelled = true;
  wait();
  // The members the run wrote are destroyed next.
  FEnd.Wait();
}

void TRawFileThread::run() {
  const TThreadEnd::TRun running(FEnd);
  // Nothing leaves the thread (that would end the program): a run stopped by a shortage
  // outside its photos' own (its list of targets, say) ends with its report all the same.
  try {
    Execute();
  } catch (...) {
    if (!FTerminated.exchange(true)) FEndReport.Post();
  }
}

const TRawFileThread& TRawFileThread::Ended() const {
  FEnd.Wait();
  return *this;
}

void TRawFileThread::CancelWork() {
  if (FTerminated.exchange(true)) return;
  {
    std::lock_guard lock(FCancelLock);
    FCancelled = true;
  }
  emit WorkCancel();
}

// Under the cancel lock: never sent after the cancel report.
void TRawFileThread::ReportProgress(int index, const QString& path) {
  std::lock_guard lock(FCancelLock);
  if (!FCancelled) emit WorkProgress(index, path);
}

QStringList TRawFileThread::Targets() const {
  QStringList targets;
  QSet<QString> taken;
  for (const QString& path : FJob.Files) {
    const QFileInfo fi(path);
    QString target = FJob.TargetFolder + fi.completeBaseName() + QStringLiteral(".jpg");
    if (taken.contains(target))
      target = FJob.TargetFolder + fi.completeBaseName() + QLatin1Char('_') + fi.suffix() + QStringLiteral(".jpg");
    for (int n = 2; taken.contains(target); ++n)
      target = FJob.TargetFolder + fi.completeBaseName() + QStringLiteral("_%1_%2.jpg").arg(fi.suffix()).arg(n);
    taken.insert(target);
    targets << target;
  }
  return targets;
}

void TRawFileThread::Execute() {
  const QStringList targets = Targets();
  for (int i = 0; i < FJob.Files.size(); ++i) {
    if (FCancelled) return;
    const QString& path = FJob.Files[i];
    QString why;
    TBitmap32 picture;
    FDecodedExif.clear();
    bool ok = false;
    try {
      if (!QFileInfo::exists(path)) {
        why = QStringLiteral("원본 파일이 없습니다.");
      } else if (FDecoder(path, picture, why)) {
        ReportProgress(i, path);
        if (FJob.SkipExisting && QFileInfo::exists(targets[i])) {
          ++FSkipped;
          continue;
        }
        if (FJob.HalfSize) {
          // Half size by picking pixels: (w div 2) x (h div 2).
          TBitmap32 half;
          ResampleBitmap(picture, half, std::max(1, picture.Width() / 2), std::max(1, picture.Height() / 2),
                         TResamplerKind::Nearest);
          picture = std::move(half);
        }
        TSaveOptions options;
        options.Quality = 100;
        options.Exif = FDecodedExif;  // date taken and camera, as LibRaw read them
        ok = SavePicture(picture, targets[i], options, &why);
      }
    } catch (const std::exception& e) {
      why = UserErrorTextOrShortage(e);
    }
    if (ok) {
      ++FConverted;
    } else {
      ++FFailed;
      NoteNameOf(FFailedNames, [&] { return QFileInfo(path).fileName() + QStringLiteral(" - ") + why; });
    }
  }
  if (FTerminated.exchange(true)) return;
  try {
    emit WorkDone(MakeCompletionText(), FConverted, FFailed);
  } catch (const std::bad_alloc&) {
    // No memory for the report's text or its copies: the report made before the run
    // makes it on the window's thread, once the run has ended.
    FEndReport.Post();
  }
}

QString TRawFileThread::MakeCompletionText() const {
  QString text = (FConverted == 0 && FFailed > 0
                      ? QStringLiteral("Raw 파일(들)을 Jpeg 파일(들)로 변경하지 못했습니다.")
                      : QStringLiteral("Raw 파일(들)을 Jpeg 파일(들)로 변경하였습니다.")) +
                 QStringLiteral("\n\n변경 %1개, 건너뜀 %2개, 실패 %3개")
                     .arg(FConverted)
                     .arg(FSkipped)
                     .arg(FFailed);
  if (FFailed > 0) text += NamedList(QStringLiteral("변경하지 못한 파일:"), FFailedNames, FFailed);
  return text;
}

}  // namespace zant::batch
