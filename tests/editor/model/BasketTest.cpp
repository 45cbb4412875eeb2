#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Folders.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uBasket.h"
#include "uPictureFiles.h"
#include "uCanvasDocument.h"
#include "uBasketItem.h"
#include "uFiles.h"
#include "uWorkingCopies.h"

using namespace zant;

namespace {

QString Touch(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  return path;
}

// A canvas that writes a small file for each save and answers a show as told: photos
// listed in unreadable come up incomplete, a refused one does not come up at all.
class TScriptedCanvas : public TBasketCanvas {
 public:
  TEditMode CanvasEditMode() const override { return TEditMode(mode); }
  void LeaveSelectionMode() override {
    calls << "leave";
    mode = 0;
  }
  bool ShowBasketItem(const QString& fileName, int index, QStringList* problems) override {
    calls << QString("show %1").arg(index);
    if (refused.contains(index)) return false;
    shown = index;
    if (!unreadable.contains(index)) return true;
    const QString line = QFileInfo(fileName).fileName() + ": 파일이 없습니다";
    if (problems) *problems << line;
    else told << line;
    return false;
  }
  void ForgetPhoto() override {
    calls << "forget";
    shown = -1;
  }
  bool HasCanvas() const override { return shown >= 0; }
  bool SaveFlattened(const QString& fileName, const QString&, QString* error) override {
    calls << QString("save %1").arg(shown);
    if (!QFileInfo(QFileInfo(fileName).absolutePath()).isDir()) {
      if (error) *error = "저장할 폴더가 없습니다. (" + QDir::toNativeSeparators(fileName) + ")";
      return false;
    }
    Touch(fileName);
    return true;
  }
  void ToggleThumbnailTimer(bool) override {}

  int mode = 0;
  int shown = -1;
  QList<int> unreadable, refused;
  QStringList calls, told;
};

class BasketModel : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::NewFolder("basketmodel");
    for (int i = 0; i < 3; ++i) photos << Touch(folder + QString("/p%1.jpg").arg(i));
    basket.SetCanvas(&canvas);
    for (const QString& photo : photos) ASSERT_TRUE(basket.Add(photo));
  }
  QString folder;
  QStringList photos;
  TScriptedCanvas canvas;
  TBasket basket;
};

}  // namespace

TEST_F(BasketModel, KeepsPhotosInOrderWithARecordEach) {
  EXPECT_FALSE(basket.Add(folder + "/missing.jpg"));
  EXPECT_EQ(basket.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(basket.FileName(i), photos[i]);
    ASSERT_NE(basket.Item(i), nullptr);
    EXPECT_TRUE(basket.Item(i)->FNewPhoto);
  }
  EXPECT_EQ(basket.Item(3), nullptr);
  EXPECT_EQ(basket.Item(-1), nullptr);
  EXPECT_EQ(basket.FileName(3), "");
  EXPECT_EQ(basket.CurrentIndex(), -1);
  EXPECT_FALSE(basket.IsFull());
  // Add itself takes a photo past the limit (the webcam's photos do).
  for (int i = basket.Count(); i <= TBasket::Limit; ++i) ASSERT_TRUE(basket.Add(photos[0]));
  EXPECT_TRUE(basket.IsFull());
  EXPECT_EQ(basket.Count(), TBasket::Limit + 1);
}

TEST_F(BasketModel, PickingShowsAPhotoOnceAndLeavesASelectionModeFirst) {
  canvas.mode = 2;
  EXPECT_TRUE(basket.SelectPhoto(1));
  EXPECT_TRUE(basket.SelectPhoto(1));  // already shown: not again
  EXPECT_FALSE(basket.SelectPhoto(5));
  EXPECT_EQ(basket.CurrentIndex(), 1);
  canvas.mode = 5;  // the painter is no selection mode
  basket.SelectPhoto(0);
  EXPECT_EQ(canvas.calls, (QStringList{"leave", "show 1", "show 0"}));
}

