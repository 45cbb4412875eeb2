#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "Dialogs.h"
#include "Folders.h"
#include "PictureFile.h"
#include "TroubledFiles.h"
#include "ZantTestSupport.h"
#include "frmBasket.h"
#include "editor/app/frmEditor.h"
#include "frmMainUI.h"
#include "uBasketItem.h"
#include "uPhotoLayer.h"
#include "uWorkingCopies.h"
#include "uFiles.h"
#include "Bitmap32.h"
#include "MainWindowParts.h"
#include "MemoryShortage.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;

// Readable failure messages for texts.
namespace {

const QString kLimitMessage = "한번에 편집할 수 있는 사진의 갯수는 [50] 장 입니다.";

// A small picture with a gradient, written in the format its name's extension asks for
// (x.JPG is a JPEG).
QString WritePicture(const QString& folder, const QString& name, int width = 8, int height = 6) {
  TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Color32(uint8_t(x * 30), uint8_t(y * 40), 90));
  const QString path = folder + "/" + name;
  QByteArray bytes;
  const QString ext = QFileInfo(name).suffix().toLower();
  const TPictureFormat format = ext == "png"   ? TPictureFormat::Png
                                : ext == "bmp" ? TPictureFormat::Bmp
                                               : TPictureFormat::Jpeg;
  EXPECT_TRUE(EncodePicture(picture, format, bytes));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

QString WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

class Basket : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TMainUIForm;
    form->show();
    QCoreApplication::processEvents();
    dialogs.script.shown.clear();  // the about window
    basket = Part<TBasketForm>();
    folder = test::NewFolder("basket");
  }
  void TearDown() override {
    if (form) {
      basket->ClearItems();
      delete form.data();
    }
  }

  QStringList Pictures(int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) files << WritePicture(folder, QString("p%1.jpg").arg(i, 2, 10, QChar('0')));
    return files;
  }
  QStringList Files() const {
    QStringList files;
    for (int i = 0; i < basket->ItemCount(); ++i) files << basket->FileNameOf(i);
    return files;
  }
  QString Label() const { return basket->findChild<QLabel*>("lblBasketCountInfo")->text(); }
  QListWidget* View() const { return basket->findChild<QListWidget*>("enBasketView"); }
  QProgressBar* Gauge() const { return basket->findChild<QProgressBar*>("gbarProgress"); }
  QAction* Action(const char* name) const { return basket->findChild<QAction*>(name); }
  // The export the output dialog runs on its worker, run here on the test's thread from
  // the same snapshot.
  TBasket::TSaveResult Export(const QString& into) const {
    return TBasket::ExportPhotos(basket->Basket().ExportSnapshot(&Part<TEditorForm>()->Document()), into);
  }
  void ClickThumbnail(int index) {
    QListWidget* view = View();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(index)).center());
  }
  // Two photos in the basket; the first, once shown, lives on in its working copy, and
  // then that copy and the photo leave the memory and the disk: nothing of it is left to
  // read. Its photo record is returned.
  TImageLayerRec LoseTheFirstOfTwo(QStringList& photos) {
    photos = Pictures(2);
    basket->AddFiles(photos);
    basket->SelectPhoto(0);
    basket->SelectPhoto(1);  // photo 0 goes into its working copy
    TImageLayerRec rec;
    EXPECT_TRUE(basket->Item(0)->GetImageLayer(0, rec));
    WorkingCopies().Flush();
    WorkingCopies().Discard(rec.ImageFile);
    EXPECT_TRUE(QFile::remove(rec.ImageFile));
    EXPECT_TRUE(QFile::remove(photos[0]));
    return rec;
  }

  TScopedDialogs dialogs;
  QPointer<TMainUIForm> form;
  TBasketForm* basket = nullptr;
  QString folder;
};

struct BasketSizeCase {
  int width, height;
  QSize expected;
};

}  // namespace

