/*
 * Draws the suite's application icons. Each picture is laid out on a 256-unit square that
 * DrawProgramIcon scales to the requested pixel size. DrawProgramIcon compares the program name
 * against a fixed set of exact names and calls that program's picture function. A name that
 * matches none of them gets Plain. Every picture starts with Tile for the rounded, shaded
 * background and then adds motifs, mostly the shared Photo print. Helpers undo their own
 * transforms with save/restore or a matching translate, so later drawing lands in the same
 * 256-unit space.
 */
#include "ProgramIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ArtKit.h"

namespace zant::content {
namespace {

// Every icon is drawn on a 256-unit square and scaled, so all sizes show the same shape.
constexpr double kUnit = 256.0;

// Paints the rounded background tile, inset 12 units on each side. A translucent black copy is
// drawn first at the resting place. The gradient tile and its white rim are then drawn 4 units
// higher, so the shadow shows below the tile. The final translate undoes the lift, but the white
// 3-wide pen stays set, so callers that fill shapes switch to Qt::NoPen first.
void Tile(QPainter& p, QColor top, QColor bottom) {
  QLinearGradient g(0, 0, 0, kUnit);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(12, 12, kUnit - 24, kUnit - 24), 44, 44);
  p.fillPath(tile, QColor(0, 0, 0, 50));
  p.translate(0, -4);
  p.fillPath(tile, g);
  p.setPen(QPen(QColor(255, 255, 255, 90), 3));
  p.drawPath(tile);
  p.translate(0, 4);
}

// A small landscape photo: white print, sky, sun and two hills.
void Photo(QPainter& p, QRectF r, double turn = 0) {
  // The print is rotated about the centre of r, so a turned photo still sits centred where r was.
  // The matching restore also drops the pen, brush and clip set here.
  p.save();
  p.translate(r.center());
  p.rotate(turn);
  const QRectF print(-r.width() / 2, -r.height() / 2, r.width(), r.height());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(print.translated(3, 5), 6, 6);
  p.setBrush(QColor(250, 250, 246));
  p.drawRoundedRect(print, 6, 6);
  // The white border is 7% of the width on every side. For example, r 150 wide gives m = 10.5, so
  // the picture area is 129 by 99 for a 150x120 print.
  const double m = r.width() * 0.07;
  const QRectF pic = print.adjusted(m, m, -m, -m);
  QLinearGradient sky(pic.topLeft(), pic.bottomLeft());
  sky.setColorAt(0, QColor(96, 170, 236));
  sky.setColorAt(1, QColor(196, 228, 250));
  p.setBrush(sky);
  p.drawRect(pic);
  // The clip keeps the sun and the hills inside the picture area and off the white border.
  p.setClipRect(pic);
  p.setBrush(QColor(255, 208, 64));
  p.drawEllipse(QPointF(pic.left() + pic.width() * 0.72, pic.top() + pic.height() * 0.3), pic.width() * 0.11,
                pic.width() * 0.11);
  QPainterPath hills;
  hills.moveTo(pic.bottomLeft());
  hills.lineTo(pic.left(), pic.top() + pic.height() * 0.7);
  hills.quadTo(pic.left() + pic.width() * 0.3, pic.top() + pic.height() * 0.35, pic.left() + pic.width() * 0.55,
               pic.top() + pic.height() * 0.72);
  hills.quadTo(pic.left() + pic.width() * 0.8, pic.top() + pic.height() * 0.5, pic.right(),
               pic.top() + pic.height() * 0.68);
  hills.lineTo(pic.bottomRight());
  hills.closeSubpath();
  p.setBrush(QColor(70, 160, 80));
  p.drawPath(hills);
  p.restore();
}

// Uses fixed tile coordinates, so it only fits the Editor layout. After rotate(-45) the +x axis
// points up and to the right, so the tip at x = 46 aims that way. The eraser at negative x points
// down and to the left.
void Pencil(QPainter& p) {
  p.save();
  p.translate(178, 168);
  p.rotate(-45);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRect(QRectF(-54, -9, 92, 22));
  p.setBrush(QColor(255, 196, 40));
  p.drawRect(QRectF(-56, -11, 80, 22));
  p.setBrush(QColor(240, 120, 130));
  p.drawRect(QRectF(-68, -11, 14, 22));
  QPainterPath tip;
  tip.moveTo(24, -11);
  tip.lineTo(46, 0);
  tip.lineTo(24, 11);
  tip.closeSubpath();
  p.setBrush(QColor(240, 214, 170));
  p.drawPath(tip);
  p.setBrush(QColor(50, 50, 50));
  p.drawEllipse(QPointF(42, 0), 4, 4);
  p.restore();
}

void Editor(QPainter& p) {
  Tile(p, QColor(66, 133, 244), QColor(25, 80, 190));
  // The photo is drawn before the pencil so the pencil lies across it.
  Photo(p, QRectF(44, 56, 150, 120), -6);
  Pencil(p);
}

void Story(QPainter& p) {
  Tile(p, QColor(255, 160, 70), QColor(220, 96, 40));
  // The pen is cleared because Tile leaves its white outline pen active.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 50));
  p.drawRoundedRect(QRectF(62, 46, 136, 176), 8, 8);
  p.setBrush(QColor(255, 252, 244));
  p.drawRoundedRect(QRectF(58, 40, 136, 176), 8, 8);
  Photo(p, QRectF(72, 54, 108, 74));
  Photo(p, QRectF(72, 136, 50, 46));
  p.setBrush(QColor(220, 120, 70));
  // Three caption bars beside the small photo, 14 units apart. Each is 10 units shorter than the
  // one above: 50, 40, 30.
  for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(130, 142 + i * 14, 50 - i * 10, 6), 3, 3);
}

