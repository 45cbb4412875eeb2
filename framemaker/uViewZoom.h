// The frame maker's view zoom after each of its zoom commands.
#pragma once

namespace zant::framemaker {

// The zoom of the view after one of the zoom commands: 0 in (+0.1 up to 5), 1 one to
// one, 2 out (-0.1 down to 0.2), 3 fit. Fit makes the picture fill the view less a
// 20-pixel margin by a whole multiple (rounded, halves to even), as pixel-exact guides
// read best; a picture larger than the view fits by the fraction instead, since a whole
// multiple would be 0 and show nothing. Other kinds keep current.
double ZoomScale(int kind, double current, int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);

}  // namespace zant::framemaker
