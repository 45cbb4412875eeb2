/*
 * Keeps at most kNamedFailures names and renders them under a heading; 25 failures with 20 names
 * kept end in "외 5개".
 */
#include "uNamedList.h"

namespace zant {

void NoteName(QStringList& names, const QString& name) {
  if (names.size() < kNamedFailures) names << name;
}

QString NamedList(const QString& heading, const QStringList& names, int count) {
  QString text = QStringLiteral("\n\n") + heading;
  for (const QString& name : names) text += QLatin1Char('\n') + name;
  if (count > names.size()) text += QStringLiteral("\n외 %1개").arg(count - names.size());
  return text;
}

}  // namespace zant
