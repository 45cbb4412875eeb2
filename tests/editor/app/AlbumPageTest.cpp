// The output dialog's album page: adding photos (once each), deleting and renumbering,
// music, the album name, and OK making the package with the chosen viewer program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "AlbumPrograms.h"
#include "Dialogs.h"
#include "ZantTestSupport.h"
#include "OutputDialogControls.h"
#include "frmCommonDlg.h"

using namespace zant;
using namespace zant::editor;
using namespace zant::editor::test_dialog;

namespace {

// Writes the bytes to a new file in the folder and returns its path. The default contents are no
// real JPEG, yet the album page lists such files all the same, as the first test shows.
// EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros can only be used in
// functions that return void.
QString Write(const QString& folder, const QString& name, const QByteArray& bytes = "jpeg") {
  const QString path = folder + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// Gathers the text of one column from every top-level row, in row order. The tests read column 0
// for the numbers, 1 for the file names and 2 for the folders.
QStringList Column(QTreeWidget* view, int column) {
  QStringList texts;
  for (int i = 0; i < view->topLevelItemCount(); ++i) texts << view->topLevelItem(i)->text(column);
  return texts;
}

}  // namespace

TEST(AlbumPage, AddsEachPhotoOnceDeletesAndRenumbers) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("photos");
  QStringList photos;
  for (int i = 1; i <= 5; ++i) photos << Write(folder, QStringLiteral("p%1.jpg").arg(i));
  TCommonDlgForm dialog(nullptr);
  dialog.SelectPage(pgSlideAlbum);
  // Each click on the file button takes the next queued answer. The second answer repeats
  // photos[1], so nothing new is added and one message reports a single duplicate.
  dialogs.script.openAnswers.push_back({photos[0], photos[1]});
  dialogs.script.openAnswers.push_back({photos[1]});
  Ctl<QPushButton>(dialog, "btnSelectFile")->click();
  Ctl<QPushButton>(dialog, "btnSelectFile")->click();
  EXPECT_EQ(dialog.PhotoList(), QStringList({photos[0], photos[1]}));
  EXPECT_EQ(dialogs.script.Messages(), QStringList({QStringLiteral("1 개의 파일은 이미 추가되어 있는 파일입니다.")}));
  // The folder adds the rest (and names the two listed already).
  Write(folder, "notes.txt", "x");
  // The folder holds p1 to p5 and notes.txt. Only the three unlisted photos are added, after the
  // two already listed, and the text file is left out.
  dialogs.script.folderAnswers.push_back(folder);
  Ctl<QPushButton>(dialog, "btnSelectFolder")->click();
  EXPECT_EQ(dialog.PhotoList(), photos);
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("2 개의 파일은 이미 추가되어 있는 파일입니다."));
  EXPECT_EQ(Ctl<QLabel>(dialog, "lblAlbumCaption")->text(), QStringLiteral("파일 리스트 : 총 5 개"));
  // The folder column keeps the trailing separator.
  EXPECT_EQ(Column(Ctl<QTreeWidget>(dialog, "lvAlbumFileView"), 2).first(), folder + "/");
  // Rows 2 and 4 deleted: the rest are numbered 1, 2, 3.
  Ctl<QTreeWidget>(dialog, "lvAlbumFileView")->topLevelItem(1)->setSelected(true);
  // Both selected rows go with one click on the delete button.
  Ctl<QTreeWidget>(dialog, "lvAlbumFileView")->topLevelItem(3)->setSelected(true);
  Ctl<QPushButton>(dialog, "btnSelectDelete")->click();
  EXPECT_EQ(dialog.PhotoList(), QStringList({photos[0], photos[2], photos[4]}));
  EXPECT_EQ(Column(Ctl<QTreeWidget>(dialog, "lvAlbumFileView"), 0), QStringList({"1", "2", "3"}));
  EXPECT_EQ(Column(Ctl<QTreeWidget>(dialog, "lvAlbumFileView"), 1), QStringList({"p1.jpg", "p3.jpg", "p5.jpg"}));
  EXPECT_EQ(Ctl<QLabel>(dialog, "lblAlbumCaption")->text(), QStringLiteral("파일 리스트 : 총 3 개"));
}

TEST(AlbumPage, OkMakesThePackageWithTheChosenViewer) {
  TScopedDialogs dialogs;
  const QString folder = test::NewFolder("src");
  const QString out = test::NewFolder("out");
  TCommonDlgForm dialog(nullptr);
  dialog.SelectPage(pgSlideAlbum);
  // No album name yet.
  Ctl<QPushButton>(dialog, "btnOk")->click();
  EXPECT_EQ(dialogs.script.Messages().last(), QStringLiteral("앨범 이름을 입력해 주십시오."));
  dialogs.script.openAnswers.push_back({Write(folder, "song.mp3", "music")});
  Ctl<QPushButton>(dialog, "btnFindMusic")->click();
  EXPECT_EQ(Ctl<QPushButton>(dialog, "btnFindMusic")->text(), QStringLiteral("음악 1곡"));
  EXPECT_EQ(Ctl<QComboBox>(dialog, "cboxMusicList")->currentText(), QStringLiteral("song.mp3"));
  // The save answer has no extension; the page adds ".exe" to the name it shows.
  dialogs.script.saveAnswers.push_back(out + "/Summer");
  Ctl<QPushButton>(dialog, "btnSaveName")->click();
  EXPECT_EQ(Ctl<QLineEdit>(dialog, "edtSaveName")->text(), out + "/Summer.exe");
  // No photos: the reason, then the failure.
  Ctl<QPushButton>(dialog, "btnOk")->click();
  // Only the last two messages are checked: the reason comes first, then the failure.
  EXPECT_EQ(dialogs.script.Messages().mid(dialogs.script.Messages().size() - 2),
            QStringList({QStringLiteral("파일을 추가 하십시오."), QStringLiteral("앨범 생성이 실패 하였습니다.")}));
  dialogs.script.openAnswers.push_back({Write(folder, "a.jpg")});
  Ctl<QPushButton>(dialog, "btnSelectFile")->click();
  // This radio button picks the page viewer, whose program bytes are compared below.
  Ctl<QRadioButton>(dialog, "rbtnPageType")->setChecked(true);
  Ctl<QPushButton>(dialog, "btnOk")->click();
  EXPECT_EQ(dialogs.script.Messages().last(), out + "/Summer 폴더에 앨범이 생성되었습니다.");
  // The package is a folder named after the album, and the viewer program inside it carries the
  // album name with no extension.
  QFile program(out + "/Summer/Summer");
  ASSERT_TRUE(program.open(QIODevice::ReadOnly));
  EXPECT_EQ(program.readAll(), AlbumViewerProgram(TAlbumViewer::Page));
  // The chosen music is copied into AlbumData under a numbered name.
  EXPECT_TRUE(QFileInfo(out + "/Summer/AlbumData/Album_0000001.mp3").isFile());
  EXPECT_TRUE(QFileInfo(out + "/Summer/Summer.zabm").isFile());
}
