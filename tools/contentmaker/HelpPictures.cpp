/*
 * Paints six help illustrations as mock-ups of the photo editor and the frame maker: window
 * outlines, buttons, numbered badges, a made-up photo and the first starter frame's skin with its
 * piece guides. TSheet pairs each picture with its painter. The small widget painters bracket
 * their changes with save/restore, so one drawing's pen, brush and font do not leak into the next.
 * DrawHelpPictures paints every picture and returns them with their names. WriteHelpPictures
 * creates the folder and saves each picture as name.png, stopping at the first save that fails.
 */
#include "HelpPictures.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <utility>

#include "ArtKit.h"
#include "Fonts.h"
#include "StarterFrames.h"
#include "uPhotoEffects.h"

namespace zant::content {
namespace {

const QColor kInk(40, 40, 48);
const QColor kWindowBack(236, 236, 238);
const QColor kBadge(214, 48, 49);

// A picture being drawn: its painter is set up as every starter picture's, and Done()
// ends the painting and hands the picture over.
class TSheet {
 public:
  // Delegates to the QImage constructor, so a sheet given only a size starts out white.
  TSheet(int w, int h) : TSheet(NewCanvas(w, h, Qt::white)) {}
  // p is declared after FImage, so FImage is built before the painter opens on it. Swapping the
  // two declarations would leave the painter pointing at an image that does not exist yet.
  explicit TSheet(QImage start) : FImage(std::move(start)), p(&FImage) { PrepareForArt(p); }
  QImage Done() {
    // Ending the painter first makes sure all painting has reached the image before it is
    // returned.
    p.end();
    return FImage;
  }

 private:
  QImage FImage;

