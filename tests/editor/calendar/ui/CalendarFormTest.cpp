/*
 * Drives the calendar dialog TCalendarForm as a user would: controls are looked up by object name,
 * buttons are clicked with QTest, and results are read back from the controls, the settings file,
 * the calendar bitmap and the preview view. SetUp deletes the settings file so each form starts
 * from its defaults. The fixture's dialogs script answers modal dialogs through dialogHandlers in
 * order and collects Messages() and shown, which the tests check. ReadSettingsFile parses the file
 * by hand, so what is checked is the written text and not the form's own reading of it.
 */
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "LargeMemoryLimit.h"
#include "ZantTestSupport.h"
#include "frmCalendar.h"
#include "ui/Dialogs.h"
#include "ui/ImageView.h"

using namespace zant;

namespace {

template <typename T>
T* Control(QWidget& form, const char* name) {
  // A missing control is recorded as a failure that names it, and the call returns null.
  T* c = form.findChild<T*>(QString::fromLatin1(name));
  if (!c) ADD_FAILURE() << "no control " << name;
  return c;
}

// The settings file as key=value lines per section, read without the platform's ini class.
QMap<QString, QString> ReadSettingsFile() {
  // Keys become "SECTION/KEY". A section header keeps everything between its first and last
  // character, and a line without '=' or starting with it is skipped. Only the first '=' splits
  // the line, so a value may contain more.
  QMap<QString, QString> values;
  QFile f(TCalendarForm::SettingsFileName());
  if (!f.open(QIODevice::ReadOnly)) return values;
  QString section;
  for (QByteArray line : f.readAll().split('\n')) {
    line = line.trimmed();
    if (line.startsWith('[')) section = QString::fromLatin1(line.mid(1, line.size() - 2));
    else if (const int eq = line.indexOf('='); eq > 0)
      values[section + '/' + QString::fromLatin1(line.left(eq))] = QString::fromLatin1(line.mid(eq + 1));
  }
  return values;
}

class CalendarFormTest : public ::testing::Test {
 protected:
  // Settings carry over between forms through this file, so removing it makes every test start
  // from the defaults.
  void SetUp() override { QFile::remove(TCalendarForm::SettingsFileName()); }
  TScopedDialogs dialogs;
};

}  // namespace

TEST_F(CalendarFormTest, FirstStartShowsTheDefaults) {
  TCalendarForm form;
  EXPECT_EQ(form.windowTitle(), "달력 추가");
  auto* width = Control<QSpinBox>(form, "sedtWidth");
  EXPECT_EQ(width->value(), 500);
  EXPECT_EQ(width->minimum(), 100);
  EXPECT_EQ(width->maximum(), 5000);
  EXPECT_EQ(Control<QSpinBox>(form, "sedtHeight")->value(), 500);
  EXPECT_EQ(Control<QSpinBox>(form, "sedtYear")->value(), QDate::currentDate().year());
  EXPECT_EQ(Control<QSpinBox>(form, "sedtYear")->minimum(), 1900);
  EXPECT_EQ(Control<QComboBox>(form, "cbxMonth")->currentIndex(), QDate::currentDate().month() - 1);
  EXPECT_EQ(Control<QComboBox>(form, "cbxMonth")->itemText(11), "12월");
  EXPECT_EQ(Control<QComboBox>(form, "cbxMonthNumberStyle")->currentIndex(), 0);
  EXPECT_EQ(Control<QComboBox>(form, "cbxMonthFontName")->currentText(), "Courier New");
  EXPECT_EQ(Control<QComboBox>(form, "cbxWeekendFontName")->currentText(), "Default");
  EXPECT_EQ(Control<QComboBox>(form, "cbxDayFontName")->currentText(), "Comic Sans MS");
  struct Size { const char* name; int value, min, max; };
  for (const Size& s : {Size{"sedtMonthFontSize", 30, 10, 200}, Size{"sedtWeekendFontSize", 15, 5, 50},
                        Size{"sedtDayFontSize", 20, 5, 100}}) {
    auto* spin = Control<QSpinBox>(form, s.name);
    EXPECT_EQ(spin->value(), s.value) << s.name;
    EXPECT_EQ(spin->minimum(), s.min) << s.name;
    EXPECT_EQ(spin->maximum(), s.max) << s.name;
  }
  for (const char* part : {"Month", "Weekend", "Day"}) {
    const QByteArray p(part);
    EXPECT_TRUE(Control<QCheckBox>(form, "rbtn" + p + "Outline")->isChecked()) << part;
    EXPECT_FALSE(Control<QCheckBox>(form, "rbtn" + p + "EraseBk")->isChecked()) << part;
    EXPECT_EQ(Control<QSlider>(form, "sbar" + p + "Alpha")->value(), 200) << part;
    EXPECT_EQ(Control<QSlider>(form, "sbar" + p + "FontAlpha")->value(), 255) << part;
    EXPECT_EQ(Control<QSlider>(form, "sbar" + p + "Alpha")->minimum(), 100) << part;
  }
  EXPECT_EQ(Control<QComboBox>(form, "cbxWeekendLanguage")->currentText(), "영문");
  EXPECT_TRUE(Control<QCheckBox>(form, "rbtnShowLanur")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(form, "rbtnShowHoliday")->isChecked());
  auto* pages = Control<QTabWidget>(form, "pcCalendar");
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_EQ(pages->tabText(2), "일자 (D)");
  EXPECT_EQ(Control<QPushButton>(form, "btnZoomActual")->toolTip(), "편집화면 1:1 보기 - 권장");
  EXPECT_EQ(Control<QPushButton>(form, "btnPreview")->text(), "미리보기");
}

