#include "uCommonConfig.h"

#include <QDir>
#include <QFileInfo>

#include "IniFile.h"
#include "uPhotoWorksToZFrame.h"
#include "uFiles.h"

namespace zant {
namespace {

const QString kNewCanvas = QStringLiteral("NEWCANVAS");
const QString kText = QStringLiteral("TEXT");
const QString kBalloon = QStringLiteral("BALLOONTEXT");
const QString kGif = QStringLiteral("ANIMATIONGIF");
const QString kContentPath = QStringLiteral("CONTENTPATH");
const QString kDescription = QStringLiteral("FONT_DESCRIPTION");

// An ini value holds one line. The first line of a memo stays under its own key, as the
// Windows suite wrote it, so files from either side read the same; each further line
// goes under the key with "_2", "_3" ... appended.
QString LineKey(const QString& key, int line) { return line == 1 ? key : key + '_' + QString::number(line); }

void WriteLines(TIniFile& ini, const QString& section, const QString& key, const QString& text) {
  QString normal = text;
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  const QStringList lines = normal.split('\n');
  for (int i = 0; i < lines.size(); ++i) ini.WriteString(section, LineKey(key, i + 1), lines[i]);
  // Lines a longer text left behind would come back on the next read.
  for (int line = int(lines.size()) + 1; ini.ValueExists(section, LineKey(key, line)); ++line)
    ini.DeleteKey(section, LineKey(key, line));
}

QString ReadLines(const TIniFile& ini, const QString& section, const QString& key) {
  QStringList lines{ini.ReadString(section, key, QString())};
  for (int line = 2; ini.ValueExists(section, LineKey(key, line)); ++line)
    lines << ini.ReadString(section, LineKey(key, line), QString());
  return lines.join(QStringLiteral("\r\n"));
}

QStringList ReadFolders(const QString& fileName, const QString& key) {
  const TIniFile ini(fileName);
  QString rest = ini.ReadString(kContentPath, key, QString());
  QStringList folders;
  while (!rest.isEmpty()) {
    QString piece;
    CutToken(rest, QStringLiteral(";"), piece);
    if (!piece.isEmpty() && QFileInfo(piece).isDir()) folders << piece;
  }
  return folders;
}

QString JoinFolders(const QStringList& folders) {
  QString value;
  for (const QString& folder : folders)
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) value += folder + ';';
  return value;
}

}  // namespace

QString TCommonConfig::DefaultFileName() { return GetSystemFolder() + QStringLiteral("zantphotocommonconfig.dat"); }

TCommonConfig::TCommonConfig(const QString& fileName) : FFileName(fileName) {}

TNewCanvasConfig TCommonConfig::LoadNewCanvas() const {
  const TIniFile ini(FFileName);
  TNewCanvasConfig c;
  c.PrintSize = ini.ReadInteger(kNewCanvas, "NEWINPUT_PRINTSIZE", 0);
  c.UseNewInput = ini.ReadBool(kNewCanvas, "NEWINPUT_USENEWINPUT", false);
  c.CanvasWidth = ini.ReadString(kNewCanvas, "NEWINPUT_CANVASWIDTH", "0");
  c.CanvasHeight = ini.ReadString(kNewCanvas, "NEWINPUT_CANVASHIGHT", "0");
  c.BgColor = ini.ReadInteger(kNewCanvas, "NEWINPUT_BGCOLOR", 0);
  c.UseGradient = ini.ReadBool(kNewCanvas, "GRADIENT_USEGRADIENT", true);
  c.GradientStartColor = ini.ReadInteger(kNewCanvas, "GRADIENT_SCOLOR", 0);
  c.GradientEndColor = ini.ReadInteger(kNewCanvas, "GRADIENT_ECOLOR", 16777215);
  c.GradientStyle = ini.ReadInteger(kNewCanvas, "GRADIENT_STYLE", 0);
  return c;
}

bool TCommonConfig::SaveNewCanvas(const TNewCanvasConfig& c) const {
  TIniFile ini(FFileName);
  ini.WriteInteger(kNewCanvas, "NEWINPUT_PRINTSIZE", c.PrintSize);
  ini.WriteBool(kNewCanvas, "NEWINPUT_USENEWINPUT", c.UseNewInput);
  ini.WriteString(kNewCanvas, "NEWINPUT_CANVASWIDTH", c.CanvasWidth);
  ini.WriteString(kNewCanvas, "NEWINPUT_CANVASHIGHT", c.CanvasHeight);
  ini.WriteInteger(kNewCanvas, "NEWINPUT_BGCOLOR", c.BgColor);
  ini.WriteBool(kNewCanvas, "GRADIENT_USEGRADIENT", c.UseGradient);
  ini.WriteInteger(kNewCanvas, "GRADIENT_SCOLOR", c.GradientStartColor);
  ini.WriteInteger(kNewCanvas, "GRADIENT_ECOLOR", c.GradientEndColor);
  ini.WriteInteger(kNewCanvas, "GRADIENT_STYLE", c.GradientStyle);
  return ini.UpdateFile();
}