TEST_F(BasketModel, RemovingTakesTheEditorsWorkingCopiesOnly) {
  const QString copy = Touch(GetTempFolder() + MakeAutoSaveName(".jpg"));
  TImageLayerRec own, users;
  own.ImageFile = copy;
  users.ImageFile = photos[2];
  basket.Item(1)->AddImageLayer(0, own);
  basket.Item(1)->AddImageLayer(1, users);
  basket.SelectPhoto(1);
  basket.Remove(7);
  EXPECT_EQ(basket.Count(), 3);
  basket.Remove(1);
  EXPECT_EQ(basket.Count(), 2);
  EXPECT_EQ(basket.FileName(1), photos[2]);
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_TRUE(QFile::exists(photos[2]));
  EXPECT_EQ(basket.CurrentIndex(), -1);
  EXPECT_EQ(canvas.shown, -1);  // the canvas let go of the photo
  basket.Clear();
  EXPECT_EQ(basket.Count(), 0);
}

TEST_F(BasketModel, RemovingAPhotoDropsTheWriteOfItsStrokesStillWaiting) {
  const QString paint = GetTempFolder() + MakeAutoSaveNameWithPrefix(QStringLiteral("paint"), ".bmp");
  TBitmap32 strokes(20, 10);
  strokes.Clear(0xFF102030u);
  WorkingCopies().Keep(paint, std::move(strokes));  // written once the user pauses
  basket.Item(0)->FPaintFile = paint;
  basket.Remove(0);
  WorkingCopies().Flush();
  EXPECT_FALSE(WorkingCopies().Holds(paint));
  EXPECT_FALSE(QFile::exists(paint));
}

TEST_F(BasketModel, SavingEachWritesEveryPhotoAndGoesBack) {
  int last = 0;
  const TBasket::TSaveResult result = basket.SaveEach(folder, 1, [&](int number) { last = number; });
  EXPECT_EQ(result.Written.size(), 3);
  EXPECT_TRUE(result.Failed.isEmpty() && result.Reasons.isEmpty());
  EXPECT_EQ(last, 3);
  for (const QString& file : result.Written) EXPECT_TRUE(QFileInfo(file).fileName().startsWith("ZantSave_"));
  EXPECT_EQ(QStringList(result.Written).removeDuplicates(), 0);
  EXPECT_EQ(canvas.calls, (QStringList{"show 0", "save 0", "show 1", "save 1", "show 2", "save 2", "show 1"}));
  EXPECT_EQ(basket.CurrentIndex(), 1);

  // With nothing to go back to, the last photo stays.
  basket.SaveEach(folder, -1);
  EXPECT_EQ(basket.CurrentIndex(), 2);
}

// A photo the canvas could not show, or showed without a part of it, is not written:
// the file would hold the bare canvas or another photo under this one's turn.
TEST_F(BasketModel, SavingEachSkipsAPhotoTheCanvasCouldNotShowWhole) {
  canvas.unreadable = {0};
  canvas.refused = {2};
  const TBasket::TSaveResult result = basket.SaveEach(folder, 1);
  EXPECT_EQ(result.Written.size(), 1);
  EXPECT_EQ(result.Failed, (QStringList{photos[0], photos[2]}));
  EXPECT_EQ(result.Reasons, (QStringList{"다음 파일을 읽지 못했습니다.\np0.jpg: 파일이 없습니다",
                                         "사진을 편집 화면에 열지 못했습니다."}));
  EXPECT_TRUE(canvas.told.isEmpty());  // the caller tells it, once, at the end
  EXPECT_EQ(canvas.calls.filter("save"), QStringList{"save 1"});
}

TEST_F(BasketModel, SavingEachIntoAMissingFolderTellsTheCauseOnce) {
  const TBasket::TSaveResult result = basket.SaveEach(folder + "/no/such", 0);
  EXPECT_TRUE(result.Written.isEmpty());
  EXPECT_EQ(result.Failed, photos);
  EXPECT_EQ(result.Reasons, QStringList{"저장할 폴더가 없습니다."});

  TBasket alone;  // no canvas: nothing can be written
  ASSERT_TRUE(alone.Add(photos[0]));
  EXPECT_EQ(alone.SaveEach(folder, 0).Failed, QStringList{photos[0]});
}