TEST(BasketThumbnail, FitsIntoTheSquareAtLeastOnePixel) {
  const BasketSizeCase cases[] = {
      {20, 8, {55, 22}},    {4000, 3000, {55, 41}}, {1, 1000, {1, 55}}, {1000, 1, {55, 1}},
      {55, 55, {55, 55}},   {3000, 4000, {41, 55}}, {0, 10, {}},        {10, -1, {}},
  };
  for (const BasketSizeCase& c : cases)
    EXPECT_EQ(TBasketForm::ThumbnailSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(BasketSaveName, FilterGivesTheExtensionAndAnExistingOneIsKept) {
  struct Case {
    const char* typed;
    int filter;
    const char* name;
    const char* ext;
  };
  const Case cases[] = {
      {"/d/a", 1, "/d/a.jpg", ".jpg"},         {"/d/a", 2, "/d/a.bmp", ".bmp"},
      {"/d/a", 3, "/d/a.tif", ".tif"},         {"/d/a", 4, "/d/a.pcx", ".pcx"},
      {"/d/a", 5, "/d/a.png", ".png"},         {"/d/a.png", 5, "/d/a.png", ".png"},
      {"/d/a", 6, "/d/a.wbmp", ".wbmp"},       {"/d/a", 7, "/d/a.pdf", ".pdf"},
      {"/d/a.JPG", 1, "/d/a.JPG", ".jpg"},     {"/d/a.Png", 5, "/d/a.Png", ".png"},
      {"/d/a.png", 1, "/d/a.png.jpg", ".jpg"}, {"/d/a.tiff", 3, "/d/a.tiff", ".tif"},
      {"/d/a.jpeg", 1, "/d/a.jpeg", ".jpg"},   {"/d/a.TIFF", 3, "/d/a.TIFF", ".tif"},
      {"/d/a.jpeg", 5, "/d/a.jpeg.png", ".png"},
      {"/d/a", 0, "/d/a.jpg", ".jpg"},         {"/d/a", 8, "/d/a.jpg", ".jpg"},
  };
  for (const Case& c : cases) {
    QString ext;
    EXPECT_EQ(TBasketForm::SaveFileNameFor(c.typed, c.filter, ext), c.name) << c.typed << " " << c.filter;
    EXPECT_EQ(ext, c.ext) << c.typed << " " << c.filter;
  }
}

TEST_F(Basket, OpeningSixtyFilesAddsFiftyReadableInOrderWithOneMessage) {
  QStringList chosen = Pictures(60);
  chosen[3] = WriteBytes(folder + "/broken.jpg", "not a picture at all");
  chosen[7] = WritePicture(folder, "upper.JPG");
  chosen[8] = WritePicture(folder, "flat.png");
  chosen[9] = WritePicture(folder, "plain.bmp");
  dialogs.script.openAnswers.push_back(chosen);

  Action("actOpenOriginal")->trigger();

  QStringList expected = chosen;
  expected.removeAt(3);
  expected = expected.mid(0, 50);
  EXPECT_EQ(Files(), expected);
  EXPECT_EQ(basket->ItemCount(), 50);
  // The limit is told where it is reached, the unreadable file once at the end with why.
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList({kLimitMessage, "다음 파일은 열 수 없어 바구니에 넣지 못했습니다.\n"
                                        "broken.jpg: 사진 파일이 아니거나 알 수 없는 형식입니다"}));
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_EQ(dialogs.script.shown.back().caption, ProgramTitle());
  EXPECT_EQ(dialogs.script.shown.front().caption, "사진 열기");
  // Opening does not pick a photo.
  EXPECT_EQ(basket->CurrentIndex(), -1);
  EXPECT_EQ(Label(), "[ 0/50 ] (50)");
  EXPECT_FALSE(Gauge()->isVisible());
}

TEST_F(Basket, ThumbnailsKeepTheAspectOfTheWholePicture) {
  const struct {
    const char* name;
    int width, height;
    QSize expected;
  } cases[] = {
      {"small.png", 20, 8, {55, 22}},
      {"camera.jpg", 4000, 3000, {55, 41}},  // decoded at 1/8 scale
      {"thin.png", 1, 1000, {1, 55}},
  };
  for (const auto& c : cases) basket->AddFiles({WritePicture(folder, c.name, c.width, c.height)});
  ASSERT_EQ(basket->ItemCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(View()->item(i)->data(Qt::DecorationRole).value<QImage>().size(), cases[i].expected)
        << cases[i].name;
}

TEST_F(Basket, AddFilePicksTheNewPhotoAndSkipsWhatDoesNotLoad) {
  const QStringList files = Pictures(2);
  EXPECT_TRUE(basket->AddFile(files[0]));
  EXPECT_TRUE(basket->AddFile(files[1]));
  EXPECT_EQ(basket->CurrentIndex(), 1);
  EXPECT_EQ(basket->HighlightedIndex(), 1);
  EXPECT_EQ(Label(), "[ 2/2 ] (50)");

  EXPECT_FALSE(basket->AddFile(WriteBytes(folder + "/junk.png", QByteArray(100, 'x'))));
  EXPECT_FALSE(basket->AddFile(folder + "/missing.jpg"));
  EXPECT_EQ(basket->ItemCount(), 2);
  EXPECT_EQ(basket->CurrentIndex(), 1);
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList({"다음 파일은 열 수 없어 바구니에 넣지 못했습니다.\njunk.png: 사진 파일이 아니거나 알 수 없는 형식입니다",
                         "다음 파일은 열 수 없어 바구니에 넣지 못했습니다.\nmissing.jpg: 파일이 없습니다"}));
}

TEST_F(Basket, AddItemNeedsAFileAndAPictureButNotRoomInTheBasket) {
  QImage thumb(5, 5, QImage::Format_RGB32);
  thumb.fill(Qt::red);
  const QString file = Pictures(1).first();
  EXPECT_FALSE(basket->AddItem(thumb, folder + "/missing.jpg"));
  EXPECT_FALSE(basket->AddItem(QImage(), file));
  for (int i = 0; i < TBasketForm::BasketLimit + 1; ++i) ASSERT_TRUE(basket->AddItem(thumb, file));
  EXPECT_EQ(basket->ItemCount(), 51);  // the webcam may take the basket past the limit
  EXPECT_EQ(View()->count(), 51);
  // ...but adding files stops there.
  EXPECT_FALSE(basket->AddFile(file));
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kLimitMessage});
}

