// Both album viewers meet a memory shortage at each picture block a step takes, in turn:
// none ends the program, each is told in Korean, and the screen keeps a whole picture,
// the last good one or the next the show could draw. The timer's steps tell a shortage
// once and the show goes on; a step by hand tells it every time.
#include <gtest/gtest.h>

#include <QTest>

#include "AlbumFixtures.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "LargeMemoryLimit.h"
#include "NamedControl.h"
#include "PictureFile.h"
#include "ShortageWalk.h"
#include "Random.h"
#include "ZantTestSupport.h"
#include "uTransitionEffects.h"
#include "frmFullScreen.h"
#include "frmZantAlbum.h"
#include "viewers/frmMain.h"

using namespace zant;
using namespace zant::viewers;
using test::Middle;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족하여 사진을 화면에 그리지 못했습니다.");

void StartShow(TAlbumForm& form, TScriptedDialogs& script) {
  form.show();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return test::PlayInfo(form) != QStringLiteral("앨범 0/0 ") || !script.shown.empty(); }, zant::test::kHangMs));
}

// Photos of w x h in PhotoColor(i), written as PNG files for the album maker.
QStringList WritePhotos(const QList<QSize>& sizes) {
  const QString folder = test::NewFolder("photos");
  QStringList files;
  for (int i = 0; i < sizes.size(); ++i) {
    TBitmap32 b(sizes[i].width(), sizes[i].height());
    b.Clear(test::PhotoColor(i));
    files << folder + QStringLiteral("/p%1.png").arg(i);
    EXPECT_TRUE(SavePicture(b, files.last()));
  }
  return files;
}

// What the slide viewer shows: its picture and the line under it.
QString SlideState(const TSlideAlbumForm& form) {
  return QStringLiteral("%1 shows %2")
      .arg(test::PlayInfo(form), test::PictureDigest(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap));
}

// Photos 1 and 2 take more memory than the limit lets a block have; the pages do not.
constexpr size_t kLimit = size_t(3) << 20;
const QList<QSize> kSmallLargeLarge = {{64, 48}, {1200, 1000}, {1200, 1000}};

}  // namespace

