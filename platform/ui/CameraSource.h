// A PC camera as the webcam window needs it: the video input devices (a list that
// follows plugging and unplugging), one connected device, its live frames and the
// newest frame to keep. Programs use Qt Multimedia; tests give a fake that makes frames.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace zant {

struct TCameraDevice {
  QByteArray Id;  // stays the same while the device is plugged in
  QString Name;
};

class ICameraSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // The video input devices, in the system's order.
  virtual std::vector<TCameraDevice> Devices() const = 0;
  // Connects the device with this id (the previous one is let go); false when there is
  // no such device or it cannot be opened.
  [[nodiscard]] virtual bool Connect(const QByteArray& id) = 0;
  // The connected device's id; empty when none.
  virtual QByteArray ConnectedId() const = 0;
  // Starts or stops the frames of the connected device; Start is false without one.
  [[nodiscard]] virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual bool Running() const = 0;
  // The newest frame that arrived; null before the first.
  virtual QImage CurrentFrame() const = 0;

 signals:
  void DevicesChanged();
  void FrameArrived(const QImage& frame);
};

// The system's cameras through Qt Multimedia (V4L2 devices through its FFmpeg backend).
class TQtCameraSource : public ICameraSource {
  Q_OBJECT
 public:
  explicit TQtCameraSource(QObject* parent = nullptr);
  ~TQtCameraSource() override;

  std::vector<TCameraDevice> Devices() const override;
  [[nodiscard]] bool Connect(const QByteArray& id) override;
  QByteArray ConnectedId() const override;
  [[nodiscard]] bool Start() override;
  void Stop() override;
  bool Running() const override;
  QImage CurrentFrame() const override;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// Selects Qt Multimedia's FFmpeg backend for this process unless the user chose one, so
// cameras work without GStreamer plug-ins. Call before the application object exists.
void PreferFFmpegMediaBackend();

}  // namespace zant
