// Stamps (icons) and outline masks of the starter content.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

#include "ArtKit.h"
#include "StarterPictures.h"

namespace zant::content {
namespace {

// Stamp canvas side in pixels; kC is its centre, 128.
constexpr int kStamp = 256;
constexpr double kC = kStamp / 2.0;

// A light outline and a soft drop shadow make a stamp readable on any photo.
void Sticker(QPainter& p, const QPainterPath& shape, const QBrush& fill, QColor outline = QColor(255, 255, 255)) {
  p.save();
  // The shadow is the shape itself, filled 4 right and 6 down at alpha 60. It is drawn first so
  // the rim and fill cover most of it.
  p.translate(4, 6);
  p.fillPath(shape, QColor(0, 0, 0, 60));
  p.restore();
  // The 8-pixel pen is centred on the outline. The fill drawn after it covers the inner half,
  // leaving a 4-pixel rim outside the shape.
  p.setPen(QPen(outline, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.fillPath(shape, fill);
}

QBrush Shine(QColor colour) {
  // The gradient centre sits up and left of the middle, at (102.4, 76.8), with radius 140.8. The
  // shape is lighter there and darker toward the lower right.
  QRadialGradient g(kC * 0.8, kC * 0.6, kC * 1.1);
  g.setColorAt(0, colour.lighter(135));
  g.setColorAt(1, colour.darker(115));
  return g;
}

void Gloss(QPainter& p, QPointF at, double rx, double ry) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 110));
  // A translucent white ellipse drawn on top of a finished sticker as a highlight.
  p.drawEllipse(at, rx, ry);
}

void HeartRed(QPainter& p) {
  Sticker(p, HeartPath(kC, kC + 6, 200), Shine(QColor(226, 36, 72)));
  Gloss(p, QPointF(82, 92), 22, 14);
}

void HeartsTwo(QPainter& p) {
  Sticker(p, HeartPath(100, 118, 150), Shine(QColor(250, 120, 160)));
  // The second heart is drawn after the first, so its rim and fill overlap the first heart.
  Sticker(p, HeartPath(160, 150, 130), Shine(QColor(220, 40, 90)));
  Gloss(p, QPointF(72, 84), 14, 9);
}

void StarGold(QPainter& p) {
  Sticker(p, StarPath(kC, kC + 8, 118, 50), Shine(QColor(255, 196, 30)));
  Gloss(p, QPointF(110, 96), 16, 10);
}

void Sparkles(QPainter& p) {
  const QColor gold(255, 210, 60);
  Sticker(p, StarPath(110, 120, 90, 18, 4), Shine(gold));
  Sticker(p, StarPath(190, 70, 44, 9, 4), Shine(gold));
  Sticker(p, StarPath(186, 190, 34, 7, 4), Shine(gold));
}

QPainterPath RoundBalloon() {
  QPainterPath path;
  path.addEllipse(QRectF(20, 28, 216, 160));
  QPainterPath tail;
  tail.moveTo(70, 160);
  tail.lineTo(44, 236);
  tail.lineTo(120, 176);
  tail.closeSubpath();
  // Uniting the tail with the ellipse gives one outline, so the sticker rim runs around balloon
  // and tail together.
  return path.united(tail);
}

void Dots3(QPainter& p, QPointF c) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 90, 110));
  // Three dots, 36 apart, centred on c.
  for (int i = -1; i <= 1; ++i) p.drawEllipse(c + QPointF(i * 36, 0), 11, 11);
}

void SpeechRound(QPainter& p) {
  Sticker(p, RoundBalloon(), QColor(255, 255, 255), QColor(60, 60, 80));
  Dots3(p, QPointF(128, 108));
}

void SpeechCloud(QPainter& p) {
  QPainterPath cloud;
  const QPointF bumps[] = {{70, 110}, {110, 74}, {160, 72}, {198, 108}, {180, 150}, {128, 160}, {76, 150}};
  for (const QPointF& b : bumps) cloud.addEllipse(b, 48, 42);
  cloud.addEllipse(QPointF(128, 116), 80, 50);
  // Winding fill, then simplified, merges the overlapping ellipses into one outline, so the rim
  // does not run through the inside of the cloud.
  cloud.setFillRule(Qt::WindingFill);
  cloud = cloud.simplified();
  // The two tail bubbles are added after the merge and lie below the cloud. They keep their own
  // outlines when the path is simplified again.
  cloud.addEllipse(QPointF(70, 210), 14, 12);
  cloud.addEllipse(QPointF(48, 236), 9, 8);
  cloud.setFillRule(Qt::WindingFill);
  Sticker(p, cloud.simplified(), QColor(250, 252, 255), QColor(110, 140, 190));
  Dots3(p, QPointF(128, 114));
}

