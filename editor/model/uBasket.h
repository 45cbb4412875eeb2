// The photo basket's contents: the photos the user opened, each with its file and the
// record of its edits, in the order they came in, and saving them with their edits. The
// canvas's document says which photo it shows. It has no widgets: the basket form shows it as a
// strip of thumbnails; a test builds it alone with a canvas of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <vector>

#include "uBasketItem.h"
#include "uCanvasDocument.h"
#include "uSaveTypes.h"
#include "uWorkerRun.h"

namespace zant {

// What the basket needs of the canvas that shows its photos.
class TBasketCanvas {
 public:
  virtual ~TBasketCanvas() = default;
  virtual TEditMode CanvasEditMode() const = 0;
  // Back to the layer mode from a selection mode.
  virtual void LeaveSelectionMode() = 0;
  // Stores the shown photo in its record, then shows photo index (fileName its file).
  // True when the canvas now shows that photo with every file of it read. The files
  // that could not be read are told to the user, or, when problems is given, listed
  // there as "name: reason" for the caller to tell.
  virtual bool ShowBasketItem(const QString& fileName, int index, QStringList* problems = nullptr) = 0;
  // The shown photo left the basket: the canvas is emptied and belongs to no photo.
  virtual void ForgetPhoto() = 0;
  // The document the canvas shows; its BasketIndex says which photo it is.
  virtual TCanvasDocument& Document() = 0;
  virtual const TCanvasDocument& Document() const = 0;
  // Stops or restarts the refresh of the shown photo's thumbnail during a long job.
  virtual void ToggleThumbnailTimer(bool on) = 0;
};

class TBasket {
 public:
  // Photos one open, drop or paste may bring into the basket (Add itself may pass it).
  static constexpr int Limit = 50;

  TBasket();
  ~TBasket();  // frees every record and its working copies
  TBasket(const TBasket&) = delete;
  TBasket& operator=(const TBasket&) = delete;

  // The canvas that shows the picked photo; nullptr: none (photos are only listed).
  void SetCanvas(TBasketCanvas* canvas) { FCanvas = canvas; }
  TBasketCanvas* Canvas() const { return FCanvas; }

  int Count() const { return int(FPhotos.size()); }
  bool IsFull() const { return Count() >= Limit; }
  // The record of photo index; nullptr out of range.
  TBasketItem* Item(int index) const;
  // The photo file of photo index; empty out of range.
  QString FileName(int index) const;
  // The photo the canvas shows, -1 when none (or without a canvas). The canvas's
  // document keeps it: the basket holds no second copy that could tell otherwise.
  int CurrentIndex() const;

  // A new photo at the end with a fresh record; false (nothing added) when the file does
  // not exist. The limit is for the callers that open files; this one may pass it.
  [[nodiscard]] bool Add(const QString& fileName);
  // Hands photo index to the canvas (leaving a selection mode first); out of range only
  // the selection mode is left. True when the canvas shows it complete, or already did.
  bool SelectPhoto(int index);
  // Removes photo index with its working copies; the canvas is emptied and shows no
  // photo. Out of range nothing happens.
  void Remove(int index);
  // Removes every photo with its working copies; the canvas is left alone.
  void Clear();

  // Where saving every photo got to.
  struct TSaveResult {
    QStringList Written;  // the files written, in photo order
    QStringList Failed;     // the photo files that were not written
    QStringList FailedWhy;  // why each of them was not, in the same order
    QStringList Reasons;    // why, each reason once
    // The photos written from what could be read of them, as the user is told them: a
    // photo layer of the photo holds a damaged file read in part. The photo's file, and
    // after it the damaged photos added onto it ("a.jpg (추가한 사진 b.jpg)").
    QStringList Partial;
    bool Stopped = false;  // a stop was asked for before the last photo
  };
  // Flattens the photo the canvas shows into fileName (format of ext) with its record's
  // dpi; false when nothing was written (no canvas, or nothing shown), with *error
  // (when given) saying why in words for the user.
  [[nodiscard]] bool SaveShown(const QString& fileName, const QString& ext, QString* error = nullptr);

