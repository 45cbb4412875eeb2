/*
 * Steps a preview's scale up or down by a fixed amount within given limits, and computes the scale
 * at which a picture fits a room.
 */
#include "ToolZoom.h"

#include <QPushButton>
#include <algorithm>

#include "ImageView.h"

namespace zant::editor {

bool StepZoomIn(TImgView32& view, const TZoomSteps& steps) {
  if (view.Scale() >= steps.Most) return false;
  view.SetScale(view.Scale() + steps.Step);
  return true;
}

bool StepZoomOut(TImgView32& view, const TZoomSteps& steps) {
  const double scale = view.Scale();
  // With Step 0.25 at scale 0.25, the step would reach 0, so it is refused even when Least is
  // lower.
  if (scale <= steps.Least || scale - steps.Step <= 0) return false;
  view.SetScale(scale - steps.Step);
  return true;
}

double FitScale(int pictureWidth, int pictureHeight, int roomWidth, int roomHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 0;
  return std::min(double(roomWidth) / pictureWidth, double(roomHeight) / pictureHeight);
}

}  // namespace zant::editor
