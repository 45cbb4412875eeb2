#include "ThreadEnd.h"

namespace zant {

TThreadEnd::TRun::TRun(TThreadEnd& end) : FEnd(end) {
  const std::lock_guard<std::mutex> hold(FEnd.FLock);
  FEnd.FRunning = true;
}

// Told under the lock: a reader that sees the end may destroy the object at once.
TThreadEnd::TRun::~TRun() {
  const std::lock_guard<std::mutex> hold(FEnd.FLock);
  FEnd.FRunning = false;
  FEnd.FEnded.notify_all();
}

void TThreadEnd::Wait() const {
  std::unique_lock<std::mutex> hold(FLock);
  FEnded.wait(hold, [this] { return !FRunning; });
}

}  // namespace zant
