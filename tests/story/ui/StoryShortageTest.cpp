// The story program's commands meet a memory shortage at each picture block they take, in
// turn: none lets the shortage out (which would end the program), each tells it in
// Korean, and the page stays as it was, or changed only as the message says.
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QSlider>
#include <functional>
#include <gtest/gtest.h>

#include "Dialogs.h"
#include "FileUtil.h"
#include "Folders.h"
#include "NamedControl.h"
#include "PictureFile.h"
#include "ShortageWalk.h"
#include "ThumbnailsRead.h"
#include "ZantTestSupport.h"
#include "story/ui/frmEditor.h"
#include "story/ui/frmMain.h"
#include "ui/frmFrame.h"
#include "StoryLayouts.h"
#include "uLayoutWriter.h"

using namespace zant;
using namespace zant::story;
using zant::test::Named;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족하여");

// Everything of the page a command may change, as text: a difference names itself.
QString PageState(TStoryPage& page) {
  QString s = QStringLiteral("page %1 layout %2x%3\n").arg(page.SizeInfo()).arg(page.FLayoutWidth).arg(page.FLayoutHeight);
  for (size_t i = 0; i < page.FPhotoAreas.size(); ++i) {
    const CQelImageLayer* a = page.FPhotoAreas[i];
    s += QStringLiteral("area %1 %2 photo %3 shown %4 flips %5%6 angle %7 frame %8 %9\n")
             .arg(i)
             .arg(QFileInfo(a->FPhotoFile).fileName(), test::PictureDigest(a->FPhoto), test::PictureDigest(a->Bitmap))
             .arg(a->FFlipHorz)
             .arg(a->FFlipVert)
             .arg(a->FAngle)
             .arg(QFileInfo(a->FFrameFile).fileName(), test::PictureDigest(page.FFrameLayers[i]->Bitmap));
  }
  return s + QStringLiteral("texts %1").arg(page.FTextAreas.size());
}

using test_layouts::FramesFolder;
using test_layouts::StoryFolder;

void WriteLayoutAndFrame() {
  ASSERT_TRUE(ForceFolder(StoryFolder()));
  ASSERT_TRUE(WriteLayoutFile(StoryFolder() + "family.zpss", test_layouts::FamilyLayout()));
  ASSERT_NO_FATAL_FAILURE(test_layouts::WriteGoldFrame());
}

struct StoryShortage : ::testing::Test {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WriteLayoutAndFrame());
    form = std::make_unique<TMainForm>();
    form->resize(1200, 800);
    form->show();
    photos = test::NewFolder("photos");
    for (int i = 0; i < 2; ++i) {
      TBitmap32 b(60 + 10 * i, 40);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Color32(uint8_t(x * 3), uint8_t(y * 5), uint8_t(90 * i)));
      ASSERT_TRUE(SavePicture(b, photos + QString("/p%1.png").arg(i)));
    }
    form->ShowFolder(photos);
    ASSERT_TRUE(test::WaitForThumbnails(form.get()));
    auto* layouts = Named<QListWidget>(form.get(), "lstLayout");
    ASSERT_EQ(layouts->count(), 1);
    emit layouts->itemClicked(layouts->item(0));
    Action(form.get(), "actInsertToSeq")->trigger();
    ASSERT_FALSE(Page().FPhotoAreas.at(1)->Bitmap.Empty());
    Page().SelectLayer(Page().FPhotoAreas[0]);
    dialogs.script.shown.clear();
  }
  TEditorForm* Editor() const { return Named<TEditorForm>(form.get(), "EditorForm"); }
  TStoryPage& Page() const { return Editor()->Page(); }
  static QAction* Action(QObject* owner, const char* name) { return Named<QAction>(owner, name); }

  TScopedDialogs dialogs;
  std::unique_ptr<TMainForm> form;
  QString photos;
};

}  // namespace

// Every command that takes picture memory, with each of its blocks refused in turn.
TEST_F(StoryShortage, EveryCommandSaysAShortageAndKeepsThePage) {
  auto* slider = Named<QSlider>(form.get(), "tbarResize");
  auto* frames = Named<QListWidget>(form.get(), "lstFrame");
  Named<TFrameForm>(form.get(), "FrameForm")->FillFrameList();
  ASSERT_EQ(frames->count(), 1);
  const QString target = test::NewFolder("out") + "/page.jpg";
  const struct {
    const char* name;
    std::function<void()> command;
    // The part of a shortage message that says the page changed after all, and how.
    QString partial;
  } rows[] = {
      // The layout is shown at its own size when the size chosen has no memory.
      {"layout",
       [&] {
         dialogs.script.messageAnswers = {idYes};  // the photos placed may go
         emit Named<QListWidget>(form.get(), "lstLayout")->itemClicked(Named<QListWidget>(form.get(), "lstLayout")->item(0));
       },
       QStringLiteral("페이지 크기를 바꾸지 못했습니다")},
      // Each photo goes in or is named as not read.
      {"insert in order", [&] { Action(form.get(), "actInsertToSeq")->trigger(); },
       QStringLiteral("사진을 열지 못했습니다")},
      {"insert into the selected area",
       [&] {
         Page().SelectLayer(Page().FPhotoAreas[0]);
         form->findChild<QListWidget*>("enmFileView")->setCurrentRow(1);
         Action(form.get(), "actInsertToSelect")->trigger();
       }},
      // A larger page each time: a smaller one fits in the memory the page holds.
      {"page size", [&] { slider->setValue(slider->value() + 20); }},
      {"mirror", [&] {
         Page().SelectLayer(Page().FPhotoAreas[0]);
         Action(Editor(), "actImageFlip")->trigger();
       }},
      {"turn", [&] {
         Page().SelectLayer(Page().FPhotoAreas[0]);
         Action(Editor(), "actImageRotateRight90")->trigger();
       }},
      {"filter", [&] {
         Page().SelectLayer(Page().FPhotoAreas[0]);
         Action(Editor(), "actFilterBlur")->trigger();
       }},
      {"frame", [&] {
         Page().SelectLayer(Page().FPhotoAreas[0]);
         emit frames->itemClicked(frames->item(0));
       }},
      // The frame applied by the row before is drawn again at the new size.
      {"page size with a frame", [&] { slider->setValue(slider->value() + 20); },
       QStringLiteral("액자를 그리지 못했습니다")},
      {"preview",
       [&] {
         dialogs.script.dialogHandlers.push_back([](QDialog*) { return int(QDialog::Accepted); });
         Action(Editor(), "actPreview")->trigger();
         dialogs.script.dialogHandlers.clear();
       }},
      {"save",
       [&] {
         dialogs.script.saveAnswers = {target};
         Action(form.get(), "actSaveToFile")->trigger();
       }},
      {"transfer", [&] { Action(Editor(), "actTransfer")->trigger(); }},
  };
  for (const auto& row : rows) {
    QString before;
    const size_t blocks = test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          before = PageState(Page());
          dialogs.script.shown.clear();
          row.command();
        },
        [&](size_t nth) {
          const QString said = dialogs.script.Messages().join('\n');
          SCOPED_TRACE(std::string(row.name) + ", block " + std::to_string(nth) + " refused: " + said.toStdString());
          EXPECT_TRUE(said.contains(kShortage));
          EXPECT_TRUE(test::HasNoLibraryWords(said, {target, photos + "/p0.png", photos + "/p1.png"}));
          if (!row.partial.isEmpty() && said.contains(row.partial)) return;  // changed as it says
          EXPECT_EQ(PageState(Page()), before);
        });
    EXPECT_GT(blocks, 0u) << row.name;
  }
}
