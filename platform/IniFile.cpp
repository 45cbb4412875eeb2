#include "IniFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <limits>

#include "Cp949.h"
#include "FileUtil.h"

namespace zant {
namespace {

// Settings files are a few kilobytes; anything far larger is not one of ours.
constexpr qint64 kMaxIniBytes = qint64(16) << 20;

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A value is one line of the file: a line break inside it would start a new line
// (and could plant keys of its own), so breaks are written as spaces.
QString OneLine(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String(" "));
  out.replace('\r', ' ');
  out.replace('\n', ' ');
  return out;
}

// Whole numbers as the Windows programs parsed them: optional sign, then decimal digits,
// or hexadecimal after "$" or "0x". Hexadecimal may use all 32 bits ($FFFFFFFF = -1).
bool ParseInteger(const QString& text, int& value) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const int digit = c >= '0' && c <= '9'                 ? c - '0'
                      : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                           : -1;
    if (digit < 0) return false;
    magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  if (base == 16) {
    const uint32_t bits = negative ? uint32_t(0) - uint32_t(magnitude) : uint32_t(magnitude);
    value = static_cast<int32_t>(bits);
    return true;
  }
  const int64_t signedValue = negative ? -int64_t(magnitude) : int64_t(magnitude);
  if (signedValue < std::numeric_limits<int32_t>::min() || signedValue > std::numeric_limits<int32_t>::max())
    return false;
  value = int(signedValue);
  return true;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {
  QByteArray bytes;
  if (ReadWholeFile(fileName, bytes, kMaxIniBytes)) {
    LoadFromBytes(bytes);
  } else if (QFileInfo::exists(fileName)) {
    // There is a file we could not read (too large, no permission): reading gives the
    // defaults, but saving must not replace it with the few keys written since.
    FUnreadable = true;
  }
}

// Best effort: a caller that must know whether its settings were kept calls UpdateFile.
TIniFile::~TIniFile() { (void)UpdateFile(); }

void TIniFile::LoadFromBytes(const QByteArray& bytes) {
  FSections.clear();
  FModified = false;
  if (bytes.size() > kMaxIniBytes) return;
  // Settings edited with a modern editor may arrive as UTF-8 with its mark.
  const QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : FromCp949(bytes);
  Section* current = nullptr;
  QHash<QString, size_t> indexOf;  // folded section name -> index, so huge files stay linear
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf('\n', start);
    if (end < 0) end = text.size();
    QString line = text.mid(start, end - start);
    start = end + 1;
    if (line.endsWith('\r')) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) continue;
    if (trimmed.startsWith('[')) {
      qsizetype close = trimmed.indexOf(']');
      if (close < 0) close = trimmed.size();
      const QString name = trimmed.mid(1, close - 1).trimmed();
      if (name.isEmpty()) {
        // "[]" names nothing a program can ask for; what follows is kept as text.
        FSections.push_back(Section{QString(), {Entry{QString(), trimmed}}});
        current = &FSections.back();
        continue;
      }
      // A section named twice continues the first one, so nothing of either is lost.
      const QString folded = name.toCaseFolded();
      if (const auto it = indexOf.constFind(folded); it != indexOf.constEnd()) {
        current = &FSections[*it];
      } else {
        indexOf.insert(folded, FSections.size());
        FSections.push_back(Section{name, {}});
        current = &FSections.back();
      }
      continue;
    }
    // Lines outside any named section (before the first one) are kept as text in a
    // nameless section that no lookup finds.
    if (!current) {
      FSections.push_back(Section{QString(), {}});
      current = &FSections.back();
    }
    const qsizetype eq = trimmed.indexOf('=');
    const bool isKey = !current->name.isEmpty() && !trimmed.startsWith(';') && eq > 0 &&
                       !trimmed.left(eq).trimmed().isEmpty();
    // Comments and lines without "=" are kept as they stand (an entry without a key).
    if (isKey)
      current->entries.push_back(Entry{trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed()});
    else
      current->entries.push_back(Entry{QString(), trimmed});
  }
}

