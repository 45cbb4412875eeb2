// The application object every program of the suite starts with, and its net under the
// handlers of its windows. Each command answers a memory shortage itself and says what it
// kept (MemoryShortage.h); a shortage that still leaves a handler (of a modal window's own
// event loop too) would end the program in Qt's event loop, and the page or photo being
// made with it. It is caught here instead: the user is told in Korean over the active
// window, and the program goes on with what it holds. A window whose picture the system
// refused is not drawn, and told the same way. Any other exception passes on and ends the
// program as before.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

namespace zant {

class TProgramApplication : public QApplication {
  Q_OBJECT
 public:
  TProgramApplication(int& argc, char** argv);
  ~TProgramApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  // A shortage left the handler of an event of this (the main) thread.
  void ShortageEscaped();
  // Opens the box the last shortage asked for, once the event loop is free again.
  void TellShortage();

  // The box for a shortage is being shown: the user's presses on it do not count as
  // acting anew, so shortages meanwhile (its own drawing, a window behind it) are covered
  // by it.
  bool FTelling = false;
  // A shortage was told since the user last pressed a key or a button: a window that
  // cannot draw itself fails on every repaint, and telling each would open a box after
  // every box.
  bool FToldSinceAction = false;
  QPointer<QWidget> FOwner;
  QString FCaption;
};

}  // namespace zant
