/*
 * Builds the background page, whose two radios choose between a border picture and a frame and
 * whose two pickers are filled from the content folders once, when the page is made. Show puts a
 * saved TBackgroundValue into the widgets, and Value reads them back together with both pickers'
 * chosen files and full file lists. The job therefore has every entry it needs for a random pick
 * per photo without asking the page again.
 */
#include "BatchBorderPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "BatchPageParts.h"
#include "WidgetNames.h"
#include "dlg_ComboBoxEx.h"
#include "dlg_ZTFrameDisplay.h"
#include "uFiles.h"

namespace zant::batch::pages {

TBorderPage::TBorderPage() {
  setObjectName(QStringLiteral("tshtBorder"));
  auto* l = new QGridLayout(this);
  ckboxBorder = Named(new QRadioButton(QStringLiteral("보더"), this), "ckboxBorder");
  ckboxZtframe = Named(new QRadioButton(QStringLiteral("액자"), this), "ckboxZtframe");
  FBorderGroup = new QButtonGroup(this);
  // The button ids are the TBackgroundKind values, so Show can check the radio of a saved kind
  // through CheckIndex.
  FBorderGroup->addButton(ckboxBorder, int(TBackgroundKind::Border));
  FBorderGroup->addButton(ckboxZtframe, int(TBackgroundKind::Frame));
  ckboxBorder->setChecked(true);
  ckboxRandomBorder = Named(new QCheckBox(QStringLiteral("랜덤입력"), this), "ckboxRandomBorder");
  pnlBorderBack = Panel(this, "pnlBorderBack");
  auto* b = new QVBoxLayout(pnlBorderBack);
  b->setContentsMargins(0, 0, 0, 0);
  FBorderPicker = new Tdlg_ComboBoxExForm(pnlBorderBack, Tdlg_ComboBoxExForm::TSize::Large);
  b->addWidget(FBorderPicker);
  pnlZTFrameBack = Panel(this, "pnlZTFrameBack");
  auto* z = new QVBoxLayout(pnlZTFrameBack);
  z->setContentsMargins(0, 0, 0, 0);
  FFramePicker = new TZtframeForm(pnlZTFrameBack);
  z->addWidget(FFramePicker);
  l->addWidget(ckboxBorder, 0, 0);
  l->addWidget(ckboxZtframe, 1, 0);
  l->addWidget(ckboxRandomBorder, 2, 0);
  // The radios and the random box fill rows 0 to 2 of column 0; each picker's panel spans those
  // three rows, the border picker in column 1 and the frame picker in column 2.
  l->addWidget(pnlBorderBack, 0, 1, 3, 1);
  l->addWidget(pnlZTFrameBack, 0, 2, 3, 1);
  // The lists are filled once; the radios only choose which picker the job reads.
  FBorderPicker->LoadFolder(GetContentFolder(kBordersPath));
  FFramePicker->FillFrameList(GetContentFolder(kFramesPath));
}

void TBorderPage::Show(const TBackgroundValue& value) {
  CheckIndex(FBorderGroup, int(value.Kind));
  ckboxRandomBorder->setChecked(value.Random);
  FBorderPicker->SetItemIndex(value.BorderIndex);
  FFramePicker->SetItemIndex(value.FrameIndex);
}

TBackgroundValue TBorderPage::Value() const {
  TBackgroundValue v;
  // Frame whenever the border radio is not checked.
  v.Kind = ckboxBorder->isChecked() ? TBackgroundKind::Border : TBackgroundKind::Frame;
  v.Random = ckboxRandomBorder->isChecked();
  v.BorderIndex = FBorderPicker->GetItemIndex();
  v.FrameIndex = FFramePicker->GetItemIndex();
  v.BorderFile = FBorderPicker->SelectedFile();
  v.FrameFile = FFramePicker->SelectedFile();
  v.BorderFiles = FBorderPicker->FileList();
  v.FrameFiles = FFramePicker->FileList();
  return v;
}

}  // namespace zant::batch::pages