void SpeechShout(QPainter& p) {
  QPainterPath burst = StarPath(kC, kC - 6, 120, 84, 14, 0.1);
  Sticker(p, burst, Shine(QColor(255, 220, 40)), QColor(220, 60, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 50, 40));
  // The exclamation mark: a rounded bar and a dot, in red on the burst.
  p.drawRoundedRect(QRectF(116, 62, 24, 88), 10, 10);
  p.drawEllipse(QPointF(128, 176), 14, 14);
}

void Petals(QPainter& p, QPointF c, int count, double r, double w, const QBrush& fill, double turn = 0) {
  for (int k = 0; k < count; ++k) {
    p.save();
    p.translate(c);
    // Each petal is an ellipse w wide and r long, reaching from the centre out to r. It is turned
    // by 360 / count per petal, plus turn.
    p.rotate(turn + k * 360.0 / count);
    QPainterPath petal;
    petal.addEllipse(QRectF(-w / 2, -r, w, r));
    // A faint dark fill under each petal, then the white-edged fill drawn over it.
    p.fillPath(petal, QColor(0, 0, 0, 30));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(fill);
    p.drawPath(petal);
    p.restore();
  }
}

void Daisy(QPainter& p) {
  // Fourteen petals first, then the centre disc over their inner ends.
  Petals(p, QPointF(kC, kC), 14, 112, 34, QColor(255, 255, 255));
  p.setPen(QPen(QColor(210, 150, 20), 3));
  p.setBrush(Shine(QColor(255, 200, 40)));
  p.drawEllipse(QPointF(kC, kC), 38, 38);
}

void Tulip(QPainter& p) {
  p.setPen(QPen(QColor(60, 140, 60), 10, Qt::SolidLine, Qt::RoundCap));
  // Stem and leaf come first, so the bloom covers the top of the stem.
  p.drawLine(QPointF(kC, 130), QPointF(kC, 246));
  QPainterPath leaf;
  leaf.moveTo(kC, 240);
  leaf.cubicTo(80, 220, 60, 170, 70, 150);
  leaf.cubicTo(100, 170, 120, 200, kC, 240);
  p.fillPath(leaf, QColor(80, 170, 80));
  QPainterPath bloom;
  bloom.moveTo(72, 60);
  bloom.lineTo(100, 88);
  bloom.lineTo(kC, 40);
  bloom.lineTo(156, 88);
  bloom.lineTo(184, 60);
  bloom.cubicTo(196, 120, 176, 150, kC, 152);
  bloom.cubicTo(80, 150, 60, 120, 72, 60);
  Sticker(p, bloom, Shine(QColor(240, 60, 90)));
}

