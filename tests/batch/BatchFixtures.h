// Small photos and folders the batch tests work on.
#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include "Bitmap32.h"
#include "CameraPhotos.h"
#include "uBatchSettings.h"
#include "ZantTestSupport.h"

namespace zant::batch::test {

using zant::test::NewFolder;

// A w x h picture with a gradient, so that turns, flips and filters show.
TBitmap32 MakeGradient(int32_t w, int32_t h);
// Saves MakeGradient(w, h) as folder + name (format by extension); returns the path.
QString WritePhoto(const QString& folder, const QString& name, int32_t w, int32_t h);
// Bytes of a file (empty when missing).
QByteArray FileBytes(const QString& path);
using zant::test::MakeDng;
// Settings with every value away from its default; the logo files are named logoFolder +
// "0.png" .. "3.png".
TBatchSettings EverySettingChanged(const QString& logoFolder);
// Runs ImageMagick's identify with a format string; "" when it fails.
QString Identify(const QString& format, const QString& path);
// Waits (at most a minute) until Qt says thread has finished, without joining it: the
// caller learns of the end only through Qt's own locks, as a window does from the
// finished signal, which the thread checker cannot see. False when it has not ended.
bool EndedAsQtTells(const QThread& thread);

}  // namespace zant::batch::test