void Batch(QPainter& p) {
  Tile(p, QColor(76, 190, 110), QColor(30, 130, 70));
  // The three prints are drawn back to front, each lower and turned further clockwise, so they
  // read as a fanned stack.
  Photo(p, QRectF(70, 50, 120, 92), -12);
  Photo(p, QRectF(66, 66, 120, 92), -4);
  Photo(p, QRectF(64, 84, 120, 92), 4);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255));
  QPainterPath arrow;
  arrow.moveTo(150, 190);
  arrow.lineTo(196, 190);
  arrow.lineTo(196, 174);
  arrow.lineTo(226, 202);
  arrow.lineTo(196, 230);
  arrow.lineTo(196, 214);
  arrow.lineTo(150, 214);
  arrow.closeSubpath();
  p.drawPath(arrow);
}

void Attach(QPainter& p) {
  Tile(p, QColor(156, 100, 220), QColor(96, 50, 170));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRoundedRect(QRectF(44, 44, 168, 168), 10, 10);
  // A 2x2 grid, with i % 2 giving the column and i / 2 the row, on a 78-unit step. For example, i
  // = 3 gives the print at (130, 130).
  for (int i = 0; i < 4; ++i) Photo(p, QRectF(52 + (i % 2) * 78, 52 + (i / 2) * 78, 74, 74));
}

