// What every window of the editor shares, defined here so that no window links back to
// the main window's file for its message caption or its place on the screen.
#include "EditorShared.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "MemoryShortage.h"

namespace zant::editor {

QString ProgramTitle() { return QStringLiteral("잔트포토 (Zant Photo Editor)"); }

bool RunWithinMemory(QWidget* owner, const std::function<void()>& command, const QString& failedText) {
  return zant::RunWithinMemory(owner, ProgramTitle(), command, failedText);
}

void CenterOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !window) return;
  const QRect area = screen->geometry();
  window->move((area.width() - window->width()) / 2, (area.height() - window->height()) / 2);
}

}  // namespace zant::editor
