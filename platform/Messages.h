// Messages a window posts to itself (or to another window of its program) to run work
// after the current event has finished: the Windows programs' PostMessage with WM_USER
// numbers, as queued calls. Each program keeps its numbers as named constants.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>

namespace zant {

constexpr int WM_USER = 1024;

// Queues handler to run on receiver's thread once control returns to the event loop;
// dropped when receiver is destroyed first. msg names the message for readers and
// debuggers; it does not change what runs.
inline void PostMessageTo(QObject* receiver, int msg, std::function<void()> handler) {
  (void)msg;
  QMetaObject::invokeMethod(receiver, std::move(handler), Qt::QueuedConnection);
}

}  // namespace zant