TEST_F(Basket, CountLabelShowsTheHighlightedPhoto) {
  EXPECT_EQ(Label(), "[ 0/0 ]");
  basket->AddFiles(Pictures(10));
  EXPECT_EQ(Label(), "[ 0/10 ] (50)");
  ClickThumbnail(2);
  EXPECT_EQ(basket->CurrentIndex(), 2);
  EXPECT_EQ(Label(), "[ 3/10 ] (50)");
}

TEST_F(Basket, DeleteRemovesOnlyTheEditorsWorkingCopies) {
  const QStringList photos = Pictures(2);
  basket->AddFiles(photos);
  const QString copy = WriteBytes(GetTempFolder() + MakeAutoSaveName(".jpg"), "copy");
  const QString paint = WriteBytes(GetTempFolder() + "ZantSave_paint_101010101.bmp", "paint");
  const QString usersOwn = WriteBytes(folder + "/ZantSave_101010999.jpg", "mine");
  const QString otherTemp = WriteBytes(GetTempFolder() + "holiday.jpg", "mine too");
  TImageLayerRec first;
  first.OriginalFile = photos[0];
  first.ImageFile = copy;
  TImageLayerRec second;
  second.ImageFile = usersOwn;
  TImageLayerRec third;
  third.ImageFile = otherTemp;
  TImageLayerRec fourth;
  fourth.ImageFile = photos[0];
  TBasketItem* item = basket->Item(0);
  for (const TImageLayerRec& rec : {first, second, third, fourth}) item->AddImageLayer(0, rec);
  item->FPaintFile = paint;

  ClickThumbnail(0);
  dialogs.script.messageAnswers = {idNo, idYes};
  Action("actDelete")->trigger();
  EXPECT_EQ(basket->ItemCount(), 2);
  Action("actDelete")->trigger();

  // The made-up working copies are no pictures: showing the photo says so once, then
  // the two questions follow.
  const QStringList messages = dialogs.script.Messages();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_TRUE(messages[0].startsWith("다음 파일을 읽지 못했습니다")) << messages[0].toStdString();
  EXPECT_EQ(messages.mid(1), QStringList({"삭제 하시겠습니까?", "삭제 하시겠습니까?"}));
  EXPECT_EQ(Files(), QStringList{photos[1]});
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(QFile::exists(paint));
  for (const QString& kept : {usersOwn, otherTemp, photos[0], photos[1]})
    EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
  EXPECT_EQ(basket->CurrentIndex(), -1);
  EXPECT_EQ(Part<TEditorForm>()->Document().BasketIndex(), -1);
  EXPECT_EQ(Label(), "[ 0/1 ] (50)");

  // With the current index reset, the remaining photo is picked on the next click.
  ClickThumbnail(0);
  EXPECT_EQ(basket->CurrentIndex(), 0);
}

TEST_F(Basket, DeletingWithoutAHighlightOrOutOfRangeIsHarmless) {
  basket->AddFiles(Pictures(3));
  basket->DeleteItem(-1);
  basket->DeleteItem(3);
  basket->SelectPhoto(7);
  basket->SelectPhoto(-2);
  EXPECT_EQ(basket->ItemCount(), 3);
  EXPECT_EQ(basket->Item(3), nullptr);
  EXPECT_EQ(basket->FileNameOf(-1), "");

  Action("actDelete")->trigger();  // nothing highlighted: no question
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());

  const QString copy = WriteBytes(GetTempFolder() + MakeAutoSaveName(".png"), "copy");
  TImageLayerRec rec;
  rec.ImageFile = copy;
  basket->Item(2)->AddImageLayer(0, rec);
  dialogs.script.messageAnswers = {idYes};
  Action("actDeleteAll")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"모두 삭제 하시겠습니까?"});
  EXPECT_EQ(basket->ItemCount(), 0);
  EXPECT_EQ(View()->count(), 0);
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_EQ(Label(), "[ 0/0 ] (50)");

  Action("actDeleteAll")->trigger();  // empty: no question
  EXPECT_EQ(dialogs.script.Messages().size(), 1);
}

