// A program started as the suite's programs are, through their application object, for
// the test of its net (ProgramApplicationTest.cpp): one window whose handlers throw as
// the first argument asks. It writes each box it was asked to show on its output, as
// "box <caption>|<text>", and "went on" when it reached its end.
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "Dialogs.h"
#include "Errors.h"
#include "NoRoomForThreads.h"
#include "ZantTestSupport.h"
#include "ProgramApplication.h"

namespace {

// Throws from a press, and from a paint once asked to.
class TFailingWindow : public QWidget {
 public:
  bool OtherError = false;
  bool OwnWords = false;
  bool FailPaint = false;

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (OtherError) throw std::runtime_error("not a shortage");
    if (OwnWords) throw zant::EOutOfMemory("메모리가 부족하여 액자 그림을 읽지 못했습니다.");
    throw std::bad_alloc();
  }
  void paintEvent(QPaintEvent*) override {
    if (FailPaint) throw std::bad_alloc();
  }
};

void Print(const QString& caption, const QString& text) {
  std::printf("box %s|%s\n", qPrintable(caption), qPrintable(QString(text).replace('\n', ' ')));
  std::fflush(stdout);
}

// The scripted service, writing what it shows; while a box is "shown" it can press the
// window again, as a user clicking behind it, or find no memory for the box.
class TPrintingDialogs : public zant::TScriptedDialogs {
 public:
  TFailingWindow* PressWhileShown = nullptr;
  bool NoRoomForBox = false;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, zant::TMsgButtons buttons,
                 zant::TMsgIcon icon) override {
    if (NoRoomForBox) throw std::bad_alloc();
    Print(caption, text);
    if (PressWhileShown) QTest::mouseClick(PressWhileShown, Qt::LeftButton);
    return TScriptedDialogs::MessageBox(parent, text, caption, buttons, icon);
  }
};

}  // namespace

int main(int argc, char** argv) {
  zant::TProgramApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  TFailingWindow window;
  window.setWindowTitle(QStringLiteral("창 제목"));
  window.resize(200, 100);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window, zant::test::kHangMs)) return 3;

  TPrintingDialogs dialogs;
  if (mode != "qtbox") zant::SetDialogs(&dialogs);
  if (mode == "other") window.OtherError = true;
  if (mode == "words") window.OwnWords = true;
  if (mode == "nobox") dialogs.NoRoomForBox = true;
  if (mode == "again") dialogs.PressWhileShown = &window;
  if (mode == "qtbox")
    // The real box, closed by the user once it is shown.
    QTimer::singleShot(200, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Print(box->windowTitle(), box->text());
        box->accept();
      }
    });

  if (mode == "nosurface") {
    // A window opened with too little memory left for its picture: Qt has nothing to
    // draw it on, and a line edit drawing its cursor on nothing crashes. The window is
    // not drawn, the user is told once, and the program goes on.
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("창 제목"));
    field.setText(QStringLiteral("page.jpg"));
    if (!zant::test::LeaveNoRoomForThreads()) return 4;
    field.resize(3000, 2000);
    field.show();
    field.activateWindow();
    field.setFocus();
    QTest::qWait(300);
    field.repaint();
    QTest::qWait(300);
    zant::SetDialogs(nullptr);
    std::printf("went on\n");
    return 0;
  }
  QTest::mouseClick(&window, Qt::LeftButton);
  QTest::qWait(500);
  if (mode == "again") {
    // A window that cannot draw itself fails on each repaint: told once, not after
    // every box; the next press of the user is told again.
    window.FailPaint = true;
    window.repaint();
    window.FailPaint = false;
    dialogs.PressWhileShown = nullptr;
    QTest::mouseClick(&window, Qt::LeftButton);
    QTest::qWait(100);
  }
  zant::SetDialogs(nullptr);
  std::printf("went on\n");
  return 0;
}
