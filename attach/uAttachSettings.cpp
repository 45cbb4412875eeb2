/*
 * Reads and writes the attach program's settings in one INI section through a single key table, so
 * loading and saving cover the same fields. Loading starts from the struct's defaults, takes what
 * the file holds, then pulls each value back into the range its control accepts. The index helpers
 * translate between drop-down positions and the layout enums. ApplyAttachSettings and
 * AttachSettingsOf copy the values onto a page and back.
 */
#include "uAttachSettings.h"

#include <algorithm>

#include "IniFile.h"
#include "uIniFields.h"
#include "uFiles.h"
#include "uAttachPage.h"
#include "uPageLayout.h"

namespace zant::attach {

namespace {

const QString kSection = QStringLiteral("ATTACH");

// The ranges of the controls the values go into.
constexpr int kMaxMargin = 255;
constexpr int kMaxRound = 256;
constexpr int kMaxColumns = 30;
constexpr int kMinStandard = 10;
constexpr int kMaxStandard = 1000;

// The keys in the order the file holds them; a missing key reads as the default of
// TAttachSettings.
const TIniField<TAttachSettings> kFields[] = {
    {"PAGEMODE", &TAttachSettings::PageModeIndex},
    {"PAGESIZEMODE", &TAttachSettings::PageSizeModeIndex},
    {"STANDARDW", &TAttachSettings::StandardWidth},
    {"STANDARDH", &TAttachSettings::StandardHeight},
    {"BGCOLOR", &TAttachSettings::BackColor},
    {"ROUND", &TAttachSettings::Round},
    {"BLOCK", &TAttachSettings::Block},
    {"MARGINL", &TAttachSettings::MarginL},
    {"MARGINT", &TAttachSettings::MarginT},
    {"MARGINR", &TAttachSettings::MarginR},
    {"MARGINB", &TAttachSettings::MarginB},
    {"MARGINC", &TAttachSettings::MarginC},
};

}  // namespace

// The program's own folder is read-only once installed: the settings live with the
// other programs' settings files.
QString AttachSettingsPath() { return GetSystemFolder() + QStringLiteral("autoattach.dat"); }

TAttachSettings LoadAttachSettings(const QString& fileName) {
  TAttachSettings s;
  ReadIniFields(TIniFile(fileName), kSection, kFields, s);
  // A shape index outside 0 to 2 falls back to 0, the horizontal page.
  if (s.PageModeIndex < 0 || s.PageModeIndex > 2) s.PageModeIndex = 0;
  // Index 0 and anything above 4 become 4, so a loaded base is never index 0: 0 or 7 read as 4,
  // while 3 stays 3.
  if (s.PageSizeModeIndex <= 0 || s.PageSizeModeIndex > 4) s.PageSizeModeIndex = 4;
  s.StandardWidth = std::clamp(s.StandardWidth, kMinStandard, kMaxStandard);
  s.StandardHeight = std::clamp(s.StandardHeight, kMinStandard, kMaxStandard);
  // Keeps only the low three bytes, e.g. 0x12345678 becomes 0x345678.
  s.BackColor &= 0xFFFFFF;
  s.Round = std::clamp(s.Round, 0, kMaxRound);
  // Unlike the clamps, an out-of-range column count resets to 1 rather than to the nearest bound:
  // 31 gives 1, not 30.
  if (s.Block < 1 || s.Block > kMaxColumns) s.Block = 1;
  // Each of the five margins, the gap included, is clamped to 0 to 255 through a pointer to its
  // field.
  for (int* margin : {&s.MarginL, &s.MarginT, &s.MarginR, &s.MarginB, &s.MarginC})
    *margin = std::clamp(*margin, 0, kMaxMargin);
  return s;
}

bool SaveAttachSettings(const QString& fileName, const TAttachSettings& s) {
  TIniFile ini(fileName);
  WriteIniFields(ini, kSection, kFields, s);
  // Success depends only on UpdateFile, which writes what WriteIniFields put into ini.
  return ini.UpdateFile();
}

TPageMode PageModeFromIndex(int index) {
  switch (index) {
    case 1: return pmVertical;
    case 2: return pmGrid;
    default: return pmHorizontal;
  }
}

// Drop-down positions are not the enum's numbers: index 0 is smStandard (enum value 1), index 1 is
// smOwnSize (enum value 0), and any index above 3 is the smallest-photo base.
TSizeMode SizeModeFromIndex(int index) {
  switch (index) {
    case 0: return smStandard;  // "기준크기에 맞춤"
    case 1: return smOwnSize;   // "원본크기대로......."
    case 2: return smFirstPhoto;
    case 3: return smLargestPhoto;
    default: return smSmallestPhoto;
  }
}

int IndexOfPageMode(TPageMode pageMode) {
  switch (pageMode) {
    case pmVertical: return 1;
    case pmGrid: return 2;
    default: return 0;
  }
}

int IndexOfSizeMode(TSizeMode sizeMode) {
  switch (sizeMode) {
    case smStandard: return 0;
    case smOwnSize: return 1;
    case smFirstPhoto: return 2;
    case smLargestPhoto: return 3;
    default: return 4;
  }
}

// MarginC becomes the page's photo spacing and Block its column count; the two index fields go
// through the mappings above.
void ApplyAttachSettings(const TAttachSettings& s, TAttachPage& page) {
  TPageSettings& p = page.Settings;
  p.PageMode = PageModeFromIndex(s.PageModeIndex);
  p.SizeMode = SizeModeFromIndex(s.PageSizeModeIndex);
  p.StandardWidth = s.StandardWidth;
  p.StandardHeight = s.StandardHeight;
  p.MarginL = s.MarginL;
  p.MarginT = s.MarginT;
  p.MarginR = s.MarginR;
  p.MarginB = s.MarginB;
  p.Spacing = s.MarginC;
  p.Columns = s.Block;
  page.BackColor = s.BackColor;
  page.Round = s.Round;
}

// Values are copied as the page holds them, without the range checks LoadAttachSettings applies.
TAttachSettings AttachSettingsOf(const TAttachPage& page) {
  const TPageSettings& p = page.Settings;
  TAttachSettings s;
  s.PageModeIndex = IndexOfPageMode(p.PageMode);
  s.PageSizeModeIndex = IndexOfSizeMode(p.SizeMode);
  s.StandardWidth = p.StandardWidth;
  s.StandardHeight = p.StandardHeight;
  s.BackColor = page.BackColor;
  s.Round = page.Round;
  // The grid's drop-down always holds a count; a page without one stores the first.
  s.Block = p.Columns >= 1 ? p.Columns : 1;
  s.MarginL = p.MarginL;
  s.MarginT = p.MarginT;
  s.MarginR = p.MarginR;
  s.MarginB = p.MarginB;
  s.MarginC = p.Spacing;
  return s;
}

}  // namespace zant::attach
