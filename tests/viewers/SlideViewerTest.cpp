// The slide viewer on albums of 1, 2 and 5 photos: stepping, the timer that waits for the
// end of each transition, photos that cannot be read, and the full-screen window.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>
#include <QTimer>

#include "AlbumFixtures.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "NamedControl.h"
#include "Random.h"
#include "ZantTestSupport.h"
#include <QScreen>
#include "frmFullScreen.h"
#include "frmZantAlbum.h"
#include "uTransitionEffects.h"

using namespace zant;
using namespace zant::viewers;

namespace {

using test::Middle;
using test::TimedStep;

void Start(TSlideAlbumForm& form, TScriptedDialogs& script) {
  form.SetTransitionDuration(0);  // transitions end at once unless a test asks otherwise
  form.show();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return test::PlayInfo(form) != QStringLiteral("앨범 0/0 ") || !script.shown.empty(); }, zant::test::kHangMs));
}

}  // namespace

TEST(SlideViewer, StepsThroughAlbumsOfOneTwoAndFivePhotos) {
  TScopedDialogs dialogs;
  for (int count : {1, 2, 5}) {
    SCOPED_TRACE(count);
    const test::TAlbumFixture album = test::MakeAlbumPackage(count);
    TSlideAlbumForm form(album.ProgramPath);
    Start(form, dialogs.script);
    EXPECT_EQ(test::PlayInfo(form), QStringLiteral("앨범 1/%1").arg(count));
    EXPECT_EQ(Middle(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap), test::PhotoColor(0));
    EXPECT_TRUE(test::SlideTimerActive(form));
    // The timer goes round the album.
    for (int step = 1; step <= count; ++step) {
      TimedStep(form);
      EXPECT_EQ(form.Index(), step % count);
      EXPECT_EQ(Middle(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap), test::PhotoColor(step % count));
    }
    // Next on the last photo shows it again and stops the show; Previous on the first too.
    for (int step = 1; step < count; ++step) test::ClickMenuImage(&form, "imgNext");
    ASSERT_EQ(form.Index(), count - 1);
    test::ClickMenuImage(&form, "imgNext");
    EXPECT_EQ(form.Index(), count - 1);
    EXPECT_TRUE(form.Stopped());
    EXPECT_FALSE(test::SlideTimerActive(form));
    for (int step = 1; step < count; ++step) test::ClickMenuImage(&form, "imgPrevious");
    ASSERT_EQ(form.Index(), 0);
    test::ClickMenuImage(&form, "imgPrevious");
    EXPECT_EQ(form.Index(), 0);
    EXPECT_FALSE(test::SlideTimerActive(form));
    test::ClickMenuImage(&form, "imgPlay");
    EXPECT_FALSE(form.Stopped());
    EXPECT_TRUE(test::SlideTimerActive(form));
    test::ClickMenuImage(&form, "imgStop");
    EXPECT_FALSE(test::SlideTimerActive(form));
  }
  EXPECT_TRUE(dialogs.script.Messages().isEmpty());
}

TEST(SlideViewer, TimerRestartsOnlyAfterTheTransition) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(3);
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  form.SetTransitionDuration(150);
  for (uint32_t seed = 1;; ++seed) {  // a seed whose first pick is a real effect
    RandSeed(seed);
    if (Random(kTransitionEffectCount) != 0) {
      RandSeed(seed);
      break;
    }
  }
  TimedStep(form);
  EXPECT_TRUE(form.TransitionRunning());
  EXPECT_NE(form.CurrentEffect(), 0);
  EXPECT_FALSE(test::SlideTimerActive(form));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TransitionRunning(); }, zant::test::kHangMs));
  EXPECT_TRUE(test::SlideTimerActive(form));
  EXPECT_EQ(Middle(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap), test::PhotoColor(1));
  // Stopped during a transition: its end does not start the timer.
  TimedStep(form);
  test::ClickMenuImage(&form, "imgStop");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TransitionRunning(); }, zant::test::kHangMs));
  EXPECT_FALSE(test::SlideTimerActive(form));
}

