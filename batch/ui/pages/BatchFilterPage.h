// The batch window's filter page: one of four filters. Its value is the filter job's part
// of the options.
#pragma once

#include <QWidget>

#include "uBatchJobs.h"

class QButtonGroup;
class QRadioButton;

namespace zant::batch::pages {

class TFilterPage : public QWidget {
 public:
  TFilterPage();

  void Show(TBatchFilter value);
  TBatchFilter Value() const;

 private:
  QRadioButton *cboxAutoContrast, *cboxAutoLevel, *cboxBlackTone, *cboxSepiaTone;
  QButtonGroup* FFilterGroup;
};

}  // namespace zant::batch::pages
