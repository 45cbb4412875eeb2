// The movie maker meets a memory shortage at each picture block a movie takes, in turn:
// none ends the run unsaid or the program, each is told in Korean with the photo it
// touched, the list stays as it was, and the movie is either whole but for the photos
// named or not written at all, the old file kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Dialogs.h"
#include "Folders.h"
#include "PictureFile.h"
#include "ShortageWalk.h"
#include "SwfReader.h"
#include "ZantTestSupport.h"
#include "movie/frmMain.h"

using namespace zant;
using zant::movie::TMainForm;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족");

TEST(MovieShortage, MakingSaysEachShortageAndKeepsTheListAndTheOldMovie) {
  TScopedDialogs dialogs;
  TMainForm form;
  const QString dir = test::NewFolder("movie");
  const QString jpeg = dir + "/a.jpg", png = dir + "/b.png", target = dir + "/show.swf";
  TBitmap32 photo(300, 200);
  photo.Clear(Color32(200, 30, 30));
  ASSERT_TRUE(SavePicture(photo, jpeg, TSaveOptions{90}));
  photo.SetSize(120, 90);
  photo.Clear(Color32(30, 30, 200));
  ASSERT_TRUE(SavePicture(photo, png));
  test::WriteBytes(target, "the movie made last week");
  dialogs.script.openAnswers.push_back({jpeg, png});
  form.findChild<QPushButton*>("btnSelectFile")->click();
  dialogs.script.saveAnswers.push_back(target);
  form.findChild<QPushButton*>("btnSwfSaveName")->click();
  const QStringList listed = form.PhotoList();
  ASSERT_EQ(listed.size(), 2);

  const size_t blocks = test::RefuseEachBlockInTurn(
      "make",
      [&] {
        dialogs.script.shown.clear();
        test::WriteBytes(target, "the movie made last week");
        form.findChild<QPushButton*>("btnOk")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.IsMaking(); }, zant::test::kHangMs));
      },
      [&](size_t nth) {
        const QString said = dialogs.script.Messages().join('\n');
        SCOPED_TRACE("block " + std::to_string(nth) + " refused: " + said.toStdString());
        EXPECT_TRUE(said.contains(kShortage));
        EXPECT_TRUE(test::HasNoLibraryWords(said, {jpeg, png, target}));
        EXPECT_EQ(form.PhotoList(), listed);
        EXPECT_TRUE(QDir(TempFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        const QByteArray kept = test::ReadBytes(target);
        if (kept == "the movie made last week") return;  // not written, and said so
        // Written: whole but for what the box names.
        const swftest::Bytes data = swftest::LoadBytes(target.toStdString());
        const int slides = swftest::ReadFile(data).FrameCount / 30;
        const int leftOut = int(said.count(QStringLiteral(": 메모리가 부족하여")));
        EXPECT_EQ(slides + leftOut, 2);
      });
  EXPECT_GT(blocks, 0u);
}

}  // namespace
