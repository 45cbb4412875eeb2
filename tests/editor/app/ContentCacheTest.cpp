#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "Dialogs.h"
#include "FileUtil.h"
#include "PictureFile.h"
#include "editor/app/frmContent.h"
#include "frmMainUI.h"
#include "uContentThumbnail.h"
#include "uFiles.h"
#include "MainWindowParts.h"

using namespace zant;
using namespace zant::editor;
using test_parts::Part;

// The browser makes again a cache that was cut short, and twin names differing only in
// letter case each show their own picture.
TEST(ContentBrowserCache, BrokenCacheIsRemadeAndCaseTwinsShowTheirOwn) {
  TScopedDialogs dialogs;
  const QString borders = JoinPath(GetCommonFilesFolder(), "_ZANTTOOLS_/_BORDERS_/");
  QDir(borders).removeRecursively();
  TContentForm form(nullptr);  // makes the folder
  TBitmap32 red(40, 30), green(40, 30);
  red.Clear(0xFFFF0000u);
  green.Clear(0xFF00FF00u);
  ASSERT_TRUE(SavePicture(red, borders + "Heart.png"));
  ASSERT_TRUE(SavePicture(green, borders + "heart.png"));
  ASSERT_TRUE(WriteFileAtomically(borders + "_THUMB_heart.bmp", "BM\x10\x00"));  // cut short

  form.ListBorders();
  ASSERT_EQ(form.Files().size(), 2);
  TBitmap32 cache;
  ASSERT_TRUE(LoadPicture(borders + "_THUMB_heart.bmp", cache).Ok);
  EXPECT_EQ(cache.Width(), 130);
  for (int i = 0; i < 2; ++i) {
    const QColor expected = form.Files()[i].endsWith("Heart.png") ? QColor(255, 0, 0) : QColor(0, 255, 0);
    EXPECT_EQ(QColor(form.ItemThumbnail(i).pixel(65, 50)), expected) << i;
  }
  EXPECT_TRUE(dialogs.script.shown.empty());
}

// Activating the main window while frames are shown lists the borders again, so the
// next click applies a border.
TEST(ContentBrowserCache, ActivationGoesBackToBorders) {
  TScopedDialogs dialogs;
  auto* window = new TMainUIForm;
  QCoreApplication::processEvents();
  dialogs.script.shown.clear();
  Part<TContentForm>()->ListFrames();
  ASSERT_EQ(Part<TContentForm>()->ContentKind(), TContentForm::KindFrames);
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(window, &activate);
  QCoreApplication::processEvents();
  EXPECT_EQ(Part<TContentForm>()->ContentKind(), TContentForm::KindBorders);
  delete window;
}

// Back from one of the editor's own windows (the file dialog of 사진열기, say) the list
// the user chose stays, and the count always tells how many pictures the list shows.
TEST(ContentBrowserCache, BackFromAnOwnWindowTheChosenListStays) {
  TScopedDialogs dialogs;
  const QString borders = JoinPath(GetCommonFilesFolder(), "_ZANTTOOLS_/_BORDERS_/");
  QDir().mkpath(borders);
  TBitmap32 red(40, 30);
  red.Clear(0xFFFF0000u);
  TSaveOptions keep;
  keep.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(red, borders + "countme.png", keep));
  auto* window = new TMainUIForm;
  window->show();
  QApplication::setActiveWindow(window);
  QCoreApplication::processEvents();
  TContentForm* content = Part<TContentForm>();
  auto* list = content->findChild<QListWidget*>("lstContentView");
  auto* count = content->findChild<QLabel*>("lblContentCount");
  ASSERT_TRUE(list && count);
  auto listed = [&] { return QStringLiteral("총 : %1개").arg(list->count()); };
  EXPECT_EQ(content->ContentKind(), TContentForm::KindBorders);
  EXPECT_GE(list->count(), 1);
  EXPECT_EQ(count->text(), listed());

  content->findChild<QPushButton*>("btnFrame")->click();
  {
    QDialog own(window);
    own.show();
    QApplication::setActiveWindow(&own);
    QCoreApplication::processEvents();
    own.hide();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(content->ContentKind(), TContentForm::KindFrames);
  EXPECT_EQ(count->text(), listed());
  delete window;
}
