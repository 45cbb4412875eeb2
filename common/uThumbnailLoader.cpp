// TThumbnailLoader: one QThread per run, its results handed to the window's thread
// through TThreadHandOver and its end marked in TThreadEnd, so the thread checker sees
// every thumbnail handed over and everything the run wrote before it was awaited.
#include "uThumbnailLoader.h"

#include <QThread>
#include <exception>
#include <new>
#include <utility>

#include "Errors.h"

namespace zant {

TThumbnailLoader::TThumbnailLoader(TReader Reader, QObject* parent) : QObject(parent), FReader(std::move(Reader)) {}

TThumbnailLoader::~TThumbnailLoader() { Stop(); }

void TThumbnailLoader::SetReader(TReader Reader) { FReader = std::move(Reader); }

void TThumbnailLoader::Start(const QStringList& Files) {
  Stop();
  // Made before the run: its end reaches the window even when the run's own report of it
  // finds no memory, or the window's gauge would stay up for good.
  FEndReport.Prepare([this] { Ended(); });
  FStop.store(false);
  FRunning = true;
  FThread.reset(QThread::create([this, Files, reader = FReader] {
    const TThreadEnd::TRun running(FEnd);
    // No exception leaves the thread: a file that could not be read is handed over with
    // its reason, and a hand-over the memory had no room for leaves its placeholder.
    for (int i = 0; i < int(Files.size()) && !FStop.load(std::memory_order_relaxed); ++i) {
      QImage picture;
      QString why;
      try {
        TBitmap32 thumbnail;
        why = reader(Files[i], thumbnail);
        if (why.isEmpty()) picture = thumbnail.ToQImage();
        if (why.isEmpty() && picture.isNull()) why = UserErrorText(std::bad_alloc());
      } catch (const std::exception& e) {
        picture = QImage();
        why = UserErrorTextOrShortage(e);
      }
      try {
        // Handed over whole: nothing of the picture is left on this thread.
        FReports.Post([this, i, picture = std::move(picture), why = std::move(why)] { emit Loaded(i, picture, why); });
      } catch (...) {
      }
    }
    if (FStop.load(std::memory_order_relaxed)) return;
    try {
      FReports.Post([this] { Ended(); });
    } catch (...) {
      FEndReport.Post();
    }
  }));
  FThread->start();
  // A thread the system would not give (no memory for its stack) never runs: every file
  // keeps its placeholder, for that reason.
  if (!FThread->isRunning() && !FThread->isFinished()) {
    FThread.reset();
    const QString why = UserErrorText(std::bad_alloc());
    for (int i = 0; i < int(Files.size()); ++i) FReports.Post([this, i, why] { emit Loaded(i, QImage(), why); });
    FReports.Post([this] { Ended(); });
  }
}

void TThumbnailLoader::Stop() {
  FStop.store(true);
  if (FThread) {
    FThread->wait();
    FEnd.Wait();
    FThread.reset();
  }
  FReports.DropWaiting();
  FEndReport.Drop();
  FRunning = false;
}

void TThumbnailLoader::Ended() {
  // The run's last report: its thread returns at once.
  if (FThread) {
    FThread->wait();
    FEnd.Wait();
    FThread.reset();
  }
  FRunning = false;
  emit Finished();
}

}  // namespace zant