  // One photo of an export, as values the window's thread reads before a worker writes
  // it: the photo the canvas shows comes flattened as it is on screen (its record has
  // not caught up with the edits since the photo was opened), every other photo as a
  // copy of its record, rebuilt by the worker on a canvas of its own.
  struct TExportPhoto {
    QString File;            // the basket's photo file: a failure is told by it
    TBasketItem Record;      // used when Shown is false
    bool Shown = false;
    TBitmap32 Picture;       // the shown photo, flattened
    QStringList Damaged;     // the damaged files the shown photo holds read in part
    bool NoMemory = false;   // Picture is empty for want of memory to flatten it
    int32_t Dpi = 0;
    QString SourcePhoto;     // the shown photo's camera data comes from here
  };
  // Every photo of the basket for an export, in order; shown is the document the editor
  // shows (its BasketIndex says which photo), or nullptr. Touches no file. A shown photo
  // that cannot be flattened comes without a picture, and the export names it.
  std::vector<TExportPhoto> ExportSnapshot(TCanvasDocument* shown) const;
  // The same with the basket's own canvas (none: every photo from its record).
  std::vector<TExportPhoto> ExportSnapshot() const;
  // What an export does with a photo one of whose files is damaged and opens in part
  // when it is read for the export (the photo was never opened): save-all refuses it, so
  // the user's copy never lacks what is missing unseen; the makers take what can be
  // read, as the editor shows it. A photo the editor has opened shows its grey part
  // already and is written as it is. Every photo written in part is named in Partial.
  enum class TDamagedPhotos { Refuse, ReadablePart };
  // Writes each photo with its edits as a new "ZantSave_" JPEG into folder. Save-all
  // and the makers run it off the window's thread: it needs only the snapshot, the photo
  // shown stays on the canvas, and the pictures the editor keeps in memory for working
  // copies stay with the editor. A photo whose files could not all be read is not
  // written (it would be saved without the parts that are missing) and counts as
  // failed; a damaged file that opened in part counts so too unless damaged is
  // ReadablePart. A photo written with a damaged file's readable part (ReadablePart, or
  // a photo the editor opened: its record or the snapshot says so) is listed in Partial.
  // progress (may be empty) is called with the number of photos done and their total
  // after each photo.
  // Between photos a stop asked for ends it with Stopped set; the files written so far
  // are listed.
  [[nodiscard]] static TSaveResult ExportPhotos(const std::vector<TExportPhoto>& photos, const QString& folder,
                                  const std::function<void(int, int)>& progress = {}, const TStopFlag* stop = nullptr,
                                  TDamagedPhotos damaged = TDamagedPhotos::Refuse);

  // A "ZantSave_" + time-of-day name for a JPEG in folder that is neither on the disk
  // nor in taken, which gets it: a name taken already gets "_2", "_3" ... before its
  // extension, so several saves within one millisecond need no wait.
  static QString NewSavePath(const QString& folder, const QTime& time, QStringList& taken);

  // The save dialog's types and names (see uSaveTypes.h), under the names the basket's
  // callers know them by, the types by their filter number from 1.
  static QString SaveFileNameFor(const QString& typed, int filterIndex, QString& ext) {
    return zant::SaveFileNameFor(typed, SaveTypeOfIndex(filterIndex), ext);
  }
  static bool NamesAnotherType(const QString& typed, int filterIndex) {
    return zant::NamesAnotherType(typed, SaveTypeOfIndex(filterIndex));
  }
  static QString SaveDialogFilter() { return SaveTypesDialogFilter(); }
  static QString SaveFilterText(int filterIndex) { return SaveTypeFilterText(SaveTypeOfIndex(filterIndex)); }
  static int SaveFilterIndex(const QString& filterText) { return int(SaveTypeOfFilter(filterText)); }

 private:
  struct TPhoto;
  void DeleteWorkingCopies(const TBasketItem& item) const;

  std::vector<std::unique_ptr<TPhoto>> FPhotos;  // in thumbnail order
  TBasketCanvas* FCanvas = nullptr;
};

}  // namespace zant
