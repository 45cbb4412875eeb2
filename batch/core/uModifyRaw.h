// The RAW window's worker: develops each camera RAW file of its own copy of the list and
// writes a JPEG of quality 100 into one target folder, optionally at half size, and
// reports through its signals as the main worker does.
#pragma once

#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

#include "Bitmap32.h"
#include "ThreadEnd.h"
#include "ThreadHandOver.h"

namespace zant::batch {

// One RAW run as the window gives it to the worker.
struct TRawJob {
  QStringList Files;      // the camera files in list order
  QString TargetFolder;   // ends with "/"
  bool SkipExisting = true;
  bool HalfSize = false;
};

class TRawFileThread : public QThread {
  Q_OBJECT
 public:
  explicit TRawFileThread(const TRawJob& Job, QObject* parent = nullptr);
  ~TRawFileThread() override;

  // Reads a RAW file into the bitmap (camera white balance, 8-bit sRGB, turned as the
  // camera was held); false with a reason. The picture-file reader unless replaced
  // (before the run); that reader also keeps the camera values it read, which the JPEG
  // carries on.
  using TDecoder = std::function<bool(const QString& path, TBitmap32& picture, QString& why)>;
  void SetDecoder(TDecoder decoder) { FDecoder = std::move(decoder); }

  // No further file is begun after the one in hand; WorkCancel is sent at once and
  // nothing else afterwards. Nothing when the run has ended.
  void CancelWork();
  // The run on the calling thread (run() calls it).
  void Execute();

  // The outcome, read after the run, never from the run's own thread: each waits for
  // the end of a run begun on the thread.
  int ConvertedCount() const { return Ended().FConverted; }
  int SkippedCount() const { return Ended().FSkipped; }
  int FailedCount() const { return Ended().FFailed; }
  QString CompletionText() const { return Ended().MakeCompletionText(); }
  // The JPEG each listed file is written to: its name with ".jpg", or, when an earlier
  // file of the list already takes that name (IMG_1.CR2 and IMG_1.NEF), the name with
  // its own extension kept ("IMG_1_NEF.jpg").
  QStringList Targets() const;

 signals:
  void WorkProgress(int index, const QString& path);
  void WorkDone(const QString& text, int written, int failed);
  void WorkCancel();

 protected:
  void run() override;

 private:
  void ReportProgress(int index, const QString& path);
  // This object once the thread's run, if one began, has ended.
  const TRawFileThread& Ended() const;
  QString MakeCompletionText() const;

 private:
  // Written before the thread starts, read by it only.
  TRawJob FJob;
  TDecoder FDecoder;
  // Shared with the window's thread.
  TThreadEnd FEnd;  // what the run wrote is read after it, in the destructor too
  TEndReport FEndReport{this};  // WorkDone when the run's own found no memory
  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FTerminated{false};
  // Held by a progress report and by CancelWork while it sets FCancelled, so no progress
  // follows WorkCancel. Recursive: a report's handler on the worker's thread may cancel.
  std::recursive_mutex FCancelLock;
  int FConverted = 0, FSkipped = 0, FFailed = 0;
  QStringList FFailedNames;
  QByteArray FDecodedExif;  // the EXIF block of the file in hand
};

}  // namespace zant::batch
