// The programs' "write to us" links: a new mail to the suite's address in the desktop's
// mail program.
#pragma once

#include <QString>

class QWidget;

namespace zant {

// Opens a new mail to address through the dialog service. When the desktop has no mail
// program to take it, says so under caption with the address, so the user can still
// write. True when the desktop took it.
bool OpenMailTo(QWidget* parent, const QString& caption, const QString& address);

}  // namespace zant
