#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Folders.h"
#include "PictureFile.h"
#include "TinyDisk.h"
#include "TroubledFiles.h"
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

// A canvas over a document of its own that answers a show as told: photos listed in
// unreadable come up incomplete, a refused one does not come up at all. A photo it shows
// gets a 10 x 7 canvas, so that what is written of it can be told from its file.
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
    doc.SetBasketIndex(index);
    doc.ResizeCanvas(10, 7, Color32(0, 0, 255));
    if (!unreadable.contains(index)) return true;
    const QString line = QFileInfo(fileName).fileName() + ": 파일이 없습니다";
    if (problems) *problems << line;
    else told << line;
    return false;
  }
  void ForgetPhoto() override {
    calls << "forget";
    doc.ClearCanvas();
    doc.SetBasketIndex(-1);
  }
  TCanvasDocument& Document() override { return doc; }
  const TCanvasDocument& Document() const override { return doc; }
  void ToggleThumbnailTimer(bool) override {}
  int Shown() const { return doc.BasketIndex(); }

  int mode = 0;
  TCanvasDocument doc;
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
  // A basket of three small pictures, p0.png to p2.png of sizes 8 x 6, 9 x 6 and
  // 10 x 6 (listed in pictures), shown on the scripted canvas when withCanvas.
  TBasket& PictureBasket(bool withCanvas) {
    for (int i = 0; i < 3; ++i) {
      TBitmap32 picture(8 + i, 6);
      picture.Clear(Color32(uint8_t(40 * i), 90, 160));
      pictures << folder + QString("/p%1.png").arg(i);
      EXPECT_TRUE(SaveBitmap32ByExt(picture, pictures.back(), ".png"));
      EXPECT_TRUE(pictured.Add(pictures.back()));
    }
    if (withCanvas) pictured.SetCanvas(&canvas);
    return pictured;
  }

  QString folder;
  QStringList photos, pictures;
  TScriptedCanvas canvas;
  TBasket basket, pictured;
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
  EXPECT_EQ(canvas.Shown(), -1);  // the canvas let go of the photo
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

// Saving all works on a snapshot: the shown photo as it is on the canvas, every other
// photo rebuilt from its record; the canvas keeps its photo throughout.
TEST_F(BasketModel, SavingAllWritesEveryPhotoWithoutSwitching) {
  TBasket& real = PictureBasket(true);
  ASSERT_TRUE(real.SelectPhoto(1));
  int last = 0;
  const TBasket::TSaveResult result =
      TBasket::ExportPhotos(real.ExportSnapshot(), folder, [&](int done, int) { last = done; });
  EXPECT_EQ(result.Written.size(), 3);
  EXPECT_TRUE(result.Failed.isEmpty() && result.Reasons.isEmpty()) << result.Reasons.join('\n').toStdString();
  EXPECT_EQ(last, 3);
  for (const QString& file : result.Written) EXPECT_TRUE(QFileInfo(file).fileName().startsWith("ZantSave_"));
  EXPECT_EQ(QStringList(result.Written).removeDuplicates(), 0);
  EXPECT_EQ(canvas.calls, QStringList{"show 1"});
  EXPECT_EQ(real.CurrentIndex(), 1);
  ASSERT_EQ(result.Written.size(), 3);
  for (int i = 0; i < 3; ++i) {
    TBitmap32 back;
    ASSERT_TRUE(LoadPicture(result.Written[i], back).Ok);
    // The shown photo as the canvas has it; the others at their own size.
    EXPECT_EQ(QSize(back.Width(), back.Height()), i == 1 ? QSize(10, 7) : QSize(8 + i, 6)) << i;
  }

  // Saving the shown photo alone flattens the canvas too.
  QString why;
  EXPECT_TRUE(real.SaveShown(folder + "/shown.png", ".png", &why)) << why.toStdString();
  canvas.ForgetPhoto();
  EXPECT_FALSE(real.SaveShown(folder + "/none.png", ".png", &why));
  EXPECT_EQ(why, "저장할 그림이 없습니다.");
}

// A photo that cannot be rebuilt whole is not written: the file would hold the bare
// canvas or miss a part of the photo. The reasons name the user's photos, never the
// program's own working copies.
TEST_F(BasketModel, SavingAllSkipsAPhotoThatCannotBeReadWholeAndNamesTheUsersPhoto) {
  TBasket& real = PictureBasket(false);
  // Photo 2 was edited once: its record names a working copy that is gone by now.
  TImageLayerRec rec;
  rec.OriginalFile = pictures[2];
  rec.ImageFile = GetTempFolder() + "ZantSave__090507042_gone.jpg";
  rec.Right = 10;
  rec.Bottom = 6;
  real.Item(2)->FNewPhoto = false;
  real.Item(2)->FCanvasWidth = 10;
  real.Item(2)->FCanvasHeight = 6;
  real.Item(2)->AddImageLayer(0, rec);
  ASSERT_TRUE(QFile::remove(pictures[0]));
  const TBasket::TSaveResult result = TBasket::ExportPhotos(real.ExportSnapshot(), folder);
  EXPECT_EQ(result.Written.size(), 1);
  EXPECT_EQ(result.Failed, (QStringList{pictures[0], pictures[2]}));
  EXPECT_EQ(result.Reasons, (QStringList{"다음 파일을 읽지 못했습니다.\np0.png: 파일이 없습니다",
                                         "다음 파일을 읽지 못했습니다.\np2.png (편집본): 파일이 없습니다"}));
  EXPECT_FALSE(result.Reasons.join('\n').contains("ZantSave_"));
}

