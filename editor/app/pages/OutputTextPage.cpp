/*
 * Lays out the text page and moves a TTextStyle into and out of its controls. Show writes the
 * style's fields to the widgets, and Value reads them back over a copy of the given style. The two
 * settings buttons save or load the same controls through TCommonConfig. The background shape is
 * one of four radios, the first meaning no shape; a press on one of the three drawn previews
 * reaches the page through its event filter and checks the matching radio.
 */
#include "OutputTextPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ColorButton.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"
#include "uCommonConfig.h"

namespace zant::editor::pages {

namespace {

// The three background shapes beside the shape radios; a click picks the shape's radio.
class TShapePreview : public QFrame {
 public:
  // The tag chooses the drawing and is also stored as the "Tag" property, which the page's event
  // filter reads to pick the radio.
  TShapePreview(QWidget* parent, int tag) : QFrame(parent), FTag(tag) {
    setFixedSize(40, 24);
    setProperty("Tag", tag);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The rectangle is inset by 2 on the top and left and by 3 on the bottom and right. Tag 1
    // draws a rectangle, 2 an ellipse, and any other tag a rounded rectangle.
    const QRect r = rect().adjusted(2, 2, -3, -3);
    if (FTag == 1) p.drawRect(r);
    else if (FTag == 2) p.drawEllipse(r);
    else p.drawRoundedRect(r, 6, 6);
  }

