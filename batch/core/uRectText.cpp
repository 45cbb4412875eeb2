/*
 * Converts a TRect to and from comma-separated decimal text; each token is trimmed before reading,
 * so "10, 20,x" reads as 10,20,0,0.
 */
#include "batch/core/uRectText.h"

#include <QStringList>

namespace zant::batch {

QString RectToText(const TRect& R) {
  return QStringLiteral("%1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
}

TRect TextToRect(const QString& S) {
  const QStringList parts = S.split(QLatin1Char(','));
  int32_t v[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4 && i < parts.size(); ++i) {
    bool ok = false;
    const int32_t n = parts[i].trimmed().toInt(&ok);
    v[i] = ok ? n : 0;
  }
  return TRect{v[0], v[1], v[2], v[3]};
}

}  // namespace zant::batch