TEST_F(BasketModel, SavingAllIntoAMissingFolderTellsTheCauseOnce) {
  TBasket& real = PictureBasket(true);
  ASSERT_TRUE(real.SelectPhoto(0));
  const TBasket::TSaveResult result = TBasket::ExportPhotos(real.ExportSnapshot(), folder + "/no/such");
  EXPECT_TRUE(result.Written.isEmpty());
  EXPECT_EQ(result.Failed, pictures);
  EXPECT_EQ(result.Reasons, QStringList{"저장할 폴더가 없습니다."});

  TBasket alone;  // no canvas, and a file that is no picture: nothing can be written
  ASSERT_TRUE(alone.Add(photos[0]));
  EXPECT_EQ(TBasket::ExportPhotos(alone.ExportSnapshot(), folder).Failed, QStringList{photos[0]});
}

// Names go by the millisecond; saves within one get a number instead of a wait.
TEST_F(BasketModel, SaveNamesWithinOneMillisecondGetANumber) {
  const QTime at(9, 5, 7, 42);
  QStringList taken;
  Touch(folder + "/ZantSave_090507042_2.jpg");  // on the disk already
  EXPECT_EQ(QFileInfo(TBasket::NewSavePath(folder, at, taken)).fileName(), "ZantSave_090507042.jpg");
  EXPECT_EQ(QFileInfo(TBasket::NewSavePath(folder, at, taken)).fileName(), "ZantSave_090507042_3.jpg");
  EXPECT_EQ(QFileInfo(TBasket::NewSavePath(folder, at, taken)).fileName(), "ZantSave_090507042_4.jpg");
  EXPECT_EQ(taken.size(), 3);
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

// Saving every photo onto a disk that refuses them says, for each photo, the save's own
// reason; nothing is left behind.
struct ExportDiskCase {
  const char* name;
  const char* options;
  bool readOnly;
  const char* why;
};
void PrintTo(const ExportDiskCase& c, std::ostream* out) { *out << c.name; }
class ExportOnDisk : public ::testing::TestWithParam<ExportDiskCase> {};
TEST_P(ExportOnDisk, SaysForEachPhotoWhyItWasNotWritten) {
  const ExportDiskCase& c = GetParam();
  std::vector<TBasket::TExportPhoto> photos(2);
  for (int i = 0; i < 2; ++i) {
    photos[size_t(i)].File = QStringLiteral("/photos/p%1.jpg").arg(i);
    photos[size_t(i)].Shown = true;
    photos[size_t(i)].Picture.SetSize(300, 300);
    for (int y = 0; y < 300; ++y)  // noise, which the JPEG writer cannot squeeze into a small disk
      for (int x = 0; x < 300; ++x) photos[size_t(i)].Picture.SetPixel(x, y, 0xFF000000u | ((x * 7919u + y * 104729u) * 2654435761u >> 8));
  }
  const auto found = test::OnTinyDisk(c.options, [&](const QString& dir) {
    test::TFindings f;
    if (c.readOnly && ::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return QStringLiteral("the disk could not be made read-only");
    const TBasket::TSaveResult r = TBasket::ExportPhotos(photos, dir);
    f.Check(r.Failed == QStringList({"/photos/p0.jpg", "/photos/p1.jpg"}), "failed: " + r.Failed.join(' '));
    f.Check(r.FailedWhy == QStringList({QString::fromUtf8(c.why), QString::fromUtf8(c.why)}), "why: " + r.FailedWhy.join('|'));
    f.Check(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty(), "left: " + QDir(dir).entryList(QDir::Files | QDir::Hidden).join(' '));
    return f.Text;
  });
  if (!found) GTEST_SKIP() << test::kNoDisk;
  EXPECT_EQ(*found, QString());
}
INSTANTIATE_TEST_SUITE_P(Cases, ExportOnDisk, ::testing::Values(
  ExportDiskCase{"read-only disk", "size=64k", true, "읽기 전용 디스크라서 쓸 수 없습니다."},
  ExportDiskCase{"full disk", "size=16k", false, "디스크 공간이 부족합니다."}));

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
  doc.MakePainter().FillRect(10, 10, 30, 30, Color32(200, 0, 0));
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

// A photo whose file is damaged opens in part. Save-all refuses it, so the user's saved
// copy never quietly lacks what is missing; the makers take what can be read and get
// the photo named.
TEST(BasketExport, ADamagedPhotoIsRefusedBySaveAllAndTakenInPartByTheMakers) {
  const QString folder = test::NewFolder("exportdamaged");
  const QString good = folder + "/good.jpg", cut = folder + "/cut.jpg";
  ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(cut, good));
  const QString outOfStep = test::DataPath("damaged/restart-markers-out-of-step.jpg");
  std::vector<TBasket::TExportPhoto> photos(3);
  photos[0].File = good;
  photos[1].File = cut;
  photos[2].File = outOfStep;

  const TBasket::TSaveResult refused = TBasket::ExportPhotos(photos, folder);
  EXPECT_EQ(refused.Written.size(), 1);
  EXPECT_EQ(refused.Failed, (QStringList{cut, outOfStep}));
  EXPECT_TRUE(refused.Partial.isEmpty());
  // Each is told as what became of it, not as what the editor shows of it.
  const QString refusal = "파일이 손상되어 일부만 읽을 수 있으므로 저장하지 않았습니다. 사진을 열어 확인하면 읽을 수 "
                          "있는 부분을 저장할 수 있습니다.";
  EXPECT_EQ(refused.FailedWhy, (QStringList{refusal, refusal}));

  const TBasket::TSaveResult taken =
      TBasket::ExportPhotos(photos, folder, {}, nullptr, TBasket::TDamagedPhotos::ReadablePart);
  EXPECT_TRUE(taken.Failed.isEmpty()) << taken.Reasons.join('\n').toStdString();
  ASSERT_EQ(taken.Written.size(), 3);
  EXPECT_EQ(taken.Partial, (QStringList{cut, outOfStep}));
  TBitmap32 back;
  const TLoadResult loaded = LoadPicture(taken.Written[1], back);
  ASSERT_TRUE(loaded.Ok);
  EXPECT_FALSE(loaded.Damaged);  // the copy is whole: what could be read, the rest grey
  EXPECT_EQ(back.Width(), 320);
  const TColor32 missing = back.Pixel(310, 235);  // the part the file no longer holds
  EXPECT_NEAR(RedComponent(missing), 128, 8);
  EXPECT_NEAR(GreenComponent(missing), 128, 8);
  EXPECT_NEAR(BlueComponent(missing), 128, 8);
}

// A damaged file the editor has opened shows its grey part on the canvas; whether it is
// the photo itself or a photo layer added onto a whole one, and whether the photo is on
// the canvas or back in its record (its working copy reads whole), the export writes it
// as it is and names the photo among those written in part (with the damaged photo added
// onto it), for save-all as for the makers.
struct OpenedDamageCase {
  const char* name;
  bool damagedPhoto;  // the basket photo's own file is the damaged one
  bool addedLayer;    // a damaged photo layer was added onto the photo
  bool shown;         // still on the canvas, rather than stored for a switch
};
class OpenedDamage : public ::testing::TestWithParam<OpenedDamageCase> {};

TEST_P(OpenedDamage, IsWrittenAndNamed) {
  const OpenedDamageCase& c = GetParam();
  const QString folder = test::NewFolder("openeddamage");
  const QString cut = folder + "/cut.jpg", whole = folder + "/whole.png";
  ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(cut));
  TBitmap32 blue(40, 30);
  blue.Clear(Color32(0, 0, 255));
  ASSERT_TRUE(SaveBitmap32ByExt(blue, whole, ".png"));
  const QString photo = c.damagedPhoto ? cut : whole;

  TScriptedCanvas canvas;
  TBasket basket;
  basket.SetCanvas(&canvas);
  ASSERT_TRUE(basket.Add(photo));
  canvas.doc.SetBasketIndex(0);
  QStringList partial;
  EXPECT_TRUE(canvas.doc.LoadFromBasketItem(photo, *basket.Item(0), false, &partial).isEmpty());
  if (c.addedLayer) {
    QString warning;
    ASSERT_TRUE(canvas.doc.AddPhotoLayer(cut, nullptr, &warning));
    ASSERT_FALSE(warning.isEmpty());  // the editor said so when it was added
  }
  if (!c.shown) {
    ASSERT_TRUE(canvas.doc.StoreForSwitch(*basket.Item(0)));
    canvas.doc.ReleaseForSwitch();
    canvas.doc.SetBasketIndex(-1);
  }
  for (const auto mode : {TBasket::TDamagedPhotos::Refuse, TBasket::TDamagedPhotos::ReadablePart}) {
    const TBasket::TSaveResult result = TBasket::ExportPhotos(basket.ExportSnapshot(), folder, {}, nullptr, mode);
    EXPECT_TRUE(result.Failed.isEmpty()) << c.name << ": " << result.Reasons.join('\n').toStdString();
    EXPECT_EQ(result.Written.size(), 1) << c.name;
    // A whole photo is named with the damaged photo added onto it.
    const QString named = c.damagedPhoto ? photo : photo + " (추가한 사진 cut.jpg)";
    EXPECT_EQ(result.Partial, QStringList{named}) << c.name << " mode " << int(mode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenedDamage,
    ::testing::Values(OpenedDamageCase{"damaged photo on the canvas", true, false, true},
                      OpenedDamageCase{"damaged photo in its record", true, false, false},
                      OpenedDamageCase{"damaged layer on the canvas", false, true, true},
                      OpenedDamageCase{"damaged layer in its record", false, true, false}));
