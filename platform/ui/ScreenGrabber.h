// Reading what the screen shows, for the screen capture window: the screen's place on
// the desktop and a picture of all of it. On X11 Qt reads the screen itself; on Wayland
// only the desktop portal may, so the grab goes through it and its answer comes later,
// while the caller's window goes on. Tests give a fake.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

namespace zant {

class IScreenGrabber {
 public:
  virtual ~IScreenGrabber() = default;
  // The screen in desktop coordinates (the primary screen).
  virtual QRect ScreenRect() const = 0;
  // Receives the grabbed screen: ScreenRect() in size, or null with why when the screen
  // cannot be read.
  using TGrabbed = std::function<void(const QImage& screen, const QString& error)>;
  // Reads the whole screen and hands the picture to done on the calling thread, at once
  // or once the desktop has answered (a minute at most); never waits in a loop of its own.
  virtual void GrabScreen(TGrabbed done) = 0;
};

class TQtScreenGrabber : public IScreenGrabber {
 public:
  QRect ScreenRect() const override;
  void GrabScreen(TGrabbed done) override;
};

}  // namespace zant
