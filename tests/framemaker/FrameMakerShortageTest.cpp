// The frame maker window's commands meet a memory shortage at each picture block they
// take, in turn: none lets it out (which would end the program), each tells it, and the
// frame being edited stays as it was: its picture, the view's copy, the guides and every
// value in the controls.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "Dialogs.h"
#include "ImageView.h"
#include "Layers.h"
#include "ShortageWalk.h"
#include "ZantTestSupport.h"
#include "framemaker/frmMain.h"
#include "tests/framemaker/Fixtures.h"
#include "uPhotoWorksToZFrame.h"

using namespace zant;
using namespace zant::framemaker;
using namespace fmtest;

namespace {

const QString kShortage = QStringLiteral("메모리가 부족");

// The frame being edited as text: the document, what the view and the guides show, and
// the controls.
QString FrameState(TMainForm& form) {
  QString s = QStringLiteral("skin %1 view %2 guides %3 title %4 spins")
                  .arg(test::PictureDigest(form.Document().Skin()))
                  .arg(test::PictureDigest(form.findChild<TImgView32*>("imgView")->Bitmap))
                  .arg(test::PictureDigest(form.GuideLayer()->Bitmap))
                  .arg(form.findChild<QLineEdit*>("edtTitle")->text());
  for (const QSpinBox* spin : form.findChildren<QSpinBox*>()) s += ' ' + QString::number(spin->value()) + (spin->isEnabled() ? "" : "(off)");
  return s;
}

}  // namespace

TEST(FrameMakerShortage, EveryCommandSaysAShortageAndKeepsTheFrame) {
  TScopedDialogs dialogs;
  TScriptedDialogs& script = dialogs.script;
  const QString dir = test::NewFolder("fm-shortage");
  WriteSkin(dir + "/edited.bmp", 64, 48);
  WriteSkin(dir + "/other.png", 80, 60);
  WritePhotoWorksIni(dir + "/wood.ini", QStringLiteral("나무"));
  WriteSkin(dir + "/wood.bmp", 70, 70);
  WritePsi(dir + "/p.psi", {"title=스케이프", "frame_file=other.png"});
  {
    TPhotoWorksToZFrame frame;
    ASSERT_TRUE(frame.LoadIniFile(dir + "/wood.ini"));
    ASSERT_TRUE(frame.SaveToZTFrameFile(dir + "/wood.ztframe"));
  }
  TMainForm form;
  // The frame being edited: a picture with values the user changed.
  const auto edit = [&] {
    script.openAnswers.push_back({dir + "/edited.bmp"});
    form.findChild<QAction*>("btnOpenImage")->trigger();
    form.findChild<QLineEdit*>("edtTitle")->setText(QStringLiteral("내 액자"));
    form.findChild<QSpinBox*>("sedtTLX")->setValue(12);
  };
  edit();
  ASSERT_EQ(form.Document().Skin().Width(), 64);
  const auto trigger = [&](const char* action) { form.findChild<QAction*>(action)->trigger(); };
  const auto open = [&](const char* action, const QString& file) {
    script.openAnswers = {QStringList{file}};
    trigger(action);
  };
  int saves = 0;
  const struct {
    const char* name;
    std::function<void()> command;
    // Said when the frame file's writer met the shortage: it counts a failed write as
    // one, and says why in its own words.
    const char* writerFailure;
  } rows[] = {
      {"open a picture", [&] { open("btnOpenImage", dir + "/other.png"); }, nullptr},
      {"open a PhotoWorks frame", [&] { open("btnOpenPhotoworks", dir + "/wood.ini"); }, nullptr},
      {"open a PhotoScape frame", [&] { open("btnOpenPhotoScape", dir + "/p.psi"); }, nullptr},
      {"open a frame file", [&] { open("btnOpenZtframe", dir + "/wood.ztframe"); }, nullptr},
      {"preview", [&] { form.findChild<QPushButton*>("btnPreview")->click(); }, "미리보기용 액자 파일을 만들지 못했습니다"},
      {"save as",
       [&] {
         script.saveAnswers = {dir + QString("/saved%1.ztframe").arg(++saves)};
         trigger("muiSaveZtframe");
       },
       "액자를 저장하지 못했습니다"},
      {"save into the frames folder", [&] { trigger("muiSaveToFrameFolder"); }, "액자를 저장하지 못했습니다"},
  };
  for (const auto& row : rows) {
    QString before;
    int told = 0;
    const size_t blocks = test::RefuseEachBlockInTurn(
        row.name,
        [&] {
          if (form.Document().Skin().Width() != 64 || form.findChild<QLineEdit*>("edtTitle")->text() != "내 액자") edit();
          before = FrameState(form);
          script.shown.clear();
          script.dialogHandlers.clear();
        },
        row.command,
        [&](size_t nth) {
          const QString said = script.Messages().join('\n');
          SCOPED_TRACE(std::string(row.name) + ", block " + std::to_string(nth) + " refused: " + said.toStdString());
          bool shortage = false;
          for (const auto& shown : script.shown) {
            if (shown.kind != "message") continue;
            // A shortage is never told as another failure, nor as a piece of the frame.
            if (shown.text.contains(kShortage)) {
              shortage = true;
            } else if (!(row.writerFailure && shown.text.contains(QString::fromUtf8(row.writerFailure)))) {
              EXPECT_FALSE(shown.icon == TMsgIcon::Error || shown.icon == TMsgIcon::Warning ||
                           shown.icon == TMsgIcon::None)
                  << shown.text.toStdString();
            }
          }
          if (shortage) {
            ++told;
            // Nothing was shown past the shortage: no preview of half a frame.
            EXPECT_EQ(std::count_if(script.shown.begin(), script.shown.end(),
                                    [](const auto& s) { return s.kind == "dialog"; }),
                      0);
          }
          if (!said.isEmpty() && !said.contains(QStringLiteral("완료"))) {
            EXPECT_EQ(FrameState(form), before);
          }
        });
    EXPECT_GT(blocks, 0u) << row.name;
    EXPECT_GT(told, 0) << row.name << ": no shortage was told";
  }

  // The guides follow a spin where they are: no picture memory is taken.
  const size_t blocks = test::RefuseEachBlockInTurn(
      "a spin", [&] { form.findChild<QSpinBox*>("sedtTLY")->setValue(form.findChild<QSpinBox*>("sedtTLY")->value() + 1); },
      [](size_t) {});
  EXPECT_EQ(blocks, 0u);
}