QByteArray TIniFile::SaveToBytes() const {
  QString text;
  bool first = true;
  for (const Section& s : FSections) {
    if (s.name.isEmpty()) {
      for (const Entry& e : s.entries) text += e.value + "\r\n";
      continue;
    }
    if (!first || !text.isEmpty()) text += "\r\n";
    first = false;
    text += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) text += (e.key.isEmpty() ? e.value : e.key + "=" + e.value) + "\r\n";
  }
  return ToCp949(text);
}

bool TIniFile::UpdateFile() {
  if (!FModified) return true;
  if (FUnreadable || FFileName.isEmpty()) return false;
  if (!WriteFileAtomically(FFileName, SaveToBytes())) return false;
  FModified = false;
  return true;
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  for (const Section& s : FSections)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

TIniFile::Section& TIniFile::EnsureSection(const QString& name) {
  if (const Section* s = FindSection(name)) return const_cast<Section&>(*s);
  FSections.push_back(Section{name, {}});
  return FSections.back();
}

const QString* TIniFile::FindValue(const QString& section, const QString& key) const {
  const Section* s = FindSection(section.trimmed());
  const QString k = key.trimmed();
  if (!s || k.isEmpty()) return nullptr;
  // The first of several lines with the same key is the one that counts.
  for (const Entry& e : s->entries)
    if (!e.key.isEmpty() && SameName(e.key, k)) return &e.value;
  return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const QString* v = FindValue(section, key);
  return v ? *v : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString* v = FindValue(section, key);
  int value = 0;
  return v && ParseInteger(*v, value) ? value : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const {
  const QString* v = FindValue(section, key);
  if (!v) return def;
  bool ok = false;
  const double value = v->toDouble(&ok);
  return ok ? value : def;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString name = OneLine(section).trimmed();
  const QString k = OneLine(key).trimmed();
  // Names the file format cannot hold are not written (Windows refused them too).
  if (name.isEmpty() || name.contains(']') || k.isEmpty() || k.contains('=') || k.startsWith(';') ||
      k.startsWith('['))
    return;
  const QString v = OneLine(value).trimmed();
  Section& s = EnsureSection(name);
  for (Entry& e : s.entries) {
    if (e.key.isEmpty() || !SameName(e.key, k)) continue;
    if (e.value != v) {
      e.value = v;
      FModified = true;
    }
    return;
  }
  s.entries.push_back(Entry{k, v});
  FModified = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
  WriteString(section, key, QString::number(value, 'g', 15));
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section.trimmed()) != nullptr; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindValue(section, key) != nullptr;
}

QStringList TIniFile::ReadSections() const {
  QStringList out;
  for (const Section& s : FSections)
    if (!s.name.isEmpty()) out << s.name;
  return out;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList out;
  QSet<QString> seen;
  if (const Section* s = FindSection(section.trimmed())) {
    for (const Entry& e : s->entries)
      if (!e.key.isEmpty() && !seen.contains(e.key.toCaseFolded())) {
        seen.insert(e.key.toCaseFolded());
        out << e.key;
      }
  }
  return out;
}

void TIniFile::EraseSection(const QString& section) {
  const QString name = section.trimmed();
  if (name.isEmpty()) return;
  for (auto it = FSections.begin(); it != FSections.end(); ++it) {
    if (SameName(it->name, name)) {
      FSections.erase(it);
      FModified = true;
      return;
    }
  }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  const Section* found = FindSection(section.trimmed());
  const QString k = key.trimmed();
  if (!found || k.isEmpty()) return;
  auto& entries = const_cast<Section*>(found)->entries;
  // Every line of the key goes, or a later duplicate would take the deleted one's place.
  const auto before = entries.size();
  std::erase_if(entries, [&](const Entry& e) { return !e.key.isEmpty() && SameName(e.key, k); });
  if (entries.size() != before) FModified = true;
}

}  // namespace zant