void Cherry(QPainter& p) {
  Petals(p, QPointF(kC, kC), 5, 110, 86, Shine(QColor(255, 182, 200)), 0);
  p.setPen(QPen(QColor(230, 100, 140), 3, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 5; ++k) {
    // Five lines start straight up (-90 degrees) and step 72 degrees, so one runs along each
    // petal.
    const double a = -M_PI / 2 + k * 2 * M_PI / 5;
    p.drawLine(QPointF(kC, kC), QPointF(kC + 40 * std::cos(a), kC + 40 * std::sin(a)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 220, 80));
  p.drawEllipse(QPointF(kC, kC), 12, 12);
}

void ArrowRight(QPainter& p) {
  QPainterPath arrow;
  arrow.moveTo(24, 96);
  arrow.lineTo(140, 96);
  arrow.lineTo(140, 40);
  arrow.lineTo(236, 128);
  arrow.lineTo(140, 216);
  arrow.lineTo(140, 160);
  arrow.lineTo(24, 160);
  // Closing the path runs the shaft back from (24, 160) to (24, 96).
  arrow.closeSubpath();
  Sticker(p, arrow, Shine(QColor(40, 150, 240)));
}

void ArrowCurved(QPainter& p) {
  QPainterPath band;
  band.moveTo(40, 200);
  band.cubicTo(40, 90, 110, 60, 170, 70);
  band.lineTo(166, 30);
  band.lineTo(236, 96);
  band.lineTo(160, 150);
  band.lineTo(166, 112);
  // The inner curve comes back from the head to the base, so the band has width along its whole
  // length.
  band.cubicTo(120, 108, 86, 130, 84, 200);
  band.closeSubpath();
  Sticker(p, band, Shine(QColor(250, 120, 40)));
}

void ArrowDouble(QPainter& p) {
  QPainterPath arrow;
  arrow.moveTo(20, 128);
  arrow.lineTo(84, 64);
  arrow.lineTo(84, 104);
  arrow.lineTo(172, 104);
  arrow.lineTo(172, 64);
  arrow.lineTo(236, 128);
  arrow.lineTo(172, 192);
  arrow.lineTo(172, 152);
  arrow.lineTo(84, 152);
  arrow.lineTo(84, 192);
  arrow.closeSubpath();
  Sticker(p, arrow, Shine(QColor(60, 180, 100)));
}

void SnowflakeStamp(QPainter& p) {
  p.save();
  p.translate(kC, kC);
  // Two passes over the same six arms: first wide white, then narrow blue on top, which leaves a
  // white edge around the blue.
  for (int pass = 0; pass < 2; ++pass) {
    const QColor colour = pass == 0 ? QColor(255, 255, 255) : QColor(70, 150, 230);
    const double width = pass == 0 ? 24 : 12;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 6; ++k) {
      p.drawLine(QPointF(0, 0), QPointF(0, -110));
      p.drawLine(QPointF(0, -60), QPointF(-34, -92));
      p.drawLine(QPointF(0, -60), QPointF(34, -92));
      p.drawLine(QPointF(0, -28), QPointF(-22, -48));
      p.drawLine(QPointF(0, -28), QPointF(22, -48));
      // Six turns of 60 degrees bring the painter back to its start before the second pass.
      p.rotate(60);
    }
  }
  p.restore();
}

void Maple(QPainter& p) {
  // Half the outline of a maple leaf, from the top tip down to the stem; the other half
  // is its mirror image.
  const QPointF half[] = {{128, 14},  {144, 62},  {170, 48},  {162, 100}, {222, 62},
                          {208, 110}, {240, 122}, {194, 146}, {212, 182}, {160, 166},
                          {140, 188}, {132, 192}};
  QPolygonF outline;
  for (const QPointF& pt : half) outline << pt;
  // The mirror x is 256 - x. The points are walked in reverse so the outline goes down one side
  // and back up the other without crossing; (132, 192) is followed by its mirror (124, 192).
  for (int i = int(std::size(half)) - 1; i >= 0; --i) outline << QPointF(256 - half[i].x(), half[i].y());
  QPainterPath leaf;
  leaf.addPolygon(outline);
  leaf.closeSubpath();
  Sticker(p, leaf, Shine(QColor(220, 70, 30)));
  p.setPen(QPen(QColor(150, 40, 10), 5, Qt::SolidLine, Qt::RoundCap));
  // Veins: a midrib from the upper leaf to the stem end, and two side veins from one point.
  p.drawLine(QPointF(kC, 60), QPointF(kC, 244));
  p.drawLine(QPointF(kC, 160), QPointF(82, 112));
  p.drawLine(QPointF(kC, 160), QPointF(174, 112));
}

void Tree(QPainter& p) {
  // The trunk comes first, so the lowest tier (down to 216) covers its top (200 to 244).
  p.fillRect(QRectF(112, 200, 32, 44), QColor(120, 70, 30));
  QPainterPath tree;
  for (int i = 0; i < 3; ++i) {
    // Tiers start at 16, 68 and 120 with half widths 54, 76 and 98, each 96 tall, so each tier
    // overlaps the one above.
    const double top = 16 + i * 52, half = 54 + i * 22;
    QPainterPath tier;
    tier.moveTo(kC, top);
    tier.lineTo(kC + half, top + 96);
    tier.lineTo(kC - half, top + 96);
    tier.closeSubpath();
    // United into one path, so the sticker rim follows the whole silhouette instead of each
    // triangle.
    tree = tree.united(tier);
  }
  Sticker(p, tree, Shine(QColor(40, 150, 70)));
  p.fillPath(StarPath(kC, 22, 24, 10), QColor(255, 210, 40));
  const QPointF balls[] = {{104, 100}, {156, 128}, {92, 170}, {150, 186}, {190, 200}, {66, 210}};
  const QColor colours[] = {QColor(230, 40, 60), QColor(255, 200, 40), QColor(60, 140, 240)};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    // Colours cycle red, yellow, blue over the six balls.
    p.setBrush(colours[i % 3]);
    p.drawEllipse(balls[i], 9, 9);
  }
}

