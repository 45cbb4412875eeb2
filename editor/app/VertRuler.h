// The ruler along the left edge of the editor's canvas: the top ruler turned on its side
// (same ticks, labels and cursor line, see HorizRuler.h), with labels written one
// character per line and no corner box.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

#include "Fonts.h"
#include "HorizRuler.h"
#include "Types.h"

namespace zant::editor {

enum class TPlaceVert : uint8_t { plLeft, plRight };

class TVertRuler : public QWidget {
  Q_OBJECT

 public:
  explicit TVertRuler(QWidget* parent = nullptr);

  int ScalaFactor() const { return FScalaFactor; }
  void SetScalaFactor(int value);
  int ScalaFontSize() const { return FScalaFontSize; }
  void SetScalaFontSize(int value);
  int ScalaOffset() const { return FScalaOffset; }
  void SetScalaOffset(int value);
  double ScalaTextIncrement() const { return FScalaTextIncrement; }
  void SetScalaTextIncrement(double value);
  bool ScalaShowText() const { return FScalaShowText; }
  void SetScalaShowText(bool value);
  TColor ScalaColor() const { return FScalaColor; }
  void SetScalaColor(TColor value);
  TPlaceVert ScalaEdgePos() const { return FScalaEdgePos; }
  void SetScalaEdgePos(TPlaceVert value);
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
  const TFont& RulerFont() const { return FRulerFont; }
  void SetRulerFont(const TFont& value);

  // The mouse position along the ruler (view pixels); MoveCursorLine shows it.
  int CursorPos = 0;
  void MoveCursorLine();
  bool CursorLineShown() const { return FCursorDrawn; }

  // Redraws the scale into the backing picture (the cursor line goes with it).
  void DrawScale();
  const QImage& Picture() const { return FPicture; }
  // Runs after the panel painting; the scale painter unless replaced.
  std::function<void()> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Repaint();

  int FScalaFactor = 2;
  int FScalaFontSize = 6;
  int FScalaOffset = 100;
  double FScalaTextIncrement = 1.0;
  bool FScalaShowText = true;
  TColor FScalaColor = clBlack;
  TPlaceVert FScalaEdgePos = TPlaceVert::plLeft;
  QString FTextUnit = QStringLiteral("mm");
  bool FUsePanelStyle = true;
  float FScale = 1.0f;
  int FResolution = 0;
  TColor FColor = clBtnFace;
  TFont FRulerFont;
  int FPrevCursorPos = 0;
  bool FCursorDrawn = false;
  QImage FPicture;
};

}  // namespace zant::editor
