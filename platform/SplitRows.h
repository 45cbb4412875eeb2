// Splitting the rows of a picture routine (or any run of items) over the processor's
// cores: the one splitter of the suite, for the platform's pixel loops (resampling,
// filling and copying photo-sized bitmaps) and the effects alike.
#pragma once

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace zant {

// The cores this process may run on: the whole machine's count overstates them when the
// process is held to fewer (a container or a pinned run), and threads beyond them only
// take turns.
int32_t UsableCores();

namespace detail {
// The stripe routine both runners call: runs stripe i of the caller's job.
using TStripeRoutine = void (*)(const void* context, int32_t i);
// Runs stripe(i) for every i in 0..count-1 on the threads the process keeps for
// splitting, the calling thread taking its share, and returns when all are done. False,
// with nothing run, when those threads are busy with another caller's job or the
// caller is one of them: the caller then starts threads of its own. A stripe that throws
// ends the giving out of stripes; the first failure is thrown here once every stripe
// begun has ended.
bool RunStripesOnPool(int32_t count, TStripeRoutine stripe, const void* context);
// The same on count - 1 threads started for this call and the calling thread, all of
// them joined before it returns or throws.
void RunStripesOnOwnThreads(int32_t count, TStripeRoutine stripe, const void* context);
}  // namespace detail

// Calls work(begin, end) over stripes of 0..count-1 on separate threads and returns when
// all are done. Small jobs (count x costPerRow below about a quarter of a million) run
// on the calling thread in one stripe, and so do the stripes the system gives no thread
// for. When a stripe throws, no further stripe is begun and the first failure is thrown
// here once every stripe begun has ended, whichever thread it failed on: a memory
// shortage inside an effect reaches the caller's out-of-memory message. Results must not depend on the split. The threads are kept from one call to the
// next: starting a thread costs about a tenth of a millisecond, as much as a stripe of a
// photo-sized copy.
template <typename Work>
void SplitRows(int32_t count, int64_t costPerRow, const Work& work) {
  if (count <= 0) return;
  const int64_t byCost = int64_t(count) * std::max<int64_t>(costPerRow, 1) / 262144;
  const int32_t stripes =
      int32_t(std::clamp<int64_t>(std::min<int64_t>(UsableCores(), byCost), 1, std::min<int64_t>(count, 16)));
  if (stripes == 1) {
    work(0, count);
    return;
  }
  auto stripeStart = [count, stripes](int32_t i) { return int32_t(int64_t(count) * i / stripes); };
  const auto runStripe = [&](int32_t i) { work(stripeStart(i), stripeStart(i + 1)); };
  using TRunStripe = decltype(runStripe);
  const detail::TStripeRoutine stripe = [](const void* context, int32_t i) {
    (*static_cast<const TRunStripe*>(context))(i);
  };
  if (!detail::RunStripesOnPool(stripes, stripe, &runStripe)) detail::RunStripesOnOwnThreads(stripes, stripe, &runStripe);
}

}  // namespace zant