// Cancel saves too; every key is written (colours as numbers, switches as 1/0) and a new
// dialog reads back what the last one showed.
TEST_F(CalendarFormTest, SettingsSurviveClosingWithCancel) {
  TCalendarDefaultInfo custom;
  custom.Width = 640;
  custom.Height = 480;
  custom.Year = 2033;
  custom.Month = 10;
  custom.NumberStyle = 2;
  custom.MonthInfo.EraseBk = true;
  custom.MonthInfo.BgColor = 0x123456;
  custom.WeekInfo.FontAlpha = 150;
  custom.WeekInfo.FontName = QStringLiteral("Not Installed Face");
  custom.WeekInfo.EraseOutline = false;
  custom.DayInfo.OutlineColor = 0x00FF00;
  custom.DayInfo.FontSize = 44;
  custom.Language = 2;
  custom.ShowLunar = false;
  custom.ShowHoliday = true;
  {
    TCalendarForm form;
    form.LoadFromDefaultInfo(custom);
    // Cancel rejects the dialog, yet the settings have been written by the time the form is gone.
    QTest::mouseClick(Control<QPushButton>(form, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  const QMap<QString, QString> v = ReadSettingsFile();
  EXPECT_EQ(v.value("DEFAULT/WIDTH"), "640");
  EXPECT_EQ(v.value("DEFAULT/MONTH"), "10");
  EXPECT_EQ(v.value("DEFAULT/NUMBERSTYLE"), "2");
  EXPECT_EQ(v.value("MONTH/ERASEBK"), "1");
  EXPECT_EQ(v.value("MONTH/BGCOLOR"), QString::number(0x123456));
  EXPECT_EQ(v.value("WEEK/ERASEOUTLINE"), "0");
  // Week's outline colour was left at its default in custom, and the default is written as a
  // number too.
  EXPECT_EQ(v.value("WEEK/OUTLINECOLOR"), "12632256");
  EXPECT_EQ(v.value("WEEK/LANGUAGE"), "2");
  EXPECT_EQ(v.value("DAY/SHOWLANUR"), "0");
  EXPECT_EQ(v.value("DAY/SHOWHOLIDAY"), "1");
  EXPECT_EQ(v.value("DAY/FONTSIZE"), "44");
  // 35 entries in all, so no key is missing or extra.
  EXPECT_EQ(v.size(), 5 + 3 * 9 + 3);

  TCalendarForm again;
  TCalendarDefaultInfo read;
  // FileName and Left are preset on read and copied into custom, so the comparison covers only
  // what the dialog holds.
  read.FileName = QStringLiteral("kept.bmp");
  read.Left = 7;
  again.SaveToDefaultInfo(read);
  custom.FileName = QStringLiteral("kept.bmp");
  custom.Left = 7;
  EXPECT_EQ(read, custom);
}

TEST_F(CalendarFormTest, UnwritableSettingsFileIsReported) {
  // A directory at the settings path makes the write fail. OK still accepts the dialog, and
  // exactly one message reports the failure.
  QDir().mkpath(TCalendarForm::SettingsFileName());  // a folder where the file should go
  {
    TCalendarForm form;
    QTest::mouseClick(Control<QPushButton>(form, "btnOk"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  // The folder is removed before the assertions, so a failing check cannot leave it behind for
  // later tests.
  QDir().rmdir(TCalendarForm::SettingsFileName());
  ASSERT_EQ(dialogs.script.Messages().size(), 1);
  EXPECT_TRUE(dialogs.script.Messages()[0].contains("저장하지 못했습니다"));
}

TEST_F(CalendarFormTest, PreviewDrawsTheCalendarOverTheTilesWithABorderUnlikeItsBackground) {
  TCalendarForm form;
  TCalendarDefaultInfo info;
  info.Width = 300;
  info.Height = 250;
  info.Month = 1;
  info.DayInfo.BkAlpha = 255;
  info.DayInfo.BgColor = clWhite;
  info.DayInfo.OutlineColor = clWhite;
  info.DayInfo.EraseOutline = false;
  form.LoadFromDefaultInfo(info);
  QTest::mouseClick(Control<QPushButton>(form, "btnPreview"), Qt::LeftButton);
  const TBitmap32& cal = form.Calendar().FBitmap;
  ASSERT_EQ(cal.Width(), 300);
  // Month 1 in the default info draws FMonth 2, and the February 2009 layout for 300 x 250 locates
  // the grid.
  EXPECT_EQ(form.Calendar().FMonth, 2);
  const TCalendarLayout l = CalendarLayout(2009, 2, 300, 250, true);
  EXPECT_EQ(cal.Pixel(0, l.GridTop + 5), 0xFFFEFEFEu);  // white border on white: $FEFEFE
  EXPECT_EQ(cal.Pixel(3, l.GridTop + 5), 0xFFFFFFFFu);
  TImgView32* view = form.PreviewView();
  EXPECT_EQ(view->Bitmap.Width(), 300);
  EXPECT_EQ(view->Bitmap.Height(), 250);
  EXPECT_DOUBLE_EQ(view->Scale(), 1.0);
  // The view shows the calendar over tiles: the row at TitleHeight is a gap in the calendar, yet
  // it is opaque in the view.
  EXPECT_EQ(AlphaComponent(view->Bitmap.Pixel(150, l.TitleHeight)), 255);  // a gap shows the tile
}

// A preview that runs out of memory says so once; the form and its settings stay.
TEST_F(CalendarFormTest, APreviewWithoutMemoryIsToldAndTheFormStays) {
  TCalendarForm form;
  TCalendarDefaultInfo info;
  info.Width = 300;
  info.Height = 250;
  form.LoadFromDefaultInfo(info);
  // A 300 x 250 picture of four-byte pixels needs 300000 bytes, more than this 102400-byte limit.
  SetLargeBlockLimit(100 * 1024);  // less than one 300 x 250 picture
  QTest::mouseClick(Control<QPushButton>(form, "btnPreview"), Qt::LeftButton);
  // The limit is set back to 0 before any assertion, because the retry below needs the memory
  // again.
  SetLargeBlockLimit(0);
  EXPECT_EQ(dialogs.script.Messages(), QStringList({"메모리가 부족하여 달력 미리 보기를 그리지 못했습니다."}));
  EXPECT_EQ(Control<QSpinBox>(form, "sedtWidth")->value(), 300);
  // With the memory back the same preview is drawn.
  QTest::mouseClick(Control<QPushButton>(form, "btnPreview"), Qt::LeftButton);
  EXPECT_EQ(form.PreviewView()->Bitmap.Width(), 300);
  EXPECT_EQ(dialogs.script.Messages().size(), 1);
}

TEST_F(CalendarFormTest, ZoomStepsAndLimits) {
  TCalendarForm form;
  TImgView32* view = form.PreviewView();
  auto* in = Control<QPushButton>(form, "btnZoomIn");
  auto* out = Control<QPushButton>(form, "btnZoomOut");
  view->SetScale(2.95);
  QTest::mouseClick(in, Qt::LeftButton);
  // Steps are 0.1, so 2.95 becomes 3.05. A second click leaves it there because another step would
  // pass the upper limit; likewise 0.15 goes to 0.05 and no lower.
  EXPECT_NEAR(view->Scale(), 3.05, 1e-9);
  QTest::mouseClick(in, Qt::LeftButton);
  EXPECT_NEAR(view->Scale(), 3.05, 1e-9);
  view->SetScale(0.15);
  QTest::mouseClick(out, Qt::LeftButton);
  EXPECT_NEAR(view->Scale(), 0.05, 1e-9);
  QTest::mouseClick(out, Qt::LeftButton);
  EXPECT_NEAR(view->Scale(), 0.05, 1e-9);
  QTest::mouseClick(Control<QPushButton>(form, "btnZoomActual"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(view->Scale(), 1.0);
  view->SetScale(0.5);
  QTest::mouseClick(Control<QPushButton>(form, "btnZoomFit"), Qt::LeftButton);  // nothing drawn yet
  EXPECT_DOUBLE_EQ(view->Scale(), 0.5);
  view->resize(450, 370);
  QTest::mouseClick(Control<QPushButton>(form, "btnPreview"), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>(form, "btnZoomFit"), Qt::LeftButton);
  // The preview is the default 500 x 500. Fitting it into the 450 x 370 view uses 400 x 300 of
  // that space, giving min(0.8, 0.6) = 0.6.
  EXPECT_NEAR(view->Scale(), std::min(400.0 / 500, 300.0 / 500), 1e-9);
}

TEST_F(CalendarFormTest, ColourShapesOpenTheColourDialog) {
  TCalendarForm form;
  // Handlers answer the dialogs in the order they open. The first sets red and accepts for shape
  // 7; the second cancels shape 0, whose background stays white.
  dialogs.script.dialogHandlers.push_back([](QDialog* d) {
    static_cast<QColorDialog*>(d)->setCurrentColor(QColor(255, 0, 0));
    return int(QDialog::Accepted);
  });
  dialogs.script.dialogHandlers.push_back([](QDialog*) { return int(QDialog::Rejected); });
  form.shpChangeColorMouseDown(7);  // day text
  form.shpChangeColorMouseDown(0);  // month background, cancelled
  TCalendarDefaultInfo info;
  form.SaveToDefaultInfo(info);
  EXPECT_EQ(info.DayInfo.FontColor, clRed);
  EXPECT_EQ(info.MonthInfo.BgColor, clWhite);
  ASSERT_EQ(dialogs.script.shown.size(), 2u);
}

TEST_F(CalendarFormTest, LoadPreviewFileShowsAnExistingCalendar) {
  TCalendarForm form;
  const QString file = test::NewFolder() + "/cal.png";
  QImage picture(120, 90, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 255, 255));
  ASSERT_TRUE(picture.save(file));
  form.LoadPreviewFile(file + ".missing");
  // A missing file leaves the view empty.
  EXPECT_TRUE(form.PreviewView()->Bitmap.Empty());
  form.LoadPreviewFile(file);
  const TBitmap32& b = form.PreviewView()->Bitmap;
  ASSERT_EQ(b.Width(), 120);
  // 0xFF0000FF is opaque blue in ARGB order, the colour the picture was filled with.
  EXPECT_EQ(b.Pixel(60, 45), 0xFF0000FFu);
}
