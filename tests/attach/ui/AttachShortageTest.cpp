// The photo attach window's commands meet a memory shortage at each picture block they
// take, in turn: none lets it out (which would end the program), each tells it in Korean,
// and the page stays as it was, or changed only as the message says.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <string>

#include "Dialogs.h"
#include "PictureFile.h"
#include "ShortageWalk.h"
#include "ThumbnailsRead.h"
#include "ZantTestSupport.h"
#include "attach/frmMain.h"
#include "uAttachPage.h"

using namespace zant;
using namespace zant::attach;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족");

// The page as text: its canvas and every photo's file, place and picture.
QString PageState(TAttachPage& page) {
  const TPageSettings& t = page.Settings;
  QString s = QStringLiteral("canvas %1 margins %2 %3 %4 %5 %6 round %7 colour %8\n")
                  .arg(test::PictureDigest(page.Canvas()))
                  .arg(t.MarginL)
                  .arg(t.MarginT)
                  .arg(t.MarginR)
                  .arg(t.MarginB)
                  .arg(t.Spacing)
                  .arg(page.Round)
                  .arg(page.BackColor);
  for (const TImageLayer* l : page.PhotoLayers()) {
    const TFloatRect r = l->Location();
    s += QStringLiteral("%1 at (%2,%3,%4,%5) round %6 shows %7\n")
             .arg(QFileInfo(l->FSourceFile).fileName())
             .arg(r.Left)
             .arg(r.Top)
             .arg(r.Right)
             .arg(r.Bottom)
             .arg(l->FRound)
             .arg(test::PictureDigest(l->Bitmap));
  }
  return s;
}

}  // namespace

// Every command that takes picture memory, with each of its blocks refused in turn.
TEST(AttachShortage, EveryCommandSaysAShortageAndKeepsThePage) {
  TScopedDialogs dialogs;
  QFile::remove(AttachSettingsPath());
  const QString dir = test::NewFolder("photos");
  for (int i = 0; i < 3; ++i) {
    TBitmap32 b(40 + 10 * i, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Color32(uint8_t(x * 5), uint8_t(y * 7), uint8_t(80 * i)));
    ASSERT_TRUE(SavePicture(b, dir + QString("/p%1.jpg").arg(i), TSaveOptions{90}));
  }
  TMainForm form;
  form.SelectFolder(dir);
  auto* list = form.findChild<QListWidget*>("ImageEnMView");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  ASSERT_TRUE(test::WaitForThumbnails(&form));
  const auto add = [&](std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
    form.findChild<QPushButton*>("btnAddImage")->click();
  };
  add({0, 1});
  dialogs.script.shown.clear();
  const QString saved = test::NewFolder("out") + "/page.jpg";
  auto* margin = form.findChild<QSpinBox*>("sedtMarginL");
  auto* round = form.findChild<QSpinBox*>("sedtRound");
  int colour = 0;
  const struct {
    const char* name;
    std::function<void()> command;
    // What each run starts from, with every block given.
    std::function<void()> prepare;
  } rows[] = {
      {"add a photo", [&] { add({2}); },
       [&] {
         if (form.Page().Count() > 2) form.Page().RemovePhotosFrom(2);
       }},
      {"margin", [&] { margin->setValue(margin->value() + 5); }},
      {"rounded corners", [&] { round->setValue(round->value() + 3); }},
      {"background colour",
       [&] {
         dialogs.script.dialogHandlers.push_back([&](QDialog* d) {
           static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 10 * (++colour % 20), 0));
           return int(QDialog::Accepted);
         });
         form.findChild<QPushButton*>("btnSelectBGColor")->click();
       }},
      {"save",
       [&] {
         dialogs.script.saveAnswers = {saved};
         form.findChild<QPushButton*>("btnSave")->click();
       }},
  };
  for (const auto& row : rows) {
    QString before;
    int told = 0;
    const size_t blocks = test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          if (row.prepare) row.prepare();
          before = PageState(form.Page());
          dialogs.script.shown.clear();
        },
        [&] {
          row.command();
          dialogs.script.dialogHandlers.clear();
        },
        [&](size_t nth) {
          const QString said = dialogs.script.Messages().join('\n');
          SCOPED_TRACE(std::string(row.name) + ", block " + std::to_string(nth) + " refused: " + said.toStdString());
          // A shortage is never told as another failure.
          for (const auto& shown : dialogs.script.shown)
            if (shown.kind == "message" && (shown.icon == TMsgIcon::Error || shown.icon == TMsgIcon::Warning))
              EXPECT_TRUE(shown.text.contains(kShortage)) << shown.text.toStdString();
          EXPECT_TRUE(form.isEnabled());
          if (!said.contains(kShortage)) return;
          ++told;
          EXPECT_EQ(PageState(form.Page()), before);
        });
    EXPECT_GT(blocks, 0u) << row.name;
    EXPECT_GT(told, 0) << row.name << ": no shortage was told";
  }
}
