#include "uBasket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Errors.h"
#include "uBasketItem.h"
#include "uFiles.h"
#include "uPictureFiles.h"
#include "uWorkingCopies.h"

namespace zant {

struct TBasket::TPhoto {
  QString File;
  TBasketItem Record;
};

namespace {

void AddOnce(QStringList& list, const QString& line) {
  if (!line.isEmpty() && !list.contains(line)) list << line;
}

// How a photo written in part is named: by its file, and by the damaged photos added onto
// it, so a whole photo is not taken for the damaged one. damaged: the files read in part.
QString PartialName(const QString& photo, const QStringList& damaged) {
  QStringList added;
  for (const QString& file : damaged)
    if (file != photo) added << QFileInfo(file).fileName();
  return added.isEmpty() ? photo : QStringLiteral("%1 (추가한 사진 %2)").arg(photo, added.join(QStringLiteral(", ")));
}

// Why save-all left a photo with a damaged file unwritten, as what became of it: the grey
// the editor would show is not saved unseen, and the photo once opened is saved as it
// shows. damaged: the names of the files read in part; a photo added onto it is named.
QString DamagedRefusal(const QString& photo, const QStringList& damaged) {
  QStringList added = damaged;
  added.removeAll(QFileInfo(photo).fileName());
  QString text = QStringLiteral("파일이 손상되어 일부만 읽을 수 있으므로 저장하지 않았습니다. 사진을 열어 확인하면 읽을 "
                                "수 있는 부분을 저장할 수 있습니다.");
  if (!added.isEmpty()) text += QStringLiteral("\n손상된 추가 사진: ") + added.join(QStringLiteral(", "));
  return text;
}

}  // namespace

TBasket::TBasket() = default;

TBasket::~TBasket() { Clear(); }

TBasketItem* TBasket::Item(int index) const {
  return index >= 0 && index < Count() ? &FPhotos[size_t(index)]->Record : nullptr;
}

QString TBasket::FileName(int index) const {
  return index >= 0 && index < Count() ? FPhotos[size_t(index)]->File : QString();
}

int TBasket::CurrentIndex() const {
  const int shown = FCanvas ? FCanvas->Document().BasketIndex() : -1;
  // A canvas left showing a photo of a basket since emptied belongs to none of its photos.
  return shown >= 0 && shown < Count() ? shown : -1;
}

bool TBasket::Add(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  auto photo = std::make_unique<TPhoto>();
  photo->File = fileName;
  FPhotos.push_back(std::move(photo));
  return true;
}

bool TBasket::SelectPhoto(int index) {
  if (FCanvas) {
    if (IsSelectionMode(FCanvas->CanvasEditMode())) FCanvas->LeaveSelectionMode();
  }
  if (index < 0 || index >= Count() || !FCanvas) return false;
  if (index == CurrentIndex()) return true;
  return FCanvas->ShowBasketItem(FileName(index), index);
}

void TBasket::DeleteWorkingCopies(const TBasketItem& item) const {
  // Only the editor's own working copies in the temp folder go; a layer may name a
  // user's photo, which stays.
  for (int i = 0; i < item.ImageLayerCount(); ++i) {
    TImageLayerRec rec{};
    item.GetImageLayer(i, rec);
    // The lasso's cut-out is a working file of the layer too.
    for (const QString& file : {rec.ImageFile, rec.CutoutFile})
      if (!file.isEmpty() && IsAutoSaveTempFile(file)) {
        WorkingCopies().Discard(file);  // no write of it may come after the removal
        QFile::remove(file);
      }
  }
  if (!item.FPaintFile.isEmpty() && IsAutoSaveTempFile(item.FPaintFile)) {
    WorkingCopies().Discard(item.FPaintFile);
    if (QFileInfo::exists(item.FPaintFile)) QFile::remove(item.FPaintFile);
  }
}

void TBasket::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  DeleteWorkingCopies(FPhotos[size_t(index)]->Record);
  FPhotos.erase(FPhotos.begin() + index);
  if (FCanvas) FCanvas->ForgetPhoto();
}

void TBasket::Clear() {
  while (!FPhotos.empty()) {
    DeleteWorkingCopies(FPhotos.back()->Record);
    FPhotos.pop_back();
  }
}

bool TBasket::SaveShown(const QString& fileName, const QString& ext, QString* error) {
  if (!FCanvas || !FCanvas->Document().HasCanvas()) {
    if (error) *error = QStringLiteral("저장할 그림이 없습니다.");
    return false;
  }
  const TBasketItem* item = Item(CurrentIndex());
  return FCanvas->Document().SaveFlattened(fileName, ext, item ? item->FDpi : 0, error);
}