TEST(SlideViewer, PhotoThatCannotBeReadIsPassedOver) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(3);
  test::WriteBytes(album.Folder + "AlbumData", "Album_0000002", "damaged");
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  TimedStep(form);
  EXPECT_EQ(form.Index(), 2);
  EXPECT_EQ(Middle(test::Named<TImgView32>(&form, "ImageEnView")->Bitmap), test::PhotoColor(2));
  EXPECT_TRUE(test::SlideTimerActive(form));
}

TEST(SlideViewer, FullScreenStopsTheShowUntilPlay) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, 1, 64, 48);
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  bool checked = false;
  dialogs.script.dialogHandlers.push_back([&](QDialog* dialog) {
    auto* full = qobject_cast<TFullScreenForm*>(dialog);
    EXPECT_NE(full, nullptr);
    if (!full) return 0;
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(test::Named<TImgView32>(full, "imgFullView")->Bitmap.Width(), 64);
    EXPECT_EQ(Middle(test::Named<TImgView32>(full, "imgFullView")->Bitmap), test::PhotoColor(0));
    test::ClickMenuImage(full, "imgZoomActual");
    EXPECT_EQ(full->Zoom(), 100);
    test::ClickMenuImage(full, "imgZoomIn");
    EXPECT_EQ(full->Zoom(), 110);
    EXPECT_TRUE(full->DragScroll());
    test::ClickMenuImage(full, "imgZoomAuto");
    EXPECT_TRUE(full->AutoFit());
    EXPECT_FALSE(full->DragScroll());
    checked = true;
    return 1;
  });
  test::Named<TImgView32>(&form, "ImageEnView")->OnDblClick();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(form.Stopped());
  EXPECT_FALSE(test::SlideTimerActive(form));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Shown as a user opens it, the full-screen window stays on screen and shows the photo at
// its actual size on black, ready to be dragged; Esc takes it away.
TEST(SlideViewer, FullScreenWindowShowsThePhotoAtActualSize) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(1, {}, 1, 64, 48);
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  bool checked = false;
  dialogs.script.dialogHandlers.push_back([&](QDialog* dialog) {
    auto* full = qobject_cast<TFullScreenForm*>(dialog);
    if (!full) return 0;
    full->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(full, zant::test::kHangMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(full->isVisible());
    EXPECT_TRUE(full->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(full->AutoFit());
    EXPECT_EQ(full->Zoom(), 100);
    EXPECT_TRUE(full->DragScroll());
    EXPECT_TRUE(test::Named<QWidget>(full, "pnlTopMenu")->isVisible());
    const QImage shot = full->grab().toImage();
    const QRect view = test::Named<TImgView32>(full, "imgFullView")->geometry();
    EXPECT_GT(view.width(), 200);
    EXPECT_GT(view.height(), 100);
    const QPoint centre = view.center();
    EXPECT_EQ(shot.pixel(centre) | 0xFF000000u, test::PhotoColor(0) | 0xFF000000u);
    // 64 px wide at actual size: 40 px beside the centre is already the black around it.
    EXPECT_EQ(shot.pixel(centre + QPoint(40, 0)) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(shot.pixel(centre + QPoint(0, 30)) | 0xFF000000u, 0xFF000000u);
    // Fitted to the screen, the photo reaches the view's sides or its top and bottom.
    test::ClickMenuImage(full, "imgZoomAuto");
    const QImage fitted = full->grab().toImage();
    const bool wide = 64.0 / 48 >= double(view.width()) / view.height();
    const QPoint nearEdge = wide ? QPoint(view.left() + 4, centre.y()) : QPoint(centre.x(), view.bottom() - 4);
    EXPECT_EQ(fitted.pixel(nearEdge) | 0xFF000000u, test::PhotoColor(0) | 0xFF000000u);
    QTest::keyClick(full, Qt::Key_Escape);
    EXPECT_EQ(full->result(), 1);
    EXPECT_FALSE(full->isVisible());
    checked = true;
    return full->result();
  });
  test::Named<TImgView32>(&form, "ImageEnView")->OnDblClick();
  EXPECT_TRUE(checked);
}

TEST(SlideViewer, MusicStartsWithTheAlbum) {
  TScopedDialogs dialogs;
  test::TFakeSound sound;
  const QString music = test::NewFolder("m");
  const test::TAlbumFixture album =
      test::MakeAlbumPackage(1, {test::WriteWav(music, "a.wav"), test::WriteWav(music, "b.wav")});
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  ASSERT_EQ(form.MusicList().size(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sound.Started >= 3; }, zant::test::kHangMs));  // a, b, then a again
  form.close();
}

// A PNG with see-through parts (the album maker copies a PNG as it is) is shown on the
// white page: transparent parts white, half-transparent ones half, nothing black.
TEST(SlideViewer, SeeThroughPngIsShownOnTheWhitePage) {
  TScopedDialogs dialogs;
  const QString png = test::WriteSeeThroughPng(test::NewFolder("seethrough"));
  const test::TAlbumFixture album = test::MakeAlbumOf({png});
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.TransitionRunning(); }, zant::test::kHangMs));
  const TBitmap32& shown = test::Named<TImgView32>(&form, "ImageEnView")->Bitmap;
  EXPECT_TRUE(test::SeeThroughOnWhite(shown, shown.Height() / 2));
  EXPECT_TRUE(test::SeeThroughOnWhite(form.CurrentPhoto(), form.CurrentPhoto().Height() / 2));
  form.close();
}