void FrameMaker(QPainter& p) {
  Tile(p, QColor(140, 96, 60), QColor(86, 54, 30));
  QLinearGradient gold(50, 50, 206, 206);
  gold.setColorAt(0, QColor(255, 230, 140));
  gold.setColorAt(0.5, QColor(214, 160, 50));
  gold.setColorAt(1, QColor(255, 220, 120));
  QPainterPath frame;
  frame.addRoundedRect(QRectF(46, 46, 164, 164), 6, 6);
  frame.addRect(QRectF(76, 76, 104, 104));
  // With odd-even filling, the inner square becomes a hole, so only the gold ring between the two
  // rectangles is painted.
  frame.setFillRule(Qt::OddEvenFill);
  p.setPen(QPen(QColor(120, 80, 20), 2));
  p.setBrush(gold);
  p.drawPath(frame);
  // The photo is drawn after the frame and is 6 units larger on each side than the hole. Its white
  // border therefore lies over the inner edge of the gold ring.
  Photo(p, QRectF(70, 70, 116, 116));
  p.setPen(QPen(QColor(160, 110, 30), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(76, 76, 104, 104));
}

void Movie(QPainter& p) {
  Tile(p, QColor(236, 80, 80), QColor(170, 30, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 34));
  p.drawRoundedRect(QRectF(40, 62, 176, 132), 10, 10);
  p.setBrush(QColor(250, 250, 250));
  // Eight sprocket holes each along the top and bottom edges, 21 units apart. They run from x = 50
  // to 209, inside the 40 to 216 film strip.
  for (int i = 0; i < 8; ++i) {
    p.drawRoundedRect(QRectF(50 + i * 21, 68, 12, 10), 2, 2);
    p.drawRoundedRect(QRectF(50 + i * 21, 178, 12, 10), 2, 2);
  }
  Photo(p, QRectF(52, 86, 152, 86));
  p.setBrush(QColor(255, 255, 255, 235));
  QPainterPath play;
  play.moveTo(112, 106);
  play.lineTo(152, 129);
  play.lineTo(112, 152);
  play.closeSubpath();
  p.drawPath(play);
}

void Album(QPainter& p, bool pages) {
  Tile(p, QColor(40, 180, 190), QColor(20, 110, 130));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 50));
  p.drawRoundedRect(QRectF(40, 70, 180, 132), 8, 8);
  p.setBrush(QColor(250, 246, 236));
  QPainterPath left, right;
  left.moveTo(128, 78);
  left.quadTo(90, 60, 38, 70);
  left.lineTo(38, 192);
  left.quadTo(90, 182, 128, 200);
  left.closeSubpath();
  right.moveTo(128, 78);
  right.quadTo(166, 60, 218, 70);
  right.lineTo(218, 192);
  right.quadTo(166, 182, 128, 200);
  right.closeSubpath();
  p.drawPath(left);
  p.drawPath(right);
  Photo(p, QRectF(50, 88, 66, 56), -4);
  // pages = true shows a second photo on the right page. Otherwise a play triangle appears, in the
  // tile's bottom colour.
  if (pages) {
    Photo(p, QRectF(140, 88, 66, 56), 4);
  } else {
    p.setBrush(QColor(20, 110, 130));
    QPainterPath play;
    play.moveTo(160, 110);
    play.lineTo(192, 130);
    play.lineTo(160, 150);
    play.closeSubpath();
    p.drawPath(play);
  }
  // The spine is drawn last so it sits over the inner edges of both pages.
  p.setPen(QPen(QColor(200, 190, 170), 2));
  p.drawLine(QPointF(128, 80), QPointF(128, 198));
}

void Plain(QPainter& p) {
  Tile(p, QColor(130, 140, 160), QColor(80, 90, 110));
  Photo(p, QRectF(48, 60, 160, 128));
}

}  // namespace

QImage DrawProgramIcon(const QString& program, int size) {
  QImage image = NewCanvas(size, size);
  QPainter p(&image);
  PrepareForArt(p);
  // Maps the 256-unit design onto the canvas. For example, size 48 gives a scale of 0.1875, so the
  // tile inset of 12 units becomes 2.25 pixels.
  p.scale(size / kUnit, size / kUnit);
  if (program == QLatin1String("ZantPhotoEditor")) Editor(p);
  else if (program == QLatin1String("ZantPhotoStory")) Story(p);
  else if (program == QLatin1String("ZantBatchEditor")) Batch(p);
  else if (program == QLatin1String("ZantPhotoAttach")) Attach(p);
  else if (program == QLatin1String("ZantFrameMaker")) FrameMaker(p);
  else if (program == QLatin1String("ZantMakeMovie")) Movie(p);
  else if (program == QLatin1String("ZantAlbum_page")) Album(p, true);
  else if (program == QLatin1String("ZantAlbum")) Album(p, false);
  else Plain(p);
  // Ends painting before the image is returned.
  p.end();
  return image;
}

}  // namespace zant::content
