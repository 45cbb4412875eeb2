/*
 * Builds the modal size dialog: a width row and a height row, each with its spin box, label and
 * limit label, the hint text above them and OK and Cancel below. The page mode decides which rows
 * show. The caller runs the dialog and, once it is accepted, reads ChosenWidth and ChosenHeight,
 * which return the spin values whether or not their row was shown.
 */
#include "frmNew.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "uPageLayout.h"

namespace zant::attach {

namespace {

// Every size spin is limited to 10..1000 pixels, and QSpinBox clamps the start value into that
// range, so a passed 1500 shows as 1000 and a passed 5 as 10.
QSpinBox* SizeSpin(QWidget* parent, const char* name, int32_t value) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(10, 1000);
  spin->setValue(value);
  return spin;
}

QLabel* NamedLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TNewSizeForm::TNewSizeForm(QWidget* owner, TPageMode pageMode, const QString& info, int32_t width, int32_t height)
    : QDialog(owner) {
  setObjectName(QStringLiteral("NewSizeForm"));
  setWindowTitle(QStringLiteral("Pixel 설정"));
  setModal(true);

  imgWidth = SizeSpin(this, "imgWidth", width);
  imgHeight = SizeSpin(this, "imgHeight", height);
  lblWidth = NamedLabel(QStringLiteral("가로 (pixel)"), "lblWidth", this);
  lblHeight = NamedLabel(QStringLiteral("세로 (pixel)"), "lblHeight", this);
  lblWidthLimit = NamedLabel(QStringLiteral("1000 px 까지 지원"), "lblWidthLimit", this);
  lblHeightLimit = NamedLabel(QStringLiteral("1000 px 까지 지원"), "lblHeightLimit", this);
  lblInfo = NamedLabel(info, "lblInfo", this);
  btnOk = new QPushButton(QStringLiteral("확인"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("취소"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* sizes = new QGridLayout;
  sizes->addWidget(lblWidth, 0, 0);
  sizes->addWidget(imgWidth, 0, 1);
  sizes->addWidget(lblWidthLimit, 0, 2);
  sizes->addWidget(lblHeight, 1, 0);
  sizes->addWidget(imgHeight, 1, 1);
  sizes->addWidget(lblHeightLimit, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInfo);
  layout->addLayout(sizes);
  layout->addLayout(buttons);

  // A strip is fixed by one side only: a horizontal page by its height, a vertical one by
  // its width.
  const bool showWidth = pageMode != pmHorizontal;
  const bool showHeight = pageMode != pmVertical;
  // A grid is neither strip mode, so it shows both rows; a hidden row keeps the value it was
  // given, and ChosenWidth or ChosenHeight still returns that value.
  for (QWidget* w : {static_cast<QWidget*>(imgWidth), static_cast<QWidget*>(lblWidth), static_cast<QWidget*>(lblWidthLimit)})
    w->setVisible(showWidth);
  for (QWidget* w : {static_cast<QWidget*>(imgHeight), static_cast<QWidget*>(lblHeight), static_cast<QWidget*>(lblHeightLimit)})
    w->setVisible(showHeight);

  // OK ends the modal run as accepted and Cancel as rejected; because OK is the default button,
  // Enter also accepts.
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Read after the dialog has ended: these are the spin values, already inside 10..1000.
int32_t TNewSizeForm::ChosenWidth() const { return imgWidth->value(); }
int32_t TNewSizeForm::ChosenHeight() const { return imgHeight->value(); }

}  // namespace zant::attach
