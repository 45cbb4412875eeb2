#include "uWorkingCopies.h"

#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "Errors.h"
#include "FileUtil.h"
#include "LargeMemoryRelease.h"
#include "SplitRows.h"
#include "pqGR32_JPEG.h"
#include "uPictureFiles.h"

namespace zant {

namespace {

// How many of the photos the user left last keep their pictures while the memory set
// aside allows, even when a new picture of their size must take fresh memory.
constexpr size_t kRecentStay = 4;

size_t PictureBytes(const TBitmap32& picture) { return size_t(picture.Width()) * size_t(picture.Height()) * 4; }

// One step of the digest: a multiply and a rotation spread every bit of the word over
// the whole state, so the order of the words counts as well as their values.
inline uint64_t DigestStep(uint64_t state, uint64_t word) {
  state ^= word * 0x9E3779B97F4A7C15ull;
  state = (state << 31) | (state >> 33);
  return state * 0xC2B2AE3D27D4EB4Full;
}

inline uint64_t DigestFinish(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

constexpr size_t kDigestLanes = 8, kDigestStripes = 16;

// Word keys of the digest (any fixed random numbers; these come from a splitmix
// sequence): lane k of stripe s within a round takes key s + k, so no two words of a
// round are summed alike and moving a word elsewhere changes the digest.
struct TDigestKeys {
  uint64_t key[kDigestStripes + kDigestLanes] = {};
  constexpr TDigestKeys() {
    uint64_t x = 0x5A4E545049435431ull;
    for (uint64_t& k : key) {
      uint64_t z = (x += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      k = z ^ (z >> 31);
    }
  }
};
constexpr TDigestKeys kDigestKeyTable;
constexpr const uint64_t* kDigestKeys = kDigestKeyTable.key;

// Digests count bytes as one part of a picture (seed tells the parts apart). Eight lanes
// each add up the words they see and the product of a word's halves after its key; the
// lanes are stirred after every round of kDigestStripes x 64 bytes. The lanes do not wait
// on each other, so this runs as fast as memory delivers the bytes, several times the
// speed of a chain of multiplies.
uint64_t DigestBytes(const uint8_t* bytes, size_t count, uint64_t seed) {
  uint64_t lane[kDigestLanes];
  for (size_t k = 0; k < kDigestLanes; ++k) lane[k] = kDigestKeys[k] ^ (seed * 0x9E3779B97F4A7C15ull);
  size_t i = 0;
  for (size_t stripe = 0; i + 8 * kDigestLanes <= count; i += 8 * kDigestLanes) {
    const uint64_t* key = kDigestKeys + stripe;
    for (size_t k = 0; k < kDigestLanes; ++k) {
      uint64_t word;
      std::memcpy(&word, bytes + i + 8 * k, 8);
      const uint64_t keyed = word ^ key[k];
      lane[k ^ 1] += word;
      lane[k] += (keyed & 0xFFFFFFFFull) * (keyed >> 32);
    }
    if (++stripe == kDigestStripes) {
      stripe = 0;
      for (size_t k = 0; k < kDigestLanes; ++k)
        lane[k] = (lane[k] ^ (lane[k] >> 47) ^ kDigestKeys[kDigestStripes + k]) * 0x9E3779B1ull;
    }
  }
  uint64_t part = seed + 1;
  for (size_t k = 0; k < kDigestLanes; ++k) part = DigestStep(part, lane[k]);
  for (; i < count; ++i) part = DigestStep(part, bytes[i]);
  return DigestFinish(part ^ count);
}

// How a working copy of a known source was made.
enum class TCopyResult { Copied, Changed, Failed };

// Copies the source file's bytes to fileName (atomically) when picture is still what the
// file decodes to. Changed: the picture or the file is not as it was at the decode, so
// the picture must be encoded instead; Failed: the copy could not be written (reason
// says why).
TCopyResult CopySourceFile(const TBitmap32& picture, const TPictureSource& source, const QString& fileName,
                           QString& reason) {
  if (!source.Unchanged() || PictureDigest(picture) != source.Digest) return TCopyResult::Changed;
  // The working copy read back from memory's loss is its own source: it is there already.
  if (QFileInfo(source.File).absoluteFilePath() == QFileInfo(fileName).absoluteFilePath()) return TCopyResult::Copied;
  QByteArray bytes;
  if (!ReadWholeFile(source.File, bytes) || bytes.size() != source.Size || !source.Unchanged())
    return TCopyResult::Changed;
  if (WriteFileAtomically(fileName, bytes, &reason)) return TCopyResult::Copied;
  if (reason.isEmpty()) reason = QStringLiteral("작업 사본을 쓸 수 없습니다.");
  return TCopyResult::Failed;
}

size_t DefaultBudget() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  const size_t machine = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : 0;
  return std::clamp<size_t>(machine / 4, size_t(256) << 20, size_t(2) << 30);
}

}  // namespace

uint64_t PictureDigest(const TBitmap32& picture) {
  const int32_t w = std::max(picture.Width(), 0), h = std::max(picture.Height(), 0);
  // Blocks of rows of a fixed height, each digested on its own and then in order, so the
  // digest does not depend on how many threads share the work.
  constexpr int32_t kRows = 64;
  const int32_t blocks = (h + kRows - 1) / kRows;
  std::vector<uint64_t> parts(static_cast<size_t>(blocks));
  SplitRows(blocks, int64_t(w) * kRows, [&](int32_t first, int32_t last) {
    for (int32_t b = first; b < last; ++b) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(picture.ScanLine(b * kRows));
      const size_t count = size_t(w) * 4 * size_t(std::min(kRows, h - b * kRows));
      parts[size_t(b)] = DigestBytes(bytes, count, uint64_t(b));
    }
  });
  uint64_t digest = DigestStep(uint64_t(w) << 32 | uint64_t(h), 0x452821E638D01377ull);
  for (const uint64_t part : parts) digest = DigestStep(digest, part);
  return DigestFinish(digest);
}

TPictureSource TPictureSource::Of(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) return {};
  TPictureSource source;
  source.File = info.absoluteFilePath();
  source.Size = info.size();
  source.Modified = info.lastModified().toMSecsSinceEpoch();
  return source;
}