// Photos go in one by one as their thumbnails arrive, while the window takes no clicks
// or keys, so nobody picks or deletes a photo on the way; the gauge follows them.
TEST_F(Basket, AddingTakesNoInputUntilEveryPhotoIsIn) {
  QStringList seen;
  QObject::connect(View()->model(), &QAbstractItemModel::rowsInserted, basket, [&] {
    seen << QString("%1 %2 %3").arg(basket->window()->isEnabled()).arg(View()->count()).arg(Gauge()->value());
  });
  Gauge()->setRange(0, 3);
  EXPECT_EQ(basket->AddFiles(Pictures(3)), 3);
  EXPECT_EQ(seen, QStringList({"0 1 1", "0 2 2", "0 3 3"}));
  EXPECT_TRUE(basket->window()->isEnabled());
}

TEST_F(Basket, SavingWithNothingToSaveSaysSo) {
  Action("actSave")->trigger();
  Action("actSaveAll")->trigger();
  int opened = 0;
  basket->SetOutputDialog([&](TCommonDlgPage, bool) { ++opened; });
  for (QAction* a : {Action("actSaveAnimationGif"), Action("actSavePdf"), Action("actSaveToHtmlColor"),
                     Action("actSaveToHtmlGray")})
    a->trigger();
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList({"편집중인 파일이 없습니다.", "저장할 파일이 없습니다.", "저장할 파일이 없습니다.",
                         "저장할 파일이 없습니다.", "저장할 파일이 없습니다.", "저장할 파일이 없습니다."}));
  for (const auto& shown : dialogs.script.shown) EXPECT_EQ(shown.icon, TMsgIcon::Error);
  EXPECT_EQ(opened, 0);
}

TEST_F(Basket, OutputEntriesOpenTheirPage) {
  basket->AddFiles(Pictures(1));
  std::vector<std::pair<int, bool>> pages;
  basket->SetOutputDialog([&](TCommonDlgPage page, bool gray) { pages.emplace_back(int(page), gray); });
  for (QAction* a : {Action("actSaveAnimationGif"), Action("actSavePdf"), Action("actSaveToHtmlColor"),
                     Action("actSaveToHtmlGray")})
    a->trigger();
  EXPECT_EQ(pages, (std::vector<std::pair<int, bool>>{{4, false}, {9, false}, {5, false}, {5, true}}));
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
}

TEST_F(Basket, SaveAllReportsEveryPhotoThatFailed) {
  const QStringList photos = Pictures(3);
  basket->AddFiles(photos);
  ClickThumbnail(1);
  dialogs.script.folderAnswers.push_back(folder + "/no/such/folder");
  Action("actSaveAll")->trigger();

  ASSERT_EQ(dialogs.script.shown.front().kind, "folder");
  EXPECT_EQ(dialogs.script.shown.front().caption, "모두저장 위치");
  // Why, once for all the photos it stopped.
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"저장 실패\n\n저장할 폴더가 없습니다.\n" + photos.join('\n') + "\n(" +
                                                   folder + "/no/such/folder)"});
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Error);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_FALSE(Gauge()->isVisible());
  EXPECT_EQ(Gauge()->format(), "Loading...");
  // The photo the user had stays current and highlighted.
  EXPECT_EQ(basket->CurrentIndex(), 1);
  EXPECT_EQ(Label(), "[ 2/3 ] (50)");

  const TBasket::TSaveResult exported = Export(folder + "/no/such/folder");
  EXPECT_EQ(exported.Failed.size(), 3);
  EXPECT_TRUE(exported.Written.isEmpty());
}

TEST_F(Basket, SaveAllAndExportWriteOneJpegPerPhoto) {
  basket->AddFiles(Pictures(3));
  basket->SelectPhoto(0);
  ASSERT_TRUE(Part<TEditorForm>()->HasCanvas());
  const QString out = test::NewFolder("all");
  dialogs.script.folderAnswers.push_back(out);
  Action("actSaveAll")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"모두저장 되었습니다."});
  const QStringList saved = QDir(out).entryList({"ZantSave_*.jpg"}, QDir::Files);
  EXPECT_EQ(saved.size(), 3);
  EXPECT_EQ(basket->CurrentIndex(), 2);  // none was highlighted: the last one stays

  const TBasket::TSaveResult exported = Export(basket->WorkFolder());
  EXPECT_TRUE(exported.Failed.isEmpty());
  const QStringList& written = exported.Written;
  ASSERT_EQ(written.size(), 3);
  for (int i = 0; i < 3; ++i) {
    TBitmap32 back;
    EXPECT_TRUE(LoadPicture(written[i], back).Ok) << written[i].toStdString();
    QFile::remove(written[i]);
  }
}

