// The page-turning viewer on albums of 1, 2 and 5 photos: spreads, turns by hand and by
// the timer, the fitting modes, and the book's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "AlbumFixtures.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "Layers.h"
#include "NamedControl.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include <QScreen>
#include "viewers/frmMain.h"

using namespace zant;
using namespace zant::viewers;

namespace {

using test::Middle;

// Shows the viewer and waits until its album is loaded. Unless asked to stay, the window
// is hidden again: the book works the same, and the turns do not paint the screen, which
// keeps these tests quick in the sanitizer build.
void Start(TAlbumForm& form, TScriptedDialogs& script, bool stayVisible = false) {
  // The slide timer ticks beyond any test's length (a stay is counted in its ticks), so
  // only the test's own steps turn pages however long a loaded machine takes over them.
  test::Named<QTimer>(&form, QStringLiteral("SlideTimer"))->setInterval(zant::test::kHangMs);
  form.show();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return test::PlayInfo(form) != QStringLiteral("앨범 0/0 ") || !script.shown.empty(); }, zant::test::kHangMs));
  if (!stayVisible) form.hide();
}

// A page turns frame by frame on its own timer: these run a menu click or a timed step
// and wait until the turn it started has ended.
// The albums stay as long as an album may on each spread.
constexpr int kLongSeconds = 60;
void WaitForTurn(const TMainForm& form) { ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Turning(); }, zant::test::kHangMs)); }
void Click(TMainForm& form, const char* name) {
  test::ClickMenuImage(&form, name);
  WaitForTurn(form);
}
void Timed(TMainForm& form) {
  test::TimedStep(form);
  WaitForTurn(form);
}

bool AllPixels(const TBitmap32& b, TColor32 c) {
  if (b.Empty()) return false;
  for (int i = 0; i < b.Width() * b.Height(); ++i)
    if (b.Bits()[i] != c) return false;
  return true;
}

}  // namespace

TEST(PageViewer, BookGeometryAndTurnSteps) {
  EXPECT_EQ(BookGeometry(1050, 700), (TBookGeometry{1000, 600, 500, 90, 25, 88}));
  EXPECT_EQ(BookGeometry(1280, 1019), (TBookGeometry{1230, 919, 615, 111, 25, 88}));  // 110.7 rounds to 111
  // t: angle step; c and s worked out separately with a 32-bit float angle of t * 3.14 / 90.
  struct { int t, c, s; } steps[] = {{0, 500, 0}, {3, 497, 9}, {30, 250, 77}, {45, 0, 89}, {48, -51, 89}, {90, -499, 0}};
  for (const auto& st : steps) {
    const TTurnStep got = TurnStep(st.t, 500);
    EXPECT_EQ(got.c, st.c) << st.t;
    EXPECT_EQ(got.s, st.s) << st.t;
  }
}

TEST(PageViewer, FivePhotosTurnThroughThreeSpreadsAndBackToTheFirst) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(5, {}, kLongSeconds);
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script);
  ASSERT_EQ(form.PhotoCount(), 5);
  EXPECT_TRUE(test::Named<QLabel>(&form, "lblInfo")->isHidden());
  EXPECT_TRUE(test::SlideTimerActive(form));
  EXPECT_EQ(test::PlayInfo(form), QStringLiteral("앨범 1~2 page"));
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(0));
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::RightPage)), test::PhotoColor(1));

  Click(form, "imgPrevious");
  EXPECT_EQ(form.Index(), 0);
  EXPECT_EQ(dialogs.script.Messages(), QStringList({QStringLiteral("첫번째 페이지 입니다.")}));

  Click(form, "imgNext");
  EXPECT_EQ(form.Index(), 2);
  EXPECT_EQ(test::PlayInfo(form), QStringLiteral("앨범 3~4 page"));
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(2));
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::RightPage)), test::PhotoColor(3));
  // The page turned over lies flat on the spine at the end: its layer draws nothing.
  EXPECT_TRUE(AllPixels(form.LayerPicture(TMainForm::TBookLayer::RightTurn), 0));
  Click(form, "imgPrevious");
  EXPECT_EQ(form.Index(), 0);
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(0));
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::RightPage)), test::PhotoColor(1));
  EXPECT_TRUE(AllPixels(form.LayerPicture(TMainForm::TBookLayer::LeftTurn), 0));
  // Stopped, a timed step turns but does not start the timer again; Play does.
  Click(form, "imgStop");
  Timed(form);
  EXPECT_EQ(form.Index(), 2);
  EXPECT_FALSE(test::SlideTimerActive(form));
  Click(form, "imgPlay");
  EXPECT_TRUE(test::SlideTimerActive(form));
  // The last spread has a white right page, and Next there only says so.
  Click(form, "imgNext");
  ASSERT_EQ(form.Index(), 4);
  EXPECT_EQ(Middle(form.LeftPage()), test::PhotoColor(4));
  EXPECT_TRUE(AllPixels(form.RightPage(), clWhite32));
  Click(form, "imgNext");
  EXPECT_EQ(form.Index(), 4);
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("마지막 페이지 입니다."));
  // The timer turns from the last spread to the first and runs on.
  Timed(form);
  EXPECT_EQ(form.Index(), 0);
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(0));
  EXPECT_TRUE(test::SlideTimerActive(form));
}

