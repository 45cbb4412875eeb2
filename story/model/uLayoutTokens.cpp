/*
 * Cuts a text entry into trimmed tokens: CutTrimmedToken takes what comes before the first
 * separator and trims it through TrimControls.
 */
#include "story/model/uLayoutTokens.h"

namespace zant::story {

QString TrimControls(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].unicode() <= 0x20) ++first;
  while (last > first && text[last - 1].unicode() <= 0x20) --last;
  return text.mid(first, last - first);
}

QString CutTrimmedToken(QString& text, const QString& separator) {
  // An empty separator counts as absent, so the whole text is returned and text is emptied.
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator, 0, Qt::CaseSensitive);
  QString token;
  if (at < 0) {
    token = text;
    text.clear();
  } else {
    token = text.left(at);
    text.remove(0, at + separator.size());
  }
  return TrimControls(token);
}

}  // namespace zant::story