// Saving all writes from the photos' records on a worker: the canvas keeps the photo
// the user works on, as it is on screen, and is never rebuilt meanwhile.
TEST_F(Basket, SaveAllLeavesTheShownPhotoOnTheCanvas) {
  basket->AddFiles(Pictures(3));
  ClickThumbnail(1);
  TCanvasDocument& doc = Part<TEditorForm>()->Document();
  doc.ResizeCanvas(10, 7, Color32(0, 0, 255));  // not in photo 1's record yet
  int rebuilt = 0;
  QObject::connect(&doc, &TCanvasDocument::PhotoChanged, [&] { ++rebuilt; });
  const QString out = test::NewFolder("kept");
  dialogs.script.folderAnswers.push_back(out);
  Action("actSaveAll")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"모두저장 되었습니다."});
  EXPECT_EQ(rebuilt, 0);
  EXPECT_EQ(basket->CurrentIndex(), 1);
  EXPECT_EQ(Label(), "[ 2/3 ] (50)");
  EXPECT_EQ(QSize(doc.Canvas().Width(), doc.Canvas().Height()), QSize(10, 7));
  QStringList saved = QDir(out).entryList({"ZantSave_*.jpg"}, QDir::Files, QDir::Name);
  ASSERT_EQ(saved.size(), 3);
  int shownSize = 0;
  for (const QString& name : saved) {
    TBitmap32 back;
    ASSERT_TRUE(LoadPicture(out + "/" + name, back).Ok);
    if (back.Width() == 10 && back.Height() == 7) ++shownSize;
  }
  EXPECT_EQ(shownSize, 1);
  EXPECT_FALSE(Gauge()->isVisible());
  EXPECT_TRUE(form->isEnabled());
}

// The export takes the photo on the canvas as it is on screen, and rebuilds the others
// from their records without taking the pictures the editor keeps for their working
// copies: going back to a photo afterwards still finds its picture in memory.
TEST_F(Basket, ExportTakesTheShownPhotoAsItIsAndLeavesTheEditorsPictures) {
  basket->AddFiles(Pictures(2));
  basket->SelectPhoto(0);
  basket->SelectPhoto(1);  // photo 0's picture is handed over for its working copy
  TImageLayerRec rec;
  ASSERT_TRUE(basket->Item(0)->GetImageLayer(0, rec));
  ASSERT_TRUE(WorkingCopies().Holds(rec.ImageFile));
  Part<TEditorForm>()->Document().ResizeCanvas(10, 7, Color32(0, 0, 255));  // not in photo 1's record yet
  const TBasket::TSaveResult exported = Export(test::NewFolder("snapshot"));
  EXPECT_TRUE(exported.Failed.isEmpty());
  ASSERT_EQ(exported.Written.size(), 2);
  TBitmap32 first, second;
  ASSERT_TRUE(LoadPicture(exported.Written[0], first).Ok);
  ASSERT_TRUE(LoadPicture(exported.Written[1], second).Ok);
  EXPECT_EQ(QSize(first.Width(), first.Height()), QSize(8, 6));
  EXPECT_EQ(QSize(second.Width(), second.Height()), QSize(10, 7));
  EXPECT_TRUE(WorkingCopies().Holds(rec.ImageFile));
  EXPECT_EQ(basket->CurrentIndex(), 1);
}

// A photo that was on the canvas once lives on in its working copy; when that and the
// photo are gone from the disk, exporting cannot rebuild it and must not write the bare
// canvas in its place as if it were the photo.
TEST_F(Basket, ExportCountsAPhotoWhosePicturesAreGoneAsFailed) {
  QStringList photos;
  const TImageLayerRec rec = LoseTheFirstOfTwo(photos);

  const QString out = test::NewFolder("gone");
  const TBasket::TSaveResult exported = Export(out);
  EXPECT_EQ(exported.Failed, QStringList{photos[0]});
  ASSERT_EQ(exported.Written.size(), 1);
  EXPECT_EQ(QDir(out).entryList({"ZantSave_*.jpg"}, QDir::Files).size(), 1);
  // The export tells it once, at its end, not while it walks through the photos.
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  EXPECT_EQ(basket->CurrentIndex(), 1);

  // Saving all says which photo and why.
  dialogs.script.folderAnswers.push_back(out);
  ClickThumbnail(1);
  Action("actSaveAll")->trigger();
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  const QString told = dialogs.script.Messages().first();
  EXPECT_TRUE(told.startsWith("저장 실패\n\n다음 파일을 읽지 못했습니다.\n")) << told.toStdString();
  // The photo is named as the user knows it, not by the program's working copy.
  EXPECT_TRUE(told.contains("\np00.jpg (편집본): 파일이 없습니다\n" + photos[0] + "\n(")) << told.toStdString();
  EXPECT_FALSE(told.contains(QFileInfo(rec.ImageFile).fileName())) << told.toStdString();
  EXPECT_FALSE(told.contains("ZantSave_")) << told.toStdString();
  EXPECT_EQ(basket->CurrentIndex(), 1);  // the canvas kept its photo
}