TEST(SlideViewerShortage, NextPhotoAndFullScreenSayEachShortageAndShowAWholePhoto) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(3);
  TSlideAlbumForm form(album.ProgramPath);
  form.SetTransitionDuration(0);
  ASSERT_NO_FATAL_FAILURE(StartShow(form, dialogs.script));
  auto* view = test::Named<TImgView32>(&form, "ImageEnView");
  QString before;
  // Each run starts on the first photo.
  const auto fromTheFirst = [&] {
    while (form.Index() > 0) test::ClickMenuImage(&form, "imgPrevious");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TransitionRunning(); }, zant::test::kHangMs));
    before = SlideState(form);
    dialogs.script.shown.clear();
  };
  // The first photo still shown, or a later one whole: the one its line names, as read
  // from its file. Told, unless the show went on as it would have.
  const auto toldAndWhole = [&](const char* name, size_t nth) {
    const QString said = dialogs.script.Messages().join('\n');
    SCOPED_TRACE(std::string(name) + ", block " + std::to_string(nth) + " refused: " + said.toStdString());
    EXPECT_TRUE(test::HasNoLibraryWords(said));
    if (SlideState(form) == before) {
      EXPECT_TRUE(said.contains(kShortage));
      return;
    }
    const int shown = form.Index();
    EXPECT_EQ(test::PlayInfo(form), QStringLiteral("앨범 %1/3").arg(shown + 1));
    EXPECT_EQ(Middle(view->Bitmap), test::PhotoColor(shown));
    EXPECT_EQ(Middle(form.CurrentPhoto()), test::PhotoColor(shown));
    EXPECT_TRUE(said.contains(kShortage) || shown == 1);
  };
  size_t blocks = test::RefuseEachBlockInTurn(
      "next photo", fromTheFirst, [&] { test::ClickMenuImage(&form, "imgNext"); },
      [&](size_t nth) { toldAndWhole("next photo", nth); });
  EXPECT_GT(blocks, 0u);

  // The change drawn frame by frame on its timer, from a picture made aside.
  form.SetTransitionDuration(60);
  blocks = test::RefuseEachBlockInTurn(
      "next photo with a transition",
      [&] {
        fromTheFirst();
        for (uint32_t seed = 1;; ++seed) {  // a seed whose first pick is a real effect
          RandSeed(seed);
          if (Random(kTransitionEffectCount) != kEffectNone) {
            RandSeed(seed);
            break;
          }
        }
      },
      [&] {
        test::ClickMenuImage(&form, "imgNext");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TransitionRunning(); }, zant::test::kHangMs));
      },
      [&](size_t nth) { toldAndWhole("next photo with a transition", nth); });
  EXPECT_GT(blocks, 0u);
  form.SetTransitionDuration(0);

  // The full-screen window takes the photo over; the next one reads it again.
  const auto fullScreen = [&] {
    dialogs.script.dialogHandlers = {[&](QDialog* dialog) {
      // Opened, it shows the whole photo.
      auto* full = qobject_cast<TFullScreenForm*>(dialog);
      EXPECT_NE(full, nullptr);
      if (!full) return 0;
      const TBitmap32& shown = test::Named<TImgView32>(full, "imgFullView")->Bitmap;
      EXPECT_EQ(shown.Width(), 40);
      EXPECT_EQ(Middle(shown), test::PhotoColor(0));
      return 1;
    }};
    view->OnDblClick();
  };
  blocks = test::RefuseEachBlockInTurn(
      "full screen",
      [&] {
        fromTheFirst();
        fullScreen();
        dialogs.script.shown.clear();
      },
      fullScreen,
      [&](size_t nth) {
        const QString said = dialogs.script.Messages().join('\n');
        SCOPED_TRACE("full screen, block " + std::to_string(nth) + " refused: " + said.toStdString());
        EXPECT_EQ(said, kShortage);
        EXPECT_EQ(SlideState(form), before);
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(form.Stopped());
      });
  EXPECT_GT(blocks, 0u);
}

// A photo too large for the memory is passed over as one that cannot be read: the timer
// says so once and shows on; Next, asked for by hand, says it again.
TEST(SlideViewerShortage, TheTimerTellsAShortageOnceAndShowsOn) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumOf(WritePhotos(kSmallLargeLarge));
  TSlideAlbumForm form(album.ProgramPath);
  form.SetTransitionDuration(0);
  ASSERT_NO_FATAL_FAILURE(StartShow(form, dialogs.script));
  ASSERT_EQ(Middle(form.CurrentPhoto()), test::PhotoColor(0));
  SetLargeBlockLimit(kLimit);
  test::TimedStep(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kShortage});
  EXPECT_EQ(Middle(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap), test::PhotoColor(0));
  EXPECT_TRUE(test::SlideTimerActive(form));
  test::TimedStep(form);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kShortage});
  EXPECT_TRUE(test::SlideTimerActive(form));
  test::ClickMenuImage(&form, "imgNext");
  SetLargeBlockLimit(0);
  EXPECT_EQ(dialogs.script.Messages(), (QStringList{kShortage, kShortage}));
  EXPECT_EQ(Middle(form.CurrentPhoto()), test::PhotoColor(0));
}

// The photo on the screen is kept whole for the full-screen window only: when the next
// photo finds no memory, it makes room, and the show goes on without a word; the window
// reads it again.
TEST(SlideViewerShortage, TheShownPhotoMakesRoomForTheNext) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2);
  TSlideAlbumForm form(album.ProgramPath);
  form.SetTransitionDuration(0);
  ASSERT_NO_FATAL_FAILURE(StartShow(form, dialogs.script));
  RefuseLargeBlock(1);  // the next photo's first try
  test::TimedStep(form);
  RefuseLargeBlock(0);
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
  EXPECT_EQ(form.Index(), 1);
  EXPECT_EQ(Middle(form.CurrentPhoto()), test::PhotoColor(1));
  EXPECT_EQ(Middle(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap), test::PhotoColor(1));
}

