// Small drawing helpers the starter-content pictures share: a painter set up the same
// way for every picture, colour mixing, and saving through the suite's own writers so
// the files are the ones the programs read.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdint>

namespace zant::content {

// A transparent ARGB picture of the given size to paint on.
QImage NewCanvas(int width, int height, QColor fill = Qt::transparent);
// Antialiased painting with smooth pixmap scaling, as every starter picture uses.
void PrepareForArt(QPainter& painter);
// a + (b - a) * t per channel, alpha included.
QColor Mix(const QColor& a, const QColor& b, double t);
// A five-pointed (or n-pointed) star centred on (cx, cy).
QPainterPath StarPath(double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
// A heart whose bounding box is the given square's width.
QPainterPath HeartPath(double cx, double cy, double size);

// A small seeded generator for grain and speckles, so every run draws the same picture
// whatever the program's own random generator is doing.
class TArtRandom {
 public:
  explicit TArtRandom(uint32_t seed) : FState(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next();
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t FState;
};

// Saves through the platform writers (PNG keeps alpha; JPEG at quality 92; BMP 24-bit).
// False, with *error set, when the writer fails.
bool SaveArt(const QImage& image, const QString& fileName, QString* error);

}  // namespace zant::content
