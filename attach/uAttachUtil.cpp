/*
 * Places a rectangle along one axis of another while keeping its size, and gives a folder path a
 * trailing separator.
 */
#include "uAttachUtil.h"

#include "uRects.h"

namespace zant::attach {

void CenterRectHorz(TRect& R, const TRect& Outer) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  // E.g. width 100 in an Outer from 10 to 211 (width 201): left = 10 + 101/2 = 60, right 160.
  R.Left = Outer.Left + (RectWidth(Outer) - w) / 2;
  R.Top = Outer.Top;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
}

void CenterRectVert(TRect& R, const TRect& Outer) {
  const int32_t w = RectWidth(R), h = RectHeight(R);
  R.Left = Outer.Left;
  R.Top = Outer.Top + (RectHeight(Outer) - h) / 2;
  R.Right = R.Left + w;
  R.Bottom = R.Top + h;
}

QString AddBackslash(const QString& text) {
  // Folders on this system are separated by "/".
  if (text.isEmpty() || text.endsWith('/')) return text;
  return text + '/';
}

}  // namespace zant::attach
