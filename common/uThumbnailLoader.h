// Reads the thumbnails of a folder's photos on a thread of its own for the photo lists
// of the story and attach programs: the window lists the photos at once and draws each
// thumbnail as it arrives, so a large photo, or a small file declaring a huge one, never
// holds the window up. One run at a time; choosing another folder or closing the window
// stops the run and waits for it.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

#include "Bitmap32.h"
#include "ThreadEnd.h"
#include "ThreadHandOver.h"

class QThread;

namespace zant {

class TThumbnailLoader : public QObject {
  Q_OBJECT
 public:
  // Reads one file's thumbnail (on the loader's thread): an empty text when it was read,
  // else why not, as LoadPhotoThumbnail says it.
  using TReader = std::function<QString(const QString& FileName, TBitmap32& Thumbnail)>;

  explicit TThumbnailLoader(TReader Reader, QObject* parent = nullptr);
  ~TThumbnailLoader() override;

  // The reader of the runs started from now on (a test holds a read back with it).
  void SetReader(TReader Reader);
  // Stops the run in progress, then reads Files in order on a thread of its own; each
  // result reaches Loaded on this object's thread as it is read, then Finished. When the
  // system gives no thread, every file arrives unread with a shortage as the reason.
  void Start(const QStringList& Files);
  // Asks the run to stop after the file it is reading, waits for its end, and drops what
  // it read but did not hand over: nothing of it reaches Loaded afterwards.
  void Stop();
  // A run has started and its Finished has not come (nor was it stopped).
  bool Running() const { return FRunning; }

 signals:
  // The thumbnail of Files[Index], or a null picture and why it could not be read.
  void Loaded(int Index, const QImage& Thumbnail, const QString& Why);
  // After the last Loaded of a run that ran to its end.
  void Finished();

 private:
  void Ended();

  TReader FReader;
  std::unique_ptr<QThread> FThread;
  TThreadEnd FEnd;
  std::atomic<bool> FStop{false};
  bool FRunning = false;
  TThreadHandOver FReports{this};
  TEndReport FEndReport{this};  // the run's end when its own report found no memory
};

}  // namespace zant
