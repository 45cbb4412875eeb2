// The photo attach window's commands meet a memory shortage at each picture block they
// take, in turn: none lets it out (which would end the program), each tells it in Korean,
// and the page stays as it was, or changed only as the message says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QRadioButton>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <new>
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

// The page as text: its canvas, shape and fill, and every photo's file, place, fill and
// picture; with the window, what its controls of the page's shape show.
QString PageState(TAttachPage& page, const TMainForm* form = nullptr) {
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
  s += QStringLiteral("shape %1 base %2 columns %3 standard %4x%5 fill %6\n")
           .arg(int(t.PageMode))
           .arg(int(t.SizeMode))
           .arg(t.Columns)
           .arg(t.StandardWidth)
           .arg(t.StandardHeight)
           .arg(int(page.FillMode));
  if (form) {
    s += QStringLiteral("shows shape %1 base %2 columns %3 fill")
             .arg(form->findChild<QComboBox*>("cbxPageMode")->currentIndex())
             .arg(form->findChild<QComboBox*>("cbxPageSizeMode")->currentIndex())
             .arg(form->findChild<QComboBox*>("cbxBlockCount")->currentText());
    for (const char* radio : {"rboxStretch", "rboxPaperFull", "rboxImageFull"})
      if (form->findChild<QRadioButton*>(radio)->isChecked()) s += QStringLiteral(" ") + radio;
    s += '\n';
  }
  for (const TImageLayer* l : page.PhotoLayers()) {
    const TFloatRect r = l->Location();
    s += QStringLiteral("%1 at (%2,%3,%4,%5) round %6 fill %7 shows %8\n")
             .arg(QFileInfo(l->FSourceFile).fileName())
             .arg(r.Left)
             .arg(r.Top)
             .arg(r.Right)
             .arg(r.Bottom)
             .arg(l->FRound)
             .arg(int(l->FFitMode))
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
  auto* shape = form.findChild<QComboBox*>("cbxPageMode");
  auto* base = form.findChild<QComboBox*>("cbxPageSizeMode");
  auto* columns = form.findChild<QComboBox*>("cbxBlockCount");
  int colour = 0, fill = 0;
  // The fill styles belong to a grid with a base.
  const auto grid = [&] {
    if (shape->currentIndex() != 2) shape->setCurrentIndex(2);
    if (base->currentIndex() != 4) base->setCurrentIndex(4);
  };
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
      {"page shape", [&] { shape->setCurrentIndex((shape->currentIndex() + 1) % 3); }},
      {"page base",
       [&] {
         const int next = (base->currentIndex() + 1) % 5;
         if (next == 0)  // the standard size, asked for and confirmed
           dialogs.script.dialogHandlers.push_back([](QDialog*) { return int(QDialog::Accepted); });
         base->setCurrentIndex(next);
       }},
      {"grid columns", [&] { columns->setCurrentIndex((columns->currentIndex() + 1) % 3); }, grid},
      {"fill style",
       [&] {
         const char* radios[] = {"rboxStretch", "rboxPaperFull", "rboxImageFull"};
         form.findChild<QRadioButton*>(radios[++fill % 3])->click();
       },
       grid},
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
          before = PageState(form.Page(), &form);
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
          EXPECT_EQ(PageState(form.Page(), &form), before);
        });
    EXPECT_GT(blocks, 0u) << row.name;
    EXPECT_GT(told, 0) << row.name << ": no shortage was told";
  }
}

namespace {

// The desktop's dialogs with no memory left to open the file dialog, as on a system whose
// last memory the photos took: the window behind cannot be drawn either.
class TNoRoomForFileDialog : public TScriptedDialogs {
 public:
  QString SaveFile(QWidget*, const QString&, const QString&, const QString&, QString*) override {
    throw std::bad_alloc();
  }
};

}  // namespace

TEST(AttachShortage, SavingWithNoMemoryForTheFileDialogSaysSoAndKeepsThePage) {
  QFile::remove(AttachSettingsPath());
  const QString dir = test::NewFolder("photos");
  ASSERT_TRUE(SavePicture(TBitmap32(40, 30), dir + "/p.jpg", TSaveOptions{90}));
  TNoRoomForFileDialog dialogs;
  SetDialogs(&dialogs);
  {
    TMainForm form;
    form.SelectFolder(dir);
    auto* list = form.findChild<QListWidget*>("ImageEnMView");
    ASSERT_EQ(list->count(), 1);
    list->item(0)->setSelected(true);
    form.findChild<QPushButton*>("btnAddImage")->click();
    ASSERT_EQ(form.Page().Count(), 1);
    const QString before = PageState(form.Page(), &form);
    dialogs.shown.clear();
    EXPECT_NO_THROW(form.findChild<QPushButton*>("btnSave")->click());
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].contains(kShortage)) << dialogs.Messages()[0].toStdString();
    EXPECT_EQ(dialogs.shown[0].caption, TMainForm::Title());
    EXPECT_EQ(PageState(form.Page(), &form), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  SetDialogs(nullptr);
}

// Photos added together whose page has no memory for them all: the first ones go on the
// page as far as there is memory for it, the ones left out are named, and the window is
// usable again. The picture blocks are held to room for one photo's page, not two.
TEST(AttachShortage, PhotosAddedTogetherGoOnAsFarAsThereIsMemoryAndTheRestAreNamed) {
  TScopedDialogs dialogs;
  QFile::remove(AttachSettingsPath());
  const QString dir = test::NewFolder("photos");
  for (int i = 0; i < 2; ++i) {
    TBitmap32 b(1200, 900);
    b.Clear(Color32(uint8_t(200 * i), 90, 40));
    ASSERT_TRUE(SavePicture(b, dir + QString("/p%1.jpg").arg(i), TSaveOptions{90}));
  }
  TMainForm form;
  form.SelectFolder(dir);
  auto* list = form.findChild<QListWidget*>("ImageEnMView");
  ASSERT_EQ(list->count(), 2);
  ASSERT_TRUE(test::WaitForThumbnails(&form));
  // Alone, the first photo's page takes no block above this.
  list->item(0)->setSelected(true);
  form.findChild<QPushButton*>("btnAddImage")->click();
  ASSERT_EQ(form.Page().Count(), 1);
  const size_t onePage = size_t(form.Page().Canvas().Width()) * size_t(form.Page().Canvas().Height()) * 4;
  form.Page().RemovePhotosFrom(0);
  dialogs.script.shown.clear();

  list->clearSelection();
  list->item(0)->setSelected(true);
  list->item(1)->setSelected(true);
  SetLargeBlockLimit(onePage + onePage / 4);
  form.findChild<QPushButton*>("btnAddImage")->click();
  SetLargeBlockLimit(0);
  const QString said = dialogs.script.Messages().join('\n');
  SCOPED_TRACE(said.toStdString());
  ASSERT_EQ(form.Page().Count(), 1);
  EXPECT_EQ(QFileInfo(form.Page().PhotoLayers()[0]->FSourceFile).fileName(), "p0.jpg");
  EXPECT_TRUE(said.contains(kShortage));
  EXPECT_TRUE(said.contains("p1.jpg"));
  EXPECT_FALSE(said.contains("p0.jpg"));
  EXPECT_TRUE(form.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
