/*
 * Draws the starter frames as nine-slice skins and turns each into a frame object for the suite's
 * frame writer. Each skin is a small canvas: two sides and one middle stretch across, and top,
 * middle and bottom down. Its painter places decoration so the middle stretch can be stretched or
 * repeated without a seam. StarterFrame paints that canvas and fills the piece sizes, picture
 * offset and extra space from the same widths. WriteStarterFrames does this for each skin in list
 * order and saves each under the skin's file name.
 */
#include "StarterFrames.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <vector>

#include "ArtKit.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::content {
namespace {

// A skin is the frame drawn around a small hole: sides S wide, top T and bottom B high,
// and a middle stretch of M pixels that the renderer stretches or repeats. In repeat
// mode M is one period of the edge pattern, measured from the near corner.
struct TSkin {
  // File name the frame is saved under, inside the frames folder.
  const char* file;
  // Frame title, stored as UTF-8 and read with fromUtf8.
  const char* title;
  // All in skin pixels; they size the canvas and every piece the frame records.
  int side, top, bottom, middle;
  bool repeat;
  // Paints the whole w by h canvas. It gets the skin so patterns can be placed from its widths.
  std::function<void(QPainter&, const TSkin&, int w, int h)> draw;
};

// Paints one side's strip on the four mitred sides of the skin: the painter is turned so
// that x runs along the side and y goes from the outer edge (0) to the hole (thickness).
// Used for square-cornered skins whose sides are all `thick` wide.
void MitredSides(QPainter& p, int w, int h, int thick,
                 const std::function<void(QPainter&, double length, double thickness)>& strip) {
  // turn maps strip coordinates onto the canvas. area is the trapezoid between the outer edge and
  // the hole, with 45-degree ends, so neighbouring sides meet on the diagonal.
  struct Side { QTransform turn; double length; QPolygonF area; };
  const double t = thick;
  const Side sides[4] = {
    {QTransform(), double(w), QPolygonF({{0, 0}, {double(w), 0}, {w - t, t}, {t, t}})},
    {QTransform().translate(w, 0).rotate(90), double(h),
     QPolygonF({{double(w), 0}, {double(w), double(h)}, {w - t, h - t}, {w - t, t}})},
    {QTransform().translate(w, h).rotate(180), double(w),
     QPolygonF({{double(w), double(h)}, {0, double(h)}, {t, h - t}, {w - t, h - t}})},
    {QTransform().translate(0, h).rotate(270), double(h),
     QPolygonF({{0, double(h)}, {0, 0}, {t, t}, {t, h - t}})},
  };
  for (const Side& side : sides) {
    p.save();
    QPainterPath clip;
    clip.addPolygon(side.area);
    clip.closeSubpath();
    // The clip is set before the turn, so the trapezoid stays in canvas coordinates. save/restore
    // drops clip and transform before the next side.
    p.setClipPath(clip);
    p.setTransform(side.turn);
    // Strips may paint past 0 and past length; the clip trims the overflow to the mitre.
    strip(p, side.length, t);
    p.restore();
  }
}

// A thin line along each mitre, so the joins read as cut wood or metal.
void MitreLines(QPainter& p, int w, int h, int thick, QColor colour) {
  p.setPen(QPen(colour, 1.2));
  // Each line runs from an outer corner to the matching hole corner. Both axes use one thickness,
  // which matches skins whose top and bottom equal their sides.
  p.drawLine(QPointF(0, 0), QPointF(thick, thick));
  p.drawLine(QPointF(w, 0), QPointF(w - thick, thick));
  p.drawLine(QPointF(0, h), QPointF(thick, h - thick));
  p.drawLine(QPointF(w, h), QPointF(w - thick, h - thick));
}

void WoodSkin(QPainter& p, const TSkin& s, int w, int h) {
  MitredSides(p, w, h, s.side, [](QPainter& q, double length, double t) {
    // The gradient runs across the thickness, dark at the outer edge and at the hole. Each side
    // therefore shades the same way once turned.
    QLinearGradient across(0, 0, 0, t);
    across.setColorAt(0.0, QColor(92, 52, 26));
    across.setColorAt(0.12, QColor(168, 110, 62));
    across.setColorAt(0.55, QColor(140, 86, 44));
    across.setColorAt(0.85, QColor(112, 66, 32));
    across.setColorAt(1.0, QColor(60, 34, 16));
    // The fill starts 4 pixels before the strip and ends 4 after it, so it reaches past the mitre
    // clip at both ends.
    q.fillRect(QRectF(-4, 0, length + 8, t), across);
    // Grain runs along the side; its lines are straight enough to survive stretching.
    TArtRandom rnd(1234);
    for (int i = 0; i < 22; ++i) {
      const double y = rnd.Range(0.15, 0.85) * t;
      const double wave = rnd.Range(0.3, 1.2);
      QPainterPath grain;
      grain.moveTo(-4, y);
      // Points come every 8 pixels. Adding i to the phase of sin(x / 23) staggers each line's
      // wave; the amplitude is 0.3 to 1.2 pixels.
      for (double x = 0; x <= length + 8; x += 8) grain.lineTo(x, y + wave * std::sin(x / 23.0 + i));
      q.setPen(QPen(QColor(70, 38, 16, int(rnd.Range(40, 110))), rnd.Range(0.6, 1.6)));
      q.drawPath(grain);
    }
    q.setPen(QPen(QColor(230, 190, 140, 120), 1.5));
    q.drawLine(QPointF(-4, 2), QPointF(length + 4, 2));
  });
  MitreLines(p, w, h, s.side, QColor(50, 26, 10, 160));
}

void GoldSkin(QPainter& p, const TSkin& s, int w, int h) {
  MitredSides(p, w, h, s.side, [](QPainter& q, double length, double t) {
    QLinearGradient across(0, 0, 0, t);
    const QColor dark(122, 84, 18), mid(205, 156, 52), light(255, 232, 150);
    // Dark, light and mid stops alternate three times across the thickness, giving three ridges of
    // moulding on each side.
    across.setColorAt(0.0, dark);
    across.setColorAt(0.08, light);
    across.setColorAt(0.25, mid);
    across.setColorAt(0.38, dark);
    across.setColorAt(0.50, light);
    across.setColorAt(0.66, mid);
    across.setColorAt(0.78, dark);
    across.setColorAt(0.88, light);
    across.setColorAt(1.0, QColor(96, 64, 12));
    q.fillRect(QRectF(-4, 0, length + 8, t), across);
    q.setPen(QPen(QColor(255, 250, 210, 150), 1));
    // A pale line along the middle of each side, over the ridges.
    q.drawLine(QPointF(-4, t * 0.5), QPointF(length + 4, t * 0.5));
  });
  MitreLines(p, w, h, s.side, QColor(110, 70, 10, 200));
}

void PlainLinesSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(252, 252, 250));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(70, 70, 76), 2));
  // Integer edges for the 2-pixel pen and half-pixel edges for the 1-pixel pens put each line on
  // whole pixels. The last rectangle sits 1.5 pixels outside the hole.
  p.drawRect(QRectF(9, 9, w - 18, h - 18));
  p.setPen(QPen(QColor(70, 70, 76), 1));
  p.drawRect(QRectF(15.5, 15.5, w - 31, h - 31));
  p.setPen(QPen(QColor(200, 200, 200), 1));
  p.drawRect(QRectF(s.side - 1.5, s.top - 1.5, w - 2 * s.side + 3, h - s.top - s.bottom + 3));
}

void BlackMatSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(18, 18, 20));
  QLinearGradient silver(0, 0, w, h);
  silver.setColorAt(0, QColor(235, 235, 240));
  silver.setColorAt(0.5, QColor(150, 150, 158));
  silver.setColorAt(1, QColor(225, 225, 232));
  p.setPen(QPen(QBrush(silver), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(4, 4, w - 8, h - 8));
  p.setPen(QPen(QBrush(silver), 4));
  // The 4-pixel pen is centred 3 pixels outside the hole, so it covers 1 to 5 pixels outside and
  // stays off the picture area.
  p.drawRect(QRectF(s.side - 3, s.top - 3, w - 2 * s.side + 6, h - s.top - s.bottom + 6));
}

void InstantSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(250, 249, 243));
  // A soft shade inside the print's edge, as on a real instant photo.
  const QRectF hole(s.side, s.top, w - 2 * s.side, h - s.top - s.bottom);
  // Rings step out one pixel at a time from the hole with alpha 70 - 10i. That is 60 next to the
  // hole, down to 10 six pixels out.
  for (int i = 1; i <= 6; ++i) {
    p.setPen(QPen(QColor(120, 110, 90, 70 - i * 10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(hole.adjusted(-i + 0.5, -i + 0.5, i - 0.5, i - 0.5));
  }
  p.setPen(QPen(QColor(215, 212, 200), 1));
  // The half-pixel edge keeps the 1-pixel outline inside the canvas.
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
}

// Repeating patterns are painted with a phase taken from the near corner, so each
// period of the middle stretch is one tile of the renderer's repeat.
void FilmSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(22, 20, 20));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(238, 232, 220));
  const double holeW = 12, holeH = 16;
  // Holes come every middle / 2, starting one period before the near corner. With side 18 and
  // middle 32, centres fall at 26 and 42 inside the middle stretch (18 to 50), so every period
  // holds the same two holes. The loop runs a period past each end to fill the corners.
  for (double x = s.side - s.middle; x < w + s.middle; x += s.middle / 2.0) {
    const double cx = x + s.middle / 4.0;
    // Each hole is centred in the top or bottom band; the side width only sets the phase along it.
    p.drawRoundedRect(QRectF(cx - holeW / 2, (s.top - holeH) / 2, holeW, holeH), 3, 3);
    p.drawRoundedRect(QRectF(cx - holeW / 2, h - s.bottom + (s.bottom - holeH) / 2, holeW, holeH), 3, 3);
  }
  p.setPen(QPen(QColor(60, 56, 52), 1));
  p.drawLine(QPointF(0, s.top - 3.5), QPointF(w, s.top - 3.5));
  p.drawLine(QPointF(0, h - s.bottom + 3.5), QPointF(w, h - s.bottom + 3.5));
}

void LaceSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(246, 196, 208));
  const QColor lace(255, 255, 255);
  const double m = s.middle;
  const double band = s.side;
  // The lace band: a solid ribbon near the hole with scallops reaching outwards.
  p.setPen(Qt::NoPen);
  p.setBrush(lace);
  QPainterPath ribbon;
  ribbon.addRect(QRectF(band * 0.45, band * 0.45, w - band * 0.9, h - band * 0.9));
  ribbon.addRect(QRectF(band, band, w - 2 * band, h - 2 * band));
  // Odd-even fill of the two rectangles leaves only the ring between 0.45 band and band from the
  // edge: 19.8 to 44 pixels for band 44.
  ribbon.setFillRule(Qt::OddEvenFill);
  p.drawPath(ribbon);
  // One scallop per period m along every side, starting at band - m. The loop runs to the longer
  // side plus a period, so both ends of every side are covered.
  for (double t = band - m; t < std::max(w, h) + m; t += m) {
    const double c = t + m / 2;
    // Radius 0.42 m (13.44 for m 32), centred on the ribbon's outer edge, so half of each scallop
    // reaches outwards.
    const double r = m * 0.42;
    for (const QPointF& at : {QPointF(c, band * 0.45), QPointF(c, h - band * 0.45), QPointF(band * 0.45, c),
                              QPointF(w - band * 0.45, c)}) {
      p.setBrush(lace);
      p.drawEllipse(at, r, r);
      p.setBrush(QColor(246, 196, 208));
      p.drawEllipse(at, r * 0.32, r * 0.32);
    }
  }
  // Eyelets along the ribbon.
  p.setBrush(QColor(246, 196, 208));
  // Eyelets come twice per period, at m / 4 and 3m / 4, along the ribbon's middle at 0.72 band.
  for (double t = band - m; t < std::max(w, h) + m; t += m / 2) {
    const double c = t + m / 4;
    const double y = band * 0.72;
    for (const QPointF& at : {QPointF(c, y), QPointF(c, h - y), QPointF(y, c), QPointF(w - y, c)})
      p.drawEllipse(at, 2.4, 2.4);
  }
  p.setPen(QPen(QColor(220, 150, 170), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(band - 0.5, band - 0.5, w - 2 * band + 1, h - 2 * band + 1));
  // Rosettes hide where the repeats meet the corners.
  for (const QPointF& at : {QPointF(band * 0.55, band * 0.55), QPointF(w - band * 0.55, band * 0.55),
                            QPointF(band * 0.55, h - band * 0.55), QPointF(w - band * 0.55, h - band * 0.55)}) {
    p.setPen(QPen(QColor(220, 150, 170), 1));
    p.setBrush(lace);
    // Eight petals at 45-degree steps around each corner point, 0.26 band out, with a darker
    // centre drawn after them.
    for (int k = 0; k < 8; ++k) {
      const double a = k * M_PI / 4;
      p.drawEllipse(QPointF(at.x() + std::cos(a) * band * 0.26, at.y() + std::sin(a) * band * 0.26), band * 0.17,
                    band * 0.17);
    }
    p.setBrush(QColor(240, 120, 150));
    p.drawEllipse(at, band * 0.16, band * 0.16);
  }
}

void HeartsSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(255, 214, 224));
  const double m = s.middle, b = s.side;
  p.setPen(Qt::NoPen);
  // Hearts start at b - m. With b 40 and m 32, one heart centre falls at 56, the middle of the
  // middle stretch (40 to 72).
  for (double t = b - m; t < std::max(w, h) + m; t += m) {
    const double c = t + m / 2;
    int k = 0;
    for (const QPointF& at : {QPointF(c, b / 2), QPointF(c, h - b / 2), QPointF(b / 2, c), QPointF(w - b / 2, c)}) {
      // k counts top, bottom, left, right. Top and left hearts get the light colour; bottom and
      // right get the dark one.
      p.setBrush(k++ % 2 ? QColor(236, 64, 100) : QColor(250, 110, 140));
      p.fillPath(HeartPath(at.x(), at.y(), m * 0.5), p.brush());
    }
  }
  for (const QPointF& at : {QPointF(b / 2, b / 2), QPointF(w - b / 2, b / 2), QPointF(b / 2, h - b / 2),
                            QPointF(w - b / 2, h - b / 2)}) {
    // The corner square is repainted in the background colour first. This hides the side repeats
    // that run into it, and then the large corner heart goes on top.
    p.fillRect(QRectF(at.x() - b / 2, at.y() - b / 2, b, b), QColor(255, 214, 224));
    p.fillPath(HeartPath(at.x(), at.y(), b * 0.78), QColor(214, 30, 70));
    p.fillPath(HeartPath(at.x() - b * 0.12, at.y() - b * 0.14, b * 0.2), QColor(255, 255, 255, 120));
  }
  p.setPen(QPen(QColor(255, 255, 255), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(b - 1, b - 1, w - 2 * b + 2, h - 2 * b + 2));
}

void StarsSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(18, 26, 72));
  const double m = s.middle, b = s.side;
  p.setPen(Qt::NoPen);
  // The same little constellation in every period, so the repeat has no seam.
  struct Dot { double x, y, r; };
  const Dot dots[] = {{0.2, 0.3, 4.5}, {0.65, 0.62, 3.0}, {0.42, 0.8, 1.6}, {0.85, 0.22, 1.8}};
  // Every period of m repeats the four dots at fixed fractions: along the side by x times m, and
  // in from the outer edge by y times b.
  for (double t = b - m; t < std::max(w, h) + m; t += m) {
    for (const Dot& d : dots) {
      const double along = t + d.x * m;
      const double in = d.y * b;
      for (const QPointF& at : {QPointF(along, in), QPointF(along, h - in), QPointF(in, along), QPointF(w - in, along)}) {
        // Dots with radius above 2.5 become gold stars; the smaller two become white squares.
        if (d.r > 2.5)
          p.fillPath(StarPath(at.x(), at.y(), d.r * 1.6, d.r * 0.7), QColor(255, 220, 110));
        else
          p.fillRect(QRectF(at.x() - d.r / 2, at.y() - d.r / 2, d.r, d.r), QColor(240, 240, 255));
      }
    }
  }
  for (const QPointF& at : {QPointF(b / 2, b / 2), QPointF(w - b / 2, b / 2), QPointF(b / 2, h - b / 2),
                            QPointF(w - b / 2, h - b / 2)}) {
    // Corners are cleared to the background before the big star, as in the hearts skin.
    p.fillRect(QRectF(at.x() - b / 2, at.y() - b / 2, b, b), QColor(18, 26, 72));
    p.fillPath(StarPath(at.x(), at.y(), b * 0.44, b * 0.19), QColor(255, 206, 72));
  }
  p.setPen(QPen(QColor(255, 210, 110), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(b - 1, b - 1, w - 2 * b + 2, h - 2 * b + 2));
}