 public:
  QPainter p;
};

// The Korean face the programs' windows use, at a pixel size.
QFont UiFont(int pixels, bool bold = false) {
  // The family name goes through SubstituteFontFamily before the font is built; the pixel size and
  // weight are then set on the result.
  QFont f(SubstituteFontFamily(QStringLiteral("굴림")));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// A made-up photo: sky, sun, two hills and a tree, the same every time.
QImage SamplePhoto(int w, int h) {
  TSheet sheet(w, h);
  QPainter& p = sheet.p;
  // Every coordinate is a fraction of w and h, so any size draws the same scene. The sky gradient
  // reaches its lighter colour at 70% of the height, where the hills cover it.
  QLinearGradient sky(0, 0, 0, h * 0.7);
  sky.setColorAt(0, QColor(96, 160, 230));
  sky.setColorAt(1, QColor(200, 228, 250));
  p.fillRect(QRectF(0, 0, w, h), sky);
  QRadialGradient sun(w * 0.78, h * 0.22, h * 0.16);
  sun.setColorAt(0, QColor(255, 246, 190));
  sun.setColorAt(0.6, QColor(255, 214, 90));
  // The last stop has alpha 0, so the sun's glow fades into the sky at the radius, h * 0.16.
  sun.setColorAt(1, QColor(255, 214, 90, 0));
  // With NoPen set here, every shape after this point has no outline, including the hills and the
  // tree.
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(w * 0.78, h * 0.22), h * 0.16, h * 0.16);
  QPainterPath far;
  far.moveTo(0, h * 0.62);
  far.cubicTo(w * 0.25, h * 0.38, w * 0.45, h * 0.5, w * 0.62, h * 0.6);
  far.cubicTo(w * 0.8, h * 0.5, w * 0.9, h * 0.46, w, h * 0.55);
  far.lineTo(w, h);
  far.lineTo(0, h);
  p.setBrush(QColor(92, 150, 96));
  p.drawPath(far);
  QPainterPath near;
  near.moveTo(0, h * 0.8);
  near.cubicTo(w * 0.3, h * 0.62, w * 0.6, h * 0.7, w, h * 0.76);
  near.lineTo(w, h);
  near.lineTo(0, h);
  p.setBrush(QColor(120, 186, 92));
  p.drawPath(near);
  // The tree.
  p.setBrush(QColor(110, 74, 44));
  p.drawRect(QRectF(w * 0.24, h * 0.52, w * 0.025, h * 0.2));
  p.setBrush(QColor(52, 120, 60));
  p.drawEllipse(QPointF(w * 0.2525, h * 0.47), w * 0.07, h * 0.12);
  return sheet.Done();
}

QImage Scaled(const QImage& image, int w, int h) {
  // The aspect ratio is ignored. The one caller scales 160 x 120 to 64 x 48, which is the same 4:3
  // shape, so nothing is stretched.
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A numbered mark the page's list refers to.
void Badge(QPainter& p, QPointF centre, int number) {
  p.save();
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(kBadge);
  // A circle of radius 10, with the number centred in the 20 x 20 square around it.
  p.drawEllipse(centre, 10, 10);
  p.setFont(UiFont(12, true));
  p.setPen(Qt::white);
  p.drawText(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), Qt::AlignCenter, QString::number(number));
  p.restore();
}

void Button(QPainter& p, const QRectF& r, const QString& caption, int pixels = 11, bool pressed = false) {
  p.save();
  p.setPen(QPen(QColor(150, 150, 158), 1));
  p.setBrush(pressed ? QColor(206, 220, 240) : QColor(250, 250, 251));
  // Moving each edge in by half a pixel makes the 1-pixel pen fall on whole pixels instead of
  // blurring across two.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.setFont(UiFont(pixels));
  p.setPen(kInk);
  p.drawText(r, Qt::AlignCenter, caption);
  p.restore();
}

void Text(QPainter& p, const QRectF& r, const QString& text, int pixels, int flags = Qt::AlignLeft | Qt::AlignVCenter,
          QColor colour = kInk, bool bold = false) {
  p.save();
  p.setFont(UiFont(pixels, bold));
  p.setPen(colour);
  p.drawText(r, flags, text);
  p.restore();
}

// The outline of a window with its title bar; returns the client rectangle.
QRectF Window(QPainter& p, const QRectF& r, const QString& title) {
  p.setPen(QPen(QColor(90, 90, 100), 1));
  p.setBrush(kWindowBack);
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  QLinearGradient bar(0, r.top(), 0, r.top() + 22);
  bar.setColorAt(0, QColor(70, 88, 120));
  bar.setColorAt(1, QColor(48, 62, 90));
  // The title bar fills 21 rows inside the 1-pixel border. The client rectangle returned below
  // starts at top + 22 and loses 23 rows of height: 22 above it and 1 for the bottom border.
  p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 21), bar);
  Text(p, QRectF(r.left() + 8, r.top() + 1, r.width() - 16, 21), title, 11, Qt::AlignLeft | Qt::AlignVCenter,
       Qt::white, true);
  return QRectF(r.left() + 1, r.top() + 22, r.width() - 2, r.height() - 23);
}

// A labelled frame, as a group box draws it.
void Group(QPainter& p, const QRectF& r, const QString& caption) {
  p.save();
  p.setPen(QPen(QColor(160, 160, 168), 1));
  p.setBrush(Qt::NoBrush);
  // The frame line starts 6.5 pixels down, so the 13-pixel caption strip sits across it.
  p.drawRoundedRect(r.adjusted(0.5, 6.5, -0.5, -0.5), 3, 3);
  p.setFont(UiFont(10));
  const double width = p.fontMetrics().horizontalAdvance(caption) + 8;
  // Filling the strip with the window colour erases the frame line behind the caption. The strip
  // starts 4 pixels before the text and is 8 pixels wider than it, which leaves room on each side.
  p.fillRect(QRectF(r.left() + 6, r.top(), width, 13), kWindowBack);
  p.setPen(kInk);
  p.drawText(QRectF(r.left() + 10, r.top(), width, 13), Qt::AlignLeft | Qt::AlignVCenter, caption);
  p.restore();
}

QImage ToImage(const TBitmap32& bitmap) { return bitmap.ToQImage(); }

