// Frame files and PhotoWorks frames come from disk and may be anything. A file that
// loads must render at any size without leaving the bitmaps, and write back to bytes
// that load to the same fields. The same bytes are also read as a PhotoWorks ".ini"
// whose every value goes through the point text parser.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Errors.h"
#include "IniFile.h"
#include "uPhotoWorksToZFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zant;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  TIniFile ini(QString{});
  ini.LoadFromBytes(bytes);
  for (const QString& section : ini.ReadSections())
    for (const QString& key : ini.ReadSection(section)) {
      TPoint p;
      TPhotoWorksToZFrame::StringToPoint(ini.ReadString(section, key, QString()), p);
    }

  TPhotoWorksToZFrame frame;
  try {
    if (!frame.LoadFromZTFrameData(bytes)) return 0;
  } catch (const EZantError&) {
    return 0;
  } catch (const EOutOfMemory&) {
    return 0;  // a picture beyond the fuzzer's memory
  }
  for (const int mode : {0, 1}) {
    frame.FStretchMode = mode;
    TBitmap32 out;
    if (frame.MakeFrame(out, 97, 61) && (out.Width() != 97 || out.Height() != 61)) std::abort();
  }
  TPhotoWorksToZFrame again;
  try {
    const QByteArray written = frame.SaveToZTFrameData();
    if (!again.LoadFromZTFrameData(written)) std::abort();  // what was written must read back
  } catch (const EZantError&) {
    return 0;  // a skin the encoder refuses
  }
  if (again.FUpLeft != frame.FUpLeft || again.FExtraSpace != frame.FExtraSpace ||
      again.FDirection != frame.FDirection || again.FFrameBitmap.Width() != frame.FFrameBitmap.Width())
    std::abort();
  return 0;
}
