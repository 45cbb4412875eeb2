#include "uSaveTypes.h"

#include <QStringList>
#include <iterator>

namespace zant {

namespace {

// The types in the order of their index from 1, with the extension each one writes.
struct TSaveType {
  const char* caption;
  const char* ext;
  const char* others = nullptr;  // other extensions the type is known by, space-separated
};
constexpr TSaveType kSaveTypes[] = {
    {"Jpeg 파일", ".jpg", ".jpeg .jpe .jfif"}, {"Bmp 파일", ".bmp"},   {"Tiff 파일", ".tif", ".tiff"},
    {"Pcx 파일", ".pcx"},                      {"Png 파일", ".png"},   {"WBmp 파일", ".wbmp"},
    {"PDF 파일", ".pdf"},
};
static_assert(int(std::size(kSaveTypes)) == kSaveTypeCount);

int ValidType(int type) { return type >= 1 && type <= kSaveTypeCount ? type : 1; }

// Whether name ends in an extension the type is known by, in any letter case.
bool EndsInTypeOf(const QString& name, const TSaveType& type) {
  QStringList exts{QString::fromLatin1(type.ext)};
  if (type.others) exts << QString::fromLatin1(type.others).split(' ');
  for (const QString& ext : exts)
    if (name.endsWith(ext, Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

QString SaveTypeFilterText(int type) {
  const TSaveType& t = kSaveTypes[ValidType(type) - 1];
  const QString mask = QStringLiteral("*") + QString::fromLatin1(t.ext);
  return QString::fromUtf8(t.caption) + " (" + mask + " " + mask.toUpper() + ")";
}

QString SaveTypesDialogFilter() {
  QStringList parts;
  for (int i = 1; i <= kSaveTypeCount; ++i) parts << SaveTypeFilterText(i);
  return parts.join(";;");
}

int SaveTypeOfFilter(const QString& filterText) {
  for (int i = 1; i <= kSaveTypeCount; ++i)
    if (filterText == SaveTypeFilterText(i)) return i;
  return 1;
}

QString SaveFileNameFor(const QString& typed, int type, QString& ext) {
  const TSaveType& t = kSaveTypes[ValidType(type) - 1];
  ext = QString::fromLatin1(t.ext);
  // "x.JPG" and "x.jpeg" are JPEGs already: no second extension.
  if (EndsInTypeOf(typed, t)) return typed;
  return typed + ext;
}

bool NamesAnotherType(const QString& typed, int type) {
  const int chosen = ValidType(type);
  for (int i = 1; i <= kSaveTypeCount; ++i)
    if (i != chosen && EndsInTypeOf(typed, kSaveTypes[i - 1])) return true;
  return typed.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

QString AnotherTypeQuestion(int type, const QString& fileName) {
  return QStringLiteral("고른 형식은 %1입니다. 다음 이름으로 저장할까요?\n%2")
      .arg(QString::fromUtf8(kSaveTypes[ValidType(type) - 1].caption), fileName);
}

}  // namespace zant