void Sun(QPainter& p) {
  QPainterPath rays = StarPath(kC, kC, 124, 80, 12);
  Sticker(p, rays, Shine(QColor(255, 170, 30)));
  p.setPen(QPen(QColor(255, 255, 255), 6));
  p.setBrush(Shine(QColor(255, 214, 60)));
  p.drawEllipse(QPointF(kC, kC), 70, 70);
  p.setPen(QPen(QColor(170, 90, 20), 6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. 200 to 340
  // degrees is the lower part of the ellipse, a smile.
  p.drawArc(QRectF(98, 110, 60, 44), 200 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 90, 20));
  p.drawEllipse(QPointF(104, 112), 7, 9);
  p.drawEllipse(QPointF(152, 112), 7, 9);
}

void Crown(QPainter& p) {
  QPainterPath crown;
  crown.moveTo(36, 200);
  crown.lineTo(28, 84);
  crown.lineTo(84, 140);
  crown.lineTo(128, 56);
  crown.lineTo(172, 140);
  crown.lineTo(228, 84);
  crown.lineTo(220, 200);
  crown.closeSubpath();
  Sticker(p, crown, Shine(QColor(250, 196, 40)));
  p.setPen(Qt::NoPen);
  const QColor gems[] = {QColor(220, 40, 60), QColor(40, 120, 230), QColor(40, 170, 90)};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(gems[i]);
    p.drawEllipse(QPointF(80 + i * 48, 176), 12, 12);
  }
  p.setBrush(QColor(255, 240, 180));
  // Round tips over the three crown points, drawn after the gems.
  for (const QPointF& tip : {QPointF(28, 80), QPointF(128, 50), QPointF(228, 80)}) p.drawEllipse(tip, 12, 12);
}

void Note(QPainter& p) {
  QPainterPath note;
  note.addEllipse(QPointF(84, 190), 40, 30);
  note.addEllipse(QPointF(188, 166), 40, 30);
  note.addRect(QRectF(112, 50, 14, 142));
  note.addRect(QRectF(216, 30, 14, 138));
  QPainterPath beam;
  beam.moveTo(112, 50);
  beam.lineTo(230, 28);
  beam.lineTo(230, 62);
  beam.lineTo(112, 84);
  beam.closeSubpath();
  note.setFillRule(Qt::WindingFill);
  // Heads, stems and beam are merged into one outline for the sticker rim.
  note = note.united(beam).simplified();
  Sticker(p, note, Shine(QColor(120, 70, 200)));
}

