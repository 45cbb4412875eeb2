/*
 * Widget factories and small helpers shared by the output dialog's pages. Each factory creates a
 * Qt widget under the given parent, names it through Named, and applies the pages' common
 * defaults. The group builders return a QGroupBox and hand the widgets they create back through
 * reference parameters, which the pages keep as members. The rest covers radio-index conversion, a
 * message box wrapper, the settings-saved check, the save-name prompt and the size check behind
 * the pages' CheckSizes.
 */
#include "OutputPageParts.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ColorButton.h"
#include "Dialogs.h"
#include "EditorShared.h"
#include "FontNames.h"
#include "WidgetNames.h"

namespace zant::editor::pages {

namespace {

// TransitionCombo lists these in this order, so a combo index is a position in this array.
const char* const kTransitions[10] = {"랜덤", "효과없음", "나타나기", "표시후사라지기", "우측으로 밀기",
                                      "좌측으로 밀기", "아래로 밀기", "네방향으로 펴기 ", "우측으로 펴기 ",
                                      "아래로 펴기"};

}  // namespace

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int tag) {
  auto* b = Named(new QPushButton(QString::fromUtf8(caption), parent), name);
  // A negative tag leaves the widget with no Tag property.
  if (tag >= 0) b->setProperty("Tag", tag);
  return b;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* caption, bool checked) {
  auto* r = Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
  r->setChecked(checked);
  return r;
}

// The only factory here that sets no object name.
QLabel* Label(QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); }

QLineEdit* Edit(QWidget* parent, const char* name, const char* text, bool readOnly) {
  auto* e = Named(new QLineEdit(QString::fromUtf8(text), parent), name);
  e->setReadOnly(readOnly);
  return e;
}

QProgressBar* Gauge(QWidget* parent, const char* name) {
  auto* g = Named(new QProgressBar(parent), name);
  // The gauge works in percent, 0..100, and starts empty.
  g->setRange(0, 100);
  g->setValue(0);
  return g;
}

