#include "LargeMemory.h"
#include "LargeMemoryLimit.h"
#include "LargeMemoryRelease.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace zant {
namespace {

constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kLargeBlock = 2 * kLargePage;

// Under the address sanitizer every block goes back to the system at once, so that a
// use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFreedBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepFreedBlocks = false;
#else
constexpr bool kKeepFreedBlocks = true;
#endif
#else
constexpr bool kKeepFreedBlocks = true;
#endif

std::atomic<size_t> gBlockLimit{0};
std::atomic<size_t> gBlocksAsked{0};
std::atomic<size_t> gRefusedBlock{0};
std::atomic<size_t> gLiveBytes{0};
std::atomic<TLargeMemoryReleaser> gReleaser{nullptr};

size_t Rounded(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

// A block straight from the system, advised to take large pages; null when there is none.
void* SystemBlock(size_t rounded) {
  void* block = std::aligned_alloc(kLargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (block) madvise(block, rounded, MADV_HUGEPAGE);  // only a hint: small pages work as well
#endif
  return block;
}

// The heap's shortages come to HeapShortage (below) once a block was asked for; the
// handler set before it is called when no kept block is left to give back.
std::atomic<std::new_handler> gHandlerBefore{nullptr};
void HeapShortage();

// Freed picture-sized blocks kept for the next picture of the same size. Pictures come
// and go in a few sizes (a photo, its shown copy, the canvas and its painting layers are
// all the photo's size), and memory fresh from the system costs a page fault and a
// clear per page on first touch, which for a photo takes longer than decoding it. A few
// blocks are kept, within an eighth of the memory the program may have (the machine's,
// or less where its address space is limited) and never above 1 GB; the oldest go back
// first, the newest is taken first (its pages are the likeliest to be in the caches).
// When the system has no memory for a block, or the heap none for an ordinary request,
// every kept one goes back before the request is refused or tried again, and the blocks
// freed after it go back too, until the system gives a block again: a command stopped by
// a shortage frees its copies as it unwinds, and the message that follows and the next
// repaint need that memory more than the next picture does.
//
// Nothing here takes memory of the heap: a block is freed while the heap may have none,
// and a destructor that frees one cannot throw.
class TKeptBlocks {
 public:
  // From now on the heap's shortages give the kept blocks back first.
  TKeptBlocks() {
    if (kKeepFreedBlocks) gHandlerBefore.store(std::set_new_handler(&HeapShortage));
  }
  // A kept block of exactly rounded bytes, or null.
  void* Take(size_t rounded) noexcept {
    const std::lock_guard<std::mutex> hold(FLock);
    for (size_t i = FCount; i-- > 0;)
      if (FBlocks[i].bytes == rounded) {
        void* block = FBlocks[i].block;
        RemoveAt(i);
        return block;
      }
    return nullptr;
  }
  // Keeps block (of rounded bytes) or, when it cannot be kept, gives it back.
  void Keep(void* block, size_t rounded) noexcept {
    void* release[kMaxBlocks + 1];
    size_t releasing = 0;
    {
      const std::lock_guard<std::mutex> hold(FLock);
      if (!kKeepFreedBlocks || FShort || rounded > Ceiling()) {
        release[releasing++] = block;
      } else {
        while (FCount > 0 && (FCount >= kMaxBlocks || FHeld + rounded > Ceiling())) {
          release[releasing++] = FBlocks[0].block;
          RemoveAt(0);
        }
        FBlocks[FCount++] = {block, rounded};
        FHeld += rounded;
      }
    }
    for (size_t i = 0; i < releasing; ++i) std::free(release[i]);
  }
  // Gives every kept block back; true when there was one.
  bool ReleaseAll() noexcept {
    TBlock release[kMaxBlocks];
    size_t releasing = 0;
    {
      const std::lock_guard<std::mutex> hold(FLock);
      std::copy(FBlocks, FBlocks + FCount, release);
      releasing = FCount;
      FCount = 0;
      FHeld = 0;
    }
    for (size_t i = 0; i < releasing; ++i) std::free(release[i].block);
    return releasing > 0;
  }
  // How many shortages were met so far: a request notes it as it begins.
  uint64_t Shortages() const noexcept { return FShortages.load(std::memory_order_acquire); }
  // The system refused a block: every kept one goes back, and so does every block freed
  // from now on until Recovered. True when a kept block went back.
  bool ShortageMet() noexcept {
    {
      const std::lock_guard<std::mutex> hold(FLock);
      FShort = true;
      FShortages.fetch_add(1, std::memory_order_acq_rel);
    }
    return ReleaseAll();
  }
  // The system gave a block to a request that began when shortagesBefore shortages had
  // been met: freed blocks are kept as before, unless a shortage was met since the
  // request began (on another thread, whose command may be unwinding now).
  void Recovered(uint64_t shortagesBefore) noexcept {
    const std::lock_guard<std::mutex> hold(FLock);
    if (FShortages.load(std::memory_order_relaxed) == shortagesBefore) FShort = false;
  }
  size_t Held() const noexcept {
    const std::lock_guard<std::mutex> hold(FLock);
    return FHeld;
  }
  // True when a block of rounded bytes would be kept and none is yet.
  bool Wants(size_t rounded) const noexcept {
    if (!kKeepFreedBlocks || rounded > Ceiling()) return false;
    const std::lock_guard<std::mutex> hold(FLock);
    return std::none_of(FBlocks, FBlocks + FCount, [rounded](const TBlock& b) { return b.bytes == rounded; });
  }

 private:
  struct TBlock {
    void* block;
    size_t bytes;
  };
  static constexpr size_t kMaxBlocks = 6;

  static size_t Ceiling() noexcept {
    static const size_t ceiling = [] {
      size_t machine = 0;
#if defined(__linux__)
      const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
      if (pages > 0 && pageSize > 0) machine = size_t(pages) * size_t(pageSize);
      rlimit space{};
      if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        machine = std::min(machine, size_t(space.rlim_cur));
#endif
      return std::min(machine / 8, size_t(1) << 30);
    }();
    return ceiling;
  }
  // Called with FLock held.
  void RemoveAt(size_t i) noexcept {
    FHeld -= FBlocks[i].bytes;
    std::copy(FBlocks + i + 1, FBlocks + FCount, FBlocks + i);
    --FCount;
  }

  mutable std::mutex FLock;
  TBlock FBlocks[kMaxBlocks] = {};  // oldest first
  size_t FCount = 0;
  size_t FHeld = 0;
  bool FShort = false;  // the system refused a block and has given none since
  std::atomic<uint64_t> FShortages{0};
};

// Never destroyed, so a picture freed late in the program's end still finds it.
TKeptBlocks& KeptBlocks() {
  static auto* kept = new TKeptBlocks;
  return *kept;
}

// What operator new calls when the heap has no memory for a request: the kept blocks
// go back and the request is tried again. With none kept, the handler installed before
// this one decides, or the request is refused.
void HeapShortage() {
  if (KeptBlocks().ShortageMet()) return;
  if (const std::new_handler before = gHandlerBefore.load()) return before();
  throw std::bad_alloc();
}

// A large block on its way to a caller, counted until it is freed.
void* Handed(void* block, size_t rounded) noexcept {
  gLiveBytes.fetch_add(rounded, std::memory_order_relaxed);
  return block;
}

// What the system's refusal does, for the tests' limits too.
[[noreturn]] void Refuse() {
  KeptBlocks().ShortageMet();
  throw std::bad_alloc();
}

}  // namespace

void SetLargeBlockLimit(size_t bytes) noexcept { gBlockLimit.store(bytes, std::memory_order_relaxed); }

void RefuseLargeBlock(size_t nth) noexcept {
  gRefusedBlock.store(0);
  gBlocksAsked.store(0);
  gRefusedBlock.store(nth);
}

size_t LargeBlocksAsked() noexcept { return gBlocksAsked.load(); }

bool CountLargeRequest() noexcept {
  const size_t refused = gRefusedBlock.load(std::memory_order_relaxed);
  return refused != 0 && gBlocksAsked.fetch_add(1) + 1 == refused;
}

void SetLargeMemoryReleaser(TLargeMemoryReleaser releaser) noexcept { gReleaser.store(releaser); }

size_t LargeBlockBytes(size_t bytes) noexcept {
  return bytes < kLargeBlock || bytes > SIZE_MAX - kLargePage ? 0 : Rounded(bytes);
}

size_t KeptLargeBlockBytes() noexcept { return KeptBlocks().Held(); }

size_t LiveLargeBlockBytes() noexcept { return gLiveBytes.load(); }

void GiveBackKeptLargeBlocks() noexcept { KeptBlocks().ShortageMet(); }

void* AllocateLarge(size_t bytes) {
  const uint64_t shortagesBefore = KeptBlocks().Shortages();
  const size_t limit = gBlockLimit.load(std::memory_order_relaxed);
  if (limit != 0 && bytes > limit) Refuse();
  if (const size_t refused = gRefusedBlock.load(std::memory_order_relaxed); refused != 0)
    if (gBlocksAsked.fetch_add(1) + 1 == refused) Refuse();
  if (bytes < kLargeBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  if (bytes > SIZE_MAX - kLargePage) throw std::bad_alloc();
  const size_t rounded = Rounded(bytes);
  if (void* kept = KeptBlocks().Take(rounded)) return Handed(kept, rounded);
  // A picture kept only for speed gives its block before fresh memory is taken; only
  // when its freed block would be kept for this request, not given back to the system.
  if (const TLargeMemoryReleaser release = gReleaser.load(); release && KeptBlocks().Wants(rounded) && release(rounded))
    if (void* kept = KeptBlocks().Take(rounded)) return Handed(kept, rounded);
  void* block = SystemBlock(rounded);
  if (!block && KeptBlocks().ReleaseAll()) block = SystemBlock(rounded);
  if (!block) Refuse();
  KeptBlocks().Recovered(shortagesBefore);
  return Handed(block, rounded);
}

void FreeLarge(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kLargeBlock)
    ::operator delete(block);
  else {
    gLiveBytes.fetch_sub(Rounded(bytes), std::memory_order_relaxed);
    KeptBlocks().Keep(block, Rounded(bytes));
  }
}

void PrepareLarge(size_t bytes) {
  static std::atomic<bool> preparing{false};
  if (bytes < kLargeBlock || bytes > SIZE_MAX - kLargePage) return;
  const size_t rounded = Rounded(bytes);
  if (!KeptBlocks().Wants(rounded) || preparing.exchange(true)) return;
  try {
    std::thread([rounded] {
      if (void* block = SystemBlock(rounded)) {
        // One write per small page makes the system hand over every page now.
        auto* bytes = static_cast<volatile uint8_t*>(block);
        for (size_t i = 0; i < rounded; i += 4096) bytes[i] = 0;
        KeptBlocks().Keep(block, rounded);
      }
      preparing = false;
    }).detach();
  } catch (const std::exception&) {
    preparing = false;  // no thread to spare: the block comes fresh when it is needed
  }
}

bool KeepsFreedLargeBlocks() { return kKeepFreedBlocks; }

}  // namespace zant
