// How a thread of ours hands a report (progress, a result, a question) to the thread a
// window lives on. The calls wait in a queue guarded by a standard mutex and are run on
// the receiving thread one at a time, in the order posted; Qt only carries a wake-up
// without arguments. Qt's own queued signals would carry the values under Qt's internal
// lock, which the thread checker cannot see (Qt is not built for it), so every value
// handed over that way looks unordered to it; through this queue the hand-over is a lock
// it sees, and a report of a race is a race.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

namespace zant {

class TThreadHandOver : public QObject {
  Q_OBJECT
 public:
  // Lives on the thread of parent (or the creating thread without one); calls run there.
  explicit TThreadHandOver(QObject* parent = nullptr);
  ~TThreadHandOver() override;

  // From any thread: call runs on this object's thread, after every call posted before.
  // Calls still waiting when the object goes are dropped unrun.
  void Post(std::function<void()> call);
  // On this object's thread: the calls still waiting are dropped unrun.
  void DropWaiting();
  // For a window that hears one run of a worker at a time: after Close the calls waiting
  // and every call posted later are dropped unrun, until Open takes calls again (a new
  // object is open). Nothing a run reports after its end report then reaches the window.
  void Close();
  void Open();

 private slots:
  // One wake-up per call posted: runs the oldest waiting call, if any. A call may show a
  // box (a nested event loop runs later calls meanwhile, still in order) or destroy
  // this object; nothing of the object is touched after it.
  void RunNext();

 private:

  std::mutex FLock;
  std::deque<std::function<void()>> FCalls;
  bool FClosed = false;
};

// The end of a thread's run told on the thread of a window when the run's own report (which
// copies what it says, a list of names, a text) found no memory: the call is made, and
// the event that carries it, before the run starts, so that posting it takes none.
class TEndReport : public QObject {
 public:
  // Lives on the thread of parent (or the creating thread without one); the call runs there.
  explicit TEndReport(QObject* parent = nullptr);
  ~TEndReport() override;

  // On this object's thread, before the run: what Post runs. May throw std::bad_alloc,
  // before anything was started.
  void Prepare(std::function<void()> call);
  // From the run's thread, at most once per Prepare: the call runs on this object's
  // thread, after the reports the run posted before. Takes no memory of its own.
  void Post() noexcept;
  // On this object's thread: the call prepared is not run, also when it was posted (a
  // run stopped and awaited); a Prepare after it is a new run's.
  void Drop();

 protected:
  bool event(QEvent* event) override;

 private:
  std::mutex FLock;
  std::function<void()> FCall;
  QEvent* FEvent = nullptr;  // the prepared wake-up, until it is posted
  quint64 FRun = 0;          // of the last Prepare; a wake-up of an earlier one runs nothing
};

// Connects a signal emitted on a thread of ours to slot, which then runs on handOver's
// thread with copies of the signal's arguments: the queued connection of the windows,
// handed over through the queue above. The connection goes with handOver.
template <typename Sender, typename... Args, typename Slot>
QMetaObject::Connection ConnectHandedOver(const Sender* sender, void (Sender::*signal)(Args...),
                                          TThreadHandOver* handOver, Slot slot) {
  return QObject::connect(
      sender, signal, handOver,
      [handOver, slot](Args... args) {
        handOver->Post([slot, ... copies = std::decay_t<Args>(args)]() mutable { slot(copies...); });
      },
      Qt::DirectConnection);
}

// The same with a member function of receiver as the slot (receiver outlives handOver, as
// a window outlives the hand-over it holds).
template <typename Sender, typename... Args, typename Receiver, typename... SlotArgs>
QMetaObject::Connection ConnectHandedOver(const Sender* sender, void (Sender::*signal)(Args...),
                                          TThreadHandOver* handOver, Receiver* receiver,
                                          void (Receiver::*slot)(SlotArgs...)) {
  return ConnectHandedOver(sender, signal, handOver,
                           [receiver, slot](const auto&... args) { (receiver->*slot)(args...); });
}

}  // namespace zant