// The photo with the wooden starter frame around it, as the editor, the story program
// and the batch editor render a frame.
QImage FramedPhoto(int w, int h) {
  const TPhotoWorksToZFrame frame = StarterFrame(0);
  TBitmap32 framed;
  // If the frame cannot be built, the plain photo is returned, so the decorations picture and the
  // results picture still get a picture.
  if (!frame.MakeFrame(framed, w, h)) return SamplePhoto(w, h);
  QImage out = SamplePhoto(w, h);
  QPainter p(&out);
  // The frame bitmap is painted over the photo at the same size, after being converted to ARGB32.
  p.drawImage(0, 0, ToImage(framed).convertToFormat(QImage::Format_ARGB32));
  return out;
}

// ---- the editor

QImage EditorWindow() {
  const int W = 600, H = 400;
  TSheet sheet(W, H);
  QPainter& p = sheet.p;
  // Only the client area's top is kept; every row below is placed from it.
  const double top = Window(p, QRectF(0, 0, W, H), QStringLiteral("잔트포토 (Zant Photo Editor)")).top();
  // The top row.
  const QString top3[] = {QStringLiteral("편집하기"), QStringLiteral("앨범만들기"), QStringLiteral("스토리포토")};
  // Three 72-pixel buttons, 78 pixels apart. Badge 1 sits just past the third button.
  for (int i = 0; i < 3; ++i) Button(p, QRectF(8 + i * 78, top + 5, 72, 20), top3[i]);
  Badge(p, QPointF(252, top + 15), 1);
  // The command tabs on the left.
  const double left = 160, tabsTop = top + 32;
  const QString tabs[] = {QStringLiteral("편  집"), QStringLiteral("효  과"), QStringLiteral("꾸미기"),
                          QStringLiteral("그리기")};
  for (int i = 0; i < 4; ++i) {
    // Each tab is 33 pixels wide on a 34-pixel step. The first is white to look selected; the
    // others are grey.
    const QRectF t(4 + i * 34, tabsTop, 33, 18);
    p.setPen(QPen(QColor(150, 150, 158), 1));
    p.setBrush(i == 0 ? Qt::white : QColor(222, 222, 226));
    p.drawRect(t.adjusted(0.5, 0.5, -0.5, 0));
    Text(p, t, tabs[i], 10, Qt::AlignCenter);
  }
  p.setPen(QPen(QColor(150, 150, 158), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, tabsTop + 18.5, left - 9, H - tabsTop - 48));
  const QString commands[] = {QStringLiteral("커브편집"), QStringLiteral("글상자"), QStringLiteral("자동보정"),
                              QStringLiteral("캔버스 설정"), QStringLiteral("자르기 - 자  유")};
  double y = tabsTop + 24;
  for (const QString& c : commands) {
    Button(p, QRectF(12, y, left - 24, 19), c, 10);
    y += 22;
  }
  // The advanced group starts where the command list ends, which is five rows of 22 pixels below
  // tabsTop + 24.
  Group(p, QRectF(10, y, left - 20, 150), QStringLiteral("고급기능"));
  const QString advanced[] = {QStringLiteral("노이즈 제거"), QStringLiteral("EXE 앨범제작"),
                              QStringLiteral("모두캡쳐"),    QStringLiteral("도움말"),
                              QStringLiteral("플래쉬 (SWF)"), QStringLiteral("달력 추가/수정")};
  double gy = y + 16;
  for (const QString& c : advanced) {
    // Only the help button is drawn pressed.
    Button(p, QRectF(18, gy, left - 36, 19), c, 10, c == QStringLiteral("도움말"));
    gy += 22;
  }
  Badge(p, QPointF(left - 11, tabsTop + 9), 2);
  // The basket: thumbnails of the opened photos with its buttons.
  const double bx = left + 2, by = top + 30;
  p.setPen(QPen(QColor(150, 150, 158), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(bx + 0.5, by + 0.5, W - bx - 8, 66));
  const QString basket[] = {QStringLiteral("사진열기"), QStringLiteral("삭제"), QStringLiteral("저장"),
                            QStringLiteral("전  송")};
  for (int i = 0; i < 4; ++i)
    Button(p, QRectF(bx + 6 + (i % 2) * 50, by + 12 + (i / 2) * 22, 47, 19), basket[i], 10);
  const QImage thumb = Scaled(SamplePhoto(160, 120), 64, 48);
  for (int i = 0; i < 4; ++i) {
    const QRectF cell(bx + 114 + i * 72, by + 9, 64, 48);
    QImage t = thumb;
    // Every second thumbnail is mirrored left to right, so the basket does not show four identical
    // pictures. The first gets a thicker blue border to mark it as selected.
    if (i % 2 == 1) t = t.mirrored(true, false);
    p.drawImage(cell, t);
    p.setPen(QPen(i == 0 ? QColor(40, 110, 220) : QColor(190, 190, 196), i == 0 ? 2.5 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(-1.5, -1.5, 1.5, 1.5));
  }
  Badge(p, QPointF(W - 20, by + 14), 3);
  // The tool row of the canvas.
  const double ty = by + 72;
  const QString tools[] = {QStringLiteral("좌우변환"), QStringLiteral("상하변환"), QStringLiteral("-90"),
                           QStringLiteral("-5"),       QStringLiteral("+5"),       QStringLiteral("+90"),
                           QStringLiteral("삭제"),     QStringLiteral("원본"),     QStringLiteral("EXIF"),
                           QStringLiteral("사진추가"), QStringLiteral("+"),        QStringLiteral("1:1"),
                           QStringLiteral("-"),        QStringLiteral("맞춤")};
  double tx = bx + 2;
  for (const QString& t : tools) {
    const bool latin = t.at(0).unicode() < 128;
    // A caption whose first character is ASCII gets 5.5 pixels per character, and at least 16 in
    // all. Other captions get 9.5 per character. For example, "-90" is 6 + 3 * 5.5 = 22.5 pixels
    // wide and a four-syllable Korean caption is 6 + 4 * 9.5 = 44.
    const double tw = latin ? std::max(16.0, 6.0 + t.size() * 5.5) : 6.0 + t.size() * 9.5;
    Button(p, QRectF(tx, ty, tw, 20), t, 9);
    tx += tw + 2;
  }
  // Badge 4 follows the last tool button, wherever the widths above left it.
  Badge(p, QPointF(tx + 12, ty + 10), 4);
  // The canvas with the photo being edited.
  const QRectF canvas(bx, ty + 26, W - bx - 8, H - ty - 26 - 30);
  p.fillRect(canvas, QColor(128, 128, 134));
  // With the client top at 22, the canvas is 220 pixels high. The photo is therefore int(220 * 4 /
  // 3 - 20) = 273 by 200, centred across the canvas and 10 pixels below its top.
  const QSize photo(int(canvas.height() * 4 / 3 - 20), int(canvas.height() - 20));
  const QRectF photoRect(canvas.center().x() - photo.width() / 2.0, canvas.top() + 10, photo.width(), photo.height());
  p.drawImage(photoRect, SamplePhoto(photo.width(), photo.height()));
  Badge(p, QPointF(canvas.right() - 16, canvas.top() + 16), 5);
  // The status bar.
  const double sy = H - 26;
  p.fillRect(QRectF(1, sy, W - 2, 25), QColor(226, 226, 230));
  Text(p, QRectF(8, sy, 60, 25), QStringLiteral("8FC4F0"), 10);
  // The swatch is filled with the colour whose hex digits the label beside it shows.
  p.fillRect(QRectF(62, sy + 5, 24, 15), QColor(0x8F, 0xC4, 0xF0));
  Text(p, QRectF(96, sy, 110, 25), QStringLiteral("1600x1200Pixel"), 10);
  Text(p, QRectF(210, sy, 300, 25), QStringLiteral("/home/사용자/사진/가족 나들이.jpg"), 10);
  Badge(p, QPointF(W - 20, sy + 12), 6);
  return sheet.Done();
}

// What the decorations do to a photo: a frame, a stamp, a text box and a speech balloon.
QImage EditorDecorations() {
  const int W = 420, H = 315;
  // This sheet starts from the framed photo instead of a white page, so the decorations are drawn
  // on top of the frame.
  TSheet sheet(FramedPhoto(W, H));
  QPainter& p = sheet.p;
  // A stamp: a star with a soft shadow.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  // The translucent shadow is the same star moved 3 pixels right and down. It is drawn first so
  // the yellow star covers all but its lower-right edge.
  p.drawPath(StarPath(W * 0.78 + 3, H * 0.66 + 3, 34, 15));
  p.setBrush(QColor(255, 204, 40));
  p.setPen(QPen(QColor(200, 140, 0), 2));
  p.drawPath(StarPath(W * 0.78, H * 0.66, 34, 15));
  // A text box.
  Text(p, QRectF(60, H - 108, 260, 40), QStringLiteral("즐거운 나들이"), 26, Qt::AlignLeft | Qt::AlignVCenter,
       Qt::white, true);
  // A speech balloon with its tail toward the tree.
  QPainterPath balloon;
  balloon.addRoundedRect(QRectF(70, 60, 150, 56), 24, 24);
  QPainterPath tail;
  tail.moveTo(110, 112);
  tail.lineTo(100, 140);
  tail.lineTo(132, 114);
  tail.closeSubpath();
  // Uniting the tail with the rounded box gives one outline, so no line is drawn where the two
  // shapes meet.
  balloon = balloon.united(tail);
  p.setPen(QPen(kInk, 2));
  p.setBrush(Qt::white);
  p.drawPath(balloon);
  Text(p, QRectF(70, 60, 150, 56), QStringLiteral("날씨 좋다!"), 18, Qt::AlignCenter);
  return sheet.Done();
}

// The same photo through three of the "기본효과" menu's effects.
QImage EditorEffects() {
  const int w = 180, h = 135, gap = 10, caption = 24;
  // Four 180-pixel cells with five 10-pixel gaps give a width of 770. The height is 135 + 20 + 24
  // = 179, which leaves room for the captions.
  const int W = 4 * w + 5 * gap, H = h + 2 * gap + caption;
  TSheet sheet(W, H);
  QPainter& p = sheet.p;
  const QImage photo = SamplePhoto(w, h);
  // The original is shown as it is: a separator runs no effect.
  struct { TPhotoEffect tag; const char* caption; } effects[] = {{TPhotoEffect::Separator, "원본"},
                                                                 {TPhotoEffect::Sepia, "세피아"},
                                                                 {TPhotoEffect::Gray, "그레이"},
                                                                 {TPhotoEffect::Cartoon, "만화"}};
  for (int i = 0; i < 4; ++i) {
    TBitmap32 b;
    // Each effect works on a fresh copy of the photo, so the effects do not stack on one another.
    b.AssignFromQImage(photo);
    ApplyPhotoEffect(b, effects[i].tag);
    const QRectF at(gap + i * (w + gap), gap, w, h);
    p.drawImage(at, ToImage(b));
    Text(p, QRectF(at.left(), at.bottom() + 2, w, caption), QString::fromUtf8(effects[i].caption), 13,
         Qt::AlignCenter);
  }
  return sheet.Done();
}

// ---- the frame maker

// The guides the frame maker draws over a skin: the eight pieces outlined in blue (top),
// red (middle) and green (bottom), the photo area hatched in olive.
void FrameGuides(QPainter& p, const TPhotoWorksToZFrame& f, const QRectF& at, double scale) {
  // Converts a rectangle given as left, top, right and bottom in skin pixels into picture
  // coordinates, offset by at and multiplied by scale.
  auto r = [&](double l, double t, double rr, double b) {
    return QRectF(at.left() + l * scale, at.top() + t * scale, (rr - l) * scale, (b - t) * scale);
  };
  const double W = f.FFrameBitmap.Width(), H = f.FFrameBitmap.Height();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 0, 255), 2));
  // The left corners are measured from the skin's left edge. The middle pieces start where the
  // left corner ends. The right pieces are measured back from W, and the bottom pieces back from
  // H.
  p.drawRect(r(0, 0, f.FUpLeft.X, f.FUpLeft.Y));
  p.drawRect(r(f.FUpLeft.X, 0, f.FUpLeft.X + f.FUpMid.X, f.FUpMid.Y));
  p.drawRect(r(W - f.FUpRight.X, 0, W, f.FUpRight.Y));
  p.setPen(QPen(QColor(255, 0, 0), 2));
  // The middle-row pieces start below the heights of the top corners above them.
  p.drawRect(r(0, f.FUpLeft.Y, f.FCtLeft.X, f.FUpLeft.Y + f.FCtLeft.Y));
  p.drawRect(r(W - f.FUpRight.X, f.FUpRight.Y, W - f.FUpRight.X + f.FCtRight.X, f.FUpRight.Y + f.FCtRight.Y));
  p.setPen(QPen(QColor(0, 128, 0), 2));
  p.drawRect(r(0, H - f.FBtLeft.Y, f.FBtLeft.X, H));
  p.drawRect(r(f.FBtLeft.X, H - f.FBtMid.Y, f.FBtLeft.X + f.FBtMid.X, H));
  p.drawRect(r(W - f.FBtRight.X, H - f.FBtRight.Y, W, H));
  p.setPen(QPen(QColor(128, 128, 0), 2));
  p.setBrush(QBrush(QColor(128, 128, 0), Qt::DiagCrossPattern));
  // The hatched area runs from FPicDrawPt to W + FPicDrawPt.X - FExtraSpace.X across, and to H +
  // FPicDrawPt.Y - FExtraSpace.Y down.
  p.drawRect(r(f.FPicDrawPt.X, f.FPicDrawPt.Y, W + f.FPicDrawPt.X - f.FExtraSpace.X,
               H + f.FPicDrawPt.Y - f.FExtraSpace.Y));
  p.restore();
}

