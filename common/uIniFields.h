// Settings records kept as one ini section each (the editor's shared settings, the photo
// attach program's settings). Each stored value is listed once, with its key and its
// field, and the one list serves both reading and writing: a key cannot be spelled one
// way when read and another when written, and values are written in the listed order,
// which is the order the file has always had.
#pragma once

#include <QString>
#include <cstddef>
#include <variant>

#include "IniFile.h"

namespace zant {

// One stored value of a Record: an integer (colours included), a Boolean (1 / 0) or a
// one-line text.
template <class Record>
struct TIniField {
  const char* Key;
  std::variant<int Record::*, bool Record::*, QString Record::*> Field;
};

// Reads every listed field of record from section. A missing value, or one that does not
// read as its kind, keeps what record already holds, so a default-made record gives the
// defaults.
template <class Record, std::size_t N>
void ReadIniFields(const TIniFile& ini, const QString& section, const TIniField<Record> (&fields)[N],
                   Record& record) {
  for (const TIniField<Record>& f : fields) {
    const QString key = QString::fromLatin1(f.Key);
    if (auto* i = std::get_if<int Record::*>(&f.Field))
      record.*(*i) = ini.ReadInteger(section, key, record.*(*i));
    else if (auto* b = std::get_if<bool Record::*>(&f.Field))
      record.*(*b) = ini.ReadBool(section, key, record.*(*b));
    else if (auto* s = std::get_if<QString Record::*>(&f.Field))
      record.*(*s) = ini.ReadString(section, key, record.*(*s));
  }
}

// Writes every listed field of record into section, in the listed order: integers in
// decimal, Booleans as 1 / 0, texts as they stand. Nothing reaches the file before the
// caller's UpdateFile.
template <class Record, std::size_t N>
void WriteIniFields(TIniFile& ini, const QString& section, const TIniField<Record> (&fields)[N],
                    const Record& record) {
  for (const TIniField<Record>& f : fields) {
    const QString key = QString::fromLatin1(f.Key);
    if (auto* i = std::get_if<int Record::*>(&f.Field))
      ini.WriteInteger(section, key, record.*(*i));
    else if (auto* b = std::get_if<bool Record::*>(&f.Field))
      ini.WriteBool(section, key, record.*(*b));
    else if (auto* s = std::get_if<QString Record::*>(&f.Field))
      ini.WriteString(section, key, record.*(*s));
  }
}

}  // namespace zant
