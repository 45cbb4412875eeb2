#include "ThreadHandOver.h"

namespace zant {

TThreadHandOver::TThreadHandOver(QObject* parent) : QObject(parent) {}

TThreadHandOver::~TThreadHandOver() { DropWaiting(); }

void TThreadHandOver::Post(std::function<void()> call) {
  {
    std::lock_guard lock(FLock);
    if (FClosed) return;
    FCalls.push_back(std::move(call));
  }
  // By name and without arguments: Qt carries nothing of ours across, only the wake-up.
  QMetaObject::invokeMethod(this, "RunNext", Qt::QueuedConnection);
}

void TThreadHandOver::DropWaiting() {
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(FLock);
  dropped.swap(FCalls);
}

void TThreadHandOver::Close() {
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(FLock);
  FClosed = true;
  dropped.swap(FCalls);
}

void TThreadHandOver::Open() {
  std::lock_guard lock(FLock);
  FClosed = false;
}

void TThreadHandOver::RunNext() {
  std::function<void()> call;
  {
    std::lock_guard lock(FLock);
    if (FCalls.empty()) return;
    call = std::move(FCalls.front());
    FCalls.pop_front();
  }
  call();
}

}  // namespace zant
