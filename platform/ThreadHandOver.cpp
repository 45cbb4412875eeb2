#include "ThreadHandOver.h"

#include <QCoreApplication>
#include <QEvent>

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
  try {
    QMetaObject::invokeMethod(this, "RunNext", Qt::QueuedConnection);
  } catch (...) {
    // No memory for the wake-up: the call is not posted, so that a caller that answers
    // the failure (with a report of its own) is not heard twice.
    std::lock_guard lock(FLock);
    if (!FCalls.empty()) FCalls.pop_back();
    throw;
  }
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

namespace {

const QEvent::Type kEndReportEvent = QEvent::Type(QEvent::registerEventType());

// The wake-up of one Prepare.
class TEndWakeUp : public QEvent {
 public:
  explicit TEndWakeUp(quint64 run) : QEvent(kEndReportEvent), Run(run) {}
  const quint64 Run;
};

}  // namespace

TEndReport::TEndReport(QObject* parent) : QObject(parent) {}

TEndReport::~TEndReport() { delete FEvent; }

void TEndReport::Prepare(std::function<void()> call) {
  std::lock_guard lock(FLock);
  auto* wakeUp = new TEndWakeUp(FRun + 1);
  delete FEvent;
  FEvent = wakeUp;
  FCall = std::move(call);
  ++FRun;
}

void TEndReport::Drop() {
  std::function<void()> dropped;
  std::lock_guard lock(FLock);
  dropped.swap(FCall);
  delete FEvent;
  FEvent = nullptr;
}

void TEndReport::Post() noexcept {
  QEvent* wakeUp = nullptr;
  {
    std::lock_guard lock(FLock);
    std::swap(wakeUp, FEvent);
  }
  if (!wakeUp) return;
  // Qt's queue of posted events keeps the room of the events it delivered, so a post
  // finds its place without taking memory; should it still meet a shortage, Qt frees the
  // event and the call is lost, which no other way could avoid either.
  try {
    QCoreApplication::postEvent(this, wakeUp);
  } catch (...) {
  }
}

bool TEndReport::event(QEvent* event) {
  if (event->type() != kEndReportEvent) return QObject::event(event);
  std::function<void()> call;
  {
    std::lock_guard lock(FLock);
    if (static_cast<const TEndWakeUp*>(event)->Run == FRun) call.swap(FCall);
  }
  if (call) call();
  return true;
}

}  // namespace zant