TTextConfig TCommonConfig::LoadText() const {
  const TIniFile ini(FFileName);
  TTextConfig c;
  c.FontName = ini.ReadString(kText, "FONT_NAME", QStringLiteral("굴림"));
  c.FontColor = ini.ReadInteger(kText, "FONT_COLOR", 0);
  c.Align = ini.ReadInteger(kText, "FONT_ALIGN", 0);
  c.BgStyle = ini.ReadInteger(kText, "FONT_BGSTYLE", 0);
  c.BgBrushColor = ini.ReadInteger(kText, "FONT_BGBRUSHCOLOR", 16777215);
  c.BgPenColor = ini.ReadInteger(kText, "FONT_BGPENCOLOR", 16777215);
  c.UseShadow = ini.ReadBool(kText, "FONT_USESHADOW", false);
  c.ShadowColor = ini.ReadInteger(kText, "FONT_SHADOWCOLOR", 0);
  c.Description = ReadLines(ini, kText, kDescription);
  return c;
}

bool TCommonConfig::SaveText(const TTextConfig& c) const {
  TIniFile ini(FFileName);
  ini.WriteString(kText, "FONT_NAME", c.FontName);
  ini.WriteInteger(kText, "FONT_COLOR", c.FontColor);
  ini.WriteInteger(kText, "FONT_ALIGN", c.Align);
  ini.WriteInteger(kText, "FONT_BGSTYLE", c.BgStyle);
  ini.WriteInteger(kText, "FONT_BGBRUSHCOLOR", c.BgBrushColor);
  ini.WriteInteger(kText, "FONT_BGPENCOLOR", c.BgPenColor);
  ini.WriteBool(kText, "FONT_USESHADOW", c.UseShadow);
  ini.WriteInteger(kText, "FONT_SHADOWCOLOR", c.ShadowColor);
  WriteLines(ini, kText, kDescription, c.Description);
  return ini.UpdateFile();
}

TBalloonConfig TCommonConfig::LoadBalloon() const {
  const TIniFile ini(FFileName);
  TBalloonConfig c;
  c.FontName = ini.ReadString(kBalloon, "FONT_NAME", QStringLiteral("궁서"));
  c.FontColor = ini.ReadInteger(kBalloon, "FONT_COLOR", 0);
  c.Align = ini.ReadInteger(kBalloon, "FONT_ALIGN", 0);
  c.TailPos = ini.ReadInteger(kBalloon, "FONT_TAILPOS", 0);
  c.TailBrushColor = ini.ReadInteger(kBalloon, "FONT_TAILBRUSHCOLOR", 16777215);
  c.TailPenColor = ini.ReadInteger(kBalloon, "FONT_TAILPENCOLOR", 0);
  c.Description = ReadLines(ini, kBalloon, kDescription);
  return c;
}

bool TCommonConfig::SaveBalloon(const TBalloonConfig& c) const {
  TIniFile ini(FFileName);
  ini.WriteString(kBalloon, "FONT_NAME", c.FontName);
  ini.WriteInteger(kBalloon, "FONT_COLOR", c.FontColor);
  ini.WriteInteger(kBalloon, "FONT_ALIGN", c.Align);
  ini.WriteInteger(kBalloon, "FONT_TAILPOS", c.TailPos);
  ini.WriteInteger(kBalloon, "FONT_TAILBRUSHCOLOR", c.TailBrushColor);
  ini.WriteInteger(kBalloon, "FONT_TAILPENCOLOR", c.TailPenColor);
  WriteLines(ini, kBalloon, kDescription, c.Description);
  return ini.UpdateFile();
}

TGifConfig TCommonConfig::LoadGif() const {
  const TIniFile ini(FFileName);
  TGifConfig c;
  c.Width = ini.ReadString(kGif, "WIDTH", "300");
  c.Height = ini.ReadString(kGif, "HEIGHT", "300");
  c.Type = ini.ReadInteger(kGif, "TYPE", 0);
  c.Interval = ini.ReadString(kGif, "INTERVAL", "1000");
  c.Color = ini.ReadInteger(kGif, "COLOR", 0);
  c.ImageFull = ini.ReadInteger(kGif, "PAPERKIND", 0) != 0;
  return c;
}

bool TCommonConfig::SaveGif(const TGifConfig& c) const {
  TIniFile ini(FFileName);
  ini.WriteString(kGif, "WIDTH", c.Width);
  ini.WriteString(kGif, "HEIGHT", c.Height);
  ini.WriteInteger(kGif, "TYPE", c.Type);
  ini.WriteString(kGif, "INTERVAL", c.Interval);
  ini.WriteInteger(kGif, "COLOR", c.Color);
  ini.WriteInteger(kGif, "PAPERKIND", c.ImageFull ? 1 : 0);
  return ini.UpdateFile();
}

QStringList TCommonConfig::LoadBorderPaths() const { return ReadFolders(FFileName, QStringLiteral("BORDER")); }
QStringList TCommonConfig::LoadIconPaths() const { return ReadFolders(FFileName, QStringLiteral("ICON")); }

bool TCommonConfig::SaveContentPaths(const QStringList& borderPaths, const QStringList& iconPaths) const {
  TIniFile ini(FFileName);
  ini.WriteString(kContentPath, "BORDER", JoinFolders(borderPaths));
  ini.WriteString(kContentPath, "ICON", JoinFolders(iconPaths));
  return ini.UpdateFile();
}

}  // namespace zant
