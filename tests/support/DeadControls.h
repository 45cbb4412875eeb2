// What a new user would find dead in a window: a push button that nothing listens to, or
// an action whose triggering reaches nothing. Check boxes and radio buttons are options
// that a command reads, so they are not asked about. Window tests list what they expect to be dead
// (actions that no control shows) and check that nothing else is.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace zant::test {

// Whether anything listens to a signal of o: QObject keeps that query for subclasses, and
// a pointer to the member taken through one may be used on any object.
struct TSignalPeek : QObject {
  static bool Connected(const QObject* o, const char* signal) {
    const int i = o->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal));
    if (i < 0) return false;
    auto fn = &TSignalPeek::isSignalConnected;
    return (o->*fn)(o->metaObject()->method(i));
  }
};

// "button <name> <caption>" and "action <name> <caption>" for each dead control under
// window; actions named in ignored are left out.
inline QStringList DeadControls(const QWidget* window, const QStringList& ignored = {}) {
  QStringList dead;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (qobject_cast<QTabBar*>(b->parent())) continue;  // the tab bars' own scroll arrows
    if (ignored.contains(b->objectName())) continue;
    if (b->isCheckable()) continue;  // an option, read when its command runs
    if (TSignalPeek::Connected(b, "clicked(bool)") || TSignalPeek::Connected(b, "toggled(bool)") ||
        TSignalPeek::Connected(b, "pressed()") || TSignalPeek::Connected(b, "released()"))
      continue;
    if (auto* t = qobject_cast<QToolButton*>(b); t && (t->defaultAction() || t->menu())) continue;
    if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu()) continue;
    dead << "button " + b->objectName() + " " + b->text();
  }
  for (QAction* a : window->findChildren<QAction*>()) {
    if (a->isSeparator() || a->menu() || ignored.contains(a->objectName())) continue;
    if (!TSignalPeek::Connected(a, "triggered(bool)") && !TSignalPeek::Connected(a, "toggled(bool)"))
      dead << "action " + a->objectName() + " " + a->text();
  }
  return dead;
}

}  // namespace zant::test
