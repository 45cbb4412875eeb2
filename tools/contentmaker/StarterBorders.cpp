// Borders and textures of the starter content.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "ArtKit.h"
#include "StarterPictures.h"

namespace zant::content {
namespace {

// Borders are 800x600 overlays.
constexpr int kBorderW = 800;
constexpr int kBorderH = 600;
// Textures are 512-pixel squares.
constexpr int kTexture = 512;

// A soft frame of one colour: opaque at the picture's edge, clear from `reach` inwards.
QImage Vignette(QColor colour, double reach) {
  QImage image = NewCanvas(kBorderW, kBorderH);
  for (int y = 0; y < kBorderH; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kBorderW; ++x) {
      // Distance to the nearest edge relative to the reach, rounded at the corners.
      const double dx = std::max(0.0, reach - std::min(x, kBorderW - 1 - x)) / reach;
      const double dy = std::max(0.0, reach - std::min(y, kBorderH - 1 - y)) / reach;
      // The distances are combined with a square root and capped at 1, so corners fade along a
      // curve rather than a sharp diagonal. For example, reach 120 and x = 30 on a middle row give
      // dx = 0.75, d = 0.75, a = 0.84375 and alpha 215. At x = 0, d reaches 1 and the pixel is
      // fully opaque.
      const double d = std::min(1.0, std::sqrt(dx * dx + dy * dy));
      const double a = d * d * (3 - 2 * d);  // smoothstep
      const int alpha = int(a * 255 + 0.5);
      // Each pixel is stored premultiplied, with the colour channels scaled by alpha.
      row[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
    }
  }
  return image;
}

QImage RoundMat() {
  QImage image = NewCanvas(kBorderW, kBorderH);
  QPainter p(&image);
  PrepareForArt(p);
  QPainterPath mat;
  mat.addRect(0, 0, kBorderW, kBorderH);
  QPainterPath window;
  window.addRoundedRect(QRectF(46, 46, kBorderW - 92, kBorderH - 92), 60, 60);
  // Subtracting the rounded window leaves an opaque mat whose centre is left unpainted.
  p.fillPath(mat.subtracted(window), QColor(253, 251, 246));
  p.setPen(QPen(QColor(190, 170, 140), 2));
  p.setBrush(Qt::NoBrush);
  // A thin outline 8 units outside the window, with a larger radius so it stays parallel to the
  // window's curve.
  p.drawRoundedRect(QRectF(38, 38, kBorderW - 76, kBorderH - 76), 66, 66);
  p.setPen(QPen(QColor(0, 0, 0, 40), 4));
  // A faint dark line just inside the window edge gives the cut a slight depth.
  p.drawRoundedRect(QRectF(47, 47, kBorderW - 94, kBorderH - 94), 59, 59);
  return image;
}

// Motifs scattered along the edges, kept out of the middle of the picture.
template <typename Draw>
QImage EdgeScatter(uint32_t seed, int count, double band, Draw draw) {
  QImage image = NewCanvas(kBorderW, kBorderH);
  QPainter p(&image);
  PrepareForArt(p);
  // Each border uses its own fixed seed and generator, so changing one border's draws does not
  // shift another's.
  TArtRandom rnd(seed);
  for (int i = 0; i < count; ++i) {
    // Walk round the edge evenly, then wobble inwards a little.
    const double perimeter = 2.0 * (kBorderW + kBorderH);
    // Motif i lies in the i-th equal share of the 2800-unit perimeter, offset by rnd.Range(0.1,
    // 0.9) within that share. For example, Hearts has 46 motifs, so each gets about 60.9 units.
    double t = (i + rnd.Range(0.1, 0.9)) * perimeter / count;
    const double in = rnd.Range(0.15, 1.0) * band;
    QPointF at;
    // t is walked clockwise: top edge left to right, right edge downwards, bottom edge right to
    // left, left edge upwards. The compound subtractions inside the conditions move t onto each
    // later edge. For example, t = 1500 becomes 700 and then 100, which places the motif at (700,
    // 600 - in).
    if (t < kBorderW) at = QPointF(t, in);
    else if ((t -= kBorderW) < kBorderH) at = QPointF(kBorderW - in, t);
    else if ((t -= kBorderH) < kBorderW) at = QPointF(kBorderW - t, kBorderH - in);
    else at = QPointF(in, kBorderH - (t - kBorderW));
    // The last argument is 1 at the outer edge and 0 at the full band depth, so the motif's draw
    // function can shrink motifs that lie further in.
    draw(p, at, rnd, 1.0 - in / band);
  }
  return image;
}

void Petal(QPainter& p, QPointF c, double r, double angle, QColor colour) {
  p.save();
  p.translate(c);
  p.rotate(angle);
  QPainterPath petal;
  petal.moveTo(0, 0);
  // A teardrop from the centre c to the point r above it. Rotating by angle places each petal.
  petal.cubicTo(-r * 0.5, -r * 0.35, -r * 0.45, -r * 1.0, 0, -r);
  petal.cubicTo(r * 0.45, -r * 1.0, r * 0.5, -r * 0.35, 0, 0);
  p.fillPath(petal, colour);
  p.restore();
}

void Flower(QPainter& p, QPointF c, double r, QColor petal, QColor heart, double turn = 0) {
  // Five petals 72 degrees apart make a full ring. turn spins the whole flower.
  for (int k = 0; k < 5; ++k) Petal(p, c, r, turn + k * 72, petal);
  p.setPen(Qt::NoPen);
  p.setBrush(heart);
  p.drawEllipse(c, r * 0.22, r * 0.22);
}

void Leaf(QPainter& p, QPointF c, double r, double angle, QColor colour) {
  p.save();
  p.translate(c);
  p.rotate(angle);
  QPainterPath leaf;
  leaf.moveTo(0, r);
  leaf.cubicTo(-r * 0.9, r * 0.2, -r * 0.5, -r * 0.8, 0, -r);
  leaf.cubicTo(r * 0.5, -r * 0.8, r * 0.9, r * 0.2, 0, r);
  p.fillPath(leaf, colour);
  // The midrib runs from 1.2r below the centre to 0.8r above. The lower end sticks out past the
  // leaf as a stalk.
  p.setPen(QPen(colour.darker(140), r * 0.06));
  p.drawLine(QPointF(0, r * 1.2), QPointF(0, -r * 0.8));
  p.restore();
}

void Snowflake(QPainter& p, QPointF c, double r, QColor colour) {
  p.save();
  p.translate(c);
  // The pen width has a floor of 1.2 so the smallest flakes still show.
  p.setPen(QPen(colour, std::max(1.2, r * 0.12), Qt::SolidLine, Qt::RoundCap));
  // Six arms, each turned 60 degrees from the last. The rotations add up, and the restore at the
  // end undoes them. Each arm has two side twigs branching from 55% of its length.
  for (int k = 0; k < 6; ++k) {
    p.drawLine(QPointF(0, 0), QPointF(0, -r));
    p.drawLine(QPointF(0, -r * 0.55), QPointF(-r * 0.28, -r * 0.8));
    p.drawLine(QPointF(0, -r * 0.55), QPointF(r * 0.28, -r * 0.8));
    p.rotate(60);
  }
  p.restore();
}

QImage Hearts() {
  return EdgeScatter(11, 46, 80, [](QPainter& p, QPointF at, TArtRandom& rnd, double edge) {
    const QColor colours[] = {QColor(236, 64, 100), QColor(250, 128, 160), QColor(255, 180, 200)};
    // The size factor is 0.6 + 0.4 * edge, so a heart at the outer edge is drawn at full scale and
    // one deeper in is drawn smaller.
    const double size = rnd.Range(26, 52) * (0.6 + 0.4 * edge);
    p.fillPath(HeartPath(at.x(), at.y(), size), colours[rnd.Next() % 3]);
  });
}

QImage FlowerCorners() {
  QImage image = NewCanvas(kBorderW, kBorderH);
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(21);
  const QPointF corners[] = {{0, 0}, {double(kBorderW), 0}, {0, double(kBorderH)}, {double(kBorderW), double(kBorderH)}};
  for (const QPointF& corner : corners) {
    for (int i = 0; i < 9; ++i) {
      const double a = rnd.Range(0, M_PI / 2);
      const double d = rnd.Range(10, 150);
      // sx and sy point from each corner into the picture. With a between 0 and 90 degrees, every
      // leaf and flower falls in the quarter circle that opens inward from its corner.
      const double sx = corner.x() == 0 ? 1 : -1, sy = corner.y() == 0 ? 1 : -1;
      const QPointF at(corner.x() + sx * d * std::cos(a), corner.y() + sy * d * std::sin(a));
      Leaf(p, at + QPointF(sx * 18, sy * 10), rnd.Range(14, 24), rnd.Range(0, 360), QColor(96, 160, 80));
    }
    // Within each corner, all leaves are drawn before any flower, so the flowers lie over the
    // leaves.
    for (int i = 0; i < 7; ++i) {
      const double a = rnd.Range(0, M_PI / 2);
      const double d = rnd.Range(0, 130);
      const double sx = corner.x() == 0 ? 1 : -1, sy = corner.y() == 0 ? 1 : -1;
      const QPointF at(corner.x() + sx * d * std::cos(a), corner.y() + sy * d * std::sin(a));
      const bool pink = rnd.Next() % 2;
      Flower(p, at, rnd.Range(20, 38), pink ? QColor(248, 150, 180) : QColor(255, 255, 250),
             QColor(250, 200, 60), rnd.Range(0, 72));
    }
  }
  return image;
}

QImage Snow() {
  // A pale frost vignette goes down first, and the flakes are painted on top of it.
  QImage image = Vignette(QColor(225, 238, 255), 70);
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(31);
  for (int i = 0; i < 70; ++i) {
    const double x = rnd.Range(0, kBorderW), y = rnd.Range(0, kBorderH);
    const double edge = std::min({x, kBorderW - x, y, kBorderH - y});
    // Only flakes within 110 of the nearest edge are drawn, so 70 tries give fewer flakes than
    // that.
    if (edge > 110) continue;  // keep the photo's middle clear
    Snowflake(p, QPointF(x, y), rnd.Range(8, 22), QColor(120, 170, 230, 230));
  }
  return image;
}

QImage Dots() {
  return EdgeScatter(41, 70, 70, [](QPainter& p, QPointF at, TArtRandom& rnd, double edge) {
    const QColor colours[] = {QColor(255, 196, 0), QColor(0, 176, 220), QColor(240, 90, 120), QColor(120, 200, 90)};
    p.setPen(Qt::NoPen);
    p.setBrush(colours[rnd.Next() % 4]);
    // Dots shrink towards the middle, to as little as half size at the band depth.
    const double r = rnd.Range(6, 16) * (0.5 + 0.5 * edge);
    p.drawEllipse(at, r, r);
  });
}

QImage Autumn() {
  return EdgeScatter(51, 40, 90, [](QPainter& p, QPointF at, TArtRandom& rnd, double edge) {
    const QColor colours[] = {QColor(214, 72, 30), QColor(236, 140, 30), QColor(190, 40, 40), QColor(230, 180, 40)};
    Leaf(p, at, rnd.Range(14, 30) * (0.6 + 0.4 * edge), rnd.Range(0, 360), colours[rnd.Next() % 4]);
  });
}

// Per-pixel grain from the seeded generator over a base colour.
QImage Noise(QColor base, int amount, uint32_t seed) {
  QImage image = NewCanvas(kTexture, kTexture, base);
  TArtRandom rnd(seed);
  for (int y = 0; y < kTexture; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kTexture; ++x) {
      // d ranges over -amount to +amount. For example, amount 6 takes Next() % 13, giving 0 to 12,
      // then subtracts 6. The same d is applied to all three channels, so the grain changes
      // brightness only, clamped to 0 to 255.
      const int d = int(rnd.Next() % (2 * amount + 1)) - amount;
      row[x] = qRgb(std::clamp(base.red() + d, 0, 255), std::clamp(base.green() + d, 0, 255),
                    std::clamp(base.blue() + d, 0, 255));
    }
  }
  return image;
}

QImage Paper() {
  QImage image = Noise(QColor(246, 240, 226), 6, 61);
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(62);
  // 160 short, faint fibre strokes, each up to 20 units long in any direction, over the grain.
  for (int i = 0; i < 160; ++i) {
    p.setPen(QPen(QColor(170, 150, 120, int(rnd.Range(10, 35))), rnd.Range(0.4, 1.0)));
    const QPointF a(rnd.Range(0, kTexture), rnd.Range(0, kTexture));
    p.drawLine(a, a + QPointF(rnd.Range(-20, 20), rnd.Range(-20, 20)));
  }
  return image;
}

QImage Kraft() {
  QImage image = Noise(QColor(190, 150, 104), 10, 71);
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(72);
  for (int i = 0; i < 400; ++i) {
    p.setPen(QPen(QColor(120, 86, 50, int(rnd.Range(20, 60))), rnd.Range(0.5, 1.2)));
    const QPointF a(rnd.Range(0, kTexture), rnd.Range(0, kTexture));
    // The strokes vary by up to 12 sideways but only 3 up or down, so the fibres run mostly
    // horizontally.
    p.drawLine(a, a + QPointF(rnd.Range(-12, 12), rnd.Range(-3, 3)));
  }
  return image;
}

QImage Linen() {
  QImage image = Noise(QColor(232, 226, 214), 4, 81);
  QPainter p(&image);
  TArtRandom rnd(82);
  // A pair of one-pixel threads, one across and one down, every second pixel. Each thread gets its
  // own alpha, which gives the weave its unevenness.
  for (int i = 0; i < kTexture; i += 2) {
    p.setPen(QPen(QColor(150, 140, 120, int(rnd.Range(14, 40))), 1));
    p.drawLine(0, i, kTexture, i);
    p.setPen(QPen(QColor(150, 140, 120, int(rnd.Range(14, 40))), 1));
    p.drawLine(i, 0, i, kTexture);
  }
  return image;
}

QImage WoodPlanks() {
  QImage image = NewCanvas(kTexture, kTexture);
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(91);
  // (512 + 5) / 6 = 86, and six planks of 86 cover 516 rows.
  const int plank = (kTexture + 5) / 6;  // the last plank runs off the bottom edge
  for (int i = 0; i < 6; ++i) {
    const QColor base = Mix(QColor(176, 120, 72), QColor(142, 92, 52), rnd.Unit());
    p.fillRect(QRect(0, i * plank, kTexture, plank), base);
    for (int g = 0; g < 14; ++g) {
      // Grain lines stay 4 units clear of the plank's top and bottom. Each line is a sine wave of
      // amplitude 1.6 sampled every 8 units, with a random phase so the planks differ.
      const double y = i * plank + rnd.Range(4, plank - 4);
      QPainterPath grain;
      grain.moveTo(0, y);
      const double phase = rnd.Range(0, 6);
      for (int x = 0; x <= kTexture; x += 8) grain.lineTo(x, y + 1.6 * std::sin(x / 37.0 + phase));
      p.setPen(QPen(QColor(90, 54, 24, int(rnd.Range(30, 90))), rnd.Range(0.6, 1.5)));
      p.drawPath(grain);
    }
    // A dark 2-pixel seam along the top of every plank.
    p.fillRect(QRect(0, i * plank, kTexture, 2), QColor(70, 40, 18, 160));
  }
  return image;
}

QImage Watercolour() {
  QImage image = NewCanvas(kTexture, kTexture, QColor(252, 250, 246));
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(101);
  const QColor tints[] = {QColor(140, 190, 240), QColor(250, 170, 190), QColor(250, 220, 140), QColor(170, 220, 190)};
  for (int i = 0; i < 26; ++i) {
    const QPointF c(rnd.Range(0, kTexture), rnd.Range(0, kTexture));
    const double r = rnd.Range(60, 180);
    QColor tint = tints[rnd.Next() % 4];
    QRadialGradient g(c, r);
    // The wash fades from alpha 70 at the centre to fully clear at radius r, so overlapping blobs
    // blend softly.
    tint.setAlpha(70);
    g.setColorAt(0, tint);
    tint.setAlpha(0);
    g.setColorAt(1, tint);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
  }
  return image;
}

QImage Gingham() {
  QImage image = NewCanvas(kTexture, kTexture, QColor(255, 255, 255));
  QPainter p(&image);
  const QColor band(220, 80, 80, 110);
  // Translucent 16-wide bands every 32 pixels in both directions. Where they cross, the alpha adds
  // up and the squares come out darker, which makes the checks.
  for (int x = 0; x < kTexture; x += 32) p.fillRect(QRect(x, 0, 16, kTexture), band);
  for (int y = 0; y < kTexture; y += 32) p.fillRect(QRect(0, y, kTexture, 16), band);
  return image;
}

QImage PolkaDots() {
  QImage image = NewCanvas(kTexture, kTexture, QColor(40, 110, 170));
  QPainter p(&image);
  PrepareForArt(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 220));
  for (int y = 0; y < kTexture; y += 32)
    for (int x = (y / 32) % 2 * 16; x < kTexture + 16; x += 32) p.drawEllipse(QPointF(x, y + 16), 6, 6);
  return image;
}

