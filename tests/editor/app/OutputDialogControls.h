// The output dialog's controls, found by their object names: the dialog keeps them to
// itself, so tests reach them as a user does, by what is on the screen.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QPushButton>

namespace zant::editor::test_dialog {

// The control of that name under form; a failure when there is none.
template <typename T>
T* Ctl(const QObject& form, const QString& name) {
  T* w = form.findChild<T*>(name);
  if (!w) ADD_FAILURE() << "no control " << name.toStdString();
  return w;
}

// Clicks the dialog's OK button, as the user does.
inline void ClickOk(const QObject& form) {
  if (auto* ok = Ctl<QPushButton>(form, QStringLiteral("btnOk"))) ok->click();
}

}  // namespace zant::editor::test_dialog
