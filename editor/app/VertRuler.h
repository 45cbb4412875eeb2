// The ruler along the left edge of the editor's canvas: the top ruler turned on its side
// (same ticks, labels and cursor line, see HorizRuler.h), with labels written one
// character per line and no corner box.
#pragma once

#include "HorizRuler.h"

namespace zant::editor {

enum class TPlaceVert : uint8_t { plLeft, plRight };

class TVertRuler : public TCustomRuler {
  Q_OBJECT

 public:
  explicit TVertRuler(QWidget* parent = nullptr);

  // Position of tick 0 from the top.
  int ScalaOffset() const { return FScalaOffset; }
  void SetScalaOffset(int value);
  TPlaceVert ScalaEdgePos() const { return FScalaEdgePos; }
  void SetScalaEdgePos(TPlaceVert value);

  void DrawScale() override;

 protected:
  int CursorLinePos(int pos) const override { return pos; }
  bool CursorLineVertical() const override { return false; }

 private:
  int FScalaOffset = 100;
  TPlaceVert FScalaEdgePos = TPlaceVert::plLeft;
};

}  // namespace zant::editor
