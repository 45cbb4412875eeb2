/*
 * Puts the system's cameras behind ICameraSource through Qt Multimedia. The capture session feeds
 * one video sink, and each frame the sink gets is turned into an image, kept as the newest and
 * sent on through FrameArrived. Connect swaps the camera inside that session, while the device
 * list and its change signal come straight from QMediaDevices.
 */
#include "CameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace zant {

struct TQtCameraSource::TState {
  QMediaDevices devices;
  QMediaCaptureSession session;
  QVideoSink sink;
  std::unique_ptr<QCamera> camera;
  QImage last;
};

TQtCameraSource::TQtCameraSource(QObject* parent) : ICameraSource(parent), F(std::make_unique<TState>()) {
  F->session.setVideoSink(&F->sink);
  connect(&F->devices, &QMediaDevices::videoInputsChanged, this, &ICameraSource::DevicesChanged);
  connect(&F->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    QImage image = frame.toImage();
    // A frame that cannot be turned into an image is dropped, so the newest good frame stays.
    if (image.isNull()) return;
    F->last = image;
    emit FrameArrived(image);
  });
}

TQtCameraSource::~TQtCameraSource() {
  if (F->camera) F->camera->stop();
}

std::vector<TCameraDevice> TQtCameraSource::Devices() const {
  std::vector<TCameraDevice> list;
  for (const QCameraDevice& d : QMediaDevices::videoInputs()) list.push_back({d.id(), d.description()});
  return list;
}

bool TQtCameraSource::Connect(const QByteArray& id) {
  for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
    if (d.id() != id) continue;
    if (F->camera) F->camera->stop();
    // The session lets go of the old camera before the assignment below destroys it.
    F->session.setCamera(nullptr);
    F->camera = std::make_unique<QCamera>(d);
    F->session.setCamera(F->camera.get());
    // Clears the old device's frame, so CurrentFrame is null until the new one delivers.
    F->last = QImage();
    // Only reports whether the device opened; the frames begin with Start.
    return F->camera->error() == QCamera::NoError;
  }
  return false;
}

QByteArray TQtCameraSource::ConnectedId() const { return F->camera ? F->camera->cameraDevice().id() : QByteArray(); }

bool TQtCameraSource::Start() {
  if (!F->camera) return false;
  F->camera->start();
  return F->camera->error() == QCamera::NoError;
}

void TQtCameraSource::Stop() {
  if (F->camera) F->camera->stop();
}

bool TQtCameraSource::Running() const { return F->camera && F->camera->isActive(); }

QImage TQtCameraSource::CurrentFrame() const { return F->last; }

void PreferFFmpegMediaBackend() {
  // A backend the user already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

}  // namespace zant
