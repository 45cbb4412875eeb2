#include <gtest/gtest.h>

#include <QApplication>
#include <QTranslator>

#include "Translations.h"

using namespace zant;

TEST(Translations, StandardButtonsSpeakKoreanOnceInstalled) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(InstallKoreanTranslations(*app)) << "qt6-translations-l10n is listed in scripts/packages.txt";
  // What a message box puts on its Yes and Cancel buttons.
  const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  EXPECT_NE(yes, "&Yes");
  EXPECT_NE(cancel, "Cancel");
  EXPECT_TRUE(yes.contains(QChar(0xC608))) << yes.toStdString();  // "예"
  // The other tests of this program expect Qt's own texts.
  for (QTranslator* t : app->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t);
}