QImage FrameMakerWindow() {
  const int W = 600, H = 400;
  TSheet sheet(W, H);
  QPainter& p = sheet.p;
  const double top = Window(p, QRectF(0, 0, W, H), QStringLiteral("Zant FrameMaker v1.0 - 나만의 액자 제작")).top();
  // The menu bar.
  p.fillRect(QRectF(1, top, W - 2, 20), QColor(246, 246, 248));
  const QString menus[] = {QStringLiteral("파일"), QStringLiteral("보기"), QStringLiteral("도움말")};
  for (int i = 0; i < 3; ++i) Text(p, QRectF(10 + i * 52, top, 48, 20), menus[i], 11);
  Badge(p, QPointF(176, top + 10), 1);
  // The canvas: the skin with its guides, twice its size.
  const TPhotoWorksToZFrame frame = StarterFrame(0);
  // The skin and its guides are drawn at 1.5 times the skin's pixel size, and the same factor goes
  // to FrameGuides so the outlines line up with the skin.
  const double scale = 1.5;
  const QRectF view(8, top + 26, 370, H - top - 26 - 30);
  p.fillRect(view, QColor(0xC6, 0xC6, 0xC6));  // the view's background colour
  const QSizeF skin(frame.FFrameBitmap.Width() * scale, frame.FFrameBitmap.Height() * scale);
  const QRectF skinAt(view.left() + 16, view.top() + 16, skin.width(), skin.height());
  p.drawImage(skinAt, ToImage(frame.FFrameBitmap));
  FrameGuides(p, frame, skinAt, scale);
  Badge(p, QPointF(view.right() - 16, view.top() + 16), 2);
  // The settings on the right.
  const double sx = view.right() + 10, sw = W - sx - 8;
  Group(p, QRectF(sx, top + 24, sw, 40), QStringLiteral("액자 제목"));
  p.setPen(QPen(QColor(150, 150, 158), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(sx + 8.5, top + 40.5, sw - 17, 17));
  Text(p, QRectF(sx + 12, top + 40, sw - 20, 18), QStringLiteral("원목 액자"), 10);
  // The four groups of spin edits: column captions, then widths, then heights, with the
  // wooden frame's values.
  const QString left = QStringLiteral("좌측"), middle = QStringLiteral("중앙"), right = QStringLiteral("우측");
  // The order of P decides what each spin group shows. Each group reads its columns from
  // consecutive entries starting at first: 0 to 2 for the top, 3 and 4 for the middle, 5 to 7 for
  // the bottom, and 8 and 9 for the photo position.
  const TPoint P[] = {frame.FUpLeft,  frame.FUpMid,  frame.FUpRight,  frame.FCtLeft,    frame.FCtRight,
                      frame.FBtLeft,  frame.FBtMid,  frame.FBtRight,  frame.FPicDrawPt, frame.FExtraSpace};
  struct TSpinGroup {
    QString caption;
    QStringList columns;
    int first;  // index into P
  } groups[] = {{QStringLiteral("상단프레임"), {left, middle, right}, 0},
                {QStringLiteral("중앙프레임"), {left, right}, 3},
                {QStringLiteral("하단프레임"), {left, middle, right}, 5},
                {QStringLiteral("사진위치"), {QStringLiteral("시작"), QStringLiteral("끝")}, 8}};
  double y = top + 68;
  for (const TSpinGroup& g : groups) {
    Group(p, QRectF(sx, y, sw, 56), g.caption);
    // Columns share the group's inner width. Three columns in 204 pixels get (204 - 16) / 3, about
    // 62.7 pixels each.
    const double cw = (sw - 16) / g.columns.size();
    for (int c = 0; c < g.columns.size(); ++c) {
      Text(p, QRectF(sx + 8 + c * cw, y + 12, cw - 4, 11), g.columns[c], 9, Qt::AlignCenter);
      const TPoint value = P[g.first + c];
      for (int row = 0; row < 2; ++row) {
        const QRectF spin(sx + 8 + c * cw + 1, y + 24 + row * 15, cw - 4, 13);
        p.setPen(QPen(QColor(150, 150, 158), 1));
        p.setBrush(Qt::white);
        p.drawRect(spin.adjusted(0.5, 0.5, -0.5, -0.5));
        // The first row of each column shows the point's X and the second row shows its Y.
        Text(p, spin.adjusted(3, 0, -3, 0), QString::number(row == 0 ? value.X : value.Y), 9,
             Qt::AlignRight | Qt::AlignVCenter);
      }
    }
    // Each group is 56 pixels high and the next starts 58 pixels lower, so the zoom buttons end up
    // just below the last group.
    y += 58;
  }
  Badge(p, QPointF(W - 18, top + 80), 3);
  const QString zoom[] = {QStringLiteral("확대"), QStringLiteral("1:1"), QStringLiteral("축소"),
                          QStringLiteral("자동맞춤")};
  // Four buttons with three 3-pixel gaps fill the column, so each is 48.75 pixels wide.
  const double zw = (sw - 9) / 4;
  for (int i = 0; i < 4; ++i) Button(p, QRectF(sx + i * (zw + 3), y + 2, zw, 18), zoom[i], 9);
  Button(p, QRectF(sx, y + 24, sw / 2 - 3, 18), QStringLiteral("액자 미리보기"), 10);
  Button(p, QRectF(sx + sw / 2 + 3, y + 24, sw / 2 - 3, 18), QStringLiteral("일괄변경"), 10);
  Badge(p, QPointF(sx - 12, y + 22), 4);
  // The status bar with the mouse position.
  const double sy = H - 26;
  p.fillRect(QRectF(1, sy, W - 2, 25), QColor(226, 226, 230));
  Text(p, QRectF(8, sy, W - 16, 25),
       QStringLiteral("이미지크기 : 160*160, 좌표 X : 20 좌표 Y : 14,  (상단좌측 프레임에 마우스 위치함.)"), 10);
  return sheet.Done();
}

// The nine pieces named, on the wooden skin enlarged.
QImage FramePieces() {
  const TPhotoWorksToZFrame frame = StarterFrame(0);
  const double scale = 1.5;
  const int W = 600, H = 280;
  TSheet sheet(W, H);
  QPainter& p = sheet.p;
  const QRectF at(20, 20, frame.FFrameBitmap.Width() * scale, frame.FFrameBitmap.Height() * scale);
  p.drawImage(at, ToImage(frame.FFrameBitmap));
  FrameGuides(p, frame, at, scale);
  // The legend.
  const double lx = at.right() + 24;
  struct { QColor colour; const char* text; } rows[] = {
      {QColor(0, 0, 255), "파란 선: 상단프레임 (좌측, 중앙, 우측)"},
      {QColor(255, 0, 0), "빨간 선: 중앙프레임 (좌측, 우측)"},
      {QColor(0, 128, 0), "초록 선: 하단프레임 (좌측, 중앙, 우측)"},
      {QColor(128, 128, 0), "빗금: 사진이 들어갈 자리 (사진위치)"},
  };
  double y = 40;
  for (const auto& row : rows) {
    p.setPen(QPen(row.colour, 3));
    // The colour sample is drawn 9 pixels down, the middle of the 18-pixel text row, and the
    // legend rows are 30 pixels apart.
    p.drawLine(QPointF(lx, y + 9), QPointF(lx + 22, y + 9));
    Text(p, QRectF(lx + 30, y, W - lx - 34, 18), QString::fromUtf8(row.text), 12);
    y += 30;
  }
  Text(p, QRectF(lx, y + 10, W - lx - 10, 130),
       QStringLiteral("모서리 네 조각은 그대로 쓰이고,\n가운데 조각들은 사진 크기에 맞게\n늘리거나(늘리기) 반복해서(반복)\n이어 붙입니다."),
       12, Qt::AlignLeft | Qt::AlignTop);
  return sheet.Done();
}

// One frame around photos of two shapes.
QImage FrameResults() {
  const int W = 600, H = 300;
  TSheet sheet(W, H);
  QPainter& p = sheet.p;
  // A landscape photo (320 x 220) and a portrait photo (200 x 260) in the same frame. Each caption
  // starts a few pixels below its picture's bottom edge: 255 for the first and 270 for the second.
  p.drawImage(QPointF(20, 35), FramedPhoto(320, 220));
  p.drawImage(QPointF(375, 10), FramedPhoto(200, 260));
  Text(p, QRectF(20, 258, 320, 22), QStringLiteral("가로 사진"), 13, Qt::AlignCenter);
  Text(p, QRectF(375, 274, 200, 22), QStringLiteral("세로 사진"), 13, Qt::AlignCenter);
  return sheet.Done();
}

}  // namespace

std::vector<TArtPicture> DrawHelpPictures() {
  // The names become file names when WriteHelpPictures saves the pictures.
  return {
      {QStringLiteral("editor_window"), EditorWindow()},
      {QStringLiteral("editor_decorations"), EditorDecorations()},
      {QStringLiteral("editor_effects"), EditorEffects()},
      {QStringLiteral("framemaker_window"), FrameMakerWindow()},
      {QStringLiteral("framemaker_pieces"), FramePieces()},
      {QStringLiteral("framemaker_results"), FrameResults()},
  };
}

bool WriteHelpPictures(const QString& folder, QString* error) {
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) {
    if (error) *error = folder + ": cannot create the folder";
    return false;
  }
  // All six pictures are drawn before any file is written. The first save that fails ends the
  // loop, leaving the files written before it in place, with *error set by SaveArt.
  for (const TArtPicture& picture : DrawHelpPictures())
    if (!SaveArt(picture.image, folder + "/" + picture.name + ".png", error)) return false;
  return true;
}

}  // namespace zant::content
