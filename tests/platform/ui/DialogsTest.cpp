#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <unistd.h>

#include "Dialogs.h"
#include "Folders.h"
#include "NoRoomForThreads.h"
#include "ProgramStart.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {
// Runs action on the modal window that the next exec() opens.
void WhenModalOpens(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action = std::move(action)] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    action(w);
  });
}
}  // namespace

TEST(Dialogs, ScriptedServiceIsInstalledAndRemoved) {
  IDialogService* qt = &Dialogs();
  EXPECT_EQ(dynamic_cast<TScriptedDialogs*>(qt), nullptr);
  {
    TScopedDialogs scoped;
    EXPECT_EQ(&Dialogs(), &scoped.script);
    TScriptedDialogs other;
    SetDialogs(&other);
    EXPECT_EQ(&Dialogs(), &other);
  }
  EXPECT_EQ(&Dialogs(), qt);
  SetDialogs(nullptr);
  EXPECT_EQ(&Dialogs(), qt);
}

struct DefaultAnswer { TMsgButtons buttons; int answer; };
class UnansweredMessage : public ::testing::TestWithParam<DefaultAnswer> {};
TEST_P(UnansweredMessage, CountsAsClosingTheBox) {
  TScopedDialogs d;
  EXPECT_EQ(ShowMessage(nullptr, "Zant", "text", GetParam().buttons, TMsgIcon::Question), GetParam().answer);
}
INSTANTIATE_TEST_SUITE_P(Cases, UnansweredMessage, ::testing::Values(
  DefaultAnswer{TMsgButtons::OK, idOk}, DefaultAnswer{TMsgButtons::OKCancel, idCancel},
  DefaultAnswer{TMsgButtons::YesNo, idNo}, DefaultAnswer{TMsgButtons::YesNoCancel, idCancel}));

TEST(Dialogs, ScriptedServiceAnswersInOrderAndRecordsEverything) {
  TScopedDialogs d;
  TScriptedDialogs& s = d.script;
  s.messageAnswers = {idYes, idNo};
  s.inputAnswers = {{true, "새 앨범"}, {false, "ignored"}};
  s.openAnswers = {{"/a.jpg", "/b.png"}};
  s.saveAnswers = {"/out.jpg"};
  s.folderAnswers = {"/photos"};
  s.shellResult = false;

  EXPECT_EQ(ShowMessage(nullptr, "잔트포토", "저장할까요?", TMsgButtons::YesNo, TMsgIcon::Question), idYes);
  EXPECT_EQ(Dialogs().MessageBox(nullptr, "second", "cap", TMsgButtons::YesNoCancel, TMsgIcon::Warning), idNo);
  QString value = "default";
  EXPECT_TRUE(Dialogs().InputQuery(nullptr, "이름", "앨범 이름", value));
  EXPECT_EQ(value, "새 앨범");
  EXPECT_FALSE(Dialogs().InputQuery(nullptr, "이름", "again", value));
  EXPECT_EQ(value, "새 앨범");  // a cancelled box leaves the value alone
  EXPECT_FALSE(Dialogs().InputQuery(nullptr, "이름", "unanswered", value));
  EXPECT_EQ(Dialogs().OpenFiles(nullptr, "열기", "/", "Pictures (*.jpg)", true), QStringList({"/a.jpg", "/b.png"}));
  EXPECT_TRUE(Dialogs().OpenFiles(nullptr, "열기", "/", "", false).isEmpty());
  QString filter;
  EXPECT_EQ(Dialogs().SaveFile(nullptr, "저장", "/", "JPEG (*.jpg);;PNG (*.png)", &filter), "/out.jpg");
  EXPECT_EQ(filter, "JPEG (*.jpg)");
  EXPECT_EQ(Dialogs().SaveFile(nullptr, "저장", "/", "", nullptr), "");
  EXPECT_EQ(Dialogs().SelectFolder(nullptr, "폴더", "/"), "/photos");
  EXPECT_FALSE(Dialogs().ShellOpen("mailto:someone@example.org"));
  EXPECT_FALSE(Dialogs().StartProgram("/usr/bin/true", {"-a", "b"}));

  EXPECT_EQ(s.Messages(), QStringList({"저장할까요?", "second"}));
  ASSERT_EQ(s.shown.size(), 12u);
  EXPECT_EQ(s.shown[0].caption, "잔트포토");
  EXPECT_EQ(s.shown[0].buttons, TMsgButtons::YesNo);
  EXPECT_EQ(s.shown[1].icon, TMsgIcon::Warning);
  EXPECT_EQ(s.shown[2].kind, "input");
  EXPECT_EQ(s.shown[2].text, "앨범 이름");
  EXPECT_EQ(s.shown[10].text, "mailto:someone@example.org");
  EXPECT_EQ(s.shown[11].caption, "/usr/bin/true");
  EXPECT_EQ(s.shown[11].text, "-a b");
}