QTreeWidget* FileView(QWidget* parent, const char* name, const char* hint) {
  auto* v = Named(new QTreeWidget(parent), name);
  v->setRootIsDecorated(false);
  // Several rows can be selected at once, and none of them can be edited in place.
  v->setSelectionMode(QAbstractItemView::ExtendedSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setToolTip(QString::fromUtf8(hint));
  v->setHeaderLabels({QStringLiteral("번호"), QStringLiteral("파일이름"), QStringLiteral("위치")});
  v->setColumnWidth(0, 50);
  v->setColumnWidth(1, 100);
  v->setColumnWidth(2, 150);
  return v;
}

QComboBox* SecondsCombo(QWidget* parent, const char* name) {
  auto* c = Named(new QComboBox(parent), name);
  // Items 1..9 read "N 초", and a tenth reads "10초", so index + 1 is the seconds. The default index
  // 2 means 3 seconds.
  for (int i = 1; i <= 9; ++i) c->addItem(QString::number(i) + QStringLiteral(" 초"));
  c->addItem(QStringLiteral("10초"));
  c->setCurrentIndex(2);
  return c;
}

QComboBox* FontCombo(QWidget* parent, const char* name) {
  auto* c = Named(new QComboBox(parent), name);
  c->addItems(FontChoiceNames());
  return c;
}

QComboBox* TransitionCombo(QWidget* parent, const char* name) {
  auto* c = Named(new QComboBox(parent), name);
  for (const char* t : kTransitions) c->addItem(QString::fromUtf8(t));
  c->setCurrentIndex(0);
  return c;
}

void SelectFontName(QComboBox* combo, const QString& name) {
  // findText gives -1 when the name is missing, which clears the combo's selection instead of
  // keeping the old font.
  combo->setCurrentIndex(combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QGroupBox* AlignBox(QWidget* page, TRadioSpec left, TRadioSpec centre, TRadioSpec right) {
  auto* box = new QGroupBox(QStringLiteral("정렬"), page);
  auto* row = new QHBoxLayout(box);
  // Only the left radio starts checked.
  left.radio = Radio(box, left.name, left.caption, true);
  centre.radio = Radio(box, centre.name, centre.caption);
  right.radio = Radio(box, right.name, right.caption);
  row->addWidget(left.radio);
  row->addWidget(centre.radio);
  row->addWidget(right.radio);
  return box;
}

void AddTextRows(QWidget* page, QGridLayout* layout, const char* memoName, const char* fontName,
                 const char* colourName, QPlainTextEdit*& memo, QComboBox*& font, TColorButton*& colour) {
  memo = Named(new QPlainTextEdit(page), memoName);
  font = FontCombo(page, fontName);
  colour = Named(new TColorButton(page, clBlack), colourName);
  // The memo spans row 0 across four columns; the font and colour share row 1, and column 3 is
  // left free.
  layout->addWidget(memo, 0, 0, 1, 4);
  layout->addWidget(font, 1, 0, 1, 2);
  layout->addWidget(colour, 1, 2);
}

QGroupBox* InfoBox(QWidget* page, const char* title, const char* labelName, const char* gaugeName, QLabel*& label,
                   QProgressBar*& gauge) {
  auto* box = new QGroupBox(QString::fromUtf8(title), page);
  auto* rows = new QVBoxLayout(box);
  // The label starts out showing kInfo until a maker writes progress into it.
  label = Named(Label(box, kInfo), labelName);
  gauge = Gauge(box, gaugeName);
  rows->addWidget(label);
  rows->addWidget(gauge);
  return box;
}

QGroupBox* TargetBox(QWidget* page, const char* title, const char* editName, const char* buttonName,
                     const char* caption, QLineEdit*& edit, QPushButton*& button) {
  auto* box = new QGroupBox(QString::fromUtf8(title), page);
  auto* row = new QHBoxLayout(box);
  // The edit is read-only, so the path only changes through the button.
  edit = Edit(box, editName, "", true);
  button = Button(box, buttonName, caption);
  row->addWidget(edit, 1);
  row->addWidget(button);
  return box;
}

void SettingsButtons(QWidget* page, const char* saveName, const char* loadName, QPushButton*& save,
                     QPushButton*& load, const std::function<void(int)>& click) {
  // The tags 0 and 1 are the same values passed to click, which the pages read as save and load.
  save = Button(page, saveName, "설정저장", 0);
  load = Button(page, loadName, "불러오기", 1);
  // click is copied into each lambda, so the caller's function object need not outlive this call.
  QObject::connect(save, &QPushButton::clicked, page, [click] { click(0); });
  QObject::connect(load, &QPushButton::clicked, page, [click] { click(1); });
}

// Writes the position of the first checked radio: with b checked in {a, b, c}, value becomes 1.
// When none is checked, value is left untouched.
void GetChecked(std::initializer_list<const QRadioButton*> radios, uint8_t& value) {
  uint8_t i = 0;
  for (const QRadioButton* r : radios) {
    if (r->isChecked()) {
      value = i;
      return;
    }
    ++i;
  }
}

void SetChecked(std::initializer_list<QRadioButton*> radios, int value) {
  // Out-of-range values check nothing and leave the radios as they were.
  if (value >= 0 && value < int(radios.size())) radios.begin()[value]->setChecked(true);
}

void Say(QWidget* parent, const QString& text, bool error) {
  ShowMessage(parent, ProgramTitle(), text, TMsgButtons::OK, error ? TMsgIcon::Error : TMsgIcon::Information);
}

bool CheckSettingsSaved(QWidget* parent, bool saved, const QString& settingsFile) {
  if (!saved) Say(parent, QStringLiteral("설정을 저장하지 못했습니다.\n") + settingsFile, true);
  // Returns saved unchanged, so callers can use it as the save result.
  return saved;
}

void AskSaveName(QWidget* parent, QLineEdit* edit, const QString& title, const QString& filter,
                 const QString& defaultExt) {
  QString name = Dialogs().SaveFile(parent, title, QString(), filter);
  if (name.isEmpty()) return;
  // An extension is added only when the chosen name has none: "photo" with "gif" becomes
  // "photo.gif", while "photo.png" is kept. A cancelled dialog leaves the edit as it was.
  if (!defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += '.' + defaultExt;
  edit->setText(name);
}

bool CheckSize(QWidget* parent, QLineEdit* widthEdit, QLineEdit* heightEdit, int limit, const QString& tooSmall,
               const QString& tooLarge) {
  const int w = widthEdit->text().toInt();  // 0 when not a number
  const int h = heightEdit->text().toInt();
  struct TCheck {
    bool failed;
    const QString& text;
    QLineEdit* edit;
  };
  // The checks run in this order and the first failure is the only one reported. With a limit of
  // 5000, w = 0 and h = 6000 reports tooSmall and focuses the width edit.
  const TCheck checks[] = {{w <= 0, tooSmall, widthEdit},
                           {h > limit, tooLarge, heightEdit},
                           {h <= 0, tooSmall, heightEdit},
                           {w > limit, tooLarge, widthEdit}};
  for (const TCheck& c : checks) {
    if (!c.failed) continue;
    Say(parent, c.text, true);
    c.edit->setFocus();
    return false;
  }
  return true;
}

}  // namespace zant::editor::pages