 private:
  int FTag;
};

}  // namespace

// Only CRLF pairs become LF, and a lone CR stays. Together with FromMemo, "a\r\nb" becomes "a\nb"
// and then "a\r\nb" again.
QString ToMemo(const QString& text) {
  QString memo = text;
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return memo;
}

// Every LF becomes CRLF, so a CR that already stands before an LF ends up as CR CR LF.
QString FromMemo(const QString& memo) {
  QString text = memo;
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text;
}

TTextPage::TTextPage() {
  setObjectName(QStringLiteral("tshtText"));
  auto* layout = new QGridLayout(this);
  AddTextRows(this, layout, "memoText", "spFontName", "spTextColor", memoText, spFontName, spTextColor);
  // The alignment, shape, shadow, hint and button rows go at rows 2 to 6, and the boxes span all
  // four columns.
  layout->addWidget(AlignBox(this, {rbtnLeft, "rbtnLeft", "왼쪽"}, {rbtnCenter, "rbtnCenter", "가운데"},
                             {rbtnRight, "rbtnRight", "오른쪽"}),
                    2, 0, 1, 4);

  auto* shape = new QGroupBox(QStringLiteral("배경"), this);
  auto* shapeGrid = new QGridLayout(shape);
  // Radio 0, "투명", starts checked. Radios 1 to 3 have no caption and each sits left of its
  // preview.
  rbtnUseShape_0 = Radio(shape, "rbtnUseShape_0", "투명", true);
  rbtnUseShape_1 = Radio(shape, "rbtnUseShape_1", "");
  rbtnUseShape_2 = Radio(shape, "rbtnUseShape_2", "");
  rbtnUseShape_3 = Radio(shape, "rbtnUseShape_3", "");
  Shape1 = Named(new TShapePreview(shape, 1), "Shape1");
  Shape2 = Named(new TShapePreview(shape, 2), "Shape2");
  Shape3 = Named(new TShapePreview(shape, 3), "Shape3");
  for (QFrame* s : {Shape1, Shape2, Shape3}) s->installEventFilter(this);
  cbtnFontBrush = Named(new TColorButton(shape, clWhite), "cbtnFontBrush");
  cbtnFontPen = Named(new TColorButton(shape, clWhite), "cbtnFontPen");
  shapeGrid->addWidget(rbtnUseShape_0, 0, 0);
  shapeGrid->addWidget(rbtnUseShape_1, 0, 1);
  shapeGrid->addWidget(Shape1, 0, 2);
  shapeGrid->addWidget(rbtnUseShape_2, 0, 3);
  shapeGrid->addWidget(Shape2, 0, 4);
  shapeGrid->addWidget(rbtnUseShape_3, 0, 5);
  shapeGrid->addWidget(Shape3, 0, 6);
  shapeGrid->addWidget(cbtnFontBrush, 1, 1, 1, 2);
  shapeGrid->addWidget(cbtnFontPen, 1, 3, 1, 2);
  layout->addWidget(shape, 3, 0, 1, 4);

  rbtnUseShadow = Named(new QCheckBox(QStringLiteral("그림자 사용"), this), "rbtnUseShadow");
  spShadowColor = Named(new TColorButton(this, clBlack), "spShadowColor");
  layout->addWidget(rbtnUseShadow, 4, 0);
  layout->addWidget(spShadowColor, 4, 1);
  layout->addWidget(Label(this, kTextHint), 5, 0, 1, 4);
  SettingsButtons(this, "btnTextSave", "btnTextLoad", btnTextSave, btnTextLoad,
                  [this](int tag) { btnTextSaveLoadClick(tag); });
  layout->addWidget(btnTextSave, 6, 2);
  layout->addWidget(btnTextLoad, 6, 3);
}

// Radio n (1..3) gives Kind n-1, so it matches preview tag n. UseShape and Kind are both left
// alone when no radio is on.
void TTextPage::GetTextShape(bool& UseShape, int& Kind) const {
  if (rbtnUseShape_0->isChecked()) {
    UseShape = false;
  } else if (rbtnUseShape_1->isChecked()) {
    UseShape = true;
    Kind = 0;
  } else if (rbtnUseShape_2->isChecked()) {
    UseShape = true;
    Kind = 1;
  } else if (rbtnUseShape_3->isChecked()) {
    UseShape = true;
    Kind = 2;
  }
}

void TTextPage::SetTextShape(bool UseShape, int Kind) {
  // With UseShape set, a Kind outside 0..2 checks nothing, so the radio that was already on stays
  // on.
  if (!UseShape) rbtnUseShape_0->setChecked(true);
  else if (Kind == 0) rbtnUseShape_1->setChecked(true);
  else if (Kind == 1) rbtnUseShape_2->setChecked(true);
  else if (Kind == 2) rbtnUseShape_3->setChecked(true);
}

void TTextPage::GetTextAlign(uint8_t& Align) const { GetChecked({rbtnLeft, rbtnCenter, rbtnRight}, Align); }
void TTextPage::SetTextAlign(uint8_t Align) { SetChecked({rbtnLeft, rbtnCenter, rbtnRight}, Align); }

void TTextPage::Show(const TTextStyle& style) {
  SelectFontName(spFontName, style.FontName);
  spTextColor->SetColor(style.TextColor);
  cbtnFontBrush->SetColor(style.BackColor);
  cbtnFontPen->SetColor(style.BorderColor);
  memoText->setPlainText(ToMemo(style.Text));
  rbtnUseShadow->setChecked(style.Shadow);
  spShadowColor->SetColor(style.ShadowColor);
  SetTextShape(style.Background, int(style.BackgroundShape));
  SetTextAlign(style.Align);
}

TTextStyle TTextPage::Value(TTextStyle style) const {
  // An index of -1 means no listed font is selected, and the incoming style's font is kept.
  if (spFontName->currentIndex() >= 0) style.FontName = spFontName->currentText();
  style.TextColor = spTextColor->Color();
  style.BackColor = cbtnFontBrush->Color();
  style.BorderColor = cbtnFontPen->Color();
  style.Text = FromMemo(memoText->toPlainText());
  style.Shadow = rbtnUseShadow->isChecked();
  style.ShadowColor = spShadowColor->Color();
  // shape starts from the incoming BackgroundShape, so it survives when radio 0 ("투명") is on or no
  // radio is checked.
  int shape = int(style.BackgroundShape);
  GetTextShape(style.Background, shape);
  style.BackgroundShape = TTextShape(shape);
  GetTextAlign(style.Align);
  return style;
}

void TTextPage::ShapeCheckMouseDown(int Tag) {
  if (Tag == 1) rbtnUseShape_1->setChecked(true);
  else if (Tag == 2) rbtnUseShape_2->setChecked(true);
  else if (Tag == 3) rbtnUseShape_3->setChecked(true);
}

bool TTextPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == Shape1 || watched == Shape2 || watched == Shape3)) {
    // The press is consumed, so the preview itself sees no click. Other events and other watched
    // objects go to the base filter.
    ShapeCheckMouseDown(watched->property("Tag").toInt());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TTextPage::btnTextSaveLoadClick(int Tag) {
  const TCommonConfig config;
  // Tag 0 saves and tag 1 loads; any other tag does nothing.
  if (Tag == 0) {
    TTextConfig c;
    c.FontName = spFontName->currentText();
    c.FontColor = spTextColor->Color();
    uint8_t align = 0;
    GetTextAlign(align);
    c.Align = align;
    // BgStyle stores the radio index 0..3, which is one more than the Kind that GetTextShape
    // gives, so loading can index the four radios directly. On load, a value outside 0..3 leaves
    // them unchanged.
    c.BgStyle = rbtnUseShape_1->isChecked() ? 1 : rbtnUseShape_2->isChecked() ? 2 : rbtnUseShape_3->isChecked() ? 3 : 0;
    c.BgBrushColor = cbtnFontBrush->Color();
    c.BgPenColor = cbtnFontPen->Color();
    c.UseShadow = rbtnUseShadow->isChecked();
    c.ShadowColor = spShadowColor->Color();
    // The memo text is stored as the memo holds it, without passing through FromMemo.
    c.Description = memoText->toPlainText();
    CheckSettingsSaved(this, config.SaveText(c), config.FileName());
  } else if (Tag == 1) {
    const TTextConfig c = config.LoadText();
    SelectFontName(spFontName, c.FontName);
    spTextColor->SetColor(c.FontColor);
    SetTextAlign(uint8_t(c.Align));
    SetChecked({rbtnUseShape_0, rbtnUseShape_1, rbtnUseShape_2, rbtnUseShape_3}, c.BgStyle);
    cbtnFontBrush->SetColor(c.BgBrushColor);
    cbtnFontPen->SetColor(c.BgPenColor);
    rbtnUseShadow->setChecked(c.UseShadow);
    spShadowColor->SetColor(c.ShadowColor);
    memoText->setPlainText(c.Description);
  }
}

}  // namespace zant::editor::pages
