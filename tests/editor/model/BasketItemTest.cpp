/*
 * Tests TBasketItem, a photo's record of canvas settings and of five kinds of layer, each added
 * and read back by index. The records use strings well past the byte lengths named below, in more
 * than one script. A read copies the stored record into the caller's. Reads out of range return
 * false without touching the caller's record, and clearing one kind leaves the other kinds.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ZantTestSupport.h"
#include "uBasketItem.h"

using namespace zant;

namespace {

// Texts and names far beyond the old fixed field lengths (255, 1023, 19 bytes).
QString Long(const char* piece, int times) { return QString::fromUtf8(piece).repeated(times); }

}  // namespace

TEST(BasketItem, StartsAsANewPhoto) {
  const TBasketItem item;
  EXPECT_TRUE(item.FNewPhoto);
  EXPECT_TRUE(item.FCropCaption.isEmpty());
  // The four fields are checked as one sum.
  EXPECT_EQ(item.FCanvasWidth + item.FCanvasHeight + item.FCanvasColor + item.FGradientStartColor, 0);
  EXPECT_FALSE(item.FUseGradient);
  EXPECT_EQ(item.FGradientEndColor, 0xFFFFFF);
  EXPECT_EQ(item.FGradientStyle, 0);
  EXPECT_EQ(item.FEditorValue, 24);
  EXPECT_EQ(item.FZoom, 1.0);
  EXPECT_TRUE(item.FFrameFile.isEmpty() && item.FPaintFile.isEmpty());
  EXPECT_EQ(item.ImageLayerCount() + item.TextLayerCount() + item.BalloonLayerCount() + item.IconLayerCount() +
                item.CalendarLayerCount(),
            0);
}

// Every kind of record goes in and comes back whole: long paths and texts, long font
// names and the text's turn survive the trip.
TEST(BasketItem, EveryRecordKindComesBackWhole) {
  TBasketItem item;
  // Each 사진 piece is 6 bytes of UTF-8, so the path runs past 1200 bytes.
  const QString path = "/photos/" + Long("사진", 200) + ".jpg";

  const TImageLayerRec image{path, path + "2", path + "3", path + "4", -5, 6, 700, 800, 3, 6, 128, true, false, 270};
  const TIconLayerRec icon{path, 77, false, true, -45, 1, 2, 3, 4};
  TTextLayerRec text;
  // Each piece is 17 bytes of UTF-8, so 120 of them make 2040 bytes, checked against 1023 below;
  // the CR LF pairs must come back too.
  text.Text = Long("긴 글자 line\r\n", 120);
  // 38 characters, past the 19 bytes named above.
  text.FontName = "Very Long Font Face Name Beyond Twenty";
  text.TextColor = clRed;
  text.Shadow = true;
  text.ShadowColor = clSilver;
  text.Italic = true;
  text.Align = 2;
  text.Background = true;
  text.BackgroundShape = 2;
  text.BackColor = clYellow;
  text.BorderColor = clNavy;
  text.Left = 1, text.Top = 2, text.Right = 300, text.Bottom = 400;
  text.Escapement = 900;
  TBalloonLayerRec balloon;
  balloon.Text = text.Text;
  balloon.FontName = text.FontName;
  balloon.TextColor = clGreen;
  balloon.Italic = true;
  balloon.Align = 0;
  balloon.Background = true;
  balloon.BackgroundShape = 1;
  // A value with its top bit set, held as a negative int32_t, must come back unchanged.
  balloon.BrushColor = int32_t(0x80000018u);
  balloon.PenColor = clBlue;
  balloon.Left = 10, balloon.Top = 20, balloon.Right = 30, balloon.Bottom = 40;
  balloon.TailPos = 2;
  balloon.Escapement = -450;
  TCalendarDefaultInfo calendar;
  calendar.FileName = path;
  calendar.Year = 2030;
  calendar.Month = 11;
  calendar.WeekInfo.FontName = Long("돋움", 30);
  calendar.ShowHoliday = true;

  // Two of each, so the second comes back from its own place.
  for (int i = 0; i < 2; ++i) {
    // Indices 99 and -1 are passed as well as 0. Both rounds add equal records, so index 1 reads
    // back the same record wherever each one was placed.
    item.AddImageLayer(99, image);
    item.AddIconLayer(-1, icon);
    item.AddTextLayer(0, text);
    item.AddBalloonLayer(0, balloon);
    item.AddCalendarLayer(0, calendar);
  }
  // The item keeps its own copies: later changes to the caller's record stay out.
  calendar.WeekInfo.FontName = "굴림";

  TImageLayerRec image2;
  TIconLayerRec icon2;
  TTextLayerRec text2;
  TBalloonLayerRec balloon2;
  TCalendarDefaultInfo calendar2;
  ASSERT_TRUE(item.GetImageLayer(1, image2));
  ASSERT_TRUE(item.GetIconLayer(1, icon2));
  ASSERT_TRUE(item.GetTextLayer(1, text2));
  ASSERT_TRUE(item.GetBalloonLayer(1, balloon2));
  ASSERT_TRUE(item.GetCalendarLayer(1, calendar2));
  EXPECT_EQ(image2, image);
  EXPECT_EQ(icon2, icon);
  EXPECT_EQ(text2, text);
  EXPECT_GT(text2.Text.toUtf8().size(), 1023);
  EXPECT_EQ(text2.Escapement, 900);
  EXPECT_EQ(balloon2, balloon);
  // The stored copy still has the long name, so the caller's later change did not reach it.
  EXPECT_EQ(calendar2.WeekInfo.FontName, Long("돋움", 30));
  // Giving the copy the caller's later name lets the whole-record comparison check every other
  // field.
  calendar2.WeekInfo.FontName = "굴림";
  EXPECT_EQ(calendar2, calendar);
}

TEST(BasketItem, OutOfRangeLeavesTheCallersRecordAndClearEmptiesOneKind) {
  TBasketItem item;
  item.ClearTextLayers();  // nothing to clear
  TTextLayerRec stored;
  stored.Text = "stored\r\n";
  item.AddTextLayer(0, stored);
  item.AddImageLayer(0, TImageLayerRec{});

  TTextLayerRec mine;
  mine.Text = "mine";
  // Past the end, negative and far out of range each return false and leave the text of mine as it
  // was set.
  for (const int index : {1, -1, 1000}) {
    EXPECT_FALSE(item.GetTextLayer(index, mine)) << index;
    EXPECT_EQ(mine.Text, QString("mine"));
  }
  EXPECT_TRUE(item.GetTextLayer(0, mine));
  EXPECT_EQ(mine.Text, QString("stored\r\n"));

  // Clearing text layers drops the stored one but leaves the image layer added above.
  item.ClearTextLayers();
  EXPECT_EQ(item.TextLayerCount(), 0);
  EXPECT_EQ(item.ImageLayerCount(), 1) << "other kinds stay";
  EXPECT_FALSE(item.GetTextLayer(0, mine));
}
