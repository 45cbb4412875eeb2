/*
 * Keeps the typed-digit limit as a property on the edit itself, where SetDigits and the edit
 * handler read it back.
 */
#include "DigitField.h"

#include <QRegularExpressionValidator>
#include <QVariant>
#include <algorithm>

namespace zant {

namespace {
constexpr const char* kTypedDigits = "zantTypedDigits";

int TypedDigits(const QLineEdit* edit) { return edit->property(kTypedDigits).toInt(); }
}  // namespace

void MakeDigitField(QLineEdit* edit, int typedDigits) {
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setProperty(kTypedDigits, typedDigits);
  // A limit of zero or less leaves the length unlimited.
  if (typedDigits <= 0) return;
  edit->setMaxLength(typedDigits);
  // With a limit of 4 and "12000" put in, the length stays 5; deleting a digit shrinks it to 4, so
  // typing cannot lengthen it again.
  QObject::connect(edit, &QLineEdit::textEdited, edit,
                   [edit] { edit->setMaxLength(std::max<int>(TypedDigits(edit), int(edit->text().size()))); });
}

void SetDigits(QLineEdit* edit, const QString& text) {
  if (const int typed = TypedDigits(edit); typed > 0) edit->setMaxLength(std::max<int>(typed, int(text.size())));
  edit->setText(text);
}

}  // namespace zant