QImage Cork() {
  QImage image = Noise(QColor(196, 150, 100), 8, 111);
  QPainter p(&image);
  PrepareForArt(p);
  TArtRandom rnd(112);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 2600; ++i) {
    const QPointF c(rnd.Range(0, kTexture), rnd.Range(0, kTexture));
    // About two in three specks are dark and the rest light, each with its own alpha and a
    // slightly oval size.
    const bool dark = rnd.Next() % 3 != 0;
    p.setBrush(dark ? QColor(120, 80, 44, int(rnd.Range(60, 160))) : QColor(236, 200, 150, int(rnd.Range(60, 160))));
    p.drawEllipse(c, rnd.Range(0.8, 3.2), rnd.Range(0.8, 3.2));
  }
  return image;
}

}  // namespace

// Names carry a two-digit prefix, and the list follows those numbers in order.
std::vector<TArtPicture> DrawBorders() {
  return {
    {"border_01_white_fade", Vignette(QColor(255, 255, 255), 120)},
    {"border_02_black_fade", Vignette(QColor(0, 0, 0), 140)},
    {"border_03_round_mat", RoundMat()},
    {"border_04_hearts", Hearts()},
    {"border_05_flowers", FlowerCorners()},
    {"border_06_snow", Snow()},
    {"border_07_dots", Dots()},
    {"border_08_autumn", Autumn()},
  };
}

std::vector<TArtPicture> DrawTextures() {
  return {
    {"texture_01_paper", Paper()},       {"texture_02_kraft", Kraft()},
    {"texture_03_linen", Linen()},       {"texture_04_wood", WoodPlanks()},
    {"texture_05_watercolour", Watercolour()}, {"texture_06_gingham", Gingham()},
    {"texture_07_polka", PolkaDots()},   {"texture_08_cork", Cork()},
  };
}

}  // namespace zant::content
