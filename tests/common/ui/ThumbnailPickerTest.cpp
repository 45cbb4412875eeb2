#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "dlg_ComboBoxEx.h"

using namespace zant;

static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

void WritePicture(const QString& path, TPictureFormat format) {
  TBitmap32 picture(13, 10);
  picture.Clear(Color32(200, 30, 40));
  QByteArray bytes;
  ASSERT_TRUE(EncodePicture(picture, format, bytes));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void WriteGarbage(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("BM not really a bitmap");
}

// A content folder as the content browser leaves it, with names in mixed case, a
// thumbnail whose picture is gone, a damaged thumbnail and files that are no thumbnails.
QString MakeContentFolder() {
  const QString dir = zant::test::NewFolder("borders");
  WritePicture(dir + "/_THUMB_star.BMP", TPictureFormat::Bmp);
  WritePicture(dir + "/star.png", TPictureFormat::Png);
  WritePicture(dir + "/_THUMB_heart.bmp", TPictureFormat::Bmp);
  WritePicture(dir + "/Heart.png", TPictureFormat::Png);
  WritePicture(dir + "/_THUMB_alone.bmp", TPictureFormat::Bmp);
  WriteGarbage(dir + "/_THUMB_broken.bmp");
  WritePicture(dir + "/broken.png", TPictureFormat::Png);
  WritePicture(dir + "/other.png", TPictureFormat::Png);
  return dir + "/";
}

QComboBox* Combo(const QWidget& picker) { return picker.findChild<QComboBox*>("cbxItem"); }

QStringList ItemNames(const Tdlg_ComboBoxExForm& picker) {
  QStringList names;
  for (int i = 0; i < Combo(picker)->count(); ++i) names << Combo(picker)->itemText(i);
  return names;
}

}  // namespace

TEST(ThumbnailPicker, ListsReadableThumbnailsInNameOrderAndFindsTheirPictures) {
  const QString dir = MakeContentFolder();
  Tdlg_ComboBoxExForm picker;
  picker.LoadFolder(dir);
  EXPECT_EQ(ItemNames(picker), (QStringList{"_THUMB_alone", "_THUMB_heart", "_THUMB_star"}));
  ASSERT_EQ(picker.ItemCount(), 3);
  EXPECT_EQ(picker.Item(1)->path, dir + "_THUMB_heart.bmp");
  EXPECT_EQ(picker.Item(1)->thumbnail.Width(), 13);
  // Only pictures that exist, found whatever the case of their names.
  EXPECT_EQ(picker.FileList(), (QStringList{dir + "Heart.png", dir + "star.png"}));
  EXPECT_EQ(picker.GetItemIndex(), -1);
  EXPECT_TRUE(picker.SelectedFile().isEmpty());
}

// What the combo shows and the file the caller reads always agree, also when the code
// chooses the item.
TEST(ThumbnailPicker, ChoosingAnItemSetsTheChosenPicture) {
  const QString dir = MakeContentFolder();
  Tdlg_ComboBoxExForm picker(nullptr, Tdlg_ComboBoxExForm::TSize::Large);
  picker.LoadFolder(dir);
  QSignalSpy changed(&picker, &Tdlg_ComboBoxExForm::SelectedFileChanged);

  picker.SetItemIndex(1);
  EXPECT_EQ(picker.GetItemIndex(), 1);
  EXPECT_EQ(picker.SelectedFile(), dir + "Heart.png");
  picker.SetItemIndex(2);
  EXPECT_EQ(picker.SelectedFile(), dir + "star.png");
  picker.SetItemIndex(0);  // its picture is gone: no border rather than a wrong one
  EXPECT_TRUE(picker.SelectedFile().isEmpty());
  picker.SetItemIndex(7);
  EXPECT_EQ(picker.GetItemIndex(), -1);
  EXPECT_TRUE(picker.SelectedFile().isEmpty());
  EXPECT_EQ(changed.count(), 4);

  // The user's pick goes the same way.
  Combo(picker)->setCurrentIndex(2);
  emit Combo(picker)->activated(2);
  EXPECT_EQ(picker.SelectedFile(), dir + "star.png");
}

// Closed, on a page that packs it tight, the picker still shows a whole listed thumbnail
// beside the arrow that opens it.
TEST(ThumbnailPicker, ClosedPickerShowsAWholeThumbnailAndItsArrow) {
  for (const auto& [size, itemHeight] : {std::pair{Tdlg_ComboBoxExForm::TSize::Small, 50},
                                         std::pair{Tdlg_ComboBoxExForm::TSize::Large, 100}}) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* picker = new Tdlg_ComboBoxExForm(&page, size);
    layout->addWidget(picker);
    layout->addStretch(1);
    picker->LoadFolder(MakeContentFolder());
    picker->SetItemIndex(1);
    page.resize(300, 400);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_GE(Combo(*picker)->height(), itemHeight + 2) << itemHeight;

    // The thumbnail is red; the arrow's end of the box is not, and is drawn on.
    const QImage face = Combo(*picker)->grab().toImage();
    const int w = face.width(), h = face.height();
    EXPECT_EQ(QColor(face.pixel(w / 4, h / 2)).red(), 200) << itemHeight;
    QSet<QRgb> arrowEnd;
    for (int y = 2; y < h - 2; ++y)
      for (int x = w - 16; x < w - 2; ++x) arrowEnd << face.pixel(x, y);
    EXPECT_GT(arrowEnd.size(), 1) << itemHeight;
    EXPECT_FALSE(arrowEnd.contains(qRgb(200, 30, 40))) << itemHeight;
  }
}

TEST(ThumbnailPicker, AnotherFolderReplacesEverything) {
  const QString dir = MakeContentFolder();
  Tdlg_ComboBoxExForm picker;
  picker.LoadFolder(dir);
  picker.SetItemIndex(1);
  picker.LoadFolder(dir + "no-such-folder/");
  EXPECT_EQ(picker.ItemCount(), 0);
  EXPECT_EQ(Combo(picker)->count(), 0);
  EXPECT_TRUE(picker.FileList().isEmpty());
  EXPECT_TRUE(picker.SelectedFile().isEmpty());
  picker.LoadFolder(QString());
  EXPECT_EQ(picker.ItemCount(), 0);
}

TEST(ThumbnailPicker, PictureForThumbnailStripsEveryMarker) {
  const QString dir = zant::test::NewFolder("names");
  WritePicture(dir + "/a.b.png", TPictureFormat::Png);
  EXPECT_EQ(Tdlg_ComboBoxExForm::PictureForThumbnail(dir + "/_THUMB_a_THUMB_.b.bmp"), dir + "/a.b.png");
  EXPECT_TRUE(Tdlg_ComboBoxExForm::PictureForThumbnail(dir + "/_THUMB_none.bmp").isEmpty());
}
