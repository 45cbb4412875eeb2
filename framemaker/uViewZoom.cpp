/*
 * Computes the view's next zoom factor from a command, the current factor and the view and picture
 * sizes, keeping no state between calls.
 */
#include "framemaker/uViewZoom.h"

#include <algorithm>

#include "Arith.h"

namespace zant::framemaker {

double ZoomScale(int kind, double current, int viewWidth, int viewHeight, int pictureWidth, int pictureHeight) {
  switch (kind) {
    case 0: return current >= 5 ? current : current + 0.1;
    case 1: return 1;
    case 2: return current <= 0.2 ? current : current - 0.1;
    case 3: {
      if (pictureWidth <= 0 || pictureHeight <= 0) return current;
      // A 520 by 420 view and a 100 by 100 picture give rw 5 and rh 4, so fit returns 4.
      const double rw = double(viewWidth - 20) / pictureWidth;
      const double rh = double(viewHeight - 20) / pictureHeight;
      const double exact = std::min(rw, rh);
      if (exact < 1) return std::max(exact, 0.001);  // the view's own smallest scale
      return double(std::min(Round(rw), Round(rh)));
    }
    default: return current;
  }
}

}  // namespace zant::framemaker
