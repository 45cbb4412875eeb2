/*
 * Checks small editor helpers with fixed inputs and expected outputs: fitting and centring
 * rectangles, star and polygon vertices, folder mapping, auto-save names, string and path helpers,
 * colour to HTML hex, file version text, and file listing and copying.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <unistd.h>

#include "Folders.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"
#include "editor/model/uStarPoints.h"
#include "editor/model/uColorText.h"
#include "uRects.h"
#include "uFiles.h"

using namespace zant;

TEST(RectFitting, ShrinkScaleAndCentre) {
  TRect r = Rect(10, 20, 410, 320);
  // Shrinking uses the smaller factor, min(200/400, 200/300) = 0.5, to give 200 x 150, and it
  // keeps the top-left corner.
  ShrinkRectToFit(r, 200, 200);
  EXPECT_EQ(r, Rect(10, 20, 210, 170));

  r = Rect(10, 20, 410, 320);
  // Shrinking never enlarges, so a box larger than the rectangle leaves it as it was.
  ShrinkRectToFit(r, 1000, 1000);
  EXPECT_EQ(r, Rect(10, 20, 410, 320));
  // Scaling also enlarges: min(1000/400, 1000/300) = 2.5 gives 1000 x 750 from the corner (10,
  // 20).
  ScaleRectToFit(r, 1000, 1000);
  EXPECT_EQ(r, Rect(10, 20, 1010, 770));

  // Reversed edges count by their absolute size; the result runs left to right.
  r = Rect(400, 0, 0, 300);
  EXPECT_EQ(RectWidth(r), 400);
  ScaleRectToFit(r, 200, 200);
  EXPECT_EQ(r, Rect(400, 0, 600, 150));

  // Halves round to even: widths 5 and 7 scaled by 0.5 give 2.5 -> 2 and 3.5 -> 4.
  r = Rect(0, 0, 5, 10);
  ScaleRectToFit(r, 100, 5);
  EXPECT_EQ(r, Rect(0, 0, 2, 5));
  r = Rect(0, 0, 7, 10);
  ShrinkRectToFit(r, 100, 5);
  EXPECT_EQ(r, Rect(0, 0, 4, 5));

  r = Rect(0, 0, 100, 50);
  // (301 - 100) / 2 = 100.5 and (201 - 50) / 2 = 75.5 are truncated to 100 and 75.
  CenterRectIn(r, Rect(0, 0, 301, 201));
  EXPECT_EQ(r, Rect(100, 75, 200, 125));
  r = Rect(0, 0, 100, 50);
  CenterRectIn(r, Rect(10, 10, 51, 31));  // larger than the box: negative offsets cut toward zero
  // Worked example: (41 - 100) / 2 = -29.5 becomes -29, plus 10 gives -19; (21 - 50) / 2 = -14.5
  // becomes -14, plus 10 gives -4.
  EXPECT_EQ(r, Rect(-19, -4, 81, 46));
}

TEST(StarPoints, PolygonAndStarVertices) {
  const std::vector<TPoint> square = MakeStarPoints(false, 4, Rect(0, 0, 100, 100));
  // The first square vertex lies at 54 degrees with radius 50 about (50, 50): 50 + 29.4 rounds to
  // 79 and 50 - 40.5 to 10. Each next vertex turns 90 degrees counterclockwise on screen.
  EXPECT_EQ(square, (std::vector<TPoint>{{79, 10}, {10, 21}, {21, 90}, {90, 79}}));

  const std::vector<TPoint> star = MakeStarPoints(true, 5, Rect(0, 0, 100, 100));
  // A star of 5 points gives 10 vertices, alternating inner and outer, inner first; y falls as the
  // angle rises.
  ASSERT_EQ(star.size(), 10u);
  EXPECT_EQ(star[0], Point(65, 30));  // inner radius 25 at 54 degrees
  EXPECT_EQ(star[1], Point(50, 0));   // outer radius 50 at 90 degrees
}

TEST(Folders, MapToThePerUserFoldersWithTrailingSlash) {
  EXPECT_EQ(GetSystemFolder(), ConfigFolder());
  EXPECT_EQ(GetCommonFilesFolder(), CommonFilesFolder());
  EXPECT_EQ(GetTempFolder(), TempFolder());
  EXPECT_EQ(GetWorkFolder(), DocumentsFolder());
  EXPECT_EQ(GetMyDocumentsFolder(), DocumentsFolder());
  for (const QString& f : {GetSystemFolder(), GetCommonFilesFolder(), GetTempFolder(), GetWorkFolder()})
    EXPECT_TRUE(f.endsWith('/')) << f.toStdString();
}

TEST(AutoSaveNames, TimeOfDayToTheMillisecond) {
  const QTime t(9, 5, 7, 42);
  // The time is written as hhmmsszzz, each part zero-padded: 9:05:07.042 becomes 090507042.
  EXPECT_EQ(MakeAutoSaveName(".bmp", t), "ZantSave_090507042.bmp");
  EXPECT_EQ(MakeAutoSaveNameWithPrefix("paint", ".bmp", t), "ZantSave_paint_090507042.bmp");
  EXPECT_EQ(MakeAutoSaveName(".jpg", QTime(23, 59, 59, 999)), "ZantSave_235959999.jpg");
  // The name depends only on the time and extension, so the same time gives the same name.
  EXPECT_EQ(MakeAutoSaveName(".bmp", t), MakeAutoSaveName(".bmp", t));
  EXPECT_TRUE(QRegularExpression("^ZantSave_\\d{9}\\.jpg$").match(MakeAutoSaveJpgName()).hasMatch());
}

TEST(AutoSaveNames, WorkingCopyOnlyDirectlyInTheTempFolder) {
  const QString temp = GetTempFolder();
  struct Case { QString name; bool expected; };
  // The prefix counts anywhere in the file name with exact letter case, but the file must sit
  // directly in the temp folder, spelled exactly, with its separator.
  const Case cases[] = {
      {temp + "ZantSave_090507042.jpg", true},
      {temp + "x_ZantSave_paint_1.bmp", true},
      {temp + "zantsave_090507042.jpg", false},
      {temp + "sub/ZantSave_090507042.jpg", false},
      {GetWorkFolder() + "ZantSave_090507042.jpg", false},
      {temp.toUpper() + "ZantSave_090507042.jpg", false},
      {temp.chopped(1) + "ZantSave_1.jpg", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAutoSaveTempFile(c.name), c.expected) << c.name.toStdString();
}

TEST(TextHelpers, ReplaceAll) {
  struct Case { const char* s; const char* old; const char* repl; const char* expected; };
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"abc", "b", "bb", "abbc"},  // the inserted text is not searched again
      {"abc", "", "x", "abc"},
      {"ABC", "b", "x", "ABC"},    // letter case counts
      {"a.bmp.bmp", ".bmp", ".html", "a.html.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.old, c.repl), c.expected) << c.s;
}

TEST(TextHelpers, JoinPath) {
  struct Case { const char* folder; const char* name; const char* expected; };
  const Case cases[] = {
      {"/photos/", "a.jpg", "/photos/a.jpg"},
      {"/photos", "a.jpg", "/photos/a.jpg"},
      {"/photos", "/a.jpg", "/photos/a.jpg"},
      {"//server/share", "a.jpg", "/server/share/a.jpg"},
      {"", "a.jpg", "/a.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

TEST(TextHelpers, ColorToHtmlHex) {
  EXPECT_EQ(ColorToHtmlHex(clRed), "FF0000");
  EXPECT_EQ(ColorToHtmlHex(0x123456), "563412");  // TColor holds red in its low byte
  const int32_t face = ColorToRGB(clBtnFace);
  // A system colour is first resolved through ColorToRGB, then written red, green, blue.
  EXPECT_EQ(ColorToHtmlHex(clBtnFace),
            QString::asprintf("%02X%02X%02X", face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF));
}

TEST(TextHelpers, VersionOfTheRunningProgramOnly) {
  const QString version = GetFileVersionText(QCoreApplication::applicationFilePath());
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$").match(version).hasMatch()) << version.toStdString();
  const QString other = test::NewFolder() + "/other";
  test::WriteBytes(other, "x");
  // Only the running program's own file has a version; any other file or an empty path gives an
  // empty string.
  EXPECT_EQ(GetFileVersionText(other), "");
  EXPECT_EQ(GetFileVersionText(""), "");
}

TEST(Files, ListFilesMatchesWithoutCaseAndSortsByName) {
  const QString folder = test::NewFolder();
  for (const char* name : {"b.jpg", "a.JPG", ".hidden.jpg", "c.png"}) test::WriteBytes(folder + "/" + name, "x");
  QDir(folder).mkdir("x.jpg");
  QDir(folder).mkdir("sub");
  test::WriteBytes(folder + "/sub/d.jpg", "x");

  QStringList list{"kept"};
  // With false the list is appended to. Matching ignores case and includes hidden entries and the
  // folder named x.jpg, but not the contents of subfolders.
  ListFiles(false, list, folder, "*.jpg");
  EXPECT_EQ(list, (QStringList{"kept", folder + "/.hidden.jpg", folder + "/a.JPG", folder + "/b.jpg",
                               folder + "/x.jpg"}));
  // With true the list is cleared first, and a trailing slash on the folder adds no second slash.
  ListFiles(true, list, folder + "/", "*.png");
  EXPECT_EQ(list, QStringList{folder + "/c.png"});
  // What a save in progress (or one cut short) writes is no file of the folder.
  test::WriteBytes(folder + "/.b.jpg.zant-tmp-Ab12Cd", "half a photo");
  ListFiles(true, list, folder, "*");
  EXPECT_FALSE(list.join('|').contains("zant-tmp")) << list.join('|').toStdString();
  EXPECT_TRUE(list.contains(folder + "/.hidden.jpg"));
}

TEST(Files, CopyFileOverwrite) {
  const QString folder = test::NewFolder();
  test::WriteBytes(folder + "/src", "new");
  test::WriteBytes(folder + "/dst", "old and longer");
  EXPECT_TRUE(CopyFileOverwrite(folder + "/src", folder + "/dst"));
  EXPECT_EQ(test::ReadBytes(folder + "/dst"), "new");
  // A missing source fails and leaves the destination as it was.
  EXPECT_FALSE(CopyFileOverwrite(folder + "/missing", folder + "/dst"));
  EXPECT_EQ(test::ReadBytes(folder + "/dst"), "new");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);  // no temporary left behind
}
