/*
 * A text dialog that builds its controls once and then holds values: the editor sets the font,
 * alignment, colour and text, runs the dialog, and reads the same accessors back after OK. The
 * colour lives in FFontColor and is painted onto the colour box through a style sheet. Presses on
 * that box and on the 44 swatch frames reach the dialog through its event filter, which either
 * opens a colour chooser or takes the swatch's colour. Swatch i in Swatches and colour i in
 * SwatchColors share an index because both are built in the same order.
 */
#include "frmText.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "FontNames.h"
#include "QtColor.h"

namespace zant::story {

// Built once on the first call and shared by every dialog, so the returned reference stays valid
// for the rest of the program's run.
const std::vector<QColor>& TTextForm::SwatchColors() {
  static const std::vector<QColor> colors = [] {
    const unsigned rgb[44] = {
        0xF59174, 0xFCCC98, 0xFFF895, 0xCBE2A5, 0xAAD8A5, 0x83CFCB, 0x92DBFA, 0x93B6DD, 0x9A92C9, 0xF4A8C9, 0xF5A7AB,
        0xF1684B, 0xFCBA72, 0xFFF25B, 0xA8D06A, 0x7CC572, 0x18C9C0, 0x00BAF0, 0x4E93D1, 0x6262A8, 0xEE6AA3, 0xEE6677,
        0xEE1A1F, 0xF99E39, 0xFFF200, 0x89BE38, 0x37B54A, 0x01A099, 0x01A9E9, 0x0084D2, 0x2E3392, 0xEA008C, 0xD60E54,
        0xFFFFFF, 0xEBEBEB, 0xD5D5D5, 0xA5A5A5, 0x969696, 0x6E6E6E, 0x494949, 0x000000, 0xCCA69B, 0xB0622D, 0x840003};
    std::vector<QColor> out;
    // Each value is 0xRRGGBB with a zero top byte; a QColor made from a QRgb ignores alpha, so all
    // 44 colours come out opaque.
    for (const unsigned c : rgb) out.emplace_back(QRgb(c));
    return out;
  }();
  return colors;
}

namespace {

// Colours a frame by style sheet, using the colour's #rrggbb name, and gives the colour box and
// the swatches the same silver rounded border.
void Paint(QFrame* shape, const QColor& color) {
  shape->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid silver; border-radius: 3px; }")
                           .arg(color.name()));
}

}  // namespace

TTextForm::TTextForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TextForm");
  setWindowTitle(QStringLiteral("문자입력/수정"));
  // Asks for a title bar without the usual title-bar buttons, so the dialog is meant to end
  // through OK or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(440, 208);

  cbxTextFont = new QComboBox(this);
  cbxTextFont->setObjectName("cbxTextFont");
  // The Windows names the layouts use come first; each is drawn through its stand-in.
  cbxTextFont->addItems(FontChoiceNames());
  cbxTextPosition = new QComboBox(this);
  cbxTextPosition->setObjectName("cbxTextPosition");
  cbxTextPosition->addItems({QStringLiteral("왼쪽"), QStringLiteral("중간"), QStringLiteral("오른쪽")});
  cbxTextPosition->setCurrentIndex(0);
  shpFontColor = new QFrame(this);
  shpFontColor->setObjectName("shpFontColor");
  shpFontColor->setFixedSize(21, 41);
  shpFontColor->setCursor(Qt::PointingHandCursor);
  // The filter turns a press on this frame into a call to the colour chooser.
  shpFontColor->installEventFilter(this);
  // Called only after shpFontColor exists, because painting needs the frame.
  SetFontColor(Qt::black);

  Panel32 = new QFrame(this);
  Panel32->setObjectName("Panel32");
  Panel32->setStyleSheet("#Panel32 { background: white; }");
  auto* grid = new QGridLayout(Panel32);
  grid->setSpacing(2);
  grid->setContentsMargins(3, 3, 3, 3);
  // The 44 swatches fill an 11-column grid at row i / 11 and column i % 11, so swatch 23 sits in
  // row 2, column 1, and the four rows end at swatch 43.
  for (int i = 0; i < 44; ++i) {
    auto* swatch = new QFrame(Panel32);
    // The names run from Shape124 to Shape167.
    swatch->setObjectName(QStringLiteral("Shape%1").arg(124 + i));
    swatch->setFixedSize(12, 12);
    Paint(swatch, SwatchColors()[size_t(i)]);
    swatch->installEventFilter(this);
    grid->addWidget(swatch, i / 11, i % 11);
    Swatches.push_back(swatch);
  }

  memoTextDescription = new QPlainTextEdit(QStringLiteral("문자를 입력합니다."), this);
  memoTextDescription->setObjectName("memoTextDescription");
  memoTextDescription->setFixedSize(175, 105);
  memoTextDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  btnOk = new QPushButton(QStringLiteral("확인"), this);
  btnOk->setObjectName("btnOk");
  btnCancel = new QPushButton(QStringLiteral("취소"), this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(cbxTextFont);
  left->addWidget(cbxTextPosition);
  auto* colours = new QHBoxLayout;
  colours->addWidget(shpFontColor);
  colours->addWidget(Panel32);
  left->addLayout(colours);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(memoTextDescription);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  right->addLayout(buttons);
  auto* main = new QHBoxLayout(this);
  main->addLayout(left);
  main->addLayout(right);

  // Chosen last, once the list has been filled; if the list lacks this name, the name shows as the
  // placeholder instead.
  SelectFont(QStringLiteral("바탕체"));
}

void TTextForm::SelectFont(const QString& name) {
  // findText gives -1 for a missing name, and index -1 clears the selection.
  cbxTextFont->setCurrentIndex(cbxTextFont->findText(name));
  // A name the list does not hold still shows (greyed) while nothing is selected: the
  // area keeps it, and its text is drawn with the font that stands in for it.
  cbxTextFont->setPlaceholderText(name);
}

void TTextForm::SetAlignment(int alignment) {
  if (alignment >= 0 && alignment <= 2) cbxTextPosition->setCurrentIndex(alignment);
}

QString TTextForm::FontName() const {
  // Only a selected item counts: with index -1 the result is empty, even while the placeholder
  // shows a name.
  return cbxTextFont->currentIndex() >= 0 ? cbxTextFont->currentText() : QString();
}

int TTextForm::Alignment() const { return cbxTextPosition->currentIndex(); }

QString TTextForm::Text() const { return memoTextDescription->toPlainText(); }

void TTextForm::SetText(const QString& text) { memoTextDescription->setPlainText(text); }

void TTextForm::SetFontColor(const QColor& color) {
  FFontColor = color;
  Paint(shpFontColor, color);
}

void TTextForm::shpFontColorMouseDown() {
  TColor chosen = FromQColor(FFontColor);
  // chosen starts as the current colour, and the box changes only when ChooseColor returns true,
  // so a cancelled chooser keeps the old colour.
  if (ChooseColor(this, chosen)) SetFontColor(ToQColor(chosen));
}

bool TTextForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == shpFontColor) {
      shpFontColorMouseDown();
      // Returning true consumes the press, so the frame itself never handles it.
      return true;
    }
    // A linear search over the 44 frames; the matching index picks the colour because both vectors
    // share the same build order.
    for (size_t i = 0; i < Swatches.size(); ++i)
      if (watched == Swatches[i]) {
        SetFontColor(SwatchColors()[i]);
        return true;
      }
  }
  // Every other event and watched object goes on to QDialog's normal handling.
  return QDialog::eventFilter(watched, event);
}

}  // namespace zant::story
