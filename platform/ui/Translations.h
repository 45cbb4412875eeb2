// Every program's Korean texts sit beside Qt's own: the buttons of message boxes, the
// file and folder dialogs, the context menus of edit fields. Each program's main() calls
// this once after creating its application, so those speak Korean too.
#pragma once

class QApplication;

namespace zant {

// Loads Qt's Korean translations (Debian's qt6-translations-l10n) into app. False when
// they are not installed; the standard texts then stay in English and nothing else
// changes.
bool InstallKoreanTranslations(QApplication& app);

}  // namespace zant
