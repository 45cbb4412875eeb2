// The windows the editor's main window embeds, found as children of the one main window
// open in a test, so tests reach them without the main window handing them out.
#pragma once

#include <QApplication>

#include "frmMainUI.h"

namespace zant::editor::test_parts {

// The main window shown or hidden but not yet freed; nullptr when none is.
inline TMainUIForm* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<TMainUIForm*>(w)) return main;
  return nullptr;
}

// The embedded window of class T (TEditorForm, TSelectForm, TBasketForm, TContentForm).
template <class T>
T* Part() {
  TMainUIForm* main = MainWindow();
  return main ? main->findChild<T*>() : nullptr;
}

}  // namespace zant::editor::test_parts
