/*
 * Shows four exclusive filter radios, the first checked at start, and converts between
 * TBatchFilter and the button ids 0 to 3, given in the order the radios are listed.
 */
#include "BatchFilterPage.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BatchPageParts.h"
#include "WidgetNames.h"

namespace zant::batch::pages {

TFilterPage::TFilterPage() {
  setObjectName(QStringLiteral("tshtFilter"));
  auto* l = new QVBoxLayout(this);
  cboxAutoContrast = Named(new QRadioButton(QStringLiteral("자동 대비조정"), this), "cboxAutoContrast");
  cboxAutoLevel = Named(new QRadioButton(QStringLiteral("자동 레벨조정"), this), "cboxAutoLevel");
  cboxBlackTone = Named(new QRadioButton(QStringLiteral("흑백사진"), this), "cboxBlackTone");
  cboxSepiaTone = Named(new QRadioButton(QStringLiteral("세피아사진"), this), "cboxSepiaTone");
  FFilterGroup = new QButtonGroup(this);
  int i = 0;
  for (QRadioButton* r : {cboxAutoContrast, cboxAutoLevel, cboxBlackTone, cboxSepiaTone}) {
    FFilterGroup->addButton(r, i++);
    l->addWidget(r);
  }
  cboxAutoContrast->setChecked(true);
}

// An id with no button leaves the checked radio as it was.
void TFilterPage::Show(TBatchFilter value) { CheckIndex(FFilterGroup, int(value)); }

// checkedId is -1 when no radio is checked; that case is clamped to id 0, the first filter.
TBatchFilter TFilterPage::Value() const { return TBatchFilter(std::max(0, FFilterGroup->checkedId())); }

}  // namespace zant::batch::pages