TEST(PageViewer, OneAndTwoPhotoAlbums) {
  TScopedDialogs dialogs;
  {
    const test::TAlbumFixture album = test::MakeAlbumPackage(1, {}, kLongSeconds);
    TMainForm form(album.ProgramPath);
    Start(form, dialogs.script);
    EXPECT_TRUE(AllPixels(form.LayerPicture(TMainForm::TBookLayer::LeftPage), 0));  // blank until the first interval
    Timed(form);
    EXPECT_EQ(form.Index(), 0);
    EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(0));
  }
  {
    const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, kLongSeconds);
    TMainForm form(album.ProgramPath);
    Start(form, dialogs.script);
    Timed(form);  // spread 0 turns onto itself
    EXPECT_EQ(form.Index(), 0);
    EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::RightPage)), test::PhotoColor(1));
  }
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
}

TEST(PageViewer, FittingModesAndUnreadablePages) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, kLongSeconds);
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script);
  // A tall photo on a page that is wider than it is tall (relative to the photo).
  TBitmap32 tall(20, 200);
  tall.Clear(SetAlpha(test::PhotoColor(3), 0));  // a clear picture is still drawn opaque
  const QString tallPath = test::NewFolder("p") + "/tall.png";
  TSaveOptions keepAlpha;
  keepAlpha.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(tall, tallPath, keepAlpha));
  TBitmap32 page;
  form.LoadPage(tallPath, page);
  ASSERT_EQ(page.Width(), form.Book().Half);
  ASSERT_EQ(page.Height(), form.Book().H);
  EXPECT_EQ(page.Pixel(1, page.Height() / 2), clWhite32);            // white band beside the photo
  EXPECT_EQ(Middle(page), test::PhotoColor(3));                      // drawn opaque
  test::Named<QRadioButton>(&form, "rbtnPaperFull")->setChecked(true);
  form.LoadPage(tallPath, page);
  EXPECT_EQ(page.Pixel(1, page.Height() / 2), test::PhotoColor(3));  // the page covered
  EXPECT_EQ(page.Pixel(1, 0), test::PhotoColor(3));
  // A file that cannot be read, or is missing, gives a white page.
  form.LoadPage(test::WriteBytes(test::NewFolder("p"), "bad.jpg", "\xFF\xD8garbage"), page);
  EXPECT_TRUE(AllPixels(page, clWhite32));
  form.LoadPage(test::RunFolder() + "/missing.jpg", page);
  EXPECT_TRUE(AllPixels(page, clWhite32));
}

TEST(PageViewer, NoTurnInsideATurnAndClosingDuringATurnWaitsForIt) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(5, {}, kLongSeconds);
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script, true);
  // Clicks that arrive while the page turns: another turn, then closing the window.
  QTimer::singleShot(0, &form, [&] {
    EXPECT_TRUE(form.Turning());
    test::ClickMenuImage(&form, "imgNext");
    form.close();
  });
  test::ClickMenuImage(&form, "imgNext");
  EXPECT_EQ(form.Index(), 2);
  // A whole turn, drawn on screen; the limit only turns a hang into a failure (a sanitizer
  // build on a busy machine draws a turn in several seconds).
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, zant::test::kHangMs));
}

