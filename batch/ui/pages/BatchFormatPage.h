// The batch window's format page: the format the photos are written in and its colour
// depth. Its value is the format job's part of the options.
#pragma once

#include <QWidget>
#include <functional>

#include "uBatchOptions.h"

class QComboBox;

namespace zant::batch::pages {

class TFormatPage : public QWidget {
 public:
  TFormatPage();

  void Show(const TFormatValue& value);
  TFormatValue Value() const;
  // The chosen format's extension as listed ("JPG").
  QString FormatExt() const;
  // Shown again: JPG with its one depth, as the page starts.
  void Reset();
  // The depths offered again for the format shown.
  void RefreshDepths() { UpdateBitDepthChoices(FormatExt()); }
  // The user chose a format: the depths follow it and OnFormatChosen is called.
  void FormatChosen();
  void SetOnFormatChosen(std::function<void()> f) { FOnFormatChosen = std::move(f); }

 private:
  // The depths the format offers (empty text: JPG, chosen anew); the depth chosen stays
  // when the format offers it.
  void UpdateBitDepthChoices(const QString& Text);

  QComboBox *cbxFormat_Format, *cbxFormat_Bit;
  std::function<void()> FOnFormatChosen;
};

}  // namespace zant::batch::pages
