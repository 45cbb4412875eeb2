// The batch window's logo page: up to four logo files, placed with their opacities on a
// sample photo of the list in the placement window, which covers the whole batch window
// while it is open. Its value is the logo job's part of the options.
#pragma once

#include <QWidget>
#include <functional>

#include "uBatchOptions.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zant::batch {
class TLogoPreviewForm;
}

namespace zant::batch::pages {

class TLogoPage : public QWidget {
 public:
  TLogoPage();

  void Show(const TLogoValue& value);
  TLogoValue Value() const;
  // The photos that may serve as the sample, best first (the list's current row, then the
  // list in order); the first that can be read is the sample.
  void SetSampleSource(std::function<QStringList()> source) { FSampleSource = std::move(source); }

 private:
  // Asks for logo file Tag and places it, centred at its own size, at once.
  void btnLogoSelect0Click(int Tag);
  // Opens the placement window over the batch window on the sample, the logos shown
  // where the job would put them on it.
  void btnReposLogoClick();
  // The placement window closed: on OK the logos take its places, in pixels of its sample.
  void WMLogoPosition();
  void Info(const QString& text);

  QCheckBox* rboxLogoUse[4];
  QLineEdit* edtLogoFileName[4];
  QPushButton* btnLogoSelect[4];
  QPushButton* btnReposLogo;
  TLogoValue FValue;  // the files, places, opacities and sample size as last given
  TLogoPreviewForm* FLogoPreview = nullptr;  // the placement window while it is open
  std::function<QStringList()> FSampleSource;
};

}  // namespace zant::batch::pages
