#pragma once
// Building windows in code: every control a window's code or a test looks up carries the
// object name its form gives it, so the lookups by name (findChild, settings keyed by
// control) work whichever file built the control.

#include <QAction>
#include <QObject>
#include <QPushButton>
#include <QString>

namespace zant {

// Names a new control and hands it back, so a control is made and named in one expression.
template <class T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

// A command with its caption and its hint as the tool tip, owned by owner.
inline QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QString& hint) {
  auto* action = Named(new QAction(caption, owner), name);
  action->setToolTip(hint);
  return action;
}

// A push button captioned text whose object name is name.
inline QPushButton* NewNamedButton(QWidget* parent, const char* name, const QString& text) {
  return Named(new QPushButton(text, parent), name);
}

}  // namespace zant
