// Settings files in the Windows ini format with the Windows semantics the programs rely
// on: sections and keys without regard to case, values trimmed, defaults for what is
// missing, CP949 text, CRLF line ends. Writes go to memory; UpdateFile (or the
// destructor) replaces the file atomically.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace zant {

class TIniFile {
 public:
  // Reads the file when it exists; a missing or unreadable file reads as empty.
  explicit TIniFile(const QString& fileName);
  // Saves pending changes (errors are not reported here; call UpdateFile to know).
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const QString& FileName() const { return FFileName; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // A value that is not a whole number (decimal, or hexadecimal written $FF / 0xFF)
  // gives the default.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // Read as an integer: any value but 0 is true; a non-number gives the default.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  double ReadFloat(const QString& section, const QString& key, double def) const;

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);  // "1" / "0"
  void WriteFloat(const QString& section, const QString& key, double value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;  // the keys
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // Writes the file (CP949, CRLF) atomically when anything changed; false on failure,
  // leaving the old file as it was.
  [[nodiscard]] bool UpdateFile();

  // Parses ini text (CP949 bytes); used by the constructor and the fuzz target.
  void LoadFromBytes(const QByteArray& bytes);
  QByteArray SaveToBytes() const;

 private:
  struct Entry { QString key; QString value; };
  struct Section { QString name; std::vector<Entry> entries; };
  const Section* FindSection(const QString& name) const;
  Section& EnsureSection(const QString& name);
  const QString* FindValue(const QString& section, const QString& key) const;

  QString FFileName;
  std::vector<Section> FSections;
  bool FModified = false;
  bool FUnreadable = false;  // a file exists that could not be read: never overwrite it
};

}  // namespace zant