TEST(SlideViewer, FirstPhotoComesInOverABlankWhitePage) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(1);
  TSlideAlbumForm form(album.ProgramPath);
  form.SetTransitionDuration(60000);
  form.show();  // the album starts from a message handled after this returns
  for (uint32_t seed = 1;; ++seed) {  // a seed whose first pick is a real effect
    RandSeed(seed);
    if (Random(kTransitionEffectCount) != 0) {
      RandSeed(seed);
      break;
    }
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.TransitionRunning(); }, zant::test::kHangMs));
  const TBitmap32& frame = test::Named<TImgView32>(&form, "ImageEnView")->Bitmap;
  ASSERT_FALSE(frame.Empty());
  EXPECT_EQ(frame.Pixel(frame.Width() / 2, frame.Height() / 2), clWhite32);
  form.close();
}

TEST(SlideViewer, MenuFramesFollowTheMouse) {
  TScopedDialogs dialogs;
  TSlideAlbumForm form(test::RunFolder() + "/none");
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(test::Named<TMenuImage>(&form, "imgNext"), &enter);
  EXPECT_EQ(test::Named<TShape>(&form, "shpBack_3")->Pen(), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(test::Named<TShape>(&form, "shpBack_2")->Pen(), QColor(Qt::white));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(test::Named<TMenuImage>(&form, "imgNext"), &leave);
  EXPECT_EQ(test::Named<TShape>(&form, "shpBack_3")->Pen(), QColor(Qt::white));
  EXPECT_EQ(test::Named<TMenuImage>(&form, "imgQuit")->toolTip(), QStringLiteral("앨범 종료"));
  EXPECT_EQ(test::Named<TMenuImage>(&form, "imgQuit")->Tag, 4);
}

// The viewer covers whatever screen it is on, and needs no more than a 1280 x 768 one.
TEST(SlideViewer, FitsACommonScreen) {
  TScopedDialogs dialogs;
  const test::TAlbumFixture album = test::MakeAlbumPackage(2);
  TSlideAlbumForm form(album.ProgramPath);
  Start(form, dialogs.script);
  ASSERT_NE(form.screen(), nullptr);
  EXPECT_EQ(form.geometry(), form.screen()->geometry());
  const QSize least = form.minimumSize().expandedTo(form.minimumSizeHint());
  EXPECT_LE(least.width(), 1280);
  EXPECT_LE(least.height(), 768);
}
