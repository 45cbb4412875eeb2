// The starter decoration pictures: borders laid over a whole photo, textures for
// backgrounds, stamps (icons) placed on a photo, and outline masks with their list
// thumbnails. Each is drawn from scratch, the same way on every run.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace zant::content {

struct TArtPicture {
  QString name;  // file name without extension
  QImage image;
};

// Borders: 800 x 600, transparent in the middle, stretched over the canvas.
std::vector<TArtPicture> DrawBorders();
// Textures: 512 x 512, opaque, for backgrounds.
std::vector<TArtPicture> DrawTextures();
// Stamps: 256 x 256 with alpha.
std::vector<TArtPicture> DrawStamps();
// Outline masks: 400 x 400 white pictures that are transparent where the photo shows
// (the outline window inverts them into a grey mask); thumbnail = the shape as the list
// shows it.
struct TMaskArt {
  QString name;
  QImage mask;
  QImage thumbnail;
};
std::vector<TMaskArt> DrawMasks();

}  // namespace zant::content
