// The zoom buttons of the editor's own tool windows (the lasso and the warping window):
// each window steps its preview's scale by its own amount between its own limits and fits
// the picture into the room it leaves for it.
#pragma once

class QPushButton;
class QString;
class QWidget;

namespace zant {
class TImgView32;
}

namespace zant::editor {

// How far one press of a zoom button moves a preview's scale, and where stepping stops.
struct TZoomSteps {
  double Step;
  double Most;   // zooming in stops once the scale is at or above this
  double Least;  // zooming out stops once the scale is at or below this
};

// Steps view's scale up by steps.Step unless it already is at steps.Most or above.
// Returns whether the scale changed, so a caller redraws only then.
bool StepZoomIn(TImgView32& view, const TZoomSteps& steps);
// Steps view's scale down by steps.Step unless it already is at steps.Least or below, or
// the step would take it to zero or less: the picture never zooms away to nothing.
// Returns whether the scale changed.
bool StepZoomOut(TImgView32& view, const TZoomSteps& steps);

// The scale at which a pictureWidth x pictureHeight picture fits a roomWidth x roomHeight
// room, the tighter side deciding. An empty picture gives 0; a room smaller than nothing
// gives 0 or less, which the caller refuses or replaces by its own least scale.
double FitScale(int pictureWidth, int pictureHeight, int roomWidth, int roomHeight);


}  // namespace zant::editor
