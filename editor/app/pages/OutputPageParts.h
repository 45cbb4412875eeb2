// Building blocks the output dialog's pages share: named controls, the boxes several
// pages repeat, the size and name checks, and the message box in the editor's caption.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace zant {
class TColorButton;
}

namespace zant::editor::pages {

// What a maker page's info line shows when nothing runs.
inline constexpr const char* kInfo = "INFO : ";
// The hint under the text of the text and balloon pages.
inline constexpr const char* kTextHint = "잘리는 문자가 나오면 앞 뒤로 공백(space) 을 넣어주세요.";

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int tag = -1);
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, bool checked = false);
QLabel* Label(QWidget* parent, const char* caption);
QLineEdit* Edit(QWidget* parent, const char* name, const char* text = "", bool readOnly = false);
QProgressBar* Gauge(QWidget* parent, const char* name);
// The photo list of the album and video pages: number, file name and folder.
QTreeWidget* FileView(QWidget* parent, const char* name, const char* hint);
// "1 초" .. "10초", the third chosen.
QComboBox* SecondsCombo(QWidget* parent, const char* name);
// The font names the settings files use: the Windows Korean fonts first (the platform
// maps each to an installed family when text is drawn), then the installed families.
QComboBox* FontCombo(QWidget* parent, const char* name);
// The transition combo of the GIF and video pages, "랜덤" chosen.
QComboBox* TransitionCombo(QWidget* parent, const char* name);
// The font combos select the item of exactly that name; none when it is not listed.
void SelectFontName(QComboBox* combo, const QString& name);

// One radio of a box the page builders make: the member it goes to, its name and caption.
struct TRadioSpec {
  QRadioButton*& radio;
  const char* name;
  const char* caption;
};
// The "정렬" box of the text and balloon pages: left, centre and right in a row, left on.
QGroupBox* AlignBox(QWidget* page, TRadioSpec left, TRadioSpec centre, TRadioSpec right);
// The text and balloon pages' first rows: the text over its font and colour, in layout.
void AddTextRows(QWidget* page, QGridLayout* layout, const char* memoName, const char* fontName,
                 const char* colourName, QPlainTextEdit*& memo, QComboBox*& font, TColorButton*& colour);
// A maker page's progress box: the "INFO : " line over the gauge.
QGroupBox* InfoBox(QWidget* page, const char* title, const char* labelName, const char* gaugeName, QLabel*& label,
                   QProgressBar*& gauge);
// A maker page's target box: the read-only name or folder beside the button that asks for it.
QGroupBox* TargetBox(QWidget* page, const char* title, const char* editName, const char* buttonName,
                     const char* caption, QLineEdit*& edit, QPushButton*& button);
// A settings page's "설정저장" (Tag 0) and "불러오기" (Tag 1) buttons, each calling click
// with its tag.
void SettingsButtons(QWidget* page, const char* saveName, const char* loadName, QPushButton*& save,
                     QPushButton*& load, const std::function<void(int)>& click);

// The index of the first checked radio into value; value stays when none is checked.
void GetChecked(std::initializer_list<const QRadioButton*> radios, uint8_t& value);
// Checks radio number value; other values change nothing.
void SetChecked(std::initializer_list<QRadioButton*> radios, int value);

// Message box in the editor's caption.
void Say(QWidget* parent, const QString& text, bool error);
// Says that the settings could not be written, naming the settings file, when saved is
// false; returns saved.
bool CheckSettingsSaved(QWidget* parent, bool saved, const QString& settingsFile);
// A page's name button: asks for the file its maker writes, with the page's title and
// filter, and puts the name into edit. A name without extension gets defaultExt (nothing
// when defaultExt is empty); a cancelled dialog leaves edit as it was.
void AskSaveName(QWidget* parent, QLineEdit* edit, const QString& title, const QString& filter,
                 const QString& defaultExt);
// False with the message and the focus on the edit when w or h is outside 1..limit,
// checked in the order width low, height high, height low, width high.
bool CheckSize(QWidget* parent, QLineEdit* widthEdit, QLineEdit* heightEdit, int limit, const QString& tooSmall,
               const QString& tooLarge);

}  // namespace zant::editor::pages
