// The ruler along the top of the editor's canvas: ticks every ScalaFactor pixels, a
// labelled major tick every ten, in pixels, centimetres, millimetres or inches of the
// photo at the view's zoom and the photo's resolution, and a blue cursor line following
// the mouse. The editor keeps offset, zoom, resolution and unit in step with its view.
// The tick and label arithmetic below is shared with the left ruler (VertRuler.h).
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "Fonts.h"
#include "Types.h"

namespace zant::editor {

enum class TPlace : uint8_t { plTop, plBottom };

// Removes the zeros after a decimal comma, and the comma when nothing is left behind it
// ("0,50" -> "0,5", "1,00" -> "1"). Texts with a decimal point are kept as they are.
QString StripCommaZeros(const QString& text);

// The label of major tick k: v = k * increment / scale shown in unit "px" (whole
// pixels), "cm" (2 decimals), "mm" (whole) or "in" (2 decimals) at resolution dots per
// inch, with decimalSeparator in place of the point. Empty for any other unit and when
// scale or resolution is 0.
QString RulerLabelText(int k, double increment, float scale, int resolution, const QString& unit,
                       QChar decimalSeparator);

// One line of the scale: at position pos along the ruler, covering lo <= depth < hi
// across it. A major tick (the whole thickness) carries the label of tick number k.
struct TRulerTick {
  int pos;
  int lo, hi;
  bool major;
  int k;
  friend bool operator==(const TRulerTick&, const TRulerTick&) = default;
};

// The lines of a ruler length long and thickness thick: major tick k at
// k * 10 * factor + offset for every k whose ticks can show (negative k before tick 0),
// each with a middle tick and eleven minor ticks, growing from the near edge (from 1) or
// the far edge (from thickness - 2), drawn as GDI lines that leave out their last pixel.
std::vector<TRulerTick> RulerTicks(int length, int thickness, int factor, int offset, bool farEdge);

// Where DrawVerticalLabel puts each character of text for the major tick at pos, with s
// the font's point size: the j-th character that is not a comma at (2, pos + (s+1)j - s),
// a comma at x = s on the line of the character before it.
struct TLabelChar {
  QChar ch;
  int x, y;
};
std::vector<TLabelChar> VerticalLabelPlaces(const QString& text, int pos, int s);

// Point size of a font whose Size may be a pixel height (negative), as Windows reports it.
int FontPointSize(const TFont& font);

// A not-xor line in the blue of the cursor: drawing it twice leaves every pixel as it was.
void NotXorLine(QImage& picture, bool vertical, int pos);

// What both rulers share: the scale settings, the backing picture the scale is drawn
// into, and the cursor line. Every setter stores the value and marks the scale for a
// redraw, made once when the ruler is next painted or its picture read: a zoom or a new
// photo sets several values in a row.
class TCustomRuler : public QWidget {
 public:
  explicit TCustomRuler(QWidget* parent);

  int ScalaFactor() const { return FScalaFactor; }
  void SetScalaFactor(int value);
  int ScalaFontSize() const { return FScalaFontSize; }
  void SetScalaFontSize(int value);
  double ScalaTextIncrement() const { return FScalaTextIncrement; }
  void SetScalaTextIncrement(double value);
  bool ScalaShowText() const { return FScalaShowText; }
  void SetScalaShowText(bool value);
  TColor ScalaColor() const { return FScalaColor; }
  void SetScalaColor(TColor value);
  const QString& TextUnit() const { return FTextUnit; }
  void SetTextUnit(const QString& value);
  bool UsePanelStyle() const { return FUsePanelStyle; }
  void SetUsePanelStyle(bool value);
  float Scale() const { return FScale; }
  void SetScale(float value);
  int Resolution() const { return FResolution; }
  void SetResolution(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // The labels' font and colour (the editor sets "Tahoma" at 9 pixels).
  const TFont& RulerFont() const { return FRulerFont; }
  void SetRulerFont(const TFont& value);

  // The mouse position along the ruler (view pixels); MoveCursorLine shows it.
  int CursorPos = 0;
  void MoveCursorLine();
  bool CursorLineShown() const { return FCursorDrawn; }

  // Redraws the scale into the backing picture (the cursor line goes with it).
  virtual void DrawScale() = 0;
  // The backing picture, the scale redrawn first when a setting changed since.
  const QImage& Picture();
  // Runs after the panel painting; the scale painter unless replaced.
  std::function<void()> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Marks the scale for a redraw.
  void Repaint();
  // Redraws the scale into the backing picture when it is marked or has the wrong size.
  void BringUpToDate();
  // Starts a scale drawing: a picture of the ruler's size with its face and edges, the
  // labels' font and colour on the painter.
  void BeginScale(QPainter& painter);
  QColor TickColour() const;
  // Where the cursor line for position pos lies across the picture, and its direction.
  virtual int CursorLinePos(int pos) const = 0;
  virtual bool CursorLineVertical() const = 0;

  int FScalaFactor = 2;
  int FScalaFontSize = 6;
  double FScalaTextIncrement = 1.0;
  bool FScalaShowText = true;
  TColor FScalaColor = clBlack;
  QString FTextUnit = QStringLiteral("mm");
  bool FUsePanelStyle = true;
  float FScale = 1.0f;
  int FResolution = 0;
  TColor FColor = clBtnFace;
  TFont FRulerFont;
  int FPrevCursorPos = 0;
  bool FCursorDrawn = false;
  bool FStale = true;
  QImage FPicture;
};

class THorizRuler : public TCustomRuler {
  Q_OBJECT

 public:
  explicit THorizRuler(QWidget* parent = nullptr);

  // Position of tick 0: the base offset set here plus the 15-pixel corner box.
  int ScalaOffset() const { return FBaseOffset + kCornerWidth; }
  void SetScalaOffset(int value);
  TPlace ScalaEdgePos() const { return FScalaEdgePos; }
  void SetScalaEdgePos(TPlace value);
  bool ShowUnit() const { return FShowUnit; }
  void SetShowUnit(bool value);

  void DrawScale() override;

  static constexpr int kCornerWidth = 15;

 protected:
  int CursorLinePos(int pos) const override { return pos + kCornerWidth; }
  bool CursorLineVertical() const override { return true; }

 private:
  int FBaseOffset = 100;
  TPlace FScalaEdgePos = TPlace::plTop;
  bool FShowUnit = true;
};

}  // namespace zant::editor