bool TPictureSource::Unchanged() const {
  if (!Known()) return false;
  const QFileInfo info(File);
  return info.isFile() && info.size() == Size && info.lastModified().toMSecsSinceEpoch() == Modified;
}

TWorkingCopies::TWorkingCopies(size_t budgetBytes, int quietMs)
    : FBudget(budgetBytes), FQuiet(quietMs), FLastUse(std::chrono::steady_clock::now()), FWriter([this] { Run(); }) {}

TWorkingCopies::~TWorkingCopies() {
  {
    const std::lock_guard<std::mutex> hold(FLock);
    FStop = true;
  }
  FWork.notify_all();
  FWriter.join();
}

void TWorkingCopies::Keep(const QString& fileName, TBitmap32&& picture, const TPictureSource& source) {
  if (picture.Empty()) return;
  std::unique_lock<std::mutex> lock(FLock);
  if (TEntryPtr old = Settled(lock, fileName)) Remove(old);
  auto entry = std::make_shared<TEntry>();
  entry->file = fileName;
  entry->picture = std::move(picture);
  entry->source = source;
  FEntries.push_back(entry);
  FQueue.push_back(entry);
  FLastUse = std::chrono::steady_clock::now();
  lock.unlock();
  FWork.notify_one();
}

bool TWorkingCopies::Take(const QString& fileName, TBitmap32& picture, TPictureSource* source) {
  std::unique_lock<std::mutex> lock(FLock);
  const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                               [&](const TEntryPtr& e) { return e->file == fileName && !e->taken; });
  if (it == FEntries.end()) return false;
  const TEntryPtr entry = *it;
  // The picture comes back as it was handed over: what its source says of it holds.
  if (source) *source = entry->source;
  FLastUse = std::chrono::steady_clock::now();
  if (entry->state == TState::Writing) {
    // The writer reads the picture until the file is complete: rather than wait for the
    // encoder, the user gets a copy, and the picture goes once its file is written.
    entry->taken = true;
    lock.unlock();
    picture.Assign(entry->picture);  // nobody changes a picture being written
    return true;
  }
  // A write not yet begun is not needed any more: the picture goes back to its layer,
  // which hands it over again when the user leaves the photo.
  Remove(entry);
  lock.unlock();
  picture = std::move(entry->picture);
  return true;
}

