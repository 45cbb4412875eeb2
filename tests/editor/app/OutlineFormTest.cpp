#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include "CanvasPainter.h"
#include "Dialogs.h"
#include "PictureFile.h"
#include "NamedControl.h"
#include "frmImageProc.h"
#include "uFiles.h"

using namespace zant;
using namespace zant::editor;

namespace {

TBitmap32 Photo(int w, int h) {
  TBitmap32 b(w, h);
  b.Clear(Color32(90, 160, 30));
  return b;
}

// A mask pair in the shared mask folder: a thumbnail and, when asked, a png whose left
// half is opaque.
void AddMask(const QString& name, bool withPng) {
  const QString folder = TImageProcForm::MaskFolder();
  QDir().mkpath(folder);
  ASSERT_TRUE(SavePicture(Photo(30, 30), folder + name + ".jpg"));
  if (!withPng) return;
  TBitmap32 png(40, 40);
  png.Clear(0);
  png.FillRect(0, 0, 20, 40, clWhite32);
  TSaveOptions keep;
  keep.KeepAlpha = true;
  ASSERT_TRUE(SavePicture(png, folder + name + ".png", keep));
}

int Row(const TImageProcForm& f, const QString& name) {
  for (int i = 0; i < f.MaskThumbnails().size(); ++i)
    if (QFileInfo(f.MaskThumbnails()[i]).completeBaseName() == name) return i;
  return -1;
}

TEST(OutlineForm, PreviewFitsAndFadeButtonPicksFadeStyle) {
  TImageProcForm form;
  form.SetPicture(Photo(1000, 500));
  EXPECT_EQ(form.Preview().Width(), 266);
  EXPECT_EQ(form.Preview().Height(), 133);
  EXPECT_EQ(form.windowTitle(), "사진외곽변경");
  test::Named<QRadioButton>(&form, "rbtnGradientValue4")->click();  // "좌우" while "없음" is ticked
  int style = -1, param = -1;
  form.GetStyle(style, param);
  EXPECT_EQ(style, 3);
  EXPECT_EQ(param, 4);
  EXPECT_LT(AlphaComponent(form.Shown().Pixel(0, 60)), 255);
  form.ApplyStyle(1, 80);
  form.GetStyle(style, param);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(param, 80);
  EXPECT_TRUE(test::Named<QSlider>(&form, "tbarStyleRoundRectValue")->isEnabled());
}

TEST(OutlineForm, MaskPicturesAreCachedAndRemadeWhenNewer) {
  AddMask("zheart", true);
  AddMask("znopng", false);
  TImageProcForm form;
  form.SetPicture(Photo(100, 100));
  auto* masks = test::Named<QListWidget>(&form, "enMaskView");
  const int heart = Row(form, "zheart"), nopng = Row(form, "znopng");
  ASSERT_GE(heart, 0);
  ASSERT_GE(nopng, 0);
  // No png: the photo stays without a mask and the slider stays usable.
  masks->setCurrentRow(nopng);
  EXPECT_TRUE(test::Named<QRadioButton>(&form, "rbtnStyleMask")->isChecked());
  EXPECT_EQ(AlphaComponent(form.Shown().Pixel(10, 50)), 255);
  EXPECT_TRUE(form.GetMaskFile().isEmpty());
  EXPECT_TRUE(test::Named<QSlider>(&form, "tbarStyleRoundRectValue")->isEnabled());

  masks->setCurrentRow(heart);
  const QString bmp = GetTempFolder() + "zheart.bmp";
  EXPECT_EQ(form.GetMaskFile(), bmp);
  const int w = form.Shown().Width();
  EXPECT_LT(AlphaComponent(form.Shown().Pixel(w / 4, 50)), 50);
  EXPECT_GT(AlphaComponent(form.Shown().Pixel(3 * w / 4, 50)), 200);

  // The cached bitmap is used while the png is not newer, even when the png is unreadable.
  const QString png = TImageProcForm::MaskFolder() + "zheart.png";
  const QDateTime made = QFileInfo(bmp).lastModified();
  {
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a png");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(made.addSecs(-60), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(MakeMaskBitmap(png), bmp);
  // A newer png replaces the cached mask: here the whole picture is opaque.
  TBitmap32 full(40, 40);
  full.Clear(clWhite32);
  ASSERT_TRUE(SavePicture(full, png));
  {
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(made.addSecs(60), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(MakeMaskBitmap(png), bmp);
  TBitmap32 remade;
  ASSERT_TRUE(LoadPicture(bmp, remade).Ok);
  EXPECT_EQ(remade.Pixel(30, 20) & 0xFFFFFFu, 0u);  // inverted white

  // Every thumbnail is seen whole in its row; the arrows scroll the row.
  form.show();
  for (int i = 0; i < masks->count(); ++i) {
    const QRect shown = masks->visualItemRect(masks->item(i));
    EXPECT_GE(shown.top(), 0) << i;
    EXPECT_LE(shown.bottom(), masks->viewport()->height() - 1) << i;
  }
  EXPECT_FALSE(masks->horizontalScrollBar()->isVisible());

  // A layer's stored mask selects its thumbnail again.
  TImageProcForm again;
  again.SetPicture(Photo(100, 100));
  again.SelectMaskFile(bmp);
  EXPECT_EQ(test::Named<QListWidget>(&again, "enMaskView")->currentRow(), heart);
}

// OK with a mask whose picture cannot be read says which and why, and the window stays
// for another choice; a readable mask is taken.
TEST(OutlineForm, AMaskThatCannotBeReadIsSaidAtOk) {
  AddMask("zbroken", false);
  AddMask("zgood", true);
  QFile broken(TImageProcForm::MaskFolder() + "zbroken.png");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a png");
  broken.close();
  QFile::remove(GetTempFolder() + "zbroken.bmp");
  TScopedDialogs dialogs;
  TImageProcForm form;
  form.SetPicture(Photo(100, 100));
  form.show();
  auto* masks = test::Named<QListWidget>(&form, "enMaskView");
  auto* ok = test::Named<QPushButton>(&form, "btnOk");
  masks->setCurrentRow(Row(form, "zbroken"));
  test::Named<QRadioButton>(&form, "rbtnStyleMask")->setChecked(true);  // when the row was current already
  ok->click();
  EXPECT_EQ(dialogs.script.Messages(),
            QStringList{"마스크 그림을 읽지 못했습니다.\nzbroken.png: 사진 파일이 아니거나 알 수 없는 형식입니다"});
  EXPECT_EQ(form.result(), int(QDialog::Rejected));
  EXPECT_TRUE(form.isVisible());

  masks->setCurrentRow(Row(form, "zgood"));
  ok->click();
  EXPECT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
}

TEST(LineTool, DotKeepsPenStateAndArrowHeadStrokes) {
  TBitmap32 b(60, 60);
  b.Clear(clWhite32);
  TCanvasPen pen(b);
  pen.PenColor = clBlack32;
  pen.PenWidth = 3;
  pen.BrushStyle = TBrushStyle::ForwardDiagonal;
  DrawDot(pen, Point(30, 30), 4, TBrushStyle::Solid);
  EXPECT_EQ(pen.PenWidth, 3);
  EXPECT_EQ(pen.BrushStyle, TBrushStyle::ForwardDiagonal);
  b.Clear(clWhite32);
  DrawArrowHead(pen, Point(10, 10), Point(10, 50));
  EXPECT_EQ(b.Pixel(12, 48), clBlack32);  // on the stroke to (13, 47)
  EXPECT_EQ(b.Pixel(8, 48), clBlack32);   // on the stroke to (7, 47)
  EXPECT_EQ(b.Pixel(10, 40), clWhite32);
}

}  // namespace

// The mask row shows every mask whole: the arrows scroll far enough to bring the last
// one in, and each arrow press moves by whole thumbnails, so no stop cuts one in half.
TEST(OutlineForm, MaskRowShowsEveryMaskWhole) {
  for (int i = 0; i < 9; ++i) ASSERT_NO_FATAL_FAILURE(AddMask(QStringLiteral("zrow%1").arg(i), false));
  TImageProcForm form;
  form.show();
  QCoreApplication::processEvents();
  auto* masks = test::Named<QListWidget>(&form, "enMaskView");
  auto* right = test::Named<QPushButton>(&form, "btnMaskRightMove");
  auto* left = test::Named<QPushButton>(&form, "btnMaskLeftMove");
  const int count = masks->count();
  ASSERT_GE(count, 9);
  const QRect room = masks->viewport()->rect();
  // Shown whole, or not at all.
  auto cutOnes = [&] {
    QStringList cut;
    for (int i = 0; i < count; ++i) {
      const QRect r = masks->visualItemRect(masks->item(i));
      if (r.intersects(room) && !room.contains(r)) cut << QString::number(i) + ":" + QString::number(r.left()) + "-" + QString::number(r.right());
    }
    return cut.join(' ').toStdString();
  };
  EXPECT_EQ(cutOnes(), "");
  for (int press = 0; press < count; ++press) {
    right->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(cutOnes(), "") << "after " << press + 1 << " presses right";
  }
  EXPECT_TRUE(room.contains(masks->visualItemRect(masks->item(count - 1))));
  masks->horizontalScrollBar()->setValue(50);  // as the wheel might leave it
  QCoreApplication::processEvents();
  EXPECT_EQ(cutOnes(), "") << "after the wheel";
  for (int press = 0; press < count; ++press) {
    left->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(cutOnes(), "") << "after " << press + 1 << " presses left";
  }
  EXPECT_TRUE(room.contains(masks->visualItemRect(masks->item(0))));
}
