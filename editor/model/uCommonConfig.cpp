/*
 * Loads and saves the editor's shared settings as sections of one ini file. Tables of member
 * pointers map each record's fields to keys, and ReadIniFields and WriteIniFields walk them. A
 * multi-line description is spread over numbered keys by WriteLines and gathered back by
 * ReadLines. Content folders are kept as one ";"-joined value per key, and every Load and Save
 * opens its own TIniFile on FFileName.
 */
#include "uCommonConfig.h"

#include <QDir>
#include <QFileInfo>

#include "IniFile.h"
#include "uIniFields.h"
#include "uPhotoWorksToZFrame.h"
#include "uFiles.h"

namespace zant {
namespace {

// Section names; kDescription is the memo key used inside both the TEXT and BALLOONTEXT sections.
const QString kNewCanvas = QStringLiteral("NEWCANVAS");
const QString kText = QStringLiteral("TEXT");
const QString kBalloon = QStringLiteral("BALLOONTEXT");
const QString kGif = QStringLiteral("ANIMATIONGIF");
const QString kContentPath = QStringLiteral("CONTENTPATH");
const QString kDescription = QStringLiteral("FONT_DESCRIPTION");

// The keys of each section in the order the file holds them; a missing key reads as the
// record's own default.
const TIniField<TNewCanvasConfig> kNewCanvasFields[] = {
    {"NEWINPUT_PRINTSIZE", &TNewCanvasConfig::PrintSize},
    {"NEWINPUT_USENEWINPUT", &TNewCanvasConfig::UseNewInput},
    {"NEWINPUT_CANVASWIDTH", &TNewCanvasConfig::CanvasWidth},
    {"NEWINPUT_CANVASHIGHT", &TNewCanvasConfig::CanvasHeight},
    {"NEWINPUT_BGCOLOR", &TNewCanvasConfig::BgColor},
    {"GRADIENT_USEGRADIENT", &TNewCanvasConfig::UseGradient},
    {"GRADIENT_SCOLOR", &TNewCanvasConfig::GradientStartColor},
    {"GRADIENT_ECOLOR", &TNewCanvasConfig::GradientEndColor},
    {"GRADIENT_STYLE", &TNewCanvasConfig::GradientStyle},
};

// The memo lines (FONT_DESCRIPTION) follow these.
const TIniField<TTextConfig> kTextFields[] = {
    {"FONT_NAME", &TTextConfig::FontName},
    {"FONT_COLOR", &TTextConfig::FontColor},
    {"FONT_ALIGN", &TTextConfig::Align},
    {"FONT_BGSTYLE", &TTextConfig::BgStyle},
    {"FONT_BGBRUSHCOLOR", &TTextConfig::BgBrushColor},
    {"FONT_BGPENCOLOR", &TTextConfig::BgPenColor},
    {"FONT_USESHADOW", &TTextConfig::UseShadow},
    {"FONT_SHADOWCOLOR", &TTextConfig::ShadowColor},
};

// Same FONT_ key names as the text table, kept apart by living in the BALLOONTEXT section.
const TIniField<TBalloonConfig> kBalloonFields[] = {
    {"FONT_NAME", &TBalloonConfig::FontName},
    {"FONT_COLOR", &TBalloonConfig::FontColor},
    {"FONT_ALIGN", &TBalloonConfig::Align},
    {"FONT_TAILPOS", &TBalloonConfig::TailPos},
    {"FONT_TAILBRUSHCOLOR", &TBalloonConfig::TailBrushColor},
    {"FONT_TAILPENCOLOR", &TBalloonConfig::TailPenColor},
};

// PAPERKIND: 0 paper full, anything else image full (written 1).
const TIniField<TGifConfig> kGifFields[] = {
    {"WIDTH", &TGifConfig::Width},
    {"HEIGHT", &TGifConfig::Height},
    {"TYPE", &TGifConfig::Type},
    {"INTERVAL", &TGifConfig::Interval},
    {"COLOR", &TGifConfig::Color},
    {"PAPERKIND", &TGifConfig::ImageFull},
};

// An ini value holds one line. The first line of a memo stays under its own key, as the
// Windows suite wrote it, so files from either side read the same; each further line
// goes under the key with "_2", "_3" ... appended.
QString LineKey(const QString& key, int line) { return line == 1 ? key : key + '_' + QString::number(line); }

// "\r\n" is replaced before lone "\r", so a Windows break counts as one line, not two: "a\r\nb\rc"
// fills FONT_DESCRIPTION, _2 and _3. Empty text still writes the first key, empty. With 2 lines
// now after 4 before, _3 and _4 are deleted, stopping at the first missing number.
void WriteLines(TIniFile& ini, const QString& section, const QString& key, const QString& text) {
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  const QStringList lines = normal.split('\n');
  for (int i = 0; i < lines.size(); ++i) ini.WriteString(section, LineKey(key, i + 1), lines[i]);
  // Lines a longer text left behind would come back on the next read.
  for (int line = int(lines.size()) + 1; ini.ValueExists(section, LineKey(key, line)); ++line)
    ini.DeleteKey(section, LineKey(key, line));
}

// The first key reads as empty if absent; _2, _3 ... are read until the first missing number, so a
// gap ends the memo there. Joining with "\r\n" means text saved with lone "\n" or "\r" breaks
// reads back with "\r\n".
QString ReadLines(const TIniFile& ini, const QString& section, const QString& key) {
  QStringList lines{ini.ReadString(section, key, QString())};
  for (int line = 2; ini.ValueExists(section, LineKey(key, line)); ++line)
    lines << ini.ReadString(section, LineKey(key, line), QString());
  return lines.join(QStringLiteral("\r\n"));
}

// Empty pieces and paths that are not existing folders are dropped, so "A;;B;" gives only those of
// A and B that exist.
QStringList ReadFolders(const QString& fileName, const QString& key) {
  const TIniFile ini(fileName);
  QString rest = ini.ReadString(kContentPath, key, QString());
  QStringList folders;
  // Ends only once rest is empty, so it relies on CutToken taking a piece off rest on each pass.
  while (!rest.isEmpty()) {
    QString piece;
    CutToken(rest, QStringLiteral(";"), piece);
    if (!piece.isEmpty() && QFileInfo(piece).isDir()) folders << piece;
  }
  return folders;
}

// Every kept folder gets a trailing ";", the last one too; an empty list, or one with no existing
// folder, gives an empty value.
QString JoinFolders(const QStringList& folders) {
  QString value;
  for (const QString& folder : folders)
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) value += folder + ';';
  return value;
}

}  // namespace

