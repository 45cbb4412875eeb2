// The lists of a batch run's completion text: the photos it could not change, skipped or
// changed only in part, each list naming its first few and counting the rest, so a long
// list still adds up.
#pragma once

#include <QString>
#include <QStringList>

namespace zant::batch {

// How many photos a list names before it only counts the rest.
constexpr int kNamedFailures = 20;

// names gets name unless it holds kNamedFailures already.
void NoteName(QStringList& names, const QString& name);

// One list: a blank line, its heading, the names kept one a line, and "외 N개" for the
// count beyond them.
[[nodiscard]] QString NamedList(const QString& heading, const QStringList& names, int count);

}  // namespace zant::batch
