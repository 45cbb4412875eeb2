/*
 * Draws the starter story layouts and writes them through the story layout writer. Each entry in
 * the static list gives a page size, photo windows, text areas with their first lines, a
 * two-colour gradient and a decoration function. WriteStarterLayouts paints the gradient, then the
 * decoration, then clears the photo windows. It then encodes the page and fills the record's photo
 * areas, text areas and text entries from the same rectangles before writing the file.
 */
#include "StarterLayouts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <vector>

#include "ArtKit.h"
#include "uLayoutWriter.h"

namespace zant::content {
namespace {

// One text area and the lines of its first text.
struct TTextArea {
  QRect rect;
  QStringList lines;
};

struct TLayoutArt {
  const char* file;
  QSize size;
  std::vector<QRect> photos;
  std::vector<TTextArea> texts;
  QColor top, bottom;  // the page's gradient
  // Draws over the gradient. The photo windows are cleared after it, so anything it paints inside
  // them is removed.
  std::function<void(QPainter&, const TLayoutArt&)> decorate;
};

// A white mat with a soft shadow around each photo window, as on a scrapbook page.
void Mats(QPainter& p, const TLayoutArt& art, int border, double turn = 0) {
  for (const QRect& r : art.photos) {
    p.save();
    p.translate(QRectF(r).center());
    p.rotate(turn);
    // The mat is the photo rectangle grown by border on every side. It is drawn centred at the
    // origin so the rotation turns it about its own centre.
    const QRectF mat = QRectF(-r.width() / 2.0, -r.height() / 2.0, r.width(), r.height()).adjusted(-border, -border, border, border);
    // Six shadow layers, each shifted down and right by 0.8 and 1.2 per step and grown by half a
    // step. Each has alpha 10, so the shadow is darkest where most layers overlap, next to the
    // mat.
    for (int i = 6; i >= 1; --i) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, 10));
      p.drawRoundedRect(mat.translated(i * 0.8, i * 1.2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), 4, 4);
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(mat, 3, 3);
    p.restore();
  }
}

// A soft underline band behind each text area, so the first texts have a place.
void TextBands(QPainter& p, const TLayoutArt& art, QColor colour) {
  for (const TTextArea& t : art.texts) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Each band reaches 8 pixels past the text area sideways and 4 above and below, with rounded
    // ends.
    p.drawRoundedRect(QRectF(t.rect).adjusted(-8, -4, 8, 4), 10, 10);
  }
}

void HeartsBand(QPainter& p, const TLayoutArt& art) {
  // A fixed seed per decoration makes the scattered shapes land the same on every run.
  TArtRandom rnd(201);
  for (int i = 0; i < 26; ++i) {
    // Positions range over the whole page, photo windows included; those parts are cleared later.
    const QPointF at(rnd.Range(0, art.size.width()), rnd.Range(0, art.size.height()));
    p.fillPath(HeartPath(at.x(), at.y(), rnd.Range(14, 34)), QColor(240, 110, 140, int(rnd.Range(60, 140))));
  }
  Mats(p, art, 14);
  TextBands(p, art, QColor(255, 255, 255, 170));
}

void LeavesBand(QPainter& p, const TLayoutArt& art) {
  TArtRandom rnd(202);
  for (int i = 0; i < 40; ++i) {
    const QPointF at(rnd.Range(0, art.size.width()), rnd.Range(0, art.size.height()));
    p.save();
    p.translate(at);
    p.rotate(rnd.Range(0, 360));
    QPainterPath leaf;
    const double r = rnd.Range(12, 26);
    leaf.moveTo(0, r);
    leaf.cubicTo(-r * 0.9, r * 0.2, -r * 0.5, -r * 0.8, 0, -r);
    leaf.cubicTo(r * 0.5, -r * 0.8, r * 0.9, r * 0.2, 0, r);
    // Leaf shape: two mirrored cubic curves between tip and base, turned by a random angle around
    // its point.
    p.fillPath(leaf, QColor(110, 170, 90, int(rnd.Range(70, 150))));
    p.restore();
  }
  Mats(p, art, 12);
  TextBands(p, art, QColor(255, 255, 255, 180));
}

void StarsBand(QPainter& p, const TLayoutArt& art) {
  TArtRandom rnd(203);
  for (int i = 0; i < 60; ++i) {
    const QPointF at(rnd.Range(0, art.size.width()), rnd.Range(0, art.size.height()));
    const double r = rnd.Range(3, 11);
    p.fillPath(StarPath(at.x(), at.y(), r, r * 0.45), QColor(255, 220, 120, int(rnd.Range(120, 230))));
  }
  Mats(p, art, 10);
  TextBands(p, art, QColor(255, 255, 255, 210));
}

void FilmBand(QPainter& p, const TLayoutArt& art) {
  const int w = art.size.width();
  // A dark strip from y 150 to 480, with sprocket holes along its top and bottom. It surrounds the
  // film-strip page's photos, which run from 200 to 430.
  p.fillRect(QRect(0, 150, w, 330), QColor(26, 24, 24));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 236, 226));
  for (int x = 14; x < w; x += 40) {
    p.drawRoundedRect(QRectF(x, 162, 18, 22), 3, 3);
    p.drawRoundedRect(QRectF(x, 446, 18, 22), 3, 3);
  }
  TextBands(p, art, QColor(255, 255, 255, 200));
}