QString TBasket::NewSavePath(const QString& folder, const QTime& time, QStringList& taken) {
  QString path = JoinPath(folder, MakeAutoSaveName(QStringLiteral(".jpg"), time));
  for (int n = 2; taken.contains(path) || QFileInfo::exists(path); ++n)
    path = JoinPath(folder, MakeAutoSaveName(QStringLiteral("_%1.jpg").arg(n), time));
  taken << path;
  return path;
}

std::vector<TBasket::TExportPhoto> TBasket::ExportSnapshot() const {
  return ExportSnapshot(FCanvas ? &FCanvas->Document() : nullptr);
}

std::vector<TBasket::TExportPhoto> TBasket::ExportSnapshot(TCanvasDocument* shown) const {
  std::vector<TExportPhoto> photos(FPhotos.size());
  for (int i = 0; i < Count(); ++i) {
    TExportPhoto& photo = photos[size_t(i)];
    photo.File = FileName(i);
    photo.Dpi = Item(i)->FDpi;
    if (shown && shown->BasketIndex() == i && shown->HasCanvas()) {
      photo.Shown = true;
      photo.SourcePhoto = shown->SourcePhoto();
      photo.Damaged = shown->DamagedPhotos();
      try {
        // A canvas that gives no picture leaves it empty: the export names the photo.
        if (!shown->FlattenTo(photo.Picture)) photo.Picture.Delete();
      } catch (const std::exception& e) {
        // Out of memory for the copy: the photo goes without a picture and the export
        // names it among those it could not write, by that cause.
        photo.Picture.Delete();
        photo.NoMemory = LoadFailureOf(e) == TLoadFailure::NoMemory;
      }
    } else {
      photo.Record = *Item(i);
    }
  }
  return photos;
}

TBasket::TSaveResult TBasket::ExportPhotos(const std::vector<TExportPhoto>& photos, const QString& folder,
                                           const std::function<void(int, int)>& progress, const TStopFlag* stop,
                                           TDamagedPhotos damaged) {
  TSaveResult result;
  QStringList used;
  const int total = int(photos.size());
  for (int i = 0; i < total; ++i) {
    if (StopRequested(stop)) {
      result.Stopped = true;
      break;
    }
    const TExportPhoto& photo = photos[size_t(i)];
    const QString file = NewSavePath(folder, QTime::currentTime(), used);
    QString why;
    try {
      if (photo.Shown) {
        if (photo.Picture.Empty())
          why = photo.NoMemory ? QStringLiteral("메모리가 부족하여 저장할 수 없습니다.") : QStringLiteral("저장할 그림이 없습니다.");
        else if (SavePhotoByExt(photo.Picture, file, QStringLiteral(".jpg"), photo.Dpi, photo.SourcePhoto, &why)) {
          result.Written << file;
          if (!photo.Damaged.isEmpty()) result.Partial << PartialName(photo.File, photo.Damaged);
        }
      } else {
        // The photo is rebuilt as the editor would show it, on a canvas that lives and
        // dies on this thread.
        TCanvasDocument canvas;
        TBasketItem record = photo.Record;
        // Damaged files read in part now are named here instead of among the problems
        // when their readable part is wanted.
        QStringList partial;
        const QStringList problems = canvas.LoadFromBasketItem(photo.File, record, true, &partial);
        if (!problems.isEmpty())
          // Writing it would save a picture without the parts that are missing.
          why = QStringLiteral("다음 파일을 읽지 못했습니다.\n") + problems.join('\n');
        else if (damaged == TDamagedPhotos::Refuse && !partial.isEmpty())
          why = DamagedRefusal(photo.File, partial);
        else if (!canvas.HasCanvas())
          why = QStringLiteral("사진을 편집 화면에 열지 못했습니다.");
        else if (canvas.SaveFlattened(file, QStringLiteral(".jpg"), photo.Dpi, &why)) {
          result.Written << file;
          // Read in part now, or in part when the editor opened it (its record says so).
          if (const QStringList damagedFiles = canvas.DamagedPhotos(); !damagedFiles.isEmpty())
            result.Partial << PartialName(photo.File, damagedFiles);
        }
      }
    } catch (const std::bad_alloc&) {
      why = QStringLiteral("메모리가 부족하여 저장할 수 없습니다.");
    } catch (const std::exception& e) {
      why = UserErrorText(e);
    }
    if (progress) progress(i + 1, total);
    if (!result.Written.isEmpty() && result.Written.back() == file) continue;
    // A write that failed part way leaves nothing behind.
    QFile::remove(file);
    result.Failed << photo.File;
    why.remove(QStringLiteral(" (") + QDir::toNativeSeparators(file) + QLatin1Char(')'));
    result.FailedWhy << why;
    AddOnce(result.Reasons, why);
  }
  return result;
}

}  // namespace zant
