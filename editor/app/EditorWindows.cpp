#include "EditorWindows.h"

namespace zant::editor {

TEditorWindows& EditorWindows() {
  static TEditorWindows windows;
  return windows;
}

}  // namespace zant::editor
