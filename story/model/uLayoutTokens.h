// The token cutter of the layout file's text entries: a value and what follows its
// separator, trimmed of blanks and control characters.
#pragma once

#include <QString>

namespace zant::story {

// Cuts text at the first separator (letter case counts): returns what came before it,
// trimmed of blanks and control characters, and text keeps what follows the separator
// untrimmed. Without the separator the whole text (trimmed) is returned and text
// becomes empty.
QString CutTrimmedToken(QString& text, const QString& separator);
// Blanks and control characters (everything up to U+0020) removed at both ends.
QString TrimControls(const QString& text);

}  // namespace zant::story