namespace {

// The page viewer's book: where it is open and what its lying pages show.
QString BookState(const TMainForm& form) {
  return QStringLiteral("at %1 (%2) left %3 right %4")
      .arg(form.Index())
      .arg(test::PlayInfo(form),
           test::PictureDigest(form.LayerPicture(TMainForm::TBookLayer::LeftPage)),
           test::PictureDigest(form.LayerPicture(TMainForm::TBookLayer::RightPage)));
}

void AwaitTurnEnd(const TMainForm& form) { ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Turning(); }, zant::test::kHangMs)); }

}  // namespace

TEST(PageViewerShortage, TurningSaysEachShortageAndKeepsTheBookWhole) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(5, {}, 60);
  TMainForm form(album.ProgramPath);
  ASSERT_NO_FATAL_FAILURE(StartShow(form, dialogs.script));
  form.hide();  // the book works the same, and the turns need not paint the screen
  QString before;
  const struct {
    const char* name;
    const char* image;
    int from, to;  // the spreads a turn goes between
  } rows[] = {{"next page", "imgNext", 0, 2}, {"previous page", "imgPrevious", 2, 0}};
  for (const auto& row : rows) {
    const size_t blocks = test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          while (form.Index() != row.from) {
            test::ClickMenuImage(&form, row.from > form.Index() ? "imgNext" : "imgPrevious");
            AwaitTurnEnd(form);
          }
          before = BookState(form);
          dialogs.script.shown.clear();
        },
        [&] {
          test::ClickMenuImage(&form, row.image);
          AwaitTurnEnd(form);
        },
        [&](size_t nth) {
          const QString said = dialogs.script.Messages().join('\n');
          SCOPED_TRACE(std::string(row.name) + ", block " + std::to_string(nth) + " refused: " + said.toStdString());
          EXPECT_TRUE(said.contains(kShortage));
          if (BookState(form) == before) return;  // not turned
          // Turned: each page shows its photo or, where it found no memory, lies white.
          EXPECT_EQ(form.Index(), row.to);
          const TColor32 left = Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage));
          const TColor32 right = Middle(form.LayerPicture(TMainForm::TBookLayer::RightPage));
          EXPECT_TRUE(left == test::PhotoColor(row.to) || left == clWhite32);
          EXPECT_TRUE(right == test::PhotoColor(row.to + 1) || right == clWhite32);
          EXPECT_TRUE(left == clWhite32 || right == clWhite32);
        });
    EXPECT_GT(blocks, 0u) << row.name;
  }
}

// Spreads whose photos are too large for the memory open with white pages: the timer
// says so once and turns on; a turn by hand says it again.
TEST(PageViewerShortage, TheTimerTellsAShortageOnceAndTurnsOn) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumOf(
      WritePhotos({{64, 48}, {64, 48}, {1200, 1000}, {1200, 1000}, {1200, 1000}, {1200, 1000}}), 60);
  TMainForm form(album.ProgramPath);
  ASSERT_NO_FATAL_FAILURE(StartShow(form, dialogs.script));
  form.hide();
  SetLargeBlockLimit(kLimit);
  test::TimedStep(form);
  AwaitTurnEnd(form);
  EXPECT_EQ(form.Index(), 2);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kShortage});
  EXPECT_EQ(Middle(form.LayerPicture(TMainForm::TBookLayer::LeftPage)), clWhite32);
  test::TimedStep(form);
  AwaitTurnEnd(form);
  EXPECT_EQ(form.Index(), 4);
  EXPECT_EQ(dialogs.script.Messages(), QStringList{kShortage});
  EXPECT_TRUE(test::SlideTimerActive(form));
  test::ClickMenuImage(&form, "imgPrevious");
  AwaitTurnEnd(form);
  SetLargeBlockLimit(0);
  EXPECT_EQ(form.Index(), 2);
  EXPECT_EQ(dialogs.script.Messages(), (QStringList{kShortage, kShortage}));
}
