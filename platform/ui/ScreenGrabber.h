// Reading what the screen shows, for the screen capture window: the screen's place on
// the desktop and a picture of all of it. On X11 Qt reads the screen itself; on Wayland
// only the desktop portal may, so the grab goes through it. Tests give a fake.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace zant {

class IScreenGrabber {
 public:
  virtual ~IScreenGrabber() = default;
  // The screen in desktop coordinates (the primary screen).
  virtual QRect ScreenRect() const = 0;
  // A picture of the whole screen, ScreenRect() in size; null with *error set when the
  // screen cannot be read.
  virtual QImage GrabScreen(QString* error) = 0;
};

class TQtScreenGrabber : public IScreenGrabber {
 public:
  QRect ScreenRect() const override;
  QImage GrabScreen(QString* error) override;
};

}  // namespace zant