void GinghamSkin(QPainter& p, const TSkin& s, int w, int h) {
  p.fillRect(QRect(0, 0, w, h), QColor(255, 255, 255));
  // Bands are half a period wide, one every middle pixels, from 0 in both directions. With side 40
  // and middle 20 the middle stretch starts on a band edge, so each period is one band and one
  // gap.
  const int cell = s.middle / 2;
  const QColor band(90, 170, 110, 120);
  for (int x = 0; x < w; x += s.middle) p.fillRect(QRect(x, 0, cell, h), band);
  // Where row and column bands cross, the two translucent fills stack into the darker check.
  for (int y = 0; y < h; y += s.middle) p.fillRect(QRect(0, y, w, cell), band);
  p.setPen(QPen(QColor(255, 255, 255), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(s.side - 4.5, s.top - 4.5, w - 2 * s.side + 9, h - s.top - s.bottom + 9));
  p.setPen(QPen(QColor(50, 120, 70), 1));
  p.drawRect(QRectF(s.side - 1.5, s.top - 1.5, w - 2 * s.side + 3, h - s.top - s.bottom + 3));
}

const std::vector<TSkin>& Skins() {
  // Built once on first use. List order is the frame index and the write order; in repeat skins,
  // middle is one pattern period.
  static const std::vector<TSkin> skins = {
    {"frame_01_wood.ztframe", "원목 액자", 48, 48, 48, 64, false, WoodSkin},
    {"frame_02_gold.ztframe", "골드 액자", 48, 48, 48, 64, false, GoldSkin},
    {"frame_03_film.ztframe", "필름", 18, 40, 40, 32, true, FilmSkin},
    {"frame_04_instant.ztframe", "즉석 사진", 24, 24, 84, 64, false, InstantSkin},
    {"frame_05_lace.ztframe", "레이스", 44, 44, 44, 32, true, LaceSkin},
    {"frame_06_lines.ztframe", "심플 라인", 36, 36, 36, 64, false, PlainLinesSkin},
    {"frame_07_black_mat.ztframe", "블랙 매트", 40, 40, 40, 64, false, BlackMatSkin},
    {"frame_08_hearts.ztframe", "하트", 40, 40, 40, 32, true, HeartsSkin},
    {"frame_09_stars.ztframe", "별빛", 40, 40, 40, 40, true, StarsSkin},
    {"frame_10_gingham.ztframe", "체크 무늬", 40, 40, 40, 20, true, GinghamSkin},
  };
  return skins;
}

}  // namespace

int StarterFrameCount() { return int(Skins().size()); }

TPhotoWorksToZFrame StarterFrame(int index) {
  // at() throws std::out_of_range for an index outside the list.
  const TSkin& s = Skins().at(size_t(index));
  // The wooden skin is 48 + 64 + 48 = 160 wide and 160 high. The instant skin is 112 wide and 24 +
  // 64 + 84 = 172 high.
  const int w = 2 * s.side + s.middle;
  const int h = s.top + s.middle + s.bottom;
  QImage skin = NewCanvas(w, h, Qt::white);
  {
    // The painter lives only in this scope, so it has ended before the image is copied into the
    // frame bitmap.
    QPainter p(&skin);
    PrepareForArt(p);
    s.draw(p, s, w, h);
  }
  TPhotoWorksToZFrame frame;
  frame.FFrameBitmap.AssignFromQImage(skin);
  frame.FTitle = QString::fromUtf8(s.title);
  // Nine piece sizes, width then height. Corners are side by top or side by bottom, the top and
  // bottom middles are middle wide, and the left and right middles are side by middle.
  frame.FUpLeft = TPoint{s.side, s.top};
  frame.FUpMid = TPoint{s.middle, s.top};
  frame.FUpRight = TPoint{s.side, s.top};
  frame.FCtLeft = TPoint{s.side, s.middle};
  frame.FCtRight = TPoint{s.side, s.middle};
  frame.FBtLeft = TPoint{s.side, s.bottom};
  frame.FBtMid = TPoint{s.middle, s.bottom};
  frame.FBtRight = TPoint{s.side, s.bottom};
  // Set from the skin's repeat flag.
  frame.FStretchMode = s.repeat ? 1 : 0;
  // The picture starts where the hole does. Extra space is what the frame adds around it: 96 by 96
  // for wood, 48 by 108 for the instant print.
  frame.FPicDrawPt = TPoint{s.side, s.top};
  frame.FExtraSpace = TPoint{2 * s.side, s.top + s.bottom};
  frame.FLoaded = true;
  return frame;
}

bool WriteStarterFrames(const QString& folder, QString* error) {
  for (int i = 0; i < StarterFrameCount(); ++i) {
    TPhotoWorksToZFrame frame = StarterFrame(i);
    // The file name comes from the same list entry as the drawn frame.
    const QString path = folder + "/" + Skins()[size_t(i)].file;
    // The first frame that fails stops the loop; frames already saved stay on disk.
    if (!frame.SaveToZTFrameFile(path)) {
      if (error) *error = path + ": the frame could not be written";
      return false;
    }
  }
  return true;
}

}  // namespace zant::content
