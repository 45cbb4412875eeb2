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
#include <vector>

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

// Freed picture-sized blocks kept for the next picture of the same size. Pictures come
// and go in a few sizes (a photo, its shown copy, the canvas and its painting layers are
// all the photo's size), and memory fresh from the system costs a page fault and a
// clear per page on first touch, which for a photo takes longer than decoding it. A few
// blocks are kept, within an eighth of the memory the program may have (the machine's,
// or less where its address space is limited) and never above 1 GB; the oldest go back
// first, the newest is taken first (its pages are the likeliest to be in the caches).
// When the system has no memory for a block, every kept one goes back before the request
// is refused, and the blocks freed after it go back too, until the system gives a block
// again: a command stopped by a shortage frees its copies as it unwinds, and the message
// that follows and the next repaint need that memory more than the next picture does.
class TKeptBlocks {
 public:
  // A kept block of exactly rounded bytes, or null.
  void* Take(size_t rounded) {
    const std::lock_guard<std::mutex> hold(FLock);
    for (size_t i = FBlocks.size(); i-- > 0;)
      if (FBlocks[i].bytes == rounded) {
        void* block = FBlocks[i].block;
        FBlocks.erase(FBlocks.begin() + std::ptrdiff_t(i));
        FHeld -= rounded;
        return block;
      }
    return nullptr;
  }
  // Keeps block (of rounded bytes) or, when it cannot be kept, gives it back.
  void Keep(void* block, size_t rounded) {
    std::vector<void*> release;
    {
      const std::lock_guard<std::mutex> hold(FLock);
      if (!kKeepFreedBlocks || FShort || rounded > Ceiling()) {
        release.push_back(block);
      } else {
        while (!FBlocks.empty() && (FBlocks.size() >= kMaxBlocks || FHeld + rounded > Ceiling())) {
          release.push_back(FBlocks.front().block);
          FHeld -= FBlocks.front().bytes;
          FBlocks.erase(FBlocks.begin());
        }
        FBlocks.push_back({block, rounded});
        FHeld += rounded;
      }
    }
    for (void* each : release) std::free(each);
  }
  // Gives every kept block back; true when there was one.
  bool ReleaseAll() {
    std::vector<TBlock> release;
    {
      const std::lock_guard<std::mutex> hold(FLock);
      release.swap(FBlocks);
      FHeld = 0;
    }
    for (const TBlock& each : release) std::free(each.block);
    return !release.empty();
  }
  // The system refused a block: every kept one goes back, and so does every block freed
  // from now on until Recovered.
  void ShortageMet() {
    {
      const std::lock_guard<std::mutex> hold(FLock);
      FShort = true;
    }
    ReleaseAll();
  }
  // The system gave a block again: freed blocks are kept as before.
  void Recovered() {
    const std::lock_guard<std::mutex> hold(FLock);
    FShort = false;
  }
  size_t Held() const {
    const std::lock_guard<std::mutex> hold(FLock);
    return FHeld;
  }
  // True when a block of rounded bytes would be kept and none is yet.
  bool Wants(size_t rounded) const {
    if (!kKeepFreedBlocks || rounded > Ceiling()) return false;
    const std::lock_guard<std::mutex> hold(FLock);
    return std::none_of(FBlocks.begin(), FBlocks.end(), [rounded](const TBlock& b) { return b.bytes == rounded; });
  }

 private:
  struct TBlock {
    void* block;
    size_t bytes;
  };
  static constexpr size_t kMaxBlocks = 6;

  static size_t Ceiling() {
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

  mutable std::mutex FLock;
  std::vector<TBlock> FBlocks;  // oldest first
  size_t FHeld = 0;
  bool FShort = false;  // the system refused a block and has given none since
};

// Never destroyed, so a picture freed late in the program's end still finds it.
TKeptBlocks& KeptBlocks() {
  static auto* kept = new TKeptBlocks;
  return *kept;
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

void SetLargeMemoryReleaser(TLargeMemoryReleaser releaser) noexcept { gReleaser.store(releaser); }

size_t LargeBlockBytes(size_t bytes) noexcept {
  return bytes < kLargeBlock || bytes > SIZE_MAX - kLargePage ? 0 : Rounded(bytes);
}

size_t KeptLargeBlockBytes() noexcept { return KeptBlocks().Held(); }

void GiveBackKeptLargeBlocks() noexcept { KeptBlocks().ShortageMet(); }

void* AllocateLarge(size_t bytes) {
  const size_t limit = gBlockLimit.load(std::memory_order_relaxed);
  if (limit != 0 && bytes > limit) Refuse();
  if (const size_t refused = gRefusedBlock.load(std::memory_order_relaxed); refused != 0)
    if (gBlocksAsked.fetch_add(1) + 1 == refused) Refuse();
  if (bytes < kLargeBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  if (bytes > SIZE_MAX - kLargePage) throw std::bad_alloc();
  const size_t rounded = Rounded(bytes);
  if (void* kept = KeptBlocks().Take(rounded)) return kept;
  // A picture kept only for speed gives its block before fresh memory is taken; only
  // when its freed block would be kept for this request, not given back to the system.
  if (const TLargeMemoryReleaser release = gReleaser.load(); release && KeptBlocks().Wants(rounded) && release(rounded))
    if (void* kept = KeptBlocks().Take(rounded)) return kept;
  void* block = SystemBlock(rounded);
  if (!block && KeptBlocks().ReleaseAll()) block = SystemBlock(rounded);
  if (!block) Refuse();
  KeptBlocks().Recovered();
  return block;
}

void FreeLarge(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kLargeBlock)
    ::operator delete(block);
  else
    KeptBlocks().Keep(block, Rounded(bytes));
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
