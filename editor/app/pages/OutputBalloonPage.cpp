/*
 * Builds the speech-balloon page and moves its values between the widgets and either a
 * TBalloonStyle (Show and Value) or the common settings file (the save and load buttons).
 * Alignment and tail corner are small indexes into radio groups, read and written with GetChecked
 * and SetChecked in the order each call lists its buttons. The text rows, align box and settings
 * buttons come from the page-part helpers, which create and name the widgets passed to them by
 * reference.
 */
#include "OutputBalloonPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ColorButton.h"
#include "OutputPageParts.h"
#include "OutputTextPage.h"
#include "WidgetNames.h"
#include "uCommonConfig.h"

namespace zant::editor::pages {

TBalloonPage::TBalloonPage() {
  setObjectName(QStringLiteral("tshtBalloon"));
  auto* layout = new QGridLayout(this);
  // Fills the three text members through its reference arguments.
  AddTextRows(this, layout, "memoBalloonText", "spBalloonFontName", "spBalloonTextColor", memoBalloonText,
              spBalloonFontName, spBalloonTextColor);
  layout->addWidget(AlignBox(this, {rbtnBalloonLeft, "rbtnBalloonLeft", "좌측정렬"},
                             {rbtnBalloonCenter, "rbtnBalloonCenter", "중앙정렬"},
                             {rbtnBalloonRight, "rbtnBalloonRight", "우측정렬"}),
                    2, 0, 1, 4);

  auto* tail = new QGroupBox(QStringLiteral("꼬리 위치"), this);
  auto* tailGrid = new QGridLayout(tail);
  // The top-left tail starts checked. Indexes 0 to 3 follow the grid: top row, then bottom row.
  rbtnBalloonTail0 = Radio(tail, "rbtnBalloonTail0", "좌측상단", true);
  rbtnBalloonTail1 = Radio(tail, "rbtnBalloonTail1", "우측상단");
  rbtnBalloonTail2 = Radio(tail, "rbtnBalloonTail2", "좌측하단");
  rbtnBalloonTail3 = Radio(tail, "rbtnBalloonTail3", "우측하단");
  tailGrid->addWidget(rbtnBalloonTail0, 0, 0);
  tailGrid->addWidget(rbtnBalloonTail1, 0, 1);
  tailGrid->addWidget(rbtnBalloonTail2, 1, 0);
  tailGrid->addWidget(rbtnBalloonTail3, 1, 1);
  layout->addWidget(tail, 3, 0, 1, 2);
  // Both balloon colours start white until Show or a load sets them.
  cbtnBalloonBrush = Named(new TColorButton(this, clWhite), "cbtnBalloonBrush");
  cbtnBalloonPen = Named(new TColorButton(this, clWhite), "cbtnBalloonPen");
  layout->addWidget(cbtnBalloonBrush, 3, 2);
  layout->addWidget(cbtnBalloonPen, 3, 3);
  layout->addWidget(Label(this, kTextHint), 4, 0, 1, 4);
  // Tag 0 is save and tag 1 is load, as btnBalloonSaveLoadClick expects.
  SettingsButtons(this, "btnBalloonSave", "btnBalloonLoad", btnBalloonSave, btnBalloonLoad,
                  [this](int tag) { btnBalloonSaveLoadClick(tag); });
  layout->addWidget(btnBalloonSave, 5, 2);
  layout->addWidget(btnBalloonLoad, 5, 3);
}

void TBalloonPage::GetBalloonAlign(uint8_t& Align) const {
  // Each button's index is its place in this list, so left is 0 and right is 2.
  GetChecked({rbtnBalloonLeft, rbtnBalloonCenter, rbtnBalloonRight}, Align);
}
void TBalloonPage::SetBalloonAlign(uint8_t Align) {
  SetChecked({rbtnBalloonLeft, rbtnBalloonCenter, rbtnBalloonRight}, Align);
}
void TBalloonPage::GetBalloonTail(uint8_t& Pos) const {
  GetChecked({rbtnBalloonTail0, rbtnBalloonTail1, rbtnBalloonTail2, rbtnBalloonTail3}, Pos);
}
void TBalloonPage::SetBalloonTail(uint8_t Pos) {
  SetChecked({rbtnBalloonTail0, rbtnBalloonTail1, rbtnBalloonTail2, rbtnBalloonTail3}, Pos);
}

void TBalloonPage::Show(const TBalloonStyle& style) {
  SelectFontName(spBalloonFontName, style.FontName);
  spBalloonTextColor->SetColor(style.TextColor);
  cbtnBalloonBrush->SetColor(style.BrushColor);
  cbtnBalloonPen->SetColor(style.PenColor);
  memoBalloonText->setPlainText(ToMemo(style.Text));
  SetBalloonAlign(style.Align);
  SetBalloonTail(style.TailPos);
}

// style comes in by value, so fields this page does not show pass through unchanged. The font is
// replaced only when an entry of the list is picked.
TBalloonStyle TBalloonPage::Value(TBalloonStyle style) const {
  if (spBalloonFontName->currentIndex() >= 0) style.FontName = spBalloonFontName->currentText();
  style.TextColor = spBalloonTextColor->Color();
  style.BrushColor = cbtnBalloonBrush->Color();
  style.PenColor = cbtnBalloonPen->Color();
  style.Text = FromMemo(memoBalloonText->toPlainText());
  GetBalloonAlign(style.Align);
  GetBalloonTail(style.TailPos);
  return style;
}

void TBalloonPage::btnBalloonSaveLoadClick(int Tag) {
  // A fresh config object is made for each click.
  const TCommonConfig config;
  if (Tag == 0) {
    TBalloonConfig c;
    c.FontName = spBalloonFontName->currentText();
    c.FontColor = spBalloonTextColor->Color();
    // value is zeroed before each Get. A group that leaves it untouched then stores 0 rather than
    // the previous group's index.
    uint8_t value = 0;
    GetBalloonAlign(value);
    c.Align = value;
    value = 0;
    GetBalloonTail(value);
    c.TailPos = value;
    c.TailBrushColor = cbtnBalloonBrush->Color();
    c.TailPenColor = cbtnBalloonPen->Color();
    // The memo text is saved as it stands, without the FromMemo step that Value uses. Load puts it
    // back the same way.
    c.Description = memoBalloonText->toPlainText();
    // Reports the save's outcome along with the config's file name.
    CheckSettingsSaved(this, config.SaveBalloon(c), config.FileName());
  } else if (Tag == 1) {
    const TBalloonConfig c = config.LoadBalloon();
    SelectFontName(spBalloonFontName, c.FontName);
    spBalloonTextColor->SetColor(c.FontColor);
    // The stored numbers are narrowed to uint8_t for the radio groups.
    SetBalloonAlign(uint8_t(c.Align));
    SetBalloonTail(uint8_t(c.TailPos));
    cbtnBalloonBrush->SetColor(c.TailBrushColor);
    cbtnBalloonPen->SetColor(c.TailPenColor);
    memoBalloonText->setPlainText(c.Description);
  }
}

}  // namespace zant::editor::pages