TEST(BasketSaveFilters, IndexAndTextGoBothWays) {
  EXPECT_EQ(TBasket::SaveFilterText(1), "Jpeg 파일 (*.jpg *.JPG)");
  EXPECT_EQ(TBasket::SaveFilterText(7), "PDF 파일 (*.pdf *.PDF)");
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(TBasket::SaveFilterIndex(TBasket::SaveFilterText(i)), i);
  EXPECT_EQ(TBasket::SaveFilterIndex("nothing"), 1);
  EXPECT_EQ(TBasket::SaveDialogFilter().split(";;").size(), 7);
}

// The export over a snapshot, as a worker runs it: a photo's picture is written as a
// JPEG, one without a picture is named with its reason, and a stop asked for after a
// photo ends the export there, the written copies listed for the caller to delete.
TEST(BasketExport, WritesEachPictureNamesAFailureAndStopsBetweenPhotos) {
  const QString out = test::NewFolder("export");
  std::vector<TBasket::TExportPhoto> photos(4);
  for (int i = 0; i < 4; ++i) {
    photos[size_t(i)].File = QStringLiteral("/photos/p%1.jpg").arg(i);
    photos[size_t(i)].Shown = true;
    if (i != 1) {
      photos[size_t(i)].Picture.SetSize(6 + i, 4);
      photos[size_t(i)].Picture.Clear(Color32(10, 20, 30));
    }
  }
  TStopFlag stop{false};
  QList<std::pair<int, int>> steps;
  const TBasket::TSaveResult result = TBasket::ExportPhotos(photos, out, [&](int done, int total) {
    steps.append({done, total});
    if (done == 3) stop = true;
  }, &stop);
  EXPECT_TRUE(result.Stopped);
  ASSERT_EQ(result.Written.size(), 2);
  EXPECT_EQ(result.Failed, QStringList{"/photos/p1.jpg"});
  EXPECT_EQ(result.Reasons, QStringList{"저장할 그림이 없습니다."});
  EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}}));
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
  TBitmap32 back;
  ASSERT_TRUE(LoadPicture(result.Written[1], back).Ok);
  EXPECT_EQ(back.Width(), 8);
}

// A photo left with pen strokes exports with them while they are still only in memory,
// and the editor keeps them for its way back.
TEST(BasketExport, APhotoLeftWithStrokesExportsThemFromMemory) {
  const QString folder = test::NewFolder("exportstrokes");
  TBitmap32 white(60, 40);
  white.Clear(Color32(255, 255, 255));
  const QString photo = folder + "/photo.png";
  ASSERT_TRUE(SaveBitmap32ByExt(white, photo, ".png"));
  TCanvasDocument doc;
  TBasketItem item;
  ASSERT_TRUE(doc.LoadFromBasketItem(photo, item).isEmpty());
  doc.PainterLayer()->Bitmap.FillRect(10, 10, 30, 30, Color32(200, 0, 0));
  ASSERT_TRUE(doc.StoreForSwitch(item));
  doc.ReleaseForSwitch();
  ASSERT_TRUE(WorkingCopies().Holds(item.FPaintFile));

  std::vector<TBasket::TExportPhoto> photos(1);
  photos[0].File = photo;
  photos[0].Record = item;
  const TBasket::TSaveResult result = TBasket::ExportPhotos(photos, folder);
  ASSERT_EQ(result.Written.size(), 1) << result.Reasons.join(' ').toStdString();
  TBitmap32 back;
  ASSERT_TRUE(LoadPicture(result.Written[0], back).Ok);
  EXPECT_NEAR(RedComponent(back.Pixel(20, 20)), 200, 12);
  EXPECT_LT(GreenComponent(back.Pixel(20, 20)), 30);
  EXPECT_GT(GreenComponent(back.Pixel(50, 35)), 230);
  EXPECT_TRUE(WorkingCopies().Holds(item.FPaintFile));
  WorkingCopies().Discard(item.FPaintFile);
}
