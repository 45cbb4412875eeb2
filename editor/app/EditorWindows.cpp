/*
 * Backs the window check: a set entry passes, while an unset one shows an error box over owner and
 * returns false.
 */
#include "EditorWindows.h"

#include "Dialogs.h"
#include "EditorShared.h"

namespace zant::editor {

bool WindowReady(bool entrySet, QWidget* owner) {
  if (entrySet) return true;
  ShowMessage(owner, ProgramTitle(), QStringLiteral("이 기능의 창을 열 수 없습니다. 프로그램을 다시 설치해 주십시오."),
              TMsgButtons::OK, TMsgIcon::Error);
  return false;
}

}  // namespace zant::editor