TEST(Dialogs, ScriptedModalWindowsRunTheirHandler) {
  TScopedDialogs d;
  QDialog dialog;
  dialog.setObjectName("frmOptions");
  dialog.setWindowTitle("설정");
  auto* edit = new QLineEdit(&dialog);
  edit->setObjectName("edtName");
  d.script.dialogHandlers.push_back([](QDialog* shown) {
    shown->findChild<QLineEdit*>("edtName")->setText("typed");
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(Dialogs().ExecDialog(&dialog), QDialog::Accepted);
  EXPECT_EQ(edit->text(), "typed");
  EXPECT_EQ(Dialogs().ExecDialog(&dialog), QDialog::Rejected);  // no handler left
  ASSERT_EQ(d.script.shown.size(), 2u);
  EXPECT_EQ(d.script.shown[0].caption, "설정");
  EXPECT_EQ(d.script.shown[0].text, "frmOptions");
}

// The Qt service on the offscreen platform: the buttons map to the Windows answers and
// closing a box gives Cancel, or No where there is no Cancel.
struct QtBoxCase { TMsgButtons buttons; int press; int answer; };
class QtMessageBox : public ::testing::TestWithParam<QtBoxCase> {};
TEST_P(QtMessageBox, MapsButtonsAndClosing) {
  SetDialogs(nullptr);
  const QtBoxCase c = GetParam();
  WhenModalOpens([c](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "캡션");
    EXPECT_EQ(box->text(), "본문");
    if (c.press == 0) QTest::keyClick(box, Qt::Key_Escape);
    else box->button(QMessageBox::StandardButton(c.press))->click();
  });
  EXPECT_EQ(Dialogs().MessageBox(nullptr, "본문", "캡션", c.buttons, TMsgIcon::Warning), c.answer);
}
INSTANTIATE_TEST_SUITE_P(Cases, QtMessageBox, ::testing::Values(
  QtBoxCase{TMsgButtons::YesNo, QMessageBox::Yes, idYes},
  QtBoxCase{TMsgButtons::YesNoCancel, QMessageBox::No, idNo},
  QtBoxCase{TMsgButtons::OKCancel, QMessageBox::Ok, idOk},
  QtBoxCase{TMsgButtons::OK, 0, idOk},
  QtBoxCase{TMsgButtons::OKCancel, 0, idCancel},
  QtBoxCase{TMsgButtons::YesNo, 0, idNo},
  QtBoxCase{TMsgButtons::YesNoCancel, 0, idCancel}));

// A box after a long list of files: its text stops short of the screen's height, the
// whole list behind the details, and laid out it sits over the middle of its window.
TEST(Dialogs, QtMessageBoxWithALongListStaysOverItsWindow) {
  SetDialogs(nullptr);
  QWidget owner;
  owner.setGeometry(60, 50, 500, 400);
  owner.show();
  QStringList lines{"다음 파일을 열지 못했습니다."};
  for (int i = 0; i < 60; ++i) lines << QStringLiteral("/home/user/사진/photo_%1.jpg").arg(i);
  const QString text = lines.join('\n');
  QRect placed;
  QString shown, details;
  WhenModalOpens([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    // After the box has placed itself.
    QTimer::singleShot(0, box, [&, box] {
      placed = box->frameGeometry();
      shown = box->text();
      details = box->detailedText();
      box->button(QMessageBox::Ok)->click();
    });
  });
  EXPECT_EQ(Dialogs().MessageBox(&owner, text, "캡션", TMsgButtons::OK, TMsgIcon::Error), idOk);
  EXPECT_EQ(details, text);
  EXPECT_TRUE(shown.startsWith(QStringList(lines.mid(0, 15)).join('\n') + '\n')) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("… 외 46줄")) << shown.toStdString();
  const QRect area = owner.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  QRect centred = placed;
  centred.moveCenter(owner.frameGeometry().center());
  if (area.contains(centred)) {
    EXPECT_EQ(placed, centred);
  }
}