// Without room for its file dialog an opening or a save stops before anything is read or
// written, and says it as what it was: the photo and its file are as they were, no edit
// was tried.
TEST_F(Basket, OpeningOrSavingWithoutRoomForItsDialogIsToldAsWhatItWas) {
  const QStringList photos = Pictures(1);
  basket->AddFiles(photos);
  ClickThumbnail(0);
  dialogs.script.shown.clear();
  dialogs.script.roomForFileDialogs = false;
  const std::pair<const char*, QString> commands[] = {
      {"actOpenOriginal", OpenPhotoOutOfMemoryText()}, {"actSave", SavePhotoOutOfMemoryText()}, {"actSaveAll", SavePhotoOutOfMemoryText()}};
  for (const auto& [command, text] : commands) {
    Action(command)->trigger();
    EXPECT_EQ(dialogs.script.Messages().join(" | ").toStdString(), text.toStdString()) << command;
    dialogs.script.shown.clear();
  }
  EXPECT_EQ(basket->CurrentIndex(), 0);
}

// A photo whose pictures are all gone shows nothing: the box names them and does not
// speak of a part shown.
TEST_F(Basket, APhotoWithNothingLeftToReadIsNotSaidToBeShownInPart) {
  QStringList photos;
  LoseTheFirstOfTwo(photos);

  ClickThumbnail(0);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  const QString told = dialogs.script.Messages().first();
  EXPECT_TRUE(told.startsWith("다음 파일을 읽지 못했습니다.\n")) << told.toStdString();
  EXPECT_TRUE(told.contains("p00.jpg (편집본): 파일이 없습니다")) << told.toStdString();
  EXPECT_FALSE(told.contains("읽은 것만")) << told.toStdString();
}

// Saving every photo ends with a box that names each damaged photo and what became of it:
// one never opened is refused with the reason, one opened (on the canvas or back in its
// record) is written with its readable part and named so; a plain "saved" is never all.
struct SaveAllDamagedCase {
  const char* name;
  int shownLast;           // the photo on the canvas when saving: 0 whole, 1 opened damaged
  bool unopenedDamaged;    // a third photo, damaged and never opened
};
class SaveAllDamaged : public Basket, public ::testing::WithParamInterface<SaveAllDamagedCase> {};

TEST_P(SaveAllDamaged, NamesEveryDamagedPhotoAndWhatBecameOfIt) {
  const SaveAllDamagedCase& c = GetParam();
  const QString whole = WritePicture(folder, "whole.png"), opened = folder + "/opened.jpg";
  ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(opened));
  QStringList files{whole, opened};
  const QString unopened = folder + "/unopened.jpg";
  if (c.unopenedDamaged) {
    ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(unopened));
    files << unopened;
  }
  ASSERT_EQ(basket->AddFiles(files), int(files.size()));
  ClickThumbnail(1);  // the damaged photo opens, with its warning
  ClickThumbnail(c.shownLast);
  const QString out = test::NewFolder("savealldamaged");
  dialogs.script.shown.clear();
  dialogs.script.folderAnswers.push_back(out);
  Action("actSaveAll")->trigger();

  const QString partly = "다음 사진은 파일이 손상되어 읽을 수 있는 부분만 저장했습니다. 읽지 못한 부분은 회색입니다.\n\n" + opened;
  const QString expected =
      c.unopenedDamaged
          ? "저장 실패\n\n파일이 손상되어 일부만 읽을 수 있으므로 저장하지 않았습니다. 사진을 열어 확인하면 읽을 수 "
            "있는 부분을 저장할 수 있습니다.\n" +
                unopened + "\n(" + QDir::toNativeSeparators(out) + ")\n\n" + partly
          : "모두저장 되었습니다.\n\n" + partly;
  EXPECT_EQ(dialogs.script.Messages(), QStringList{expected}) << c.name;
  ASSERT_FALSE(dialogs.script.shown.empty());
  EXPECT_EQ(dialogs.script.shown.back().icon, c.unopenedDamaged ? TMsgIcon::Error : TMsgIcon::Warning) << c.name;
  EXPECT_EQ(QDir(out).entryList({"ZantSave_*.jpg"}, QDir::Files).size(), 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAllDamaged,
    ::testing::Values(SaveAllDamagedCase{"opened, on the canvas", 1, false},
                      SaveAllDamagedCase{"opened, back in its record", 0, false},
                      SaveAllDamagedCase{"opened and one never opened", 0, true}));

