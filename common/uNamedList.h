// The lists of failed files a long job reports at its end (a batch run, a maker's photos
// left out): each names its first few and counts the rest, so a long list still adds up
// and its box still fits the screen.
#pragma once

#include <QString>
#include <QStringList>

namespace zant {

// How many files a list names before it only counts the rest.
constexpr int kNamedFailures = 20;

// names gets name unless it holds kNamedFailures already.
void NoteName(QStringList& names, const QString& name);

// One list: a blank line, its heading, the names kept one a line, and "외 N개" for the
// count beyond them.
[[nodiscard]] QString NamedList(const QString& heading, const QStringList& names, int count);

}  // namespace zant
