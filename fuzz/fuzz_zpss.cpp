// Layout templates come from disk and may be anything. Whatever the bytes, the reader
// must either refuse them with a message and leave the record alone (or, for a picture
// its decoder had no memory for, throw std::bad_alloc and leave it alone), or give a
// record whose picture decoded; the text entries of any file cut without trouble, and the
// writer's bytes of an accepted record read back to the same areas.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "uLayoutReader.h"
#include "uLayoutWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zant::story;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TLayoutRecord record;
  QString error;
  bool read = false;
  try {
    read = ReadLayoutData(bytes, record, &error);
  } catch (const std::bad_alloc&) {
    if (!record.PhotoAreas.empty() || !record.Background.Empty()) std::abort();
    return 0;
  }
  if (!read) {
    if (error.isEmpty() || !record.PhotoAreas.empty() || !record.Background.Empty()) std::abort();
    return 0;
  }
  if (record.Background.Empty()) std::abort();
  for (const QByteArray& entry : record.TextEntries) {
    int index = 0;
    QStringList lines;
    CutTextEntry(entry, index, lines);
  }
  TLayoutRecord again;
  if (!ReadLayoutData(EncodeLayout(record), again, &error)) std::abort();
  if (again.PhotoAreas != record.PhotoAreas || again.TextAreas != record.TextAreas ||
      again.TextEntries != record.TextEntries)
    std::abort();
  return 0;
}
