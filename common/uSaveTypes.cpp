#include "uSaveTypes.h"

#include <QStringList>
#include <iterator>

namespace zant {

namespace {

// The types in the order of their number from 1, with the extension each one writes.
struct TSaveTypeEntry {
  const char* caption;
  const char* ext;
  const char* others = nullptr;  // other extensions the type is known by, space-separated
};
constexpr TSaveTypeEntry kSaveTypes[] = {
    {"Jpeg 파일", ".jpg", ".jpeg .jpe .jfif"}, {"Bmp 파일", ".bmp"},   {"Tiff 파일", ".tif", ".tiff"},
    {"Pcx 파일", ".pcx"},                      {"Png 파일", ".png"},   {"WBmp 파일", ".wbmp"},
    {"PDF 파일", ".pdf"},
};
constexpr int kSaveTypeCount = int(std::size(kSaveTypes));
static_assert(kSaveTypeCount == int(TSaveType::Pdf));

const TSaveTypeEntry& EntryOf(TSaveType type) { return kSaveTypes[int(SaveTypeOfIndex(int(type))) - 1]; }

// Whether name ends in an extension the type is known by, in any letter case.
bool EndsInTypeOf(const QString& name, const TSaveTypeEntry& type) {
  QStringList exts{QString::fromLatin1(type.ext)};
  if (type.others) exts << QString::fromLatin1(type.others).split(' ');
  for (const QString& ext : exts)
    if (name.endsWith(ext, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

TSaveType SaveTypeOfIndex(int index) {
  return index >= 1 && index <= kSaveTypeCount ? TSaveType(index) : TSaveType::Jpeg;
}

QString SaveTypeFilterText(TSaveType type) {
  const TSaveTypeEntry& t = EntryOf(type);
  const QString mask = QStringLiteral("*") + QString::fromLatin1(t.ext);
  return QString::fromUtf8(t.caption) + " (" + mask + " " + mask.toUpper() + ")";
}

QString SaveTypesDialogFilter() {
  QStringList parts;
  for (int i = 1; i <= kSaveTypeCount; ++i) parts << SaveTypeFilterText(TSaveType(i));
  return parts.join(";;");
}

TSaveType SaveTypeOfFilter(const QString& filterText) {
  for (int i = 1; i <= kSaveTypeCount; ++i)
    if (filterText == SaveTypeFilterText(TSaveType(i))) return TSaveType(i);
  return TSaveType::Jpeg;
}

QString SaveFileNameFor(const QString& typed, TSaveType type, QString& ext) {
  const TSaveTypeEntry& t = EntryOf(type);
  ext = QString::fromLatin1(t.ext);
  // "x.JPG" and "x.jpeg" are JPEGs already: no second extension.
  if (EndsInTypeOf(typed, t)) return typed;
  return typed + ext;
}

bool NamesAnotherType(const QString& typed, TSaveType type) {
  const TSaveTypeEntry& chosen = EntryOf(type);
  for (const TSaveTypeEntry& t : kSaveTypes)
    if (&t != &chosen && EndsInTypeOf(typed, t)) return true;
  return typed.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

QString AnotherTypeQuestion(TSaveType type, const QString& fileName) {
  return QStringLiteral("고른 형식은 %1입니다. 다음 이름으로 저장할까요?\n%2")
      .arg(QString::fromUtf8(EntryOf(type).caption), fileName);
}

}  // namespace zant
