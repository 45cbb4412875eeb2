// The RAW window's worker: develops each camera RAW file of its own copy of the list and
// writes a JPEG of quality 100 into one target folder, optionally at half size, and
// reports to the window with queued signals as the main worker does.
#pragma once

#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

#include "Bitmap32.h"

namespace zant::batch {

class TRawFileThread : public QThread {
  Q_OBJECT
 public:
  explicit TRawFileThread(const QStringList& FileList, QObject* parent = nullptr);
  ~TRawFileThread() override;

  // No further file is begun after the one in hand; WorkCancel is sent at once and
  // nothing else afterwards. Nothing when the run has ended.
  void CancelWork();
  // The run on the calling thread (run() calls it).
  void Execute();

  QString FTargetFolder;  // ends with "/"
  bool FSkipExisting = true;
  bool FHalfSize = false;
  // Reads a RAW file into the bitmap (camera white balance, 8-bit sRGB, turned as the
  // camera was held); false with a reason. The picture-file reader unless replaced.
  // The picture-file reader also keeps the camera values it read (FDecodedExif), which the
  // JPEG carries on.
  std::function<bool(const QString& path, TBitmap32& picture, QString& why)> FDecoder;

  int ConvertedCount() const { return FConverted; }
  int SkippedCount() const { return FSkipped; }
  int FailedCount() const { return FFailed; }
  QString CompletionText() const;
  // The JPEG each listed file is written to: its name with ".jpg", or, when an earlier
  // file of the list already takes that name (IMG_1.CR2 and IMG_1.NEF), the name with
  // its own extension kept ("IMG_1_NEF.jpg").
  QStringList Targets() const;

 signals:
  void WorkProgress(int index, const QString& path);
  void WorkDone(const QString& text, int written, int failed);
  void WorkCancel();

 protected:
  void run() override { Execute(); }

 private:
  QStringList FFileList;
  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FTerminated{false};
  int FConverted = 0, FSkipped = 0, FFailed = 0;
  QStringList FFailedNames;
  QByteArray FDecodedExif;  // the EXIF block of the file in hand
};

}  // namespace zant::batch
