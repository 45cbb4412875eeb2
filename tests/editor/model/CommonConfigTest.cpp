/*
 * Tests TCommonConfig, which saves and loads new-canvas, text, balloon, GIF and content-folder
 * settings in one INI-style file that TIniFile can also read. Each test builds its config on a
 * path from NewConfigFile, saves through the Save calls, and checks the Load calls and sometimes
 * the raw bytes on disk. Together the tests cover the defaults when no file exists, a round trip
 * of every section, the key spellings and encodings shared with the Windows suite, and multi-line
 * memos. They also cover dropping content folders that no longer exist and reporting a failed
 * write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Cp949.h"
#include "IniFile.h"
#include "ZantTestSupport.h"
#include "uCommonConfig.h"

using namespace zant;

namespace {

// Puts the config file inside a folder from test::NewFolder; the first test depends on nothing
// being at that path yet, so every load falls back to its defaults.
QString NewConfigFile() { return zant::test::NewFolder("config") + "/zantphotocommonconfig.dat"; }

}  // namespace

// With no file on disk, canvas width and height come back as the string "0" rather than empty, and
// the border folder list is empty.
TEST(CommonConfig, MissingFileGivesTheDefaults) {
  const TCommonConfig config(NewConfigFile());
  const TNewCanvasConfig canvas = config.LoadNewCanvas();
  EXPECT_EQ(canvas.PrintSize, 0);
  EXPECT_FALSE(canvas.UseNewInput);
  EXPECT_EQ(canvas.CanvasWidth, "0");
  EXPECT_EQ(canvas.CanvasHeight, "0");
  EXPECT_TRUE(canvas.UseGradient);
  EXPECT_EQ(canvas.GradientEndColor, 16777215);
  const TTextConfig text = config.LoadText();
  EXPECT_EQ(text.FontName, "굴림");
  EXPECT_EQ(text.BgBrushColor, 16777215);
  EXPECT_EQ(text.BgPenColor, 16777215);
  EXPECT_FALSE(text.UseShadow);
  const TBalloonConfig balloon = config.LoadBalloon();
  EXPECT_EQ(balloon.FontName, "궁서");
  EXPECT_EQ(balloon.TailBrushColor, 16777215);
  EXPECT_EQ(balloon.TailPenColor, 0);
  const TGifConfig gif = config.LoadGif();
  EXPECT_EQ(gif.Width, "300");
  EXPECT_EQ(gif.Height, "300");
  EXPECT_EQ(gif.Interval, "1000");
  EXPECT_FALSE(gif.ImageFull);
  EXPECT_TRUE(config.LoadBorderPaths().isEmpty());
}

// Every section written and read back with values away from the defaults; the sections
// live side by side in one file without disturbing each other.
TEST(CommonConfig, EachSectionRoundTrips) {
  const TCommonConfig config(NewConfigFile());
  TNewCanvasConfig canvas;
  canvas.PrintSize = 6;
  canvas.UseNewInput = true;
  canvas.CanvasWidth = "1234";
  canvas.CanvasHeight = "987";
  canvas.BgColor = 0x123456;
  canvas.UseGradient = false;
  canvas.GradientStartColor = 0x0000FF;
  canvas.GradientEndColor = 0x00FF00;
  canvas.GradientStyle = 22;
  TTextConfig text;
  text.FontName = "돋움";
  text.FontColor = 0x0000FF;
  text.Align = 2;
  text.BgStyle = 3;
  text.BgBrushColor = 0x101010;
  text.BgPenColor = 0x202020;
  text.UseShadow = true;
  text.ShadowColor = 0x808080;
  text.Description = "첫 줄";
  TBalloonConfig balloon;
  balloon.FontName = "바탕";
  balloon.FontColor = 0xFF0000;
  balloon.Align = 1;
  balloon.TailPos = 3;
  balloon.TailBrushColor = 0x00FFFF;
  balloon.TailPenColor = 0xFF00FF;
  balloon.Description = "말풍선";
  TGifConfig gif;
  gif.Width = "640";
  gif.Height = "480";
  gif.Type = 9;
  gif.Interval = "500";
  gif.Color = 0x00FF00;
  gif.ImageFull = true;
  // Each Save reports failure as false, so ASSERT stops here instead of letting the loads below
  // compare against defaults.
  ASSERT_TRUE(config.SaveNewCanvas(canvas));
  ASSERT_TRUE(config.SaveText(text));
  ASSERT_TRUE(config.SaveBalloon(balloon));
  ASSERT_TRUE(config.SaveGif(gif));

  // The loads come after all four saves, which shows that a later save to one section keeps the
  // keys of sections saved earlier.
  const TNewCanvasConfig c = config.LoadNewCanvas();
  EXPECT_EQ(c.PrintSize, 6);
  EXPECT_TRUE(c.UseNewInput);
  EXPECT_EQ(c.CanvasWidth, "1234");
  EXPECT_EQ(c.CanvasHeight, "987");
  EXPECT_EQ(c.BgColor, 0x123456);
  EXPECT_FALSE(c.UseGradient);
  EXPECT_EQ(c.GradientStartColor, 0x0000FF);
  EXPECT_EQ(c.GradientEndColor, 0x00FF00);
  EXPECT_EQ(c.GradientStyle, 22);
  const TTextConfig t = config.LoadText();
  EXPECT_EQ(t.FontName, "돋움");
  EXPECT_EQ(t.FontColor, 0x0000FF);
  EXPECT_EQ(t.Align, 2);
  EXPECT_EQ(t.BgStyle, 3);
  EXPECT_EQ(t.BgBrushColor, 0x101010);
  EXPECT_EQ(t.BgPenColor, 0x202020);
  EXPECT_TRUE(t.UseShadow);
  EXPECT_EQ(t.ShadowColor, 0x808080);
  EXPECT_EQ(t.Description, "첫 줄");
  const TBalloonConfig b = config.LoadBalloon();
  EXPECT_EQ(b.FontName, "바탕");
  EXPECT_EQ(b.FontColor, 0xFF0000);
  EXPECT_EQ(b.Align, 1);
  EXPECT_EQ(b.TailPos, 3);
  EXPECT_EQ(b.TailBrushColor, 0x00FFFF);
  EXPECT_EQ(b.TailPenColor, 0xFF00FF);
  EXPECT_EQ(b.Description, "말풍선");
  const TGifConfig g = config.LoadGif();
  EXPECT_EQ(g.Width, "640");
  EXPECT_EQ(g.Height, "480");
  EXPECT_EQ(g.Type, 9);
  EXPECT_EQ(g.Interval, "500");
  EXPECT_EQ(g.Color, 0x00FF00);
  EXPECT_TRUE(g.ImageFull);

  // The bytes the Windows suite expects: its key spellings, Booleans as 1/0, CP949 text.
  const QByteArray bytes = test::ReadBytes(config.FileName());
  // The height key is spelled HIGHT on disk, so renaming it would break files shared with the
  // Windows suite.
  EXPECT_TRUE(bytes.contains("NEWINPUT_CANVASHIGHT=987\r\n"));
  EXPECT_TRUE(bytes.contains("NEWINPUT_USENEWINPUT=1\r\n"));
  EXPECT_TRUE(bytes.contains("GRADIENT_USEGRADIENT=0\r\n"));
  // Colours are stored in decimal: 0x123456 is 1*16^5 + 2*16^4 + 3*16^3 + 4*16^2 + 5*16 + 6 =
  // 1193046.
  EXPECT_TRUE(bytes.contains("NEWINPUT_BGCOLOR=1193046\r\n"));
  // ImageFull set to true is stored under the key PAPERKIND as 1.
  EXPECT_TRUE(bytes.contains("PAPERKIND=1\r\n"));
  // Font names go to disk as CP949 bytes, so the expected line is built with ToCp949 rather than
  // from UTF-8 text.
  EXPECT_TRUE(bytes.contains("FONT_NAME=" + ToCp949("돋움") + "\r\n"));
}

// A file as the Windows suite writes it: CP949, one line per key, some keys missing.
TEST(CommonConfig, ReadsTheWindowsSuitesFile) {
  const QString file = NewConfigFile();
  // Only some keys are present, so the rest must take their defaults, and the border entry names a
  // folder that does not exist.
  test::WriteBytes(file, ToCp949("[NEWCANVAS]\r\nNEWINPUT_PRINTSIZE=9\r\nNEWINPUT_CANVASWIDTH=1520\r\n"
                           "NEWINPUT_CANVASHIGHT=1020\r\nGRADIENT_USEGRADIENT=0\r\n"
                           "[TEXT]\r\nFONT_NAME=궁서체\r\nFONT_DESCRIPTION=안녕 하세요\r\nFONT_USESHADOW=1\r\n"
                           "[ANIMATIONGIF]\r\nPAPERKIND=7\r\n"
                           "[CONTENTPATH]\r\nBORDER=/no/such/folder;\r\n"));
  const TCommonConfig config(file);
  const TNewCanvasConfig c = config.LoadNewCanvas();
  EXPECT_EQ(c.PrintSize, 9);  // names no radio; the dialog leaves its radios alone
  EXPECT_EQ(c.CanvasWidth, "1520");
  EXPECT_EQ(c.CanvasHeight, "1020");
  EXPECT_FALSE(c.UseGradient);
  // This key is absent from the file, so the same default as in the missing-file test shows
  // through.
  EXPECT_EQ(c.GradientEndColor, 16777215);
  const TTextConfig t = config.LoadText();
  EXPECT_EQ(t.FontName, "궁서체");
  EXPECT_EQ(t.Description, "안녕 하세요");
  EXPECT_TRUE(t.UseShadow);
  EXPECT_TRUE(config.LoadGif().ImageFull);  // any number but 0 is "image full"
  // The border folder that does not exist is dropped on load, leaving the list empty.
  EXPECT_TRUE(config.LoadBorderPaths().isEmpty());
}

// A memo's several lines come back; the first stays under the key the Windows suite
// reads, and a shorter text leaves none of the longer one's lines behind.
TEST(CommonConfig, MemoLinesSurviveSaveAndLoad) {
  const TCommonConfig config(NewConfigFile());
  TTextConfig text;
  // The empty second line checks that blank lines inside a memo are kept rather than collapsed.
  text.Description = "하나\r\n\r\n셋\r\n넷";
  ASSERT_TRUE(config.SaveText(text));
  EXPECT_EQ(config.LoadText().Description, "하나\r\n\r\n셋\r\n넷");
  // Only the first memo line sits under FONT_DESCRIPTION, so a reader of that key alone sees just
  // that line.
  EXPECT_EQ(TIniFile(config.FileName()).ReadString("TEXT", "FONT_DESCRIPTION", ""), "하나");

  text.Description = "한 줄\n두 줄";
  ASSERT_TRUE(config.SaveText(text));
  // A bare \n is read back as \r\n, and the third and fourth lines of the longer memo saved before
  // are gone.
  EXPECT_EQ(config.LoadText().Description, "한 줄\r\n두 줄");

  TBalloonConfig balloon;
  balloon.Description = "a\nb";
  ASSERT_TRUE(config.SaveBalloon(balloon));
  EXPECT_EQ(config.LoadBalloon().Description, "a\r\nb");
  // Saving the balloon memo leaves the text memo's lines untouched, so the two sections keep their
  // extra lines apart.
  EXPECT_EQ(config.LoadText().Description, "한 줄\r\n두 줄");
}

TEST(CommonConfig, ContentFoldersKeepOnlyExistingOnes) {
  const QString root = zant::test::NewFolder("content");
  const QString a = root + "/A", b = root + "/B", c = root + "/C 폴더";
  for (const QString& f : {a, b, c}) ASSERT_TRUE(QDir().mkpath(f));
  const TCommonConfig config(NewConfigFile());
  // The folder named "gone" is never created, so only A and B are written, each followed by a
  // semicolon.
  ASSERT_TRUE(config.SaveContentPaths({a, b, root + "/gone"}, {c}));
  const TIniFile ini(config.FileName());
  EXPECT_EQ(ini.ReadString("CONTENTPATH", "BORDER", ""), a + ";" + b + ";");
  EXPECT_EQ(ini.ReadString("CONTENTPATH", "ICON", ""), c + ";");

  // Removing B after the save shows that loading also filters out folders that have disappeared
  // since they were saved.
  ASSERT_TRUE(QDir(b).removeRecursively());
  EXPECT_EQ(config.LoadBorderPaths(), QStringList{a});
  EXPECT_EQ(config.LoadIconPaths(), QStringList{c});
}

TEST(CommonConfig, UnwritableFileIsReportedAndLeftAlone) {
  // A folder standing where the file should be: the write fails even for root.
  const QString file = NewConfigFile();
  ASSERT_TRUE(QDir().mkpath(file));
  const TCommonConfig config(file);
  EXPECT_FALSE(config.SaveGif(TGifConfig{}));
  // The failed save must neither replace nor remove the folder standing at the file's path.
  EXPECT_TRUE(QFileInfo(file).isDir());
}
