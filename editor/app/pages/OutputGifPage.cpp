/*
 * Builds the animated-GIF page: size and frame-interval fields, transition, paper-full or
 * image-full fit, background colour, target file and a progress box, plus saving and loading of
 * these settings. Show and Value move the fields to and from a TGifJob. The save and load buttons
 * move them through TCommonConfig instead, which keeps width, height and interval as text.
 * CheckSizes is the separate test of the typed sizes.
 */
#include "OutputGifPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ColorButton.h"
#include "DigitField.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"
#include "uCommonConfig.h"

namespace zant::editor::pages {

TGifPage::TGifPage() {
  setObjectName(QStringLiteral("tshtAnimationGif"));
  auto* layout = new QVBoxLayout(this);
  auto* size = new QGroupBox(QStringLiteral("화면크기 / 프레임간격"), this);
  auto* grid = new QGridLayout(size);
  edtGifWidth = Edit(size, "edtGifWidth", "300");
  edtGifHeight = Edit(size, "edtGifHeight", "300");
  // The interval is typed in milliseconds, as the example labels beside it show: 1000 is one
  // second.
  edtFrameSecond = Edit(size, "edtFrameSecond", "1000");
  MakeDigitField(edtGifWidth, 4);
  MakeDigitField(edtGifHeight, 4);
  MakeDigitField(edtFrameSecond, 0);
  cboxGifEffect = TransitionCombo(size, "cboxGifEffect");
  // Paper-full starts checked, so a fresh page gives ImageFull false.
  rbtnGifPaperFull = Radio(size, "rbtnGifPaperFull", "페이퍼풀", true);
  rbtnGifImageFull = Radio(size, "rbtnGifImageFull", "이미지풀");
  grid->addWidget(Label(size, "가로 : "), 0, 0);
  grid->addWidget(edtGifWidth, 0, 1);
  grid->addWidget(Label(size, "세로 : "), 0, 2);
  grid->addWidget(edtGifHeight, 0, 3);
  grid->addWidget(Label(size, "간격(초) : "), 1, 0);
  grid->addWidget(edtFrameSecond, 1, 1);
  grid->addWidget(Label(size, "예) 1000 -> 1초"), 1, 2);
  grid->addWidget(Label(size, "예) 500 -> 0.5초"), 1, 3);
  grid->addWidget(Label(size, "전환효과 : "), 2, 0);
  grid->addWidget(cboxGifEffect, 2, 1, 1, 3);
  grid->addWidget(rbtnGifPaperFull, 3, 0, 1, 2);
  grid->addWidget(rbtnGifImageFull, 3, 2, 1, 2);
  layout->addWidget(size);

  auto* colour = new QGroupBox(QStringLiteral("배경색상"), this);
  auto* colourRow = new QHBoxLayout(colour);
  spGifColor = Named(new TColorButton(colour, clBlack), "spGifColor");
  colourRow->addWidget(spGifColor);
  colourRow->addStretch(1);
  layout->addWidget(colour);

  layout->addWidget(TargetBox(this, "Gif 저장위치/이름", "edtGifSaveName", "btnGifSaveName", "Gif이름", edtGifSaveName,
                              btnGifSaveName));
  connect(btnGifSaveName, &QPushButton::clicked, this, [this] {
    AskSaveName(this, edtGifSaveName, QStringLiteral("Animation Gif 저장파일 이름"),
                QStringLiteral("Animation Gif (*.gif)"), QStringLiteral("gif"));
  });

  layout->addWidget(InfoBox(this, "Gif 제작 정보", "lblGifInfo", "gbarGifProgress", lblGifInfo, gbarGifProgress));

  auto* buttons = new QHBoxLayout;
  SettingsButtons(this, "btnGifSave", "btnGifLoad", btnGifSave, btnGifLoad,
                  [this](int tag) { btnGifSaveLoadClick(tag); });
  buttons->addStretch(1);
  buttons->addWidget(btnGifSave);
  buttons->addWidget(btnGifLoad);
  layout->addLayout(buttons);
}

bool TGifPage::CheckSizes() {
  // Both sizes are checked against an upper bound of 1000. The two texts are the too-small and
  // too-large messages CheckSize may show.
  return CheckSize(this, edtGifWidth, edtGifHeight, 1000, QStringLiteral("크기가 최소 0 이상이어야 합니다."),
                   QStringLiteral("크기가 최대 1000 을 넘을수 없습니다."));
}

void TGifPage::Show(const TGifJob& job) {
  edtGifSaveName->setText(job.FileName);
  SetDigits(edtGifWidth, QString::number(job.Width));
  SetDigits(edtGifHeight, QString::number(job.Height));
  // The transition is shown by its number as the combo index, the reverse of TransitionChoiceOf in
  // Value.
  cboxGifEffect->setCurrentIndex(int(job.Transition));
  // The interval is kept as text in the job, so it goes back into the field unconverted.
  SetDigits(edtFrameSecond, job.Interval);
  spGifColor->SetColor(job.Color);
  (job.ImageFull ? rbtnGifImageFull : rbtnGifPaperFull)->setChecked(true);
}

TGifJob TGifPage::Value() const {
  TGifJob job;
  job.FileName = edtGifSaveName->text();
  // A field that is not a number becomes 0 through QString::toInt.
  job.Width = edtGifWidth->text().toInt();
  job.Height = edtGifHeight->text().toInt();
  job.Interval = edtFrameSecond->text();
  job.Transition = TransitionChoiceOf(cboxGifEffect->currentIndex());
  job.Color = spGifColor->Color();
  job.ImageFull = rbtnGifImageFull->isChecked();
  return job;
}

void TGifPage::btnGifSaveLoadClick(int Tag) {
  const TCommonConfig config;
  if (Tag == 0) {
    TGifConfig c;
    c.Width = edtGifWidth->text();
    c.Height = edtGifHeight->text();
    // The transition is saved as the raw combo index, and load sets it back the same way.
    c.Type = cboxGifEffect->currentIndex();
    c.Interval = edtFrameSecond->text();
    c.Color = spGifColor->Color();
    // Saved as "not paper-full", which matches "image-full checked" while one of the two radios is
    // checked.
    c.ImageFull = !rbtnGifPaperFull->isChecked();
    CheckSettingsSaved(this, config.SaveGif(c), config.FileName());
  } else if (Tag == 1) {
    // The sizes are kept as typed: the file may hold any text for them.
    const TGifConfig c = config.LoadGif();
    // The width, height and interval come back as text from the file and go into the fields
    // unconverted.
    SetDigits(edtGifWidth, c.Width);
    SetDigits(edtGifHeight, c.Height);
    cboxGifEffect->setCurrentIndex(c.Type);
    SetDigits(edtFrameSecond, c.Interval);
    spGifColor->SetColor(c.Color);
    (c.ImageFull ? rbtnGifImageFull : rbtnGifPaperFull)->setChecked(true);
  }
}

}  // namespace zant::editor::pages
