#include "uWorkingCopies.h"

#include <unistd.h>

#include <algorithm>
#include <exception>

#include "pqGR32_JPEG.h"

namespace zant {

namespace {

size_t PictureBytes(const TBitmap32& picture) { return size_t(picture.Width()) * size_t(picture.Height()) * 4; }

size_t DefaultBudget() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  const size_t machine = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : 0;
  return std::clamp<size_t>(machine / 4, size_t(256) << 20, size_t(2) << 30);
}

}  // namespace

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

void TWorkingCopies::Keep(const QString& fileName, TBitmap32&& picture) {
  if (picture.Empty()) return;
  std::unique_lock<std::mutex> lock(FLock);
  if (TEntryPtr old = Settled(lock, fileName)) Remove(old);
  auto entry = std::make_shared<TEntry>();
  entry->file = fileName;
  entry->picture = std::move(picture);
  FEntries.push_back(entry);
  FQueue.push_back(entry);
  FLastUse = std::chrono::steady_clock::now();
  lock.unlock();
  FWork.notify_one();
}

bool TWorkingCopies::Take(const QString& fileName, TBitmap32& picture) {
  std::unique_lock<std::mutex> lock(FLock);
  const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                               [&](const TEntryPtr& e) { return e->file == fileName && !e->taken; });
  if (it == FEntries.end()) return false;
  const TEntryPtr entry = *it;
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
  // Copied under the lock: a take may move the picture out once it has the lock.
  const std::lock_guard<std::mutex> hold(FLock);
  const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                               [&](const TEntryPtr& e) { return e->file == fileName && !e->picture.Empty(); });
  if (it == FEntries.end()) return false;
  picture.Assign((*it)->picture);
  return true;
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

void TWorkingCopies::Run() {
  for (;;) {
    TEntryPtr job;
    {
      std::unique_lock<std::mutex> lock(FLock);
      for (;;) {
        FWork.wait(lock, [this] { return FStop || !FQueue.empty(); });
        if (FQueue.empty()) return;  // stopping, every write made
        if (MayWrite()) break;
        // Until the user has paused; a hand-over or a take meanwhile puts it off.
        FWork.wait_until(lock, FLastUse + FQuiet);
      }
      job = FQueue.front();
      FQueue.pop_front();
      job->state = TState::Writing;
    }
    QString reason;
    try {
      SaveJPEG(job->picture, job->file, 100);
    } catch (const std::exception& e) {
      reason = QString::fromUtf8(e.what());
    } catch (...) {
      reason = QStringLiteral("unknown error");
    }
    // Told before the write counts as ended, so whoever waited for it hears of it.
    if (!reason.isEmpty()) emit WriteFailed(job->file, reason);
    {
      const std::lock_guard<std::mutex> hold(FLock);
      job->state = reason.isEmpty() ? TState::Written : TState::Failed;
      if (job->taken) Remove(job);  // its layer holds the picture again
      Trim();
    }
    FEnded.notify_all();
  }
}

TWorkingCopies& WorkingCopies() {
  // Never destroyed: the basket discards its photos' copies before the program ends.
  static auto* copies = new TWorkingCopies(DefaultBudget());
  return *copies;
}

}  // namespace zant
