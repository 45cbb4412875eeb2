// The pictures of the photos the user switched away from, and the writing of their JPEG
// working copies. A switch hands each photo layer's picture over here instead of encoding
// it on the spot: a thread of its own writes the file while the user goes on, and the
// picture stays in memory, so the switch back takes it from here instead of decoding the
// file. Writing waits until the user has paused (or the pictures waiting pass the
// memory set aside), so the codec does not take the cores while the user is at work. A
// picture that is still exactly what its photo file decodes to needs no codec: its
// working copy is the file's own bytes, copied at once. A picture leaves memory only
// after its file is written: once the pictures held pass the memory set aside for them,
// or when a new picture of its size would otherwise take fresh memory from the system
// and it is not among the photos the user left last (LargeMemoryRelease.h). A write that fails keeps its picture here and is reported.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "Bitmap32.h"

namespace zant {

// A digest of a picture's size and pixels, alpha included: equal digests mean the same
// picture (a change that keeps the digest is not to be expected by chance).
uint64_t PictureDigest(const TBitmap32& picture);

// The file a picture was decoded from, as it was then, and the picture's digest right
// after the decode: while the picture keeps that digest and the file that size and
// time, decoding the file gives the picture again.
struct TPictureSource {
  QString File;  // empty: the picture has no such file
  int64_t Size = -1;
  int64_t Modified = 0;  // ms since the epoch
  uint64_t Digest = 0;

  bool Known() const { return !File.isEmpty(); }
  // The file as it stands now: its name, size and time (no digest yet); an empty source
  // when it cannot be read.
  static TPictureSource Of(const QString& fileName);
  // True while the file has the size and time it had.
  bool Unchanged() const;
};

class TWorkingCopies : public QObject {
  Q_OBJECT
 public:
  // budgetBytes: how much memory the pictures already written may hold together, and
  // the pictures waiting to be written before their writing starts without a pause.
  // quietMs: the pause in handing over and taking that lets the writing start.
  explicit TWorkingCopies(size_t budgetBytes, int quietMs = 800);
  // Ends every write handed over first, so no working copy is left half made.
  ~TWorkingCopies() override;

  // Takes picture as the contents of working copy fileName (a JPEG of quality 100, or a
  // BMP when the name ends so): the file is written in the background and the picture
  // kept. A picture handed over
  // before for the same file is replaced; its write is not made if it has not begun.
  // An empty picture is ignored. A known source names the file the picture was decoded
  // from: while the picture still has the digest it had then and the file is unchanged,
  // the working copy is a copy of that file, made without waiting for the user's pause
  // (the digest is taken there too, off the user's path); otherwise the picture is
  // encoded as any other.
  void Keep(const QString& fileName, TBitmap32&& picture, const TPictureSource& source = {});
  // The picture of fileName while memory holds it: moved into picture (its settings
  // included), or copied while its file is being written, true; *source, when given,
  // gets the source it was kept with. False when it is not held; the file is then read
  // as before.
  bool Take(const QString& fileName, TBitmap32& picture, TPictureSource* source = nullptr);
  // A copy of the picture of fileName while memory holds it, which stays held and is
  // written as before; false when it is not held. For whoever reads a photo beside the
  // editor (an export on a worker) and must not take the editor's picture away.
  bool CopyOf(const QString& fileName, TBitmap32& picture) const;
  // Forgets fileName: a write not yet begun is not made, one in progress is waited for.
  // Whoever deletes or rewrites the file calls this first.
  void Discard(const QString& fileName);
  // Writes at once whatever waits and returns when every write handed over has ended.
  void Flush();
  // True while memory holds the picture of fileName.
  bool Holds(const QString& fileName) const;
  // Frees the oldest picture whose file is written and whose memory is a block of
  // blockBytes (LargeBlockBytes); true when one was freed. Its file serves the way back.
  // The four pictures handed over last stay unless the pictures written and a block of
  // that size would pass the memory set aside.
  // Pictures whose file is their photo's own come first: they come back from it pixel
  // for pixel, where an encoded copy comes back as near as JPEG allows.
  bool ReleaseWritten(size_t blockBytes);

 signals:
  // The working copy fileName could not be written; its picture stays held. Emitted on
  // the writing thread: receivers in the user's thread get it queued.
  void WriteFailed(const QString& fileName, const QString& reason);

 private:
  enum class TState { Waiting, Writing, Written, Failed };
  struct TEntry {
    QString file;
    TBitmap32 picture;
    TPictureSource source;
    TState state = TState::Waiting;
    bool exact = false;  // written as the source file's own bytes
    bool taken = false;  // copied out while being written; goes once written
  };
  using TEntryPtr = std::shared_ptr<TEntry>;

  void Run();
  // True when writing may start: the user paused, or too much waits, or someone waits
  // for the end. Called with the lock held.
  bool MayWrite() const;
  // The next write to make, taken off the queue; null while it waits for the user's
  // pause. Called with the lock held.
  TEntryPtr NextJob();
  // The entry of fileName once no write of it is in progress; null when none. Called
  // with lock held.
  TEntryPtr Settled(std::unique_lock<std::mutex>& lock, const QString& fileName);
  void Remove(const TEntryPtr& entry);
  // Frees the oldest written pictures while the written ones pass the budget.
  void Trim();

  const size_t FBudget;
  const std::chrono::milliseconds FQuiet;
  std::chrono::steady_clock::time_point FLastUse;  // of Keep or Take
  int FFlushing = 0;                               // callers of Flush waiting
  mutable std::mutex FLock;
  std::condition_variable FWork;   // a write was handed over, or the end
  std::condition_variable FEnded;  // a write ended
  std::deque<TEntryPtr> FEntries;  // oldest first
  std::deque<TEntryPtr> FQueue;    // writes not yet begun, in order
  bool FStop = false;
  std::thread FWriter;
};

// The program's one set of working copies, made on first use; its memory budget is a
// quarter of the machine's memory, at least 256 MB and at most 2 GB. Its written
// pictures give their memory to new pictures before fresh memory is taken.
TWorkingCopies& WorkingCopies();

}  // namespace zant