bool TWorkingCopies::CopyOf(const QString& fileName, TBitmap32& picture) const {
  auto held = [&] {
    return std::find_if(FEntries.begin(), FEntries.end(),
                        [&](const TEntryPtr& e) { return e->file == fileName && !e->picture.Empty(); });
  };
  for (;;) {
    int32_t width = 0, height = 0;
    {
      const std::lock_guard<std::mutex> hold(FLock);
      const auto it = held();
      if (it == FEntries.end()) return false;
      width = (*it)->picture.Width();
      height = (*it)->picture.Height();
    }
    // The memory is taken outside the lock: taking it may ask the written pictures to
    // give theirs up (ReleaseWritten), which takes the lock.
    picture.SetSizeUninitialized(width, height);
    // Copied under the lock: a take may move the picture out once it has the lock. Into
    // memory of the size taken above only, so nothing is allocated while it is held.
    const std::lock_guard<std::mutex> hold(FLock);
    const auto it = held();
    if (it == FEntries.end()) return false;
    if ((*it)->picture.Width() != width || (*it)->picture.Height() != height) continue;  // replaced meanwhile
    picture.Assign((*it)->picture);
    return true;
  }
}

void TWorkingCopies::Discard(const QString& fileName) {
  std::unique_lock<std::mutex> lock(FLock);
  if (const TEntryPtr entry = Settled(lock, fileName)) Remove(entry);
}

void TWorkingCopies::Flush() {
  std::unique_lock<std::mutex> lock(FLock);
  ++FFlushing;
  FWork.notify_all();
  FEnded.wait(lock, [this] {
    return FQueue.empty() && std::none_of(FEntries.begin(), FEntries.end(),
                                          [](const TEntryPtr& e) { return e->state == TState::Writing; });
  });
  --FFlushing;
}

bool TWorkingCopies::MayWrite() const {
  if (FStop || FFlushing > 0 || std::chrono::steady_clock::now() - FLastUse >= FQuiet) return true;
  size_t waiting = 0;
  for (const TEntryPtr& e : FQueue) waiting += PictureBytes(e->picture);
  return waiting > FBudget;
}

bool TWorkingCopies::Holds(const QString& fileName) const {
  const std::lock_guard<std::mutex> hold(FLock);
  return std::any_of(FEntries.begin(), FEntries.end(),
                     [&](const TEntryPtr& e) { return e->file == fileName && !e->taken; });
}

bool TWorkingCopies::ReleaseWritten(size_t blockBytes) {
  TBitmap32 freed;  // goes after the lock, so the block is kept outside it
  {
    const std::lock_guard<std::mutex> hold(FLock);
    // The photos the user left last stay while the memory set aside allows: going back
    // to one of them is the likeliest step, and would cost its decode, several times
    // what fresh memory costs on its first touch.
    size_t written = 0;
    for (const TEntryPtr& e : FEntries)
      if (e->state == TState::Written) written += PictureBytes(e->picture);
    size_t mayGo = FEntries.size();  // of the oldest
    if (written + blockBytes <= FBudget) mayGo = FEntries.size() > kRecentStay ? FEntries.size() - kRecentStay : 0;
    const auto last = FEntries.begin() + std::ptrdiff_t(mayGo);
    auto releasable = [blockBytes](bool exact) {
      return [blockBytes, exact](const TEntryPtr& e) {
        return e->state == TState::Written && e->exact == exact &&
               LargeBlockBytes(PictureBytes(e->picture)) == blockBytes;
      };
    };
    auto it = std::find_if(FEntries.begin(), last, releasable(true));
    if (it == last) it = std::find_if(FEntries.begin(), last, releasable(false));
    if (it == last) return false;
    freed.SwapPixels((*it)->picture);
    FEntries.erase(it);
  }
  return true;
}

