#include "uAttachSettings.h"

#include <algorithm>

#include "IniFile.h"
#include "uFiles.h"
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

}  // namespace

// The program's own folder is read-only once installed: the settings live with the
// other programs' settings files.
QString AttachSettingsPath() { return GetSystemFolder() + QStringLiteral("autoattach.dat"); }

TAttachSettings LoadAttachSettings(const QString& fileName) {
  const TIniFile ini(fileName);
  TAttachSettings s;
  s.PageModeIndex = ini.ReadInteger(kSection, "PAGEMODE", 0);
  if (s.PageModeIndex < 0 || s.PageModeIndex > 2) s.PageModeIndex = 0;
  s.PageSizeModeIndex = ini.ReadInteger(kSection, "PAGESIZEMODE", 0);
  if (s.PageSizeModeIndex <= 0 || s.PageSizeModeIndex > 4) s.PageSizeModeIndex = 4;
  s.StandardWidth = std::clamp(ini.ReadInteger(kSection, "STANDARDW", 500), kMinStandard, kMaxStandard);
  s.StandardHeight = std::clamp(ini.ReadInteger(kSection, "STANDARDH", 500), kMinStandard, kMaxStandard);
  s.BackColor = ini.ReadInteger(kSection, "BGCOLOR", 0) & 0xFFFFFF;
  s.Round = std::clamp(ini.ReadInteger(kSection, "ROUND", 0), 0, kMaxRound);
  s.Block = ini.ReadInteger(kSection, "BLOCK", 1);
  if (s.Block < 1 || s.Block > kMaxColumns) s.Block = 1;
  s.MarginL = std::clamp(ini.ReadInteger(kSection, "MARGINL", 10), 0, kMaxMargin);
  s.MarginT = std::clamp(ini.ReadInteger(kSection, "MARGINT", 10), 0, kMaxMargin);
  s.MarginR = std::clamp(ini.ReadInteger(kSection, "MARGINR", 10), 0, kMaxMargin);
  s.MarginB = std::clamp(ini.ReadInteger(kSection, "MARGINB", 10), 0, kMaxMargin);
  s.MarginC = std::clamp(ini.ReadInteger(kSection, "MARGINC", 10), 0, kMaxMargin);
  return s;
}

bool SaveAttachSettings(const QString& fileName, const TAttachSettings& s) {
  TIniFile ini(fileName);
  ini.WriteInteger(kSection, "PAGEMODE", s.PageModeIndex);
  ini.WriteInteger(kSection, "PAGESIZEMODE", s.PageSizeModeIndex);
  ini.WriteInteger(kSection, "STANDARDW", s.StandardWidth);
  ini.WriteInteger(kSection, "STANDARDH", s.StandardHeight);
  ini.WriteInteger(kSection, "BGCOLOR", s.BackColor);
  ini.WriteInteger(kSection, "ROUND", s.Round);
  ini.WriteInteger(kSection, "BLOCK", s.Block);
  ini.WriteInteger(kSection, "MARGINL", s.MarginL);
  ini.WriteInteger(kSection, "MARGINT", s.MarginT);
  ini.WriteInteger(kSection, "MARGINR", s.MarginR);
  ini.WriteInteger(kSection, "MARGINB", s.MarginB);
  ini.WriteInteger(kSection, "MARGINC", s.MarginC);
  return ini.UpdateFile();
}

uint8_t PageModeFromIndex(int index) {
  switch (index) {
    case 1: return pmVertical;
    case 2: return pmGrid;
    default: return pmHorizontal;
  }
}

uint8_t SizeModeFromIndex(int index) {
  switch (index) {
    case 0: return smStandard;  // "기준크기에 맞춤"
    case 1: return smOwnSize;   // "원본크기대로......."
    case 2: return smFirstPhoto;
    case 3: return smLargestPhoto;
    default: return smSmallestPhoto;
  }
}

}  // namespace zant::attach