void Gift(QPainter& p) {
  QPainterPath box;
  box.addRoundedRect(QRectF(40, 110, 176, 130), 8, 8);
  box.addRoundedRect(QRectF(28, 80, 200, 44), 8, 8);
  box.setFillRule(Qt::WindingFill);
  // Lid and box are merged into one outline before the sticker draws them.
  Sticker(p, box.simplified(), Shine(QColor(40, 170, 200)));
  // The ribbon and bow are painted after the sticker, so they sit on top of its fill.
  p.fillRect(QRectF(114, 80, 28, 160), QColor(230, 50, 80));
  p.setPen(QPen(QColor(230, 50, 80), 14, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(96, 58), 30, 20);
  p.drawEllipse(QPointF(160, 58), 30, 20);
}

void Rainbow(QPainter& p) {
  const QColor colours[] = {QColor(230, 50, 60), QColor(250, 150, 40), QColor(250, 220, 50), QColor(80, 190, 90),
                            QColor(60, 140, 230), QColor(120, 80, 200)};
  p.setBrush(Qt::NoBrush);
  for (int i = 0; i < 6; ++i) {
    p.setPen(QPen(colours[i], 14, Qt::SolidLine, Qt::FlatCap));
    // Radii run from 110 down to 40 in steps of 14, the same as the pen width, so the bands touch
    // without gaps. The span of 180 * 16 draws the upper half around (128, 170).
    const double r = 110 - i * 14;
    p.drawArc(QRectF(kC - r, 170 - r, 2 * r, 2 * r), 0, 180 * 16);
  }
  QPainterPath cloud;
  for (const QPointF& c : {QPointF(40, 176), QPointF(62, 162), QPointF(82, 180), QPointF(176, 180),
                           QPointF(196, 162), QPointF(218, 176)})
    cloud.addEllipse(c, 26, 22);
  cloud.setFillRule(Qt::WindingFill);
  // Drawn after the arcs, the two cloud clusters cover the rainbow's ends.
  Sticker(p, cloud.simplified(), QColor(255, 255, 255), QColor(180, 200, 220));
}

// ---- masks: the shape is where the photo shows.
QPainterPath MaskHeart(double s) { return HeartPath(s / 2, s / 2 + s * 0.03, s * 0.92); }
// Every mask shape takes the canvas side, so one function draws both the 400-pixel mask and the
// 100-pixel thumbnail in proportion.
QPainterPath MaskStar(double s) { return StarPath(s / 2, s / 2 + s * 0.04, s * 0.49, s * 0.23); }
QPainterPath MaskCloud(double s) {
  QPainterPath cloud;
  // k scales coordinates laid out on a 256 canvas; at 400 it is 1.5625.
  const double k = s / 256.0;
  for (const QPointF& b : {QPointF(70, 128), QPointF(110, 84), QPointF(160, 82), QPointF(200, 120),
                           QPointF(176, 168), QPointF(120, 176), QPointF(72, 166)})
    cloud.addEllipse(QPointF(b.x() * k, b.y() * k), 52 * k, 46 * k);
  cloud.addEllipse(QPointF(128 * k, 128 * k), 84 * k, 58 * k);
  cloud.setFillRule(Qt::WindingFill);
  return cloud.simplified();
}
QPainterPath MaskFlower(double s) {
  QPainterPath flower;
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3;
    // Six circles 0.22 s from the centre at 60-degree steps, plus a centre circle, all merged into
    // one outline.
    flower.addEllipse(QPointF(s / 2 + s * 0.22 * std::cos(a), s / 2 + s * 0.22 * std::sin(a)), s * 0.24, s * 0.24);
  }
  flower.addEllipse(QPointF(s / 2, s / 2), s * 0.26, s * 0.26);
  flower.setFillRule(Qt::WindingFill);
  return flower.simplified();
}
QPainterPath MaskOval(double s) {
  QPainterPath oval;
  // An oval 84% of the side wide and 72% tall, centred.
  oval.addEllipse(QRectF(s * 0.08, s * 0.14, s * 0.84, s * 0.72));
  return oval;
}
QPainterPath MaskRough(double s) {
  // A torn-paper rectangle: the edge wanders by a few per cent, the same on every run.
  QPainterPath rough;
  // Seeded inside, so the mask and its thumbnail get the same jitter sequence and the same edge in
  // proportion.
  TArtRandom rnd(777);
  // The margin is 8% and the jitter up to 2.5% of the side: at 400 that is 32 pixels and up to 10
  // pixels.
  const double m = s * 0.08;
  QPolygonF poly;
  const int n = 48;
  // Four sides of 48 points each, walked clockwise. Jitter moves each point only across its own
  // side.
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / n;
      const double jitter = rnd.Range(-0.025, 0.025) * s;
      switch (side) {
        case 0: poly << QPointF(m + t * (s - 2 * m), m + jitter); break;
        case 1: poly << QPointF(s - m + jitter, m + t * (s - 2 * m)); break;
        case 2: poly << QPointF(s - m - t * (s - 2 * m), s - m + jitter); break;
        default: poly << QPointF(m + jitter, s - m - t * (s - 2 * m)); break;
      }
    }
  }
  rough.addPolygon(poly);
  rough.closeSubpath();
  return rough;
}