// The shown photo's thumbnail follows the canvas once the view has painted, whatever
// changed it: a curves preview cancelled back to the photo, strokes wiped all at once.
// Before each change the thumbnail was brought up to date (as a refresh while the user
// looked would have), so a thumbnail left behind shows what is no longer there.
struct ThumbnailFollowsCase {
  const char* name;
  // Changes the canvas and refreshes the thumbnail to that; then undoes the change.
  std::function<void(TMainUIForm&, TEditorForm&)> changeAndBack;
};
class ThumbnailFollows : public Basket, public ::testing::WithParamInterface<ThumbnailFollowsCase> {};

TEST_P(ThumbnailFollows, TheCanvasAfterEveryChange) {
  const ThumbnailFollowsCase& c = GetParam();
  basket->AddFiles({WritePicture(folder, "dark.png", 40, 30)});
  ClickThumbnail(0);
  TEditorForm& editor = *Part<TEditorForm>();
  ASSERT_TRUE(editor.HasCanvas());
  const auto settle = [] {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  };
  const auto thumbnail = [&] { return View()->item(0)->data(Qt::DecorationRole).value<QImage>(); };
  settle();
  QImage before;
  ASSERT_TRUE(editor.RenderThumbnail(before));

  c.changeAndBack(*form, editor);
  settle();
  QImage now;
  ASSERT_TRUE(editor.RenderThumbnail(now));
  EXPECT_EQ(now, before) << c.name;  // the canvas is as it was
  EXPECT_EQ(thumbnail().convertToFormat(QImage::Format_RGB32), now.convertToFormat(QImage::Format_RGB32)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ThumbnailFollows,
    ::testing::Values(
        ThumbnailFollowsCase{"curves previewed, then cancelled",
                             [](TMainUIForm& main, TEditorForm& editor) {
                               editor.Document().SelectLayer(editor.Document().ImageLayers()[0]);
                               main.Windows().Curves = [&](TImageLayer& photo, const TBitmap32&, TBitmap32&) {
                                 photo.FOriginal.Clear(Color32(255, 255, 200));  // a live preview
                                 photo.ApplyEdits();
                                 editor.UpdateBasketThumbnail();
                                 return false;
                               };
                               main.findChild<QAction*>("actCurveImage")->trigger();
                             }},
        ThumbnailFollowsCase{"strokes wiped with one click", [](TMainUIForm& main, TEditorForm& editor) {
                               editor.Document().MakePainter().FillRect(2, 2, 30, 20, Color32(255, 255, 255));
                               editor.Document().PainterLayer()->Changed();
                               editor.UpdateBasketThumbnail();
                               main.findChild<QPushButton*>("btnPaintClear")->click();
                             }}));

TEST_F(Basket, DroppedFilesGoToTheBasketAndAFullBasketSaysSoOnce) {
  QStringList dropped = Pictures(52);
  form->DropFileTargetDrop(dropped.mid(0, 2));
  EXPECT_EQ(basket->ItemCount(), 2);
  EXPECT_EQ(basket->CurrentIndex(), 1);  // each dropped file is picked in turn
  dialogs.script.messageAnswers = {idNo};  // a canvas is open now: to the basket
  form->DropFileTargetDrop(dropped.mid(2));
  EXPECT_EQ(basket->ItemCount(), 50);
  EXPECT_EQ(Files(), dropped.mid(0, 50));
  ASSERT_EQ(dialogs.script.Messages().size(), 2);
  EXPECT_EQ(dialogs.script.Messages()[1], kLimitMessage);

  // A basket with photos asks before the program closes.
  dialogs.script.messageAnswers = {idNo};
  EXPECT_FALSE(form->close());
  EXPECT_EQ(dialogs.script.Messages().size(), 3);
}

// A box that opening a photo brings up is read beside the counter of that photo, not
// of the one shown before.
TEST_F(Basket, TheCounterNamesThePhotoBeingOpenedWhileItsWarningIsUp) {
  TBitmap32 detail(64, 160);  // detail in every row, so the cut leaves whole rows before it
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 64; ++x) detail.SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y), uint8_t((x * y) & 255)));
  QByteArray jpeg;
  ASSERT_TRUE(EncodePicture(detail, TPictureFormat::Jpeg, jpeg));
  const QString cut = WriteBytes(folder + "/cut.jpg", jpeg.left(jpeg.size() * 6 / 10));
  ASSERT_TRUE(basket->AddFile(Pictures(1).first()));
  ASSERT_EQ(basket->AddFiles({cut}), 1);
  ASSERT_EQ(Label(), "[ 1/2 ] (50)");
  struct TCounterAtMessage : TScriptedDialogs {
    QLabel* counter = nullptr;
    QStringList seen;
    int MessageBox(QWidget* parent, const QString& text, const QString& caption, TMsgButtons buttons,
                   TMsgIcon icon) override {
      seen << counter->text();
      return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
    }
  } noting;
  noting.counter = basket->findChild<QLabel*>("lblBasketCountInfo");
  SetDialogs(&noting);
  ClickThumbnail(1);
  SetDialogs(&dialogs.script);
  ASSERT_EQ(noting.Messages().size(), 1);
  EXPECT_TRUE(noting.Messages()[0].contains("일부만 열었습니다")) << noting.Messages()[0].toStdString();
  EXPECT_EQ(noting.seen, QStringList{"[ 2/2 ] (50)"});
  EXPECT_EQ(Label(), "[ 2/2 ] (50)");
}

