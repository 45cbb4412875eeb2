// Album packages for the viewer tests, made by the editor's maker from small generated
// photos, and a stand-in sound output that takes music as fast as it comes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "Bitmap32.h"
#include "MusicPlayer.h"

namespace zant::viewers {
class TAlbumForm;
class TMenuImage;
}  // namespace zant::viewers

class QObject;

namespace zant::test {

struct TAlbumFixture {
  QString Folder;       // the album folder, with trailing "/"
  QString ProgramPath;  // where the viewer program of the package lies
  QStringList Sources;  // the photos the package was made from
};

// The colour of generated photo i.
TColor32 PhotoColor(int i);
// A package of `photos` PNG photos of w x h in PhotoColor(i), with the given music files.
TAlbumFixture MakeAlbumPackage(int photos, const QStringList& music = {}, int seconds = 1, int w = 40, int h = 30,
                               const QByteArray& viewer = "viewer");
// A package made by the editor's album maker from photo files as they are.
TAlbumFixture MakeAlbumOf(const QStringList& photos, int seconds = 1);
// A w x h PNG whose left half lets everything through (stored black, alpha 0) and whose
// right half is red at half strength (alpha 128): what a page shows under it tells
// whether the viewer honours the file's transparency.
QString WriteSeeThroughPng(const QString& folder, int w = 40, int h = 30);
// Whether a row of a shown picture looks like WriteSeeThroughPng's on a white page:
// white where it lets all through, pink where half, never black nor solid red.
::testing::AssertionResult SeeThroughOnWhite(const TBitmap32& shown, int y);
// A short stereo WAV file.
QString WriteWav(const QString& folder, const QString& name, int frames = 2000);
QString WriteBytes(const QString& folder, const QString& name, const QByteArray& bytes);

// The slide timer's interval ran out: its step runs now.
void TimedStep(viewers::TAlbumForm& form);
// Whether the viewer's slide timer runs.
bool SlideTimerActive(const viewers::TAlbumForm& form);
// The viewer's text under its menu pictures ("앨범 1/5").
QString PlayInfo(const viewers::TAlbumForm& form);
// Clicks the menu picture of that name in a viewer window.
void ClickMenuImage(const QObject* window, const QString& name);
// The colour at the middle of a picture.
inline TColor32 Middle(const TBitmap32& b) { return b.Pixel(b.Width() / 2, b.Height() / 2); }

// Installs a sound output that drains every track in the event loop, counting what it
// started, for the lifetime of this object.
class TFakeSound {
 public:
  TFakeSound();
  ~TFakeSound();
  int Started = 0;
};

}  // namespace zant::test
