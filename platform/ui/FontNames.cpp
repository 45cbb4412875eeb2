/*
 * Builds the list for the font boxes: the eight Korean Windows face names come first in a fixed
 * order, then each installed family that is not already in the list, in the order the font
 * database gives.
 */
#include "FontNames.h"

#include <QFontDatabase>

namespace zant {

QStringList FontChoiceNames() {
  QStringList names{QStringLiteral("굴림"), QStringLiteral("굴림체"), QStringLiteral("돋움"),
                    QStringLiteral("돋움체"), QStringLiteral("바탕"),   QStringLiteral("바탕체"),
                    QStringLiteral("궁서"), QStringLiteral("궁서체")};
  for (const QString& family : QFontDatabase::families())
    if (!names.contains(family)) names << family;
  return names;
}

}  // namespace zant
