// The editor's shared settings file "zantphotocommonconfig.dat": the new-canvas, text box,
// speech balloon and animated-GIF choices the output dialog saves and loads, and the
// extra content folders the content browser lists. Kept in the Windows suite's ini form
// (CP949, Booleans 1/0, colours as TColor) so settings move between the two.
#pragma once

#include <QString>
#include <QStringList>

#include "Types.h"

namespace zant {

struct TNewCanvasConfig {
  int PrintSize = 0;  // paper radio 0..7; other numbers name no radio
  bool UseNewInput = false;
  QString CanvasWidth = QStringLiteral("0");
  QString CanvasHeight = QStringLiteral("0");
  TColor BgColor = 0;
  bool UseGradient = true;
  TColor GradientStartColor = 0;
  TColor GradientEndColor = 16777215;
  int GradientStyle = 0;
};

struct TTextConfig {
  QString FontName = QStringLiteral("굴림");
  TColor FontColor = 0;
  int Align = 0;    // 0 left, 1 centre, 2 right
  int BgStyle = 0;  // 0 transparent, 1 rectangle, 2 ellipse, 3 round rectangle
  TColor BgBrushColor = 16777215;
  TColor BgPenColor = 16777215;
  bool UseShadow = false;
  TColor ShadowColor = 0;
  QString Description;  // may hold several lines
};

struct TBalloonConfig {
  QString FontName = QStringLiteral("궁서");
  TColor FontColor = 0;
  int Align = 0;    // 0 left, 1 centre, 2 right
  int TailPos = 0;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right
  TColor TailBrushColor = 16777215;
  TColor TailPenColor = 0;
  QString Description;  // may hold several lines
};

struct TGifConfig {
  QString Width = QStringLiteral("300");
  QString Height = QStringLiteral("300");
  int Type = 0;  // transition combo index
  QString Interval = QStringLiteral("1000");
  TColor Color = 0;
  bool ImageFull = false;  // stored as PAPERKIND: 0 paper full, anything else image full
};

class TCommonConfig {
 public:
  // The file in the settings folder.
  static QString DefaultFileName();
  explicit TCommonConfig(const QString& fileName = DefaultFileName());

  const QString& FileName() const { return FFileName; }

  // Every Load opens the file anew; missing keys give the defaults above. Every Save
  // writes its whole section and returns whether the file was written (a failure
  // leaves the old file as it was).
  TNewCanvasConfig LoadNewCanvas() const;
  [[nodiscard]] bool SaveNewCanvas(const TNewCanvasConfig& config) const;
  TTextConfig LoadText() const;
  [[nodiscard]] bool SaveText(const TTextConfig& config) const;
  TBalloonConfig LoadBalloon() const;
  [[nodiscard]] bool SaveBalloon(const TBalloonConfig& config) const;
  TGifConfig LoadGif() const;
  [[nodiscard]] bool SaveGif(const TGifConfig& config) const;

  // The folders of key BORDER or ICON that exist, in stored order.
  QStringList LoadBorderPaths() const;
  QStringList LoadIconPaths() const;
  // Writes both keys: every folder that exists, each followed by ";".
  [[nodiscard]] bool SaveContentPaths(const QStringList& borderPaths, const QStringList& iconPaths) const;

 private:
  QString FFileName;
};

}  // namespace zant