void DotsBand(QPainter& p, const TLayoutArt& art) {
  p.setPen(Qt::NoPen);
  for (int y = 0; y < art.size.height() + 40; y += 40)
    for (int x = (y / 40) % 2 * 20; x < art.size.width() + 40; x += 40) {
      p.setBrush(QColor(255, 255, 255, 90));
      p.drawEllipse(QPointF(x, y), 6, 6);
    }
  Mats(p, art, 16);
  TextBands(p, art, QColor(255, 255, 255, 190));
}

void PlainBand(QPainter& p, const TLayoutArt& art) {
  p.setPen(QPen(QColor(150, 130, 100), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(24, 24, art.size.width() - 48, art.size.height() - 48));
  Mats(p, art, 10);
  TextBands(p, art, QColor(255, 255, 255, 150));
}

// The story page stretches each text to fill its area, line count by height and longest
// line by width, so an area is shaped for its first text: a wide strip holds one line.
const std::vector<TLayoutArt>& Layouts() {
  static const std::vector<TLayoutArt> layouts = {
    {"layout_01_one_photo.zpss", {1200, 900}, {QRect(150, 90, 900, 600)},
     {{QRect(250, 750, 700, 80), {QStringLiteral("오늘의 한 장")}}},
     QColor(255, 236, 240), QColor(250, 206, 220), HeartsBand},
    {"layout_02_two_photos.zpss", {1200, 900}, {QRect(70, 200, 500, 500), QRect(630, 200, 500, 500)},
     {{QRect(300, 60, 600, 90), {QStringLiteral("우리의 이야기")}},
      {QRect(300, 760, 600, 80), {QStringLiteral("사진 설명을 입력하세요")}}},
     QColor(236, 246, 230), QColor(206, 230, 196), LeavesBand},
    {"layout_03_three_photos.zpss", {1200, 900}, {QRect(60, 60, 640, 640), QRect(760, 60, 380, 300), QRect(760, 400, 380, 300)},
     {{QRect(100, 760, 1000, 90), {QStringLiteral("여행의 기억 2026")}}},
     QColor(30, 44, 100), QColor(12, 18, 54), StarsBand},
    {"layout_04_four_photos.zpss", {1200, 900},
     {QRect(80, 140, 500, 330), QRect(620, 140, 500, 330), QRect(80, 500, 500, 330), QRect(620, 500, 500, 330)},
     {{QRect(300, 40, 600, 80), {QStringLiteral("즐거운 하루")}}},
     QColor(120, 190, 230), QColor(70, 140, 200), DotsBand},
    {"layout_05_film_strip.zpss", {1200, 700},
     {QRect(30, 200, 360, 230), QRect(420, 200, 360, 230), QRect(810, 200, 360, 230)},
     {{QRect(200, 540, 800, 90), {QStringLiteral("추억의 필름")}}},
     QColor(250, 246, 236), QColor(232, 222, 200), FilmBand},
    {"layout_06_portrait.zpss", {900, 1200}, {QRect(110, 110, 680, 480), QRect(110, 640, 680, 400)},
     {{QRect(150, 1080, 600, 80), {QStringLiteral("소중한 순간")}}},
     QColor(252, 248, 238), QColor(238, 228, 206), PlainBand},
  };
  return layouts;
}

}  // namespace

int StarterLayoutCount() { return int(Layouts().size()); }

bool WriteStarterLayouts(const QString& folder, QString* error) {
  for (const TLayoutArt& art : Layouts()) {
    QImage page = NewCanvas(art.size.width(), art.size.height());
    {
      QPainter p(&page);
      PrepareForArt(p);
      // The gradient runs from the top of the page to the bottom.
      QLinearGradient g(0, 0, 0, art.size.height());
      g.setColorAt(0, art.top);
      g.setColorAt(1, art.bottom);
      p.fillRect(page.rect(), g);
      art.decorate(p, art);
      // The photo windows: fully clear, so the photos under the page show through.
      p.setCompositionMode(QPainter::CompositionMode_Clear);
      // Antialiasing off keeps the window edges on whole pixels, with no half-clear rim.
      p.setRenderHint(QPainter::Antialiasing, false);
      for (const QRect& r : art.photos) p.fillRect(r, Qt::transparent);
    }
    story::TLayoutRecord record;
    TBitmap32 picture;
    picture.AssignFromQImage(page);
    const QString path = folder + "/" + art.file;
    // The picture is encoded before any areas are added. A failure here returns before any file is
    // written for this layout.
    if (!story::SetLayoutPictures(record, picture)) {
      if (error) *error = path + ": the layout picture could not be encoded";
      return false;
    }
    // QRect::right() is left + width - 1, so adding one gives the edge after the last pixel.
    // QRect(150, 90, 900, 600) becomes 150, 90, 1050, 690.
    for (const QRect& r : art.photos) record.PhotoAreas.push_back(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    for (int i = 0; i < int(art.texts.size()); ++i) {
      const QRect& r = art.texts[i].rect;
      record.TextAreas.push_back(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
      // Entry i is made for text area i, so entries and areas stay in the same order.
      record.TextEntries.push_back(story::MakeTextEntry(i, art.texts[i].lines));
    }
    // The first layout that fails stops the loop; files written before it stay.
    if (!story::WriteLayoutFile(path, record)) {
      if (error) *error = path + ": the layout could not be written";
      return false;
    }
  }
  return true;
}

}  // namespace zant::content
