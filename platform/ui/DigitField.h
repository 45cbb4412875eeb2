#pragma once
// Number fields of the windows (sizes, counts): the user types digits only, at most a
// few of them, but a number the program puts there (a photo's size, a stored value)
// stays whole; a 12000-pixel panorama must not read as 1200.

#include <QLineEdit>
#include <QString>

namespace zant {

// Makes edit take digits only, at most typedDigits of them typed (0: no limit). The
// limit grows to hold a longer number put there with SetDigits and shrinks back as the
// user shortens it, so typing never lengthens a number beyond typedDigits.
void MakeDigitField(QLineEdit* edit, int typedDigits);

// Puts text (digits the program knows) into a field made by MakeDigitField, whole.
void SetDigits(QLineEdit* edit, const QString& text);

}  // namespace zant
