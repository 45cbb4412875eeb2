/*
 * Builds the rotate page's controls and keeps them in step with a TRotateValue. The constructor
 * makes the widgets with their defaults, Show pushes a value into the button groups and the combo
 * box, and Value reads one back. Each button group's ids are the numbers of the value's enums, so
 * Show checks a button by casting an enum and Value casts a checked id back. UpdatePanels enables
 * only the chosen way's panel and runs after each mode click and after Show.
 */
#include "BatchRotatePage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BatchPageParts.h"
#include "WidgetNames.h"

namespace zant::batch::pages {

TRotatePage::TRotatePage() {
  setObjectName(QStringLiteral("tshtRotate"));
  auto* l = new QGridLayout(this);
  ckboxRotateNormal = Named(new QRadioButton(QStringLiteral("일반 회전"), this), "ckboxRotateNormal");
  ckboxRotateSpec = Named(new QRadioButton(QStringLiteral("특정축으로 회전"), this), "ckboxRotateSpec");
  FRotateModeGroup = new QButtonGroup(this);
  // Id 0 is the plain turn and 1 the axis turn, the numbers Show passes for value.ByAxis false and
  // true.
  FRotateModeGroup->addButton(ckboxRotateNormal, 0);
  FRotateModeGroup->addButton(ckboxRotateSpec, 1);
  ckboxRotateNormal->setChecked(true);
  pnlRotate0 = Panel(this, "pnlRotate0");
  auto* p0 = new QVBoxLayout(pnlRotate0);
  static const char* const ops[5] = {"상하변경", "좌우변경", "왼쪽으로 90도 회전", "오른쪽으로 90도 회전", "180도 회전"};
  FRotateOpGroup = new QButtonGroup(this);
  // The ids 0 to 4 follow the order of ops, and Show and Value cast them straight to and from
  // TRotateOp, so this order must match that enum's.
  for (int i = 0; i < 5; ++i) {
    ckboxRotateOption[i] = new QRadioButton(QString::fromUtf8(ops[i]), pnlRotate0);
    ckboxRotateOption[i]->setObjectName(QStringLiteral("ckboxRotateOption%1").arg(i));
    FRotateOpGroup->addButton(ckboxRotateOption[i], i);
    p0->addWidget(ckboxRotateOption[i]);
  }
  ckboxRotateOption[0]->setChecked(true);
  pnlRotate1 = Panel(this, "pnlRotate1");
  auto* p1 = new QVBoxLayout(pnlRotate1);
  ckboxRotateSpecOption = Named(new QComboBox(pnlRotate1), "ckboxRotateSpecOption");
  // Show and Value cast the item index to and from TRotateAxis, so the two items keep the enum's
  // order.
  ckboxRotateSpecOption->addItems({QStringLiteral("긴축 기준으로"), QStringLiteral("짧은축 기준으로")});
  ckboxRotateSpecOption0 = Named(new QRadioButton(QStringLiteral("왼쪽 90도 회전"), pnlRotate1), "ckboxRotateSpecOption0");
  ckboxRotateSpecOption1 =
      Named(new QRadioButton(QStringLiteral("오른쪽 90도 회전"), pnlRotate1), "ckboxRotateSpecOption1");
  FRotateSpecGroup = new QButtonGroup(this);
  FRotateSpecGroup->addButton(ckboxRotateSpecOption0, 0);
  FRotateSpecGroup->addButton(ckboxRotateSpecOption1, 1);
  ckboxRotateSpecOption0->setChecked(true);
  p1->addWidget(ckboxRotateSpecOption);
  p1->addWidget(ckboxRotateSpecOption0);
  p1->addWidget(ckboxRotateSpecOption1);
  ckboxRotateHightQuality = Named(new QRadioButton(QStringLiteral("품질 상, 속도 저"), this), "ckboxRotateHightQuality");
  ckboxRotateMiddleQuality =
      Named(new QRadioButton(QStringLiteral("품질 중, 속도 상"), this), "ckboxRotateMiddleQuality");
  FRotateQualityGroup = new QButtonGroup(this);
  // The ids are the TQuality values themselves, so Show can check int(value.Quality) directly.
  FRotateQualityGroup->addButton(ckboxRotateHightQuality, int(TQuality::High));
  FRotateQualityGroup->addButton(ckboxRotateMiddleQuality, int(TQuality::Middle));
  ckboxRotateMiddleQuality->setChecked(true);
  l->addWidget(ckboxRotateNormal, 0, 0);
  l->addWidget(ckboxRotateSpec, 0, 1);
  l->addWidget(pnlRotate0, 1, 0);
  l->addWidget(pnlRotate1, 1, 1);
  l->addWidget(ckboxRotateHightQuality, 0, 2);
  l->addWidget(ckboxRotateMiddleQuality, 1, 2, Qt::AlignTop);
  connect(FRotateModeGroup, &QButtonGroup::idClicked, this, [this] { UpdatePanels(); });
}

void TRotatePage::Show(const TRotateValue& value) {
  CheckIndex(FRotateModeGroup, value.ByAxis ? 1 : 0);
  CheckIndex(FRotateOpGroup, int(value.PlainOp));
  ckboxRotateSpecOption->setCurrentIndex(int(value.Axis));
  CheckIndex(FRotateSpecGroup, value.AxisRight ? 1 : 0);
  CheckIndex(FRotateQualityGroup, int(value.Quality));
  UpdatePanels();
}

TRotateValue TRotatePage::Value() const {
  // checkedId is -1 when no button of the group is checked, and currentIndex is -1 on an empty
  // combo, so both are raised to 0 before the cast. Quality counts as High unless Middle is
  // checked.
  return TRotateValue{ckboxRotateSpec->isChecked(), TRotateOp(std::max(0, FRotateOpGroup->checkedId())),
                      TRotateAxis(std::max(0, ckboxRotateSpecOption->currentIndex())),
                      ckboxRotateSpecOption1->isChecked(),
                      ckboxRotateMiddleQuality->isChecked() ? TQuality::Middle : TQuality::High};
}

void TRotatePage::UpdatePanels() {
  pnlRotate0->setEnabled(ckboxRotateNormal->isChecked());
  pnlRotate1->setEnabled(ckboxRotateSpec->isChecked());
}

}  // namespace zant::batch::pages
