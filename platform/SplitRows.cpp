#include "SplitRows.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zant {

int32_t UsableCores() {
  static const int32_t cores = [] {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return int32_t(CPU_COUNT(&set));
#endif
    return int32_t(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

namespace {

// Set on the kept threads, and on a caller while its job runs: a stripe that splits its
// own work again starts threads of its own instead of waiting for the ones busy with it.
thread_local bool tInJob = false;

// The threads kept for splitting: made when a job first needs them, then waiting for the
// next job, never ended (the process's end takes them). One job at a time; the caller
// runs stripes too, so a job finishes even when no kept thread wakes in time.
class TStripeThreads {
 public:
  bool Run(int32_t count, detail::TStripeRoutine stripe, const void* context) {
    if (tInJob) return false;
    std::unique_lock<std::mutex> use(FUse, std::try_to_lock);
    if (!use.owns_lock()) return false;
    AddThreads(count - 1);
    tInJob = true;
    {
      const std::lock_guard<std::mutex> hold(FLock);
      FStripe = stripe;
      FContext = context;
      FCount = count;
      FNext = 0;
      FLeft = count;
      ++FJob;
    }
    FStart.notify_all();
    RunClaimed();
    std::unique_lock<std::mutex> lock(FLock);
    FDone.wait(lock, [this] { return FLeft == 0; });
    FStripe = nullptr;
    FContext = nullptr;
    const std::exception_ptr failure = std::exchange(FFailure, nullptr);
    lock.unlock();
    tInJob = false;
    if (failure) std::rethrow_exception(failure);
    return true;
  }

 private:
  // Runs stripes of the current job until none is left to claim. A stripe that throws
  // never takes its thread down: its failure is kept for the caller (the first one
  // only), and the stripes nobody has begun are not given out any more.
  void RunClaimed() {
    for (;;) {
      int32_t i;
      detail::TStripeRoutine stripe;
      const void* context;
      {
        const std::lock_guard<std::mutex> hold(FLock);
        if (!FStripe || FNext >= FCount) return;
        i = FNext++;
        stripe = FStripe;
        context = FContext;
      }
      std::exception_ptr failure;
      try {
        stripe(context, i);
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard<std::mutex> hold(FLock);
      if (failure && !FFailure) {
        FFailure = failure;
        FLeft -= FCount - FNext;
        FNext = FCount;
      }
      if (--FLeft == 0) FDone.notify_all();
    }
  }

  void Wait() {
    tInJob = true;
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(FLock);
        FStart.wait(lock, [&] { return FJob != seen; });
        seen = FJob;
      }
      RunClaimed();
    }
  }

  // Makes threads until there are wanted (at most 15); one the system refuses is left
  // out, its stripes run by whoever is free.
  void AddThreads(int32_t wanted) {
    while (FThreads < std::min(wanted, 15)) {
      try {
        std::thread([this] { Wait(); }).detach();
      } catch (const std::exception&) {  // refused by the system, or no memory for it
        return;
      }
      ++FThreads;
    }
  }

  std::mutex FUse;  // held by the caller whose job runs
  std::mutex FLock;
  std::condition_variable FStart, FDone;
  int32_t FThreads = 0;  // guarded by FUse
  detail::TStripeRoutine FStripe = nullptr;
  const void* FContext = nullptr;
  std::exception_ptr FFailure;  // the job's first failed stripe
  int32_t FCount = 0, FNext = 0, FLeft = 0;
  uint64_t FJob = 0;
};

}  // namespace

namespace detail {

bool RunStripesOnPool(int32_t count, TStripeRoutine stripe, const void* context) {
  // Never destroyed: the threads wait on it until the process ends.
  static auto* threads = new TStripeThreads;
  return threads->Run(count, stripe, context);
}

void RunStripesOnOwnThreads(int32_t count, TStripeRoutine stripe, const void* context) {
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::exception_ptr failure;  // the first failed stripe's
  // Runs stripe i unless one has failed already; a failure is kept, never let out of
  // the thread.
  const auto run = [&](int32_t i) noexcept {
    if (failed.load()) return;
    try {
      stripe(context, i);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(lock);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(size_t(count - 1));
  for (int32_t i = 1; i < count; ++i) {
    try {
      threads.emplace_back(run, i);
    } catch (const std::exception&) {  // no thread to be had: this one runs the stripe
      run(i);
    }
  }
  run(0);  // the first stripe on this thread
  for (auto& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace detail

}  // namespace zant
