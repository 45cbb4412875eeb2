// The calendar dialog ("달력 추가"): the user designs a month calendar (size, month, three
// part styles, language, lunar dates and holidays), looks at it in a zoomable preview and
// takes it onto the photo. The last settings live in zantphotocalendarinfo.dat.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <memory>

#include "Types.h"
#include "uCalendar.h"
#include "uCalendarInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace zant {

class TImgView32;

// A clickable colour swatch (the form's colour shapes); Tag tells the nine apart.
class TColorShape : public QFrame {
  Q_OBJECT
 public:
  TColorShape(int tag, QWidget* parent);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  int Tag() const { return FTag; }
 signals:
  void MouseDown(int tag);
 protected:
  void mousePressEvent(QMouseEvent* event) override;
 private:
  TColor FColor = clWhite;
  int FTag;
};

class TCalendarForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCalendarForm(QWidget* owner = nullptr);
  ~TCalendarForm() override;

  // The settings file beside the other settings files.
  static QString SettingsFileName();

  void LoadFromDefaultInfo(const TCalendarDefaultInfo& info);
  // FileName and the location are left as they are (the editor fills them).
  void SaveToDefaultInfo(TCalendarDefaultInfo& info) const;
  // Shows a calendar picture already on the photo before any new preview.
  void LoadPreviewFile(const QString& fileName);

  // The last drawn calendar, which the editor takes after OK.
  TBitmapCalendar& Calendar() { return *FCalendar; }
  TImgView32* PreviewView() const { return imgCalendar; }

  // Saves the settings whenever the dialog closes, with either button.
  void done(int result) override;

 public slots:
  void btnPreviewClick();
  void btnZoomFitClick();
  void btnZoomOutClick();
  void btnZoomActualClick();
  void btnZoomInClick();
  void btnOkClick();
  void btnCancelClick();
  void shpChangeColorMouseDown(int tag);

 private:
  void LoadSettings();
  [[nodiscard]] bool SaveSettings();
  void PaintBackgroundTiles(TBitmap32& target) const;
  TCalendarInfo PartInfo(int part) const;
  TCalendarPartInfo PartSettings(int part) const;
  void SetPartSettings(int part, const TCalendarPartInfo& p);
  struct TPartControls {
    QCheckBox* EraseBk;
    QSlider* Alpha;
    TColorShape* BGColor;
    QSlider* FontAlpha;
    TColorShape* FontColor;
    QComboBox* FontName;
    QSpinBox* FontSize;
    QCheckBox* Outline;
    TColorShape* OutlineColor;
  };
  TPartControls Part(int part) const;
  QWidget* BuildPartPage(int part, const QStringList& fonts);

  std::unique_ptr<TBitmapCalendar> FCalendar;
  TBitmap32 FBackgroundTile;  // the sample picture laid under the preview

  QSpinBox* sedtWidth;
  QSpinBox* sedtHeight;
  QSpinBox* sedtYear;
  QComboBox* cbxMonth;
  QComboBox* cbxMonthNumberStyle;
  QTabWidget* pcCalendar;
  QWidget* tshtMonth;
  QWidget* tshtWeekend;
  QWidget* tshtDay;
  QCheckBox* rbtnMonthEraseBk;
  QCheckBox* rbtnWeekendEraseBk;
  QCheckBox* rbtnDayEraseBk;
  QSlider* sbarMonthAlpha;
  QSlider* sbarWeekendAlpha;
  QSlider* sbarDayAlpha;
  TColorShape* shpMonthBGColor;
  TColorShape* shpWeekendBGColor;
  TColorShape* shpDayBGColor;
  QSlider* sbarMonthFontAlpha;
  QSlider* sbarWeekendFontAlpha;
  QSlider* sbarDayFontAlpha;
  TColorShape* shpMonthFontColor;
  TColorShape* shpWeekendFontColor;
  TColorShape* shpDayFontColor;
  QComboBox* cbxMonthFontName;
  QComboBox* cbxWeekendFontName;
  QComboBox* cbxDayFontName;
  QSpinBox* sedtMonthFontSize;
  QSpinBox* sedtWeekendFontSize;
  QSpinBox* sedtDayFontSize;
  QCheckBox* rbtnMonthOutline;
  QCheckBox* rbtnWeekendOutline;
  QCheckBox* rbtnDayOutline;
  TColorShape* shpMonthOutlineColor;
  TColorShape* shpWeekendOutlineColor;
  TColorShape* shpDayOutlineColor;
  QComboBox* cbxWeekendLanguage;
  QCheckBox* rbtnShowLanur;
  QCheckBox* rbtnShowHoliday;
  QPushButton* btnPreview;
  QPushButton* btnZoomFit;
  QPushButton* btnZoomOut;
  QPushButton* btnZoomActual;
  QPushButton* btnZoomIn;
  TImgView32* imgCalendar;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QWidget* pnlTop;
  QWidget* pnlTopMenu;
  QWidget* pnlBottom;
  QWidget* pnlBottomMenu;
  QLabel* lblNotes;
};

}  // namespace zant