TMaskArt MakeMask(const char* name, const std::function<QPainterPath(double)>& shape, double feather) {
  constexpr int kMask = 400;
  TMaskArt art;
  art.name = QString::fromLatin1(name);
  // White everywhere the photo is cut away; the shape itself is clear, with a soft rim
  // of `feather` pixels so the cut edge is smooth.
  art.mask = NewCanvas(kMask, kMask, Qt::white);
  {
    QPainter p(&art.mask);
    PrepareForArt(p);
    // DestinationOut removes the white wherever the shape is filled, in proportion to the fill's
    // alpha.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    const QPainterPath path = shape(kMask);
    // At least one ring, so a feather below 1 gives a hard edge cleared in one fill.
    const int rings = std::max(1, int(feather));
    // Ring j (j pixels inside the outline) removes 1 / (rings - j) of what white is left,
    // so the white falls off in even steps and is gone `rings` pixels inside.
    for (int j = 0; j < rings; ++j) {
      QPainterPath inner = path;
      if (j > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(2.0 * j);
        // For j > 0, a stroke 2j wide centred on the outline is subtracted, leaving the shape
        // shrunk by j pixels.
        inner = path.subtracted(stroker.createStroke(path));
      }
      // Each fill removes that fraction of the remaining alpha. For feather 4 the rings use 1/4,
      // 1/3, 1/2 and 1, leaving 3/4, 1/2, 1/4 and then nothing.
      p.fillPath(inner, QColor::fromRgbF(0, 0, 0, float(1.0 / (rings - j))));
    }
  }
  constexpr int kThumb = 100;
  // RGB32 has no alpha, so the thumbnail is opaque on white.
  art.thumbnail = QImage(kThumb, kThumb, QImage::Format_RGB32);
  art.thumbnail.fill(QColor(255, 255, 255));
  {
    QPainter p(&art.thumbnail);
    PrepareForArt(p);
    QLinearGradient fill(0, 0, kThumb, kThumb);
    fill.setColorAt(0, QColor(120, 170, 230));
    fill.setColorAt(1, QColor(70, 110, 190));
    // A diagonal blue gradient fills the shape at thumbnail size.
    p.fillPath(shape(kThumb), fill);
  }
  return art;
}

}  // namespace

std::vector<TArtPicture> DrawStamps() {
  // Each name is the file name without extension; list order is the write order.
  const std::pair<const char*, void (*)(QPainter&)> list[] = {
    {"stamp_01_heart", HeartRed},       {"stamp_02_hearts", HeartsTwo},
    {"stamp_03_star", StarGold},        {"stamp_04_sparkles", Sparkles},
    {"stamp_05_speech", SpeechRound},   {"stamp_06_speech_cloud", SpeechCloud},
    {"stamp_07_shout", SpeechShout},    {"stamp_08_daisy", Daisy},
    {"stamp_09_tulip", Tulip},          {"stamp_10_cherry_blossom", Cherry},
    {"stamp_11_arrow", ArrowRight},     {"stamp_12_arrow_curved", ArrowCurved},
    {"stamp_13_arrow_both", ArrowDouble}, {"stamp_14_snowflake", SnowflakeStamp},
    {"stamp_15_maple_leaf", Maple},     {"stamp_16_christmas_tree", Tree},
    {"stamp_17_sun", Sun},              {"stamp_18_crown", Crown},
    {"stamp_19_music", Note},           {"stamp_20_gift", Gift},
    {"stamp_21_rainbow", Rainbow},
  };
  std::vector<TArtPicture> stamps;
  for (const auto& [name, draw] : list) {
    QImage image = NewCanvas(kStamp, kStamp);
    QPainter p(&image);
    PrepareForArt(p);
    draw(p);
    // The painter is ended before the image is stored, so all drawing is finished in the stored
    // copy.
    p.end();
    stamps.push_back({QString::fromLatin1(name), image});
  }
  return stamps;
}

std::vector<TMaskArt> DrawMasks() {
  // The last argument is the feather in pixels; the oval has the widest rim at 40, the torn paper
  // the narrowest at 4.
  return {
    MakeMask("mask_01_heart", MaskHeart, 8),   MakeMask("mask_02_star", MaskStar, 6),
    MakeMask("mask_03_cloud", MaskCloud, 10),  MakeMask("mask_04_flower", MaskFlower, 8),
    MakeMask("mask_05_oval", MaskOval, 40),    MakeMask("mask_06_torn_paper", MaskRough, 4),
  };
}

}  // namespace zant::content