TEST_F(Basket, TransferHasNoAddress) {
  Action("actTransfer")->trigger();
  EXPECT_EQ(dialogs.script.Messages(), QStringList{"전송할 주소가 없습니다."});
  EXPECT_EQ(dialogs.script.shown.back().icon, TMsgIcon::Information);
}

// A name that ends in another picture type's extension than the chosen one is told
// before anything is written; the other names are taken without a word.
TEST(BasketSaveName, OnlyAnotherTypesExtensionIsTold) {
  const struct {
    const char* typed;
    int filter;
    bool told;
  } cases[] = {{"/d/a.png", 1, true},  {"/d/a.GIF", 1, true},   {"/d/a.jpeg", 5, true}, {"/d/a.tif", 2, true},
               {"/d/a", 1, false},     {"/d/a.jpeg", 1, false}, {"/d/a.2024", 1, false}, {"/d/a.png", 5, false},
               {"/d/a.tiff", 3, false}};
  for (const auto& c : cases) EXPECT_EQ(TBasket::NamesAnotherType(c.typed, c.filter), c.told) << c.typed << " " << c.filter;
}

TEST_F(Basket, SavingUnderAnotherTypesNameSaysTheNameFirst) {
  ASSERT_TRUE(basket->AddFile(Pictures(1).first()));
  const QString out = test::NewFolder("save-type");
  dialogs.script.saveAnswers = {out + "/a.png", out + "/b.png"};
  dialogs.script.messageAnswers = {idCancel, idOk};
  Action("actSave")->trigger();  // cancelled at the question: nothing written
  Action("actSave")->trigger();
  const QStringList told = dialogs.script.Messages();
  ASSERT_EQ(told.size(), 3);
  EXPECT_EQ(told[0], "고른 형식은 Jpeg 파일입니다. 다음 이름으로 저장할까요?\na.png.jpg");
  EXPECT_EQ(told[2], "저장되었습니다.");
  EXPECT_FALSE(QFileInfo::exists(out + "/a.png.jpg"));
  EXPECT_TRUE(QFileInfo::exists(out + "/b.png.jpg"));
}

TEST_F(Basket, SaveReportsWhatTheWriterDid) {
  ASSERT_TRUE(basket->AddFile(Pictures(1).first()));
  ASSERT_TRUE(Part<TEditorForm>()->HasCanvas());
  const QString out = test::NewFolder("save");
  dialogs.script.saveAnswers = {out + "/shot", out + "/missing/shot", out + "/upper.JPG"};
  Action("actSave")->trigger();
  Action("actSave")->trigger();
  Action("actSave")->trigger();
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList({"저장되었습니다.", "저장 실패\n저장할 폴더가 없습니다. (" + out + "/missing/shot.jpg)", "저장되었습니다."}));
  TBitmap32 back;
  EXPECT_TRUE(LoadPicture(out + "/shot.jpg", back).Ok);
  EXPECT_EQ(back.Width(), 8);
  EXPECT_TRUE(QFile::exists(out + "/upper.JPG"));
  EXPECT_FALSE(QFile::exists(out + "/upper.JPG.jpg"));
  // A file of the failed name left from before does not turn the failure into success.
  EXPECT_FALSE(QFileInfo::exists(out + "/missing"));
}
