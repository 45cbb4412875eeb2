/*
 * Hands a mailto: address to the desktop through the dialog service. When nothing takes it, a
 * warning shows the address so the user can still write.
 */
#include "MailTo.h"

#include "Dialogs.h"

namespace zant {

bool OpenMailTo(QWidget* parent, const QString& caption, const QString& address) {
  if (Dialogs().ShellOpen(QStringLiteral("mailto:") + address)) return true;
  ShowMessage(parent, caption, QStringLiteral("메일을 보낼 프로그램을 찾지 못했습니다. 이 주소로 보내 주세요.\n") + address,
              TMsgButtons::OK, TMsgIcon::Warning);
  return false;
}

}  // namespace zant
