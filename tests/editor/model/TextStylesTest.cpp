/*
 * Two round trips, one through a text layer and one through a balloon layer: each layer is placed,
 * read into a style, has every style field changed, is given the new style by the document, and is
 * read back, and its lines and location are checked.
 */
#include <gtest/gtest.h>

#include "uCanvasDocument.h"
#include "uPhotoLayer.h"
#include "uTextStyles.h"

using namespace zant;

// The editing pages work on these values: what is loaded from a layer is what the
// layer holds, and what the document applies is what the layer then holds, with its
// place and turn kept.
TEST(TextStyles, TextBoxStyleGoesOutAndBackWhole) {
  TCanvasDocument doc;
  doc.ResizeCanvas(200, 100, 0xFFFFFFFFu);
  TTextLayer* text = doc.NewTextLayer();
  text->SetLocation({10, 20, 110, 60});
  text->FEscapement = 450;
  text->SetText("하나\r\ntwo\r\n");

  TTextStyle style = TTextStyle::LoadFrom(*text);
  EXPECT_EQ(style.Text, "하나\r\ntwo\r\n");
  EXPECT_EQ(style.FontName, text->FFontName);
  // A new text layer loads with Align 1, and the test then moves it to 0, so the round trip has to
  // carry a real change.
  EXPECT_EQ(style.Align, 1);

  style.Text = "셋\r\n";
  style.FontName = "돋움";
  style.TextColor = 0x123456;
  style.BackColor = 0x0000FF;
  style.BorderColor = 0x00FF00;
  style.Shadow = true;
  style.ShadowColor = 0x808080;
  style.Background = true;
  style.BackgroundShape = TTextShape::RoundRect;
  style.Align = 0;
  doc.ApplyTextStyle(*text, style);
  EXPECT_EQ(TTextStyle::LoadFrom(*text), style);
  // The text ends in a line break, yet the layer holds one line, so the trailing break adds no
  // empty last line.
  EXPECT_EQ(text->FLines, QStringList{"셋"});
  EXPECT_EQ(text->Location(), (TFloatRect{10, 20, 110, 60}));
  // The escapement is not part of the style, so applying the style has to leave it as it was.
  EXPECT_EQ(text->FEscapement, 450);
}

TEST(TextStyles, BalloonStyleGoesOutAndBackWhole) {
  TCanvasDocument doc;
  doc.ResizeCanvas(200, 100, 0xFFFFFFFFu);
  TBalloonLayer* balloon = doc.NewBalloonLayer();
  balloon->SetLocation({5, 5, 95, 55});
  TBalloonStyle style = TBalloonStyle::LoadFrom(*balloon);
  // These are the values a new balloon layer starts with, before any style is applied.
  EXPECT_EQ(style.TailPos, 3);
  EXPECT_EQ(style.BrushColor, clInfoBk);

  style.Text = "말\r\n풍선\r\n";
  style.FontName = "굴림";
  style.TextColor = 0x010203;
  style.BrushColor = 0xFFFFFF;
  style.PenColor = 0x0000FF;
  style.Align = 2;
  style.TailPos = 0;
  doc.ApplyBalloonStyle(*balloon, style);
  EXPECT_EQ(TBalloonStyle::LoadFrom(*balloon), style);
  // Two text lines, each ending in a break, give two lines and not three.
  EXPECT_EQ(balloon->LineCount(), 2);
  EXPECT_EQ(balloon->Location(), (TFloatRect{5, 5, 95, 55}));
}