// No separator is added here, so the folder GetSystemFolder returns must end with one to form a
// path.
QString TCommonConfig::DefaultFileName() { return GetSystemFolder() + QStringLiteral("zantphotocommonconfig.dat"); }

// Only keeps the name; the file is first opened by a Load or Save.
TCommonConfig::TCommonConfig(const QString& fileName) : FFileName(fileName) {}

TNewCanvasConfig TCommonConfig::LoadNewCanvas() const {
  TNewCanvasConfig c;
  ReadIniFields(TIniFile(FFileName), kNewCanvas, kNewCanvasFields, c);
  return c;
}

bool TCommonConfig::SaveNewCanvas(const TNewCanvasConfig& c) const {
  TIniFile ini(FFileName);
  WriteIniFields(ini, kNewCanvas, kNewCanvasFields, c);
  return ini.UpdateFile();
}

// One ini object serves both the field table and the memo lines, so both come from the same read
// of the file.
TTextConfig TCommonConfig::LoadText() const {
  const TIniFile ini(FFileName);
  TTextConfig c;
  ReadIniFields(ini, kText, kTextFields, c);
  c.Description = ReadLines(ini, kText, kDescription);
  return c;
}

// The memo is written after the fields, and WriteLines also removes leftover numbered keys of a
// longer old description.
bool TCommonConfig::SaveText(const TTextConfig& c) const {
  TIniFile ini(FFileName);
  WriteIniFields(ini, kText, kTextFields, c);
  WriteLines(ini, kText, kDescription, c.Description);
  return ini.UpdateFile();
}

TBalloonConfig TCommonConfig::LoadBalloon() const {
  const TIniFile ini(FFileName);
  TBalloonConfig c;
  ReadIniFields(ini, kBalloon, kBalloonFields, c);
  c.Description = ReadLines(ini, kBalloon, kDescription);
  return c;
}

bool TCommonConfig::SaveBalloon(const TBalloonConfig& c) const {
  TIniFile ini(FFileName);
  WriteIniFields(ini, kBalloon, kBalloonFields, c);
  WriteLines(ini, kBalloon, kDescription, c.Description);
  return ini.UpdateFile();
}

TGifConfig TCommonConfig::LoadGif() const {
  TGifConfig c;
  ReadIniFields(TIniFile(FFileName), kGif, kGifFields, c);
  return c;
}

bool TCommonConfig::SaveGif(const TGifConfig& c) const {
  TIniFile ini(FFileName);
  WriteIniFields(ini, kGif, kGifFields, c);
  return ini.UpdateFile();
}

QStringList TCommonConfig::LoadBorderPaths() const { return ReadFolders(FFileName, QStringLiteral("BORDER")); }
QStringList TCommonConfig::LoadIconPaths() const { return ReadFolders(FFileName, QStringLiteral("ICON")); }

// Folders missing at save time are dropped by JoinFolders, so they do not come back on the next
// load.
bool TCommonConfig::SaveContentPaths(const QStringList& borderPaths, const QStringList& iconPaths) const {
  TIniFile ini(FFileName);
  ini.WriteString(kContentPath, "BORDER", JoinFolders(borderPaths));
  ini.WriteString(kContentPath, "ICON", JoinFolders(iconPaths));
  return ini.UpdateFile();
}

}  // namespace zant
