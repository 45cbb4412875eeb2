// TWorkerRun: one QThread per run and a local event loop on the caller's thread that
// ends on the thread's finished signal, queued behind every report the job posted.
#include "Errors.h"
#include "ThreadEnd.h"
#include "uWorkerRun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

namespace zant {

TWorkerRun::TWorkerRun(QObject* parent) : QObject(parent) {}

TWorkerRun::~TWorkerRun() {
  // Run keeps the object on the caller's stack frame until its thread has ended.
  Q_ASSERT(!FRunning);
}

bool TWorkerRun::Run(const TJob& job, QString* error) {
  if (FRunning) {
    if (error) *error = QStringLiteral("다른 작업이 아직 진행 중입니다.");
    return false;
  }
  FRunning = true;
  FStop.store(false);
  // Written by the worker only, read here after its end, as is whatever the job wrote.
  QString failure;
  TThreadEnd end;
  std::unique_ptr<QThread> thread(QThread::create([&job, &failure, &end, this] {
    const TThreadEnd::TRun running(end);
    try {
      job(FStop);
    } catch (const std::exception& e) {
      failure = UserErrorTextOrShortage(e);
      if (failure.isEmpty()) failure = QStringLiteral("알 수 없는 오류입니다.");
    } catch (...) {
      failure = QStringLiteral("알 수 없는 오류입니다.");
    }
  }));
  QEventLoop loop;
  connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  thread->start();
  // A thread the system would not give (no memory for its stack) never finishes, and a
  // loop waiting for it would hold the window for good: the job does not run.
  if (!thread->isRunning() && !thread->isFinished()) {
    FRunning = false;
    if (error) *error = QStringLiteral("메모리가 부족하여 작업을 시작하지 못했습니다.");
    return false;
  }
  loop.exec();
  // The loop also ends when the program quits: the job is stopped and awaited then.
  if (!thread->isFinished()) FStop.store(true);
  thread->wait();
  end.Wait();
  // Reports left over from a loop ended early would reach a caller that has returned.
  FReports.DropWaiting();
  FRunning = false;
  if (failure.isEmpty()) return true;
  if (error) *error = QStringLiteral("작업 중 오류가 발생했습니다.\n") + failure;
  return false;
}

void TWorkerRun::RequestStop() {
  if (FRunning) FStop.store(true);
}

void TWorkerRun::Post(std::function<void()> fn) {
  FReports.Post(std::move(fn));
}

}  // namespace zant