TWorkingCopies::TEntryPtr TWorkingCopies::Settled(std::unique_lock<std::mutex>& lock, const QString& fileName) {
  for (;;) {
    const auto it =
        std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntryPtr& e) { return e->file == fileName; });
    if (it == FEntries.end()) return nullptr;
    if ((*it)->state != TState::Writing) return *it;
    // The writer reads the picture until the file is complete.
    FEnded.wait(lock);
  }
}

void TWorkingCopies::Remove(const TEntryPtr& entry) {
  FEntries.erase(std::remove(FEntries.begin(), FEntries.end(), entry), FEntries.end());
  FQueue.erase(std::remove(FQueue.begin(), FQueue.end(), entry), FQueue.end());
}

void TWorkingCopies::Trim() {
  size_t written = 0;
  for (const TEntryPtr& e : FEntries)
    if (e->state == TState::Written) written += PictureBytes(e->picture);
  // Oldest first; a picture whose file is not (yet) written always stays.
  for (auto it = FEntries.begin(); it != FEntries.end() && written > FBudget;) {
    if ((*it)->state == TState::Written) {
      written -= PictureBytes((*it)->picture);
      it = FEntries.erase(it);
    } else {
      ++it;
    }
  }
}

TWorkingCopies::TEntryPtr TWorkingCopies::NextJob() {
  // A copy of the photo's own file takes no codec: it is made at once.
  auto it = std::find_if(FQueue.begin(), FQueue.end(), [](const TEntryPtr& e) { return e->source.Known(); });
  if (it == FQueue.end()) {
    if (!MayWrite()) return nullptr;
    it = FQueue.begin();
  }
  TEntryPtr job = *it;
  FQueue.erase(it);
  return job;
}

void TWorkingCopies::Run() {
  for (;;) {
    TEntryPtr job;
    {
      std::unique_lock<std::mutex> lock(FLock);
      for (;;) {
        FWork.wait(lock, [this] { return FStop || !FQueue.empty(); });
        if (FQueue.empty()) return;  // stopping, every write made
        if ((job = NextJob())) break;
        // Until the user has paused; a hand-over or a take meanwhile puts it off.
        FWork.wait_until(lock, FLastUse + FQuiet);
      }
      job->state = TState::Writing;
    }
    QString reason;
    bool exact = false;
    try {
      const TCopyResult copied =
          job->source.Known() ? CopySourceFile(job->picture, job->source, job->file, reason) : TCopyResult::Changed;
      exact = copied == TCopyResult::Copied;
      if (copied == TCopyResult::Changed) {
        // A BMP's pixels come back exactly (the painter's key colour must), a JPEG's as
        // near as quality 100 allows.
        if (LowerExt(job->file) == QLatin1String(".bmp")) {
          if (!SaveBitmap32ByExt(job->picture, job->file, QStringLiteral(".bmp"), 0, &reason) && reason.isEmpty())
            reason = QStringLiteral("작업 사본을 쓸 수 없습니다.");
        } else {
          SaveJPEG(job->picture, job->file, 100);
        }
      }
    } catch (const std::exception& e) {
      reason = UserErrorTextOrShortage(e);
    } catch (...) {
      reason = QStringLiteral("작업 사본을 쓰는 중 알 수 없는 오류가 났습니다.");
    }
    // Told before the write counts as ended, so whoever waited for it hears of it. A
    // report the memory had no room for leaves it to the state below: the copy counts as
    // failed, and its photo keeps its picture in memory.
    if (!reason.isEmpty()) {
      try {
        emit WriteFailed(job->file, reason);
      } catch (...) {
      }
    }
    {
      const std::lock_guard<std::mutex> hold(FLock);
      job->state = reason.isEmpty() ? TState::Written : TState::Failed;
      job->exact = exact;
      if (job->taken) Remove(job);  // its layer holds the picture again
      Trim();
    }
    FEnded.notify_all();
  }
}

TWorkingCopies& WorkingCopies() {
  // Never destroyed: the basket discards its photos' copies before the program ends.
  static auto* copies = [] {
    auto* made = new TWorkingCopies(DefaultBudget());
    SetLargeMemoryReleaser([](size_t blockBytes) { return WorkingCopies().ReleaseWritten(blockBytes); });
    return made;
  }();
  return *copies;
}

}  // namespace zant
