#include "Translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zant {

bool InstallKoreanTranslations(QApplication& app) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
  // "qt_ko" gathers the catalogues of the Qt modules the programs use (base, multimedia).
  auto* translator = new QTranslator(&app);
  if (!translator->load(korean, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  app.installTranslator(translator);
  return true;
}

}  // namespace zant
