// The Korean code page the Windows suite stored every text in. Inside the programs text
// is QString; files whose bytes are CP949 (frame titles, ini files, album index, layout
// templates) go through these two routines so they stay exchangeable.
#pragma once

#include <QByteArray>
#include <QString>

namespace zant {

// CP949 bytes to text. Bytes that are not valid CP949 become U+FFFD; never fails.
QString FromCp949(const QByteArray& bytes);
// Text to CP949 bytes. Characters CP949 cannot hold become '?'.
QByteArray ToCp949(const QString& text);
// Number of CP949 bytes the text takes (what the Windows programs counted as length).
int Cp949Length(const QString& text);

}  // namespace zant