// A turn runs on its own timer: the click that starts it returns at once, the window
// stays free for input, and Escape ends the turn at its next frame and closes.
TEST(PageViewer, ATurnRunsOnItsTimerAndEscapeEndsIt) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(5, {}, kLongSeconds);
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script, true);
  test::ClickMenuImage(&form, "imgNext");
  EXPECT_TRUE(form.Turning());
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(0));  // not yet turned
  QTest::keyClick(&form, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, zant::test::kHangMs));
  EXPECT_FALSE(form.Turning());
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), test::PhotoColor(0));  // cut short
}

TEST(PageViewer, MissingIndexReportsAndCloses) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("empty");
  TMainForm form(folder + "/Holiday");
  Start(form, dialogs.script, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, zant::test::kHangMs));
  EXPECT_EQ(dialogs.script.Messages(), QStringList({QStringLiteral("Holiday.zabm 파일을 찾을수 없습니다."),
                                                    QStringLiteral("앨범사진들을 찾을수 없습니다.")}));
  EXPECT_EQ(dialogs.script.shown.front().caption, QStringLiteral("ZANTALBUM"));
}

// A PNG with see-through parts (the album maker copies a PNG as it is) lies on the white
// page: transparent parts white, half-transparent ones half, nothing black.
TEST(PageViewer, SeeThroughPngLiesOnTheWhitePage) {
  TScopedDialogs dialogs;
  const QString png = test::WriteSeeThroughPng(test::NewFolder("seethrough"));
  const test::TAlbumFixture album = test::MakeAlbumOf({png, png});
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script);
  ASSERT_EQ(form.PhotoCount(), 2);
  const TBitmap32& left = form.LayerPicture(TMainForm::TBookLayer::LeftPage);
  EXPECT_TRUE(test::SeeThroughOnWhite(left, left.Height() / 2));
  const TBitmap32& right = form.LayerPicture(TMainForm::TBookLayer::RightPage);
  EXPECT_TRUE(test::SeeThroughOnWhite(right, right.Height() / 2));
}

// A damaged index: once its box has said there are no photos, no text of the window
// still says the album is loading.
TEST(PageViewer, DamagedIndexLeavesNoLoadingTextAfterItsBox) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, kLongSeconds);
  test::WriteBytes(album.Folder, QFileInfo(album.ProgramPath).fileName() + ".zabm", "damaged index");
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, zant::test::kHangMs));
  EXPECT_EQ(dialogs.script.Messages(), QStringList({QStringLiteral("앨범사진들을 찾을수 없습니다.")}));
  for (const QLabel* label : form.findChildren<QLabel*>())
    EXPECT_FALSE(label->isVisibleTo(&form) && label->text().contains(QStringLiteral("불러오는 중")))
        << label->objectName().toStdString();
}

// On the dark menu bar the chosen fitting mode must stand out from the other: the same
// button drawn checked and unchecked differs strongly in many pixels, at its mark and in
// its caption, and the two buttons always show the one choice.
TEST(PageViewer, ChosenFittingModeStandsOutOnTheDarkBar) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, kLongSeconds);
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script, true);
  auto strongPixels = [](const QImage& a, const QImage& b, int fromX, int toX) {
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      for (int x = fromX; x < std::min({toX, a.width(), b.width()}); ++x)
        if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) >= 80) ++count;
    return count;
  };
  QRadioButton* button = test::Named<QRadioButton>(&form, "rbtnPaperFull");
  const QImage unchecked = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  button->setChecked(true);
  EXPECT_FALSE(test::Named<QRadioButton>(&form, "rbtnImageFull")->isChecked());
  const QImage checked = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(checked.size(), unchecked.size());  // nothing shifts when the choice moves
  const int mark = 20;                          // the mark and its spacing; the caption follows
  EXPECT_GE(strongPixels(checked, unchecked, 0, mark), 25);
  EXPECT_GE(strongPixels(checked, unchecked, mark, checked.width()), 25);
}

// The viewer covers whatever screen it is on, and needs no more than a 1280 x 768 one.
TEST(PageViewer, FitsACommonScreen) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, kLongSeconds);
  TMainForm form(album.ProgramPath);
  Start(form, dialogs.script, true);
  ASSERT_NE(form.screen(), nullptr);
  EXPECT_EQ(form.geometry(), form.screen()->geometry());
  const QSize least = form.minimumSize().expandedTo(form.minimumSizeHint());
  EXPECT_LE(least.width(), 1280);
  EXPECT_LE(least.height(), 768);
}
