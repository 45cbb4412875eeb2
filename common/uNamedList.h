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
// The same for the name makeName() makes, made only when it is kept. A name the memory
// had no room for is left out, and so counted among the rest: a long job on a thread of
// its own notes its failures where nothing may stop it.
template <class MakeName>
void NoteNameOf(QStringList& names, MakeName makeName) noexcept {
  try {
    if (names.size() < kNamedFailures) names << makeName();
  } catch (...) {
  }
}

// One list: a blank line, its heading, the names kept one a line, and "외 N개" for the
// count beyond them.
[[nodiscard]] QString NamedList(const QString& heading, const QStringList& names, int count);

}  // namespace zant
