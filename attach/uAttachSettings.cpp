#include "uAttachSettings.h"

#include <algorithm>

#include "IniFile.h"
#include "uIniFields.h"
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
  if (s.PageModeIndex < 0 || s.PageModeIndex > 2) s.PageModeIndex = 0;
  if (s.PageSizeModeIndex <= 0 || s.PageSizeModeIndex > 4) s.PageSizeModeIndex = 4;
  s.StandardWidth = std::clamp(s.StandardWidth, kMinStandard, kMaxStandard);
  s.StandardHeight = std::clamp(s.StandardHeight, kMinStandard, kMaxStandard);
  s.BackColor &= 0xFFFFFF;
  s.Round = std::clamp(s.Round, 0, kMaxRound);
  if (s.Block < 1 || s.Block > kMaxColumns) s.Block = 1;
  for (int* margin : {&s.MarginL, &s.MarginT, &s.MarginR, &s.MarginB, &s.MarginC})
    *margin = std::clamp(*margin, 0, kMaxMargin);
  return s;
}

bool SaveAttachSettings(const QString& fileName, const TAttachSettings& s) {
  TIniFile ini(fileName);
  WriteIniFields(ini, kSection, kFields, s);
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
