#include "ProgramApplication.h"

#include <QBackingStore>
#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <new>

#include "Dialogs.h"
#include "LargeMemoryRelease.h"
#include "MemoryShortage.h"

namespace zant {

namespace {

// The events by which the user acts on a window; after one, a shortage is told again.
bool IsUserAction(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

// Whether the window of widget has its picture to be drawn on. A window shown or grown
// with too little memory left gets none (the system refused it), and Qt still asks its
// widgets to paint: on nothing, some of Qt's own (a line edit drawing its cursor) end the
// program. Its next repaint asks for the picture again.
bool HasPictureToDrawOn(const QWidget* widget) {
  QBackingStore* store = widget->window()->backingStore();
  if (!store) return true;  // not on the screen yet: nothing is drawn through it
  const QPaintDevice* device = store->paintDevice();
  if (!device) return false;
  return device->devType() != QInternal::Image || !static_cast<const QImage*>(device)->isNull();
}

// The line written where no box could be opened; made at the start, so writing it takes
// no memory.
const QByteArray& StoppedLine() {
  static const QByteArray line = StoppedOutOfMemoryText().toUtf8() + '\n';
  return line;
}

}  // namespace

TProgramApplication::TProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
  (void)StoppedLine();
  KeepRoomForShortageBox();
}

TProgramApplication::~TProgramApplication() = default;

bool TProgramApplication::notify(QObject* receiver, QEvent* event) {
  // The user acts on the windows' thread only; no other thread reads the flags.
  if (IsUserAction(event->type()) && !FTelling) FToldSinceAction = false;
  if (event->type() == QEvent::Paint && receiver->isWidgetType() &&
      !HasPictureToDrawOn(static_cast<QWidget*>(receiver))) {
    ShortageEscaped();  // the widget is left undrawn
    return true;
  }
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    // The handler's frames are gone by now, and their copies with them.
  }
  ShortageEscaped();
  return false;  // the event was not handled
}

void TProgramApplication::ShortageEscaped() {
  // What was kept for speed goes to the program now: the event loop goes on from here,
  // repaints first.
  GiveBackKeptLargeBlocks();
  if (QThread::currentThread() != thread()) {
    // A thread's own event loop: the user is told on the windows' thread.
    try {
      QMetaObject::invokeMethod(this, [this] { ShortageEscaped(); }, Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
      std::fputs(StoppedLine().constData(), stderr);
    }
    return;
  }
  if (FToldSinceAction) return;  // also while its box is up: no press reaches it then
  FToldSinceAction = true;
  GiveRoomForShortageBox();
  // A wait cursor of the stopped command would stay for good.
  while (overrideCursor()) restoreOverrideCursor();
  try {
    FOwner = activeWindow();
    FCaption = FOwner ? FOwner->windowTitle() : applicationDisplayName();
    // The box opens from the event loop, not inside the delivery that failed (a paint,
    // say, whose drawing is still under way).
    QMetaObject::invokeMethod(this, &TProgramApplication::TellShortage, Qt::QueuedConnection);
  } catch (const std::bad_alloc&) {
    std::fputs(StoppedLine().constData(), stderr);
  }
}

void TProgramApplication::TellShortage() {
  FTelling = true;
  bool told = false;
  try {
    ShowMessage(FOwner, FCaption, StoppedOutOfMemoryText(), TMsgButtons::OK, TMsgIcon::Error);
    told = true;
  } catch (const std::bad_alloc&) {
    // No room even for the box: the line below is all the user can be given.
  }
  FTelling = false;
  if (!told) std::fputs(StoppedLine().constData(), stderr);
  KeepRoomForShortageBox();
}

}  // namespace zant
