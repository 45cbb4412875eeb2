// The photo lists of the story and attach windows read their thumbnails on a thread of
// their own: a test that reads the pictures, or counts the memory blocks a command asks
// for, first waits for that read to end.
#pragma once

#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

#include "NamedControl.h"
#include "ZantTestSupport.h"
#include "uThumbnailLoader.h"

namespace zant::test {

// True once the window's thumbnail loader has no run left (false after ms: a hang).
inline bool WaitForThumbnails(const QObject* window, int ms = kHangMs) {
  TThumbnailLoader* loader = Named<TThumbnailLoader>(window, QStringLiteral("ThumbnailLoader"));
  return QTest::qWaitFor([loader] { return !loader->Running(); }, ms);
}

// A thumbnail reader held back by the test, standing for a photo that takes long to read
// (a large camera photo, a small file declaring a huge picture): each read waits until
// the test opens the gate of its round, then reads as read does.
class THeldThumbnailReader {
 public:
  explicit THeldThumbnailReader(TThumbnailLoader::TReader read) : FRead(std::move(read)) {}
  // What the window's loader is given; it must not outlive this.
  TThumbnailLoader::TReader Reader() {
    return [this](const QString& file, TBitmap32& thumbnail) {
      const std::shared_ptr<TGate> gate = FGate;  // a new round begins only between reads
      if (FReads++ == 0) gate->Entered.set_value();
      gate->Opened.wait();
      return FRead(file, thumbnail);
    };
  }
  // Waits until the first read of this round has begun.
  void WaitUntilEntered() { FGate->Entered.get_future().wait(); }
  // Lets this round's reads go.
  void Open() { FGate->Open.set_value(); }
  // Lets them go from another thread a little later, while the test goes on; join it.
  [[nodiscard]] std::thread OpenSoon() {
    return std::thread([gate = FGate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      gate->Open.set_value();
    });
  }
  // A new round: its reads wait again (no read may be under way).
  void NewRound() {
    FGate = std::make_shared<TGate>();
    FReads = 0;
  }

 private:
  struct TGate {
    std::promise<void> Entered, Open;
    std::shared_future<void> Opened = Open.get_future().share();
  };
  TThumbnailLoader::TReader FRead;
  std::shared_ptr<TGate> FGate = std::make_shared<TGate>();
  std::atomic<int> FReads{0};
};

}  // namespace zant::test
