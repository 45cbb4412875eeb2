// Settings files come from disk and may be anything: parse, read every value as every
// type, and write the result back. Bytes that are not CP949 become '?' on the first save,
// which can make two section names equal; the second load merges those, and from then
// on saving and loading must give back the same text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zant::TIniFile ini(QString{});
  ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  for (const QString& section : ini.ReadSections()) {
    (void)ini.SectionExists(section);
    for (const QString& key : ini.ReadSection(section)) {
      (void)ini.ReadString(section, key, QString());
      (void)ini.ReadInteger(section, key, 7);
      (void)ini.ReadBool(section, key, true);
      (void)ini.ReadFloat(section, key, 0.5);
      (void)ini.ValueExists(section, key);
    }
  }
  zant::TIniFile again(QString{});
  again.LoadFromBytes(ini.SaveToBytes());
  again.LoadFromBytes(again.SaveToBytes());
  const QByteArray settled = again.SaveToBytes();
  again.LoadFromBytes(settled);
  if (again.SaveToBytes() != settled) std::abort();
  return 0;
}
