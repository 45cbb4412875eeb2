// The photo attach program's settings file, autoattach.dat in the user's settings folder:
// what the window shows at start (page shape and base, standard size, colours, grid,
// margins) and writes back when it closes. Values are kept as the controls hold them.
#pragma once

#include <QString>
#include <cstdint>

#include "Types.h"
#include "uPageLayout.h"

namespace zant::attach {

struct TAttachSettings {
  int PageModeIndex = 0;      // "가로형", "세로형", "바둑판형"
  int PageSizeModeIndex = 4;  // index of the page-base drop-down
  int32_t StandardWidth = 500;
  int32_t StandardHeight = 500;
  TColor BackColor = 0;
  int Round = 0;
  int Block = 1;  // grid columns
  int MarginL = 10, MarginT = 10, MarginR = 10, MarginB = 10, MarginC = 10;
};

// The settings file's path.
QString AttachSettingsPath();

// Reads the file (defaults for what is missing). The page base "기준크기에 맞춤" (index 0)
// is read as "작은사진크기에 맞춤" (index 4), so a start never opens the size dialog.
// Values outside what the controls can hold are brought into their ranges.
TAttachSettings LoadAttachSettings(const QString& fileName);
// Writes every value; false when the file could not be written (the old one is kept).
[[nodiscard]] bool SaveAttachSettings(const QString& fileName, const TAttachSettings& settings);

// The page shape and page base the drop-down indices stand for, and back.
TPageMode PageModeFromIndex(int index);
TSizeMode SizeModeFromIndex(int index);
int IndexOfPageMode(TPageMode pageMode);
int IndexOfSizeMode(TSizeMode sizeMode);

class TAttachPage;
// The page takes the file's shape, base, standard size, colour, rounding, grid columns,
// margins and gap (nothing is laid out or drawn); and the file's values from a page.
void ApplyAttachSettings(const TAttachSettings& settings, TAttachPage& page);
TAttachSettings AttachSettingsOf(const TAttachPage& page);

}  // namespace zant::attach