TEST(Dialogs, QtInputQueryAndModalWindow) {
  SetDialogs(nullptr);
  WhenModalOpens([](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->textValue(), "old");
    input->setTextValue("new");
    input->accept();
  });
  QString value = "old";
  EXPECT_TRUE(Dialogs().InputQuery(nullptr, "caption", "prompt", value));
  EXPECT_EQ(value, "new");

  WhenModalOpens([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
  EXPECT_FALSE(Dialogs().InputQuery(nullptr, "caption", "prompt", value));
  EXPECT_EQ(value, "new");

  QDialog dialog;
  WhenModalOpens([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
  EXPECT_EQ(Dialogs().ExecDialog(&dialog), QDialog::Accepted);
}

// A dialog whose caller names no folder opens where the user last confirmed one, else
// in the pictures folder, never in the folder the program was started from.
TEST(Dialogs, FileDialogsOpenWhereTheUserLastConfirmed) {
  SetDialogs(nullptr);
  RememberDialogFolder(QString());
  EXPECT_EQ(DialogStartFolder(QString()), PicturesFolder());
  EXPECT_EQ(DialogStartFolder("/named"), "/named");

  const QString folder = test::NewFolder("photos");
  QFile photo(folder + "/a.jpg");
  ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
  photo.close();
  QString openedIn;
  WhenModalOpens([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    openedIn = dialog->directory().absolutePath();
    dialog->selectFile(folder + "/a.jpg");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  EXPECT_EQ(Dialogs().OpenFiles(nullptr, "caption", QString(), "All (*)", false), QStringList{folder + "/a.jpg"});
  EXPECT_EQ(QDir(openedIn), QDir(PicturesFolder()));
  EXPECT_EQ(QDir(DialogStartFolder(QString())), QDir(folder));

  ASSERT_TRUE(QDir(folder).removeRecursively());  // gone since: back to the pictures
  EXPECT_EQ(DialogStartFolder(QString()), PicturesFolder());
  RememberDialogFolder(QString());
}

// With a few megabytes of address space left, a file dialog is not opened: its folder
// reader's thread and its window would meet the shortage where nothing can answer it and
// end the program. The command is told the shortage instead. Each dialog in a child of its
// own (the limit stays with the process); one that opens anyway is closed at once, and the
// alarm turns a wait for ever into a failure.
TEST(DialogsDeathTest, FileDialogsWithNoRoomLeftTellAShortageAndOpenNothing) {
  if (!test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::function<void()> dialogs[] = {
      [] { (void)Dialogs().OpenFiles(nullptr, "caption", QString(), "All (*)", true); },
      [] { (void)Dialogs().SaveFile(nullptr, "caption", QString(), "Jpg Files (*.jpg)"); },
      [] { (void)Dialogs().SelectFolder(nullptr, "caption", QString()); },
  };
  for (const auto& open : dialogs) {
    EXPECT_EXIT(
        {
          alarm(zant::test::kHangMs / 1000);
          SetDialogs(nullptr);
          if (!test::LeaveNoRoomForThreads()) _exit(2);
          QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) QMetaObject::invokeMethod(w, "reject");
          });
          try {
            open();
          } catch (const std::bad_alloc&) {
            _exit(QApplication::topLevelWidgets().isEmpty() ? 0 : 3);
          }
          _exit(1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A start that cannot fill the shared content folder safely tells the user why, in
// Korean, through the dialog service.
TEST(ProgramStart, SaysWhyTheContentFolderCouldNotBeFilled) {
  const QString root = test::NewFolder("start");
  ASSERT_TRUE(ForceFolder(root + "/installed"));
  test::WriteBytes(root + "/installed/y.png", "y");
  ASSERT_TRUE(ForceFolder(root + "/data/zant/.zant-seeded/inside"));  // a folder where the list belongs
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  const QByteArray oldContent = qgetenv("ZANT_CONTENT_DIR");
  qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
  qputenv("ZANT_CONTENT_DIR", (root + "/installed").toUtf8());
  TScopedDialogs dialogs;
  QWidget window;
  window.setWindowTitle(QStringLiteral("잔트포토"));
  PrepareProgramFolders(&window);
  qputenv("XDG_DATA_HOME", oldData);
  if (oldContent.isEmpty()) qunsetenv("ZANT_CONTENT_DIR"); else qputenv("ZANT_CONTENT_DIR", oldContent);
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].contains(QStringLiteral("목록"))) << dialogs.script.Messages()[0].toStdString();
  EXPECT_EQ(dialogs.script.shown[0].icon, TMsgIcon::Warning);
  EXPECT_EQ(dialogs.script.shown[0].caption, QStringLiteral("잔트포토"));
  EXPECT_FALSE(QFileInfo::exists(root + "/data/zant/y.png"));
}
