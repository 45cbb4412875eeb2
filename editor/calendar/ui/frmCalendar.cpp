/*
 * Builds the dialog that places a month calendar: a left panel with size, date, number style and
 * per-part settings for the month title, the weekday row and the day cells, a zoomable preview on
 * the right, and OK and Cancel below. Each of the three parts has the same nine controls, which
 * BuildPartPage creates and stores in member fields and Part reads back as one group.
 * PartSettings, SetPartSettings, the settings file and the TCalendarDefaultInfo transfer all go
 * through that one grouping. The constructor loads the settings once every control exists, and
 * done saves them however the dialog closes. The preview changes only when the preview button is
 * pressed: it lays the sample tiles, sets up FCalendar and copies its bitmap into the view.
 */
#include "frmCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Errors.h"
#include "Folders.h"
#include "IniFile.h"
#include "PictureFile.h"
#include "ui/Dialogs.h"
#include "ui/ImageView.h"

namespace zant {
namespace {

// Section names in the settings file, indexed by part: 0 month, 1 weekday row, 2 day cells.
const char* const kSections[3] = {"MONTH", "WEEK", "DAY"};
// Object-name stems of each part's controls; for example, part 1's alpha slider becomes
// "sbarWeekendAlpha".
const char* const kNamePrefix[3] = {"Month", "Weekend", "Day"};
// Caption of the message boxes this form shows.
const QString kCaption = QStringLiteral("잔트포토 (Zant Photo Editor)");

// Factory defaults of a part; any number other than 0 and 1 gets the day defaults.
TCalendarPartInfo DefaultPart(int part) {
  switch (part) {
    case 0: return TCalendarDefaultInfo::DefaultMonthPart();
    case 1: return TCalendarDefaultInfo::DefaultWeekPart();
    default: return TCalendarDefaultInfo::DefaultDayPart();
  }
}

// A border the colour of its own background would vanish: every byte moves by one.
TColor DistinctBorderColor(TColor border, TColor background) {
  // Any border whose RGB value differs from the background's comes back untouched.
  if (ColorToRGB(border) != ColorToRGB(background)) return border;
  const int32_t rgb = ColorToRGB(border);
  int32_t out = 0;
  // Walks the three low bytes. 255 goes down to 254 because adding one would carry into the next
  // byte. For example, 0x00FF0080 becomes 0x00FE0181, and the top byte of out stays zero.
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t b = (rgb >> shift) & 0xFF;
    out |= (b == 255 ? 254 : b + 1) << shift;
  }
  return out;
}

// The sample picture under the preview: 86 x 206 pixels of soft photo-like shades, so
// transparent parts of the calendar show as such.
TBitmap32 MakeBackgroundTile() {
  TBitmap32 tile(86, 206);
  for (int y = 0; y < tile.Height(); ++y)
    for (int x = 0; x < tile.Width(); ++x) {
      // Red climbs from 150 to 209 across the width and green from 170 to 219 down the height.
      // Blue falls from 200 to 161 and restarts every 40 steps, which gives diagonal bands.
      const int r = 150 + (x * 60) / 86;
      const int g = 170 + (y * 50) / 206;
      const int b = 200 - ((x + y) % 40);
      tile.SetPixel(x, y, Color32(uint8_t(r), uint8_t(g), uint8_t(b)));
    }
  return tile;
}

QComboBox* FontCombo(const QString& name, const QStringList& fonts, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  // Editable drop-down: a face that is not installed keeps its name
  // (drawn through the font substitution) with no entry selected.
  c->setEditable(true);
  // NoInsert keeps typed names out of the list, so the list holds only the installed families
  // passed in.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(fonts);
  return c;
}

void SelectFont(QComboBox* combo, const QString& name) {
  // MatchFixedString matches the whole name regardless of case. A name not in the list gives -1,
  // which clears the selection; the next line puts the name back into the edit field so
  // currentText still returns it.
  const int i = combo->findText(name, Qt::MatchFixedString);
  combo->setCurrentIndex(i);
  if (i < 0) combo->setEditText(name);
}

QSpinBox* SpinEdit(const QString& name, int min, int max, int value, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  // The range is set before the value, so the value is clamped into this range.
  s->setRange(min, max);
  s->setValue(value);
  return s;
}

QSlider* TrackBar(const QString& name, int value, QWidget* parent) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(name);
  // Alpha sliders run from 100 to 255, so any stored value below 100 shows as 100 and is saved
  // again as 100.
  s->setRange(100, 255);
  s->setValue(value);
  return s;
}

QPushButton* Button(const QString& name, const QString& caption, const QString& hint, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // An empty hint leaves the button with no tooltip.
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

}  // namespace

// ---- colour shape -----------------------------------------------------------------

TColorShape::TColorShape(int tag, QWidget* parent) : QFrame(parent), FTag(tag) {
  // A fixed 40 x 20 swatch; autoFillBackground makes the frame paint the palette's Window colour
  // set in SetColor.
  setFrameShape(QFrame::Box);
  setFixedSize(40, 20);
  setAutoFillBackground(true);
  SetColor(clWhite);
}

void TColorShape::SetColor(TColor color) {
  FColor = color;
  const int32_t rgb = ColorToRGB(color);
  QPalette p = palette();
  // TColor keeps red in the low byte, green in the next and blue in the third, so the bytes are
  // split into QColor's order.
  p.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
  setPalette(p);
}

void TColorShape::mousePressEvent(QMouseEvent* event) {
  // Only the left button emits; the tag tells the form which of the nine swatches was hit. The
  // base call keeps QFrame's own handling.
  if (event->button() == Qt::LeftButton) emit MouseDown(FTag);
  QFrame::mousePressEvent(event);
}

// ---- the form -----------------------------------------------------------------------

TCalendarForm::TCalendarForm(QWidget* owner) : QDialog(owner), FCalendar(std::make_unique<TBitmapCalendar>()) {
  setObjectName(QStringLiteral("CalendarForm"));
  setWindowTitle(QStringLiteral("달력 추가"));
  setWindowState(windowState() | Qt::WindowMaximized);
  // The tile must exist before any preview or picture load paints it.
  FBackgroundTile = MakeBackgroundTile();
  // Installed font families, shared by the three font lists.
  const QStringList fonts = QFontDatabase::families();

  auto* root = new QHBoxLayout(this);
  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("pnlLeft"));
  left->setFixedWidth(300);
  auto* leftLayout = new QVBoxLayout(left);
  root->addWidget(left);

  lblNotes = new QLabel(QStringLiteral("※ 설정을 바꾼 뒤 \"미리보기\"를 눌러야 달력에 적용됩니다.\n"
                                       "※ 1:1 보기에서 실제 품질을 확인할 수 있습니다.\n"
                                       "※ 사진에 넣은 달력은 더블클릭하면 다시 편집할 수 있습니다."),
                        left);
  lblNotes->setObjectName(QStringLiteral("lblNotes"));
  lblNotes->setWordWrap(true);
  leftLayout->addWidget(lblNotes);

  auto* sizePanel = new QWidget(left);
  sizePanel->setObjectName(QStringLiteral("pnlSize"));
  sizePanel->setToolTip(QStringLiteral("달력 크기 설정"));
  auto* sizeLayout = new QHBoxLayout(sizePanel);
  // 100..5000 pixels with 500 at the start; LoadSettings overwrites both values.
  sedtWidth = SpinEdit(QStringLiteral("sedtWidth"), 100, 5000, 500, sizePanel);
  sedtHeight = SpinEdit(QStringLiteral("sedtHeight"), 100, 5000, 500, sizePanel);
  sizeLayout->addWidget(new QLabel(QStringLiteral("W : "), sizePanel));
  sizeLayout->addWidget(sedtWidth);
  sizeLayout->addWidget(new QLabel(QStringLiteral("H : "), sizePanel));
  sizeLayout->addWidget(sedtHeight);
  leftLayout->addWidget(sizePanel);

  auto* dateRow = new QHBoxLayout;
  // 1900..2100 bounds the year passed to DrawCalendar. 2009 is only the value until LoadSettings
  // sets the saved or current year.
  sedtYear = SpinEdit(QStringLiteral("sedtYear"), 1900, 2100, 2009, left);
  cbxMonth = new QComboBox(left);
  cbxMonth->setObjectName(QStringLiteral("cbxMonth"));
  // The item index is the month minus one, so "1월" is 0 and "12월" is 11. The settings file stores
  // this index and the preview adds one.
  for (int m = 1; m <= 12; ++m) cbxMonth->addItem(QString::number(m) + QStringLiteral("월"));
  cbxMonthNumberStyle = new QComboBox(left);
  cbxMonthNumberStyle->setObjectName(QStringLiteral("cbxMonthNumberStyle"));
  cbxMonthNumberStyle->setToolTip(QStringLiteral("달력에 표시되는 기본 숫자를 설정"));
  // Index order is 0 digits, 1 Chinese numerals, 2 Roman numerals, matched by kStyles in
  // btnPreviewClick.
  cbxMonthNumberStyle->addItems({QStringLiteral("숫자표기"), QStringLiteral("한자표기"), QStringLiteral("로마표기")});
  dateRow->addWidget(sedtYear);
  dateRow->addWidget(cbxMonth);
  dateRow->addWidget(cbxMonthNumberStyle);
  leftLayout->addLayout(dateRow);

  pcCalendar = new QTabWidget(left);
  pcCalendar->setObjectName(QStringLiteral("pcCalendar"));
  // BuildPartPage fills each part's member fields and the extra controls of parts 1 and 2.
  // LoadSettings reads all of them, so the pages must be built before it runs.
  tshtMonth = BuildPartPage(0, fonts);
  tshtWeekend = BuildPartPage(1, fonts);
  tshtDay = BuildPartPage(2, fonts);
  pcCalendar->addTab(tshtMonth, QStringLiteral("월 (M) "));
  pcCalendar->addTab(tshtWeekend, QStringLiteral("주 (W) "));
  pcCalendar->addTab(tshtDay, QStringLiteral("일자 (D)"));
  leftLayout->addWidget(pcCalendar);

  btnPreview = Button(QStringLiteral("btnPreview"), QStringLiteral("미리보기"),
                      QStringLiteral("미리보기를 해야 설정이 적용됨."), left);
  leftLayout->addWidget(btnPreview);
  leftLayout->addStretch(1);

  auto* right = new QVBoxLayout;
  root->addLayout(right, 1);
  pnlTop = new QWidget(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* topLayout = new QHBoxLayout(pnlTop);
  pnlTopMenu = new QWidget(pnlTop);
  pnlTopMenu->setObjectName(QStringLiteral("pnlTopMenu"));
  auto* topMenu = new QHBoxLayout(pnlTopMenu);
  btnZoomFit = Button(QStringLiteral("btnZoomFit"), QStringLiteral("FIT"), QStringLiteral("편집화면 맞춤보기"), pnlTopMenu);
  btnZoomOut = Button(QStringLiteral("btnZoomOut"), QStringLiteral("축소"), QStringLiteral("편집화면 축소보기"), pnlTopMenu);
  btnZoomActual = Button(QStringLiteral("btnZoomActual"), QStringLiteral("1:1"),
                         QStringLiteral("편집화면 1:1 보기 - 권장"), pnlTopMenu);
  btnZoomIn = Button(QStringLiteral("btnZoomIn"), QStringLiteral("확대"), QStringLiteral("편집화면 확대보기"), pnlTopMenu);
  for (QPushButton* b : {btnZoomFit, btnZoomOut, btnZoomActual, btnZoomIn}) topMenu->addWidget(b);
  // Stretches on both sides keep the menus centred as the window resizes.
  topLayout->addStretch(1);
  topLayout->addWidget(pnlTopMenu);
  topLayout->addStretch(1);
  right->addWidget(pnlTop);

  imgCalendar = new TImgView32(this);
  imgCalendar->setObjectName(QStringLiteral("imgCalendar"));
  // Nearest resampling shows a zoomed preview pixel by pixel, without smoothing.
  imgCalendar->Bitmap.Resampler = TResamplerKind::Nearest;
  right->addWidget(imgCalendar, 1);

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* bottomLayout = new QHBoxLayout(pnlBottom);
  pnlBottomMenu = new QWidget(pnlBottom);
  pnlBottomMenu->setObjectName(QStringLiteral("pnlBottomMenu"));
  auto* bottomMenu = new QHBoxLayout(pnlBottomMenu);
  btnOk = Button(QStringLiteral("btnOk"), QStringLiteral("확인"), QString(), pnlBottomMenu);
  btnCancel = Button(QStringLiteral("btnCancel"), QStringLiteral("취소"), QString(), pnlBottomMenu);
  bottomMenu->addWidget(btnOk);
  bottomMenu->addWidget(btnCancel);
  bottomLayout->addStretch(1);
  bottomLayout->addWidget(pnlBottomMenu);
  bottomLayout->addStretch(1);
  right->addWidget(pnlBottom);

  connect(btnPreview, &QPushButton::clicked, this, &TCalendarForm::btnPreviewClick);
  connect(btnZoomFit, &QPushButton::clicked, this, &TCalendarForm::btnZoomFitClick);
  connect(btnZoomOut, &QPushButton::clicked, this, &TCalendarForm::btnZoomOutClick);
  connect(btnZoomActual, &QPushButton::clicked, this, &TCalendarForm::btnZoomActualClick);
  connect(btnZoomIn, &QPushButton::clicked, this, &TCalendarForm::btnZoomInClick);
  connect(btnOk, &QPushButton::clicked, this, &TCalendarForm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TCalendarForm::btnCancelClick);

  // Runs last because it writes to every control made above.
  LoadSettings();
  pcCalendar->setCurrentIndex(0);
}

TCalendarForm::~TCalendarForm() = default;

QWidget* TCalendarForm::BuildPartPage(int part, const QStringList& fonts) {
  // The page is created without a parent; addTab hands it to the tab widget.
  auto* page = new QWidget;
  const QString prefix = QString::fromLatin1(kNamePrefix[part]);
  // Object names are kind + part prefix + item; for example, "shp" + "Day" + "BGColor" gives
  // "shpDayBGColor".
  auto name = [&](const char* kind, const char* what) {
    return QString::fromLatin1(kind) + prefix + QString::fromLatin1(what);
  };
  auto* grid = new QGridLayout(page);
  int row = 0;
  auto addRow = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
    grid->addWidget(new QLabel(label, page), row, 0);
    grid->addWidget(a, row, 1);
    if (b) grid->addWidget(b, row, 2);
    ++row;
  };
  // Only the default FontSize is used here; LoadSettings supplies every other value.
  const TCalendarPartInfo def = DefaultPart(part);
  auto* eraseBk = new QCheckBox(QStringLiteral("배경없음"), page);
  eraseBk->setObjectName(name("rbtn", "EraseBk"));
  grid->addWidget(eraseBk, row++, 1);
  // 200 and 255 are start values that LoadSettings replaces.
  auto* alpha = TrackBar(name("sbar", "Alpha"), 200, page);
  addRow(QStringLiteral("배경투명"), alpha);
  // Tags are part*3 + 0 for background, 1 for font and 2 for outline, so the weekday font swatch
  // is 1*3+1 = 4. The table in shpChangeColorMouseDown uses the same order.
  auto* bgColor = new TColorShape(part * 3 + 0, page);
  bgColor->setObjectName(name("shp", "BGColor"));
  addRow(QStringLiteral("배경색상"), bgColor);
  auto* fontAlpha = TrackBar(name("sbar", "FontAlpha"), 255, page);
  addRow(QStringLiteral("투명도"), fontAlpha);
  auto* fontColor = new TColorShape(part * 3 + 1, page);
  fontColor->setObjectName(name("shp", "FontColor"));
  addRow(QStringLiteral("글꼴색상"), fontColor);
  auto* fontName = FontCombo(name("cbx", "FontName"), fonts, page);
  addRow(QStringLiteral("글꼴"), fontName);
  // Font size limits per part: month 10..200, weekday row 5..50, day cells 5..100.
  const int maxSize[3] = {200, 50, 100};
  const int minSize[3] = {10, 5, 5};
  auto* fontSize = SpinEdit(name("sedt", "FontSize"), minSize[part], maxSize[part], def.FontSize, page);
  addRow(QStringLiteral("글꼴크기"), fontSize);
  auto* outline = new QCheckBox(QStringLiteral("없음"), page);
  outline->setObjectName(name("rbtn", "Outline"));
  // Checked means no outline; PartSettings stores it as EraseOutline.
  outline->setChecked(true);
  auto* outlineColor = new TColorShape(part * 3 + 2, page);
  outlineColor->setObjectName(name("shp", "OutlineColor"));
  addRow(QStringLiteral("테두리"), outline, outlineColor);
  for (TColorShape* s : {bgColor, fontColor, outlineColor})
    connect(s, &TColorShape::MouseDown, this, &TCalendarForm::shpChangeColorMouseDown);

  // The language list and the lunar and holiday boxes exist only on their own pages, so those
  // members are set only when parts 1 and 2 are built.
  if (part == 1) {
    cbxWeekendLanguage = new QComboBox(page);
    cbxWeekendLanguage->setObjectName(QStringLiteral("cbxWeekendLanguage"));
    cbxWeekendLanguage->addItems({QStringLiteral("한글"), QStringLiteral("영문"), QStringLiteral("한자")});
    addRow(QStringLiteral("언어"), cbxWeekendLanguage);
  }
  if (part == 2) {
    rbtnShowLanur = new QCheckBox(QStringLiteral("음력표시"), page);
    rbtnShowLanur->setObjectName(QStringLiteral("rbtnShowLanur"));
    rbtnShowHoliday = new QCheckBox(QStringLiteral("공휴일표시"), page);
    rbtnShowHoliday->setObjectName(QStringLiteral("rbtnShowHoliday"));
    grid->addWidget(rbtnShowLanur, row++, 1);
    grid->addWidget(rbtnShowHoliday, row++, 1);
  }
  // A stretching row below the last control keeps the controls at the top of the page.
  grid->setRowStretch(row, 1);

  // Addresses of member fields, indexed by part, so one code path stores the new controls into the
  // members that Part later returns.
  QCheckBox** eraseBks[3] = {&rbtnMonthEraseBk, &rbtnWeekendEraseBk, &rbtnDayEraseBk};
  QSlider** alphas[3] = {&sbarMonthAlpha, &sbarWeekendAlpha, &sbarDayAlpha};
  TColorShape** bgColors[3] = {&shpMonthBGColor, &shpWeekendBGColor, &shpDayBGColor};
  QSlider** fontAlphas[3] = {&sbarMonthFontAlpha, &sbarWeekendFontAlpha, &sbarDayFontAlpha};
  TColorShape** fontColors[3] = {&shpMonthFontColor, &shpWeekendFontColor, &shpDayFontColor};
  QComboBox** fontNames[3] = {&cbxMonthFontName, &cbxWeekendFontName, &cbxDayFontName};
  QSpinBox** fontSizes[3] = {&sedtMonthFontSize, &sedtWeekendFontSize, &sedtDayFontSize};
  QCheckBox** outlines[3] = {&rbtnMonthOutline, &rbtnWeekendOutline, &rbtnDayOutline};
  TColorShape** outlineColors[3] = {&shpMonthOutlineColor, &shpWeekendOutlineColor, &shpDayOutlineColor};
  *eraseBks[part] = eraseBk;
  *alphas[part] = alpha;
  *bgColors[part] = bgColor;
  *fontAlphas[part] = fontAlpha;
  *fontColors[part] = fontColor;
  *fontNames[part] = fontName;
  *fontSizes[part] = fontSize;
  *outlines[part] = outline;
  *outlineColors[part] = outlineColor;
  return page;
}

// Returns the nine member pointers in the field order of TPartControls; part 2 and any other
// number give the day controls. The pointers are valid only after all three pages are built.
TCalendarForm::TPartControls TCalendarForm::Part(int part) const {
  switch (part) {
    case 0:
      return {rbtnMonthEraseBk,  sbarMonthAlpha,    shpMonthBGColor,  sbarMonthFontAlpha,  shpMonthFontColor,
              cbxMonthFontName, sedtMonthFontSize, rbtnMonthOutline, shpMonthOutlineColor};
    case 1:
      return {rbtnWeekendEraseBk,  sbarWeekendAlpha,    shpWeekendBGColor,  sbarWeekendFontAlpha,
              shpWeekendFontColor, cbxWeekendFontName, sedtWeekendFontSize, rbtnWeekendOutline,
              shpWeekendOutlineColor};
    default:
      return {rbtnDayEraseBk,  sbarDayAlpha,    shpDayBGColor,  sbarDayFontAlpha,  shpDayFontColor,
              cbxDayFontName, sedtDayFontSize, rbtnDayOutline, shpDayOutlineColor};
  }
}

// Reads the controls into a TCalendarPartInfo. The uint8_t casts hold because the sliders stop at
// 255 and font sizes at 200.
TCalendarPartInfo TCalendarForm::PartSettings(int part) const {
  const TPartControls c = Part(part);
  TCalendarPartInfo p;
  p.EraseBk = c.EraseBk->isChecked();
  p.BkAlpha = uint8_t(c.Alpha->value());
  p.BgColor = c.BGColor->Color();
  p.FontAlpha = uint8_t(c.FontAlpha->value());
  p.FontColor = c.FontColor->Color();
  // For an editable combo this is the edit text, so a face kept by SelectFont that is not
  // installed is returned under its own name.
  p.FontName = c.FontName->currentText();
  p.FontSize = uint8_t(c.FontSize->value());
  p.EraseOutline = c.Outline->isChecked();
  p.OutlineColor = c.OutlineColor->Color();
  return p;
}

// The widgets clamp values into their ranges, so PartSettings can read back something other than
// p. An alpha of 50 comes back as 100, and a weekday font size of 80 comes back as 50.
void TCalendarForm::SetPartSettings(int part, const TCalendarPartInfo& p) {
  const TPartControls c = Part(part);
  c.EraseBk->setChecked(p.EraseBk);
  c.Alpha->setValue(p.BkAlpha);
  c.BGColor->SetColor(p.BgColor);
  c.FontAlpha->setValue(p.FontAlpha);
  c.FontColor->SetColor(p.FontColor);
  SelectFont(c.FontName, p.FontName);
  c.FontSize->setValue(p.FontSize);
  c.Outline->setChecked(p.EraseOutline);
  c.OutlineColor->SetColor(p.OutlineColor);
}

// Gives the drawing form of a part's settings, with the outline colour moved off the background
// colour so a border stays visible against it.
TCalendarInfo TCalendarForm::PartInfo(int part) const {
  TCalendarInfo info = ToCalendarInfo(PartSettings(part));
  info.OutlineColor = DistinctBorderColor(info.OutlineColor, info.BgColor);
  return info;
}

// The file that both LoadSettings and SaveSettings use, in the configuration folder.
QString TCalendarForm::SettingsFileName() { return ConfigFolder() + QStringLiteral("zantphotocalendarinfo.dat"); }

void TCalendarForm::LoadSettings() {
  const TIniFile ini(SettingsFileName());
  const QString def = QStringLiteral("DEFAULT");
  const QDate today = QDate::currentDate();
  // An invalid current date falls back to 2009 and January.
  const int year = today.isValid() ? today.year() : 2009;
  // Kept as a 0-based index, so March becomes 2.
  const int month = today.isValid() ? today.month() - 1 : 0;
  sedtWidth->setValue(ini.ReadInteger(def, QStringLiteral("WIDTH"), 500));
  sedtHeight->setValue(ini.ReadInteger(def, QStringLiteral("HEIGHT"), 500));
  sedtYear->setValue(ini.ReadInteger(def, QStringLiteral("YEAR"), year));
  // The clamp lets an out-of-range file value still select a month; 14 selects December and -3
  // selects January.
  cbxMonth->setCurrentIndex(std::clamp(ini.ReadInteger(def, QStringLiteral("MONTH"), month), 0, 11));
  cbxMonthNumberStyle->setCurrentIndex(std::clamp(ini.ReadInteger(def, QStringLiteral("NUMBERSTYLE"), 0), 0, 2));
  for (int part = 0; part < 3; ++part) {
    const QString s = QString::fromLatin1(kSections[part]);
    const TCalendarPartInfo d = DefaultPart(part);
    TCalendarPartInfo p;
    p.EraseBk = ini.ReadBool(s, QStringLiteral("ERASEBK"), d.EraseBk);
    // Clamped to a byte here, then the slider clamps it again to 100..255.
    p.BkAlpha = uint8_t(std::clamp(ini.ReadInteger(s, QStringLiteral("BKALPHA"), d.BkAlpha), 0, 255));
    p.BgColor = ini.ReadInteger(s, QStringLiteral("BGCOLOR"), d.BgColor);
    p.FontAlpha = uint8_t(std::clamp(ini.ReadInteger(s, QStringLiteral("FONTALPHA"), d.FontAlpha), 0, 255));
    p.FontColor = ini.ReadInteger(s, QStringLiteral("FONTCOLOR"), d.FontColor);
    // A missing key falls back to the part's default face.
    p.FontName = ini.ReadString(s, QStringLiteral("FONTNAME"), d.FontName);
    p.FontSize = uint8_t(std::clamp(ini.ReadInteger(s, QStringLiteral("FONTSIZE"), d.FontSize), 0, 255));
    p.EraseOutline = ini.ReadBool(s, QStringLiteral("ERASEOUTLINE"), d.EraseOutline);
    p.OutlineColor = ini.ReadInteger(s, QStringLiteral("OUTLINECOLOR"), d.OutlineColor);
    SetPartSettings(part, p);
  }
  // The weekday language defaults to index 1, the second entry. Lunar dates are shown and holidays
  // hidden by default.
  cbxWeekendLanguage->setCurrentIndex(std::clamp(ini.ReadInteger(QStringLiteral("WEEK"), QStringLiteral("LANGUAGE"), 1), 0, 2));
  rbtnShowLanur->setChecked(ini.ReadBool(QStringLiteral("DAY"), QStringLiteral("SHOWLANUR"), true));
  rbtnShowHoliday->setChecked(ini.ReadBool(QStringLiteral("DAY"), QStringLiteral("SHOWHOLIDAY"), false));
}

// Writes every control back under the same sections and keys that LoadSettings reads. Only
// UpdateFile's result tells whether the file was written.
bool TCalendarForm::SaveSettings() {
  TIniFile ini(SettingsFileName());
  const QString def = QStringLiteral("DEFAULT");
  ini.WriteInteger(def, QStringLiteral("WIDTH"), sedtWidth->value());
  ini.WriteInteger(def, QStringLiteral("HEIGHT"), sedtHeight->value());
  ini.WriteInteger(def, QStringLiteral("YEAR"), sedtYear->value());
  ini.WriteInteger(def, QStringLiteral("MONTH"), cbxMonth->currentIndex());
  ini.WriteInteger(def, QStringLiteral("NUMBERSTYLE"), cbxMonthNumberStyle->currentIndex());
  for (int part = 0; part < 3; ++part) {
    const QString s = QString::fromLatin1(kSections[part]);
    const TCalendarPartInfo p = PartSettings(part);
    ini.WriteBool(s, QStringLiteral("ERASEBK"), p.EraseBk);
    ini.WriteInteger(s, QStringLiteral("BKALPHA"), p.BkAlpha);
    ini.WriteInteger(s, QStringLiteral("BGCOLOR"), p.BgColor);
    ini.WriteInteger(s, QStringLiteral("FONTALPHA"), p.FontAlpha);
    ini.WriteInteger(s, QStringLiteral("FONTCOLOR"), p.FontColor);
    ini.WriteString(s, QStringLiteral("FONTNAME"), p.FontName);
    ini.WriteInteger(s, QStringLiteral("FONTSIZE"), p.FontSize);
    ini.WriteBool(s, QStringLiteral("ERASEOUTLINE"), p.EraseOutline);
    ini.WriteInteger(s, QStringLiteral("OUTLINECOLOR"), p.OutlineColor);
  }
  ini.WriteInteger(QStringLiteral("WEEK"), QStringLiteral("LANGUAGE"), cbxWeekendLanguage->currentIndex());
  ini.WriteBool(QStringLiteral("DAY"), QStringLiteral("SHOWLANUR"), rbtnShowLanur->isChecked());
  ini.WriteBool(QStringLiteral("DAY"), QStringLiteral("SHOWHOLIDAY"), rbtnShowHoliday->isChecked());
  return ini.UpdateFile();
}

// accept and reject both end here, so every close saves the settings first. A failed save only
// warns, and the dialog still closes with its result.
void TCalendarForm::done(int result) {
  if (!SaveSettings())
    ShowMessage(this, kCaption,
                QStringLiteral("달력 설정을 저장하지 못했습니다.\n%1").arg(SettingsFileName()), TMsgButtons::OK,
                TMsgIcon::Warning);
  QDialog::done(result);
}

// Fills the controls from a TCalendarDefaultInfo. Month, number style and language indices are
// clamped as in LoadSettings, and the part values are clamped by the widgets.
void TCalendarForm::LoadFromDefaultInfo(const TCalendarDefaultInfo& info) {
  sedtWidth->setValue(info.Width);
  sedtHeight->setValue(info.Height);
  sedtYear->setValue(info.Year);
  cbxMonth->setCurrentIndex(std::clamp(info.Month, 0, 11));
  cbxMonthNumberStyle->setCurrentIndex(std::clamp(info.NumberStyle, 0, 2));
  SetPartSettings(0, info.MonthInfo);
  SetPartSettings(1, info.WeekInfo);
  SetPartSettings(2, info.DayInfo);
  cbxWeekendLanguage->setCurrentIndex(std::clamp(info.Language, 0, 2));
  rbtnShowLanur->setChecked(info.ShowLunar);
  rbtnShowHoliday->setChecked(info.ShowHoliday);
}

// The reverse of LoadFromDefaultInfo. It takes values as the controls hold them now, so any
// clamping by the widgets carries over into info.
void TCalendarForm::SaveToDefaultInfo(TCalendarDefaultInfo& info) const {
  info.Width = sedtWidth->value();
  info.Height = sedtHeight->value();
  info.Year = sedtYear->value();
  info.Month = cbxMonth->currentIndex();
  info.NumberStyle = cbxMonthNumberStyle->currentIndex();
  info.MonthInfo = PartSettings(0);
  info.WeekInfo = PartSettings(1);
  info.Language = cbxWeekendLanguage->currentIndex();
  info.DayInfo = PartSettings(2);
  info.ShowLunar = rbtnShowLanur->isChecked();
  info.ShowHoliday = rbtnShowHoliday->isChecked();
}

// Tiles the sample picture from the top-left corner, at most 201 tiles each way, with the last row
// and column cut at the edge. A 500 x 500 target takes 3 rows (at 0, 206 and 412) by 6 columns (at
// 0 up to 430).
void TCalendarForm::PaintBackgroundTiles(TBitmap32& target) const {
  const int tw = FBackgroundTile.Width();
  const int th = FBackgroundTile.Height();
  for (int i = 0; i <= 200 && i * th < target.Height(); ++i)
    for (int j = 0; j <= 200 && j * tw < target.Width(); ++j) FBackgroundTile.DrawTo(target, j * tw, i * th);
}

void TCalendarForm::LoadPreviewFile(const QString& fileName) {
  // A missing, unreadable or empty picture leaves the view as it was, with no message.
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return;
  TBitmap32 picture;
  if (!LoadPicture(fileName, picture).Ok || picture.Empty()) return;
  // Blend with merge at full master alpha, so the picture's own alpha decides how much of the
  // tiles shows through.
  picture.DrawMode = TDrawMode::dmBlend;
  picture.CombineMode = TCombineMode::cmMerge;
  picture.MasterAlpha = 255;
  TBitmap32& view = imgCalendar->Bitmap;
  // The view takes the picture's size, not the size in the spin boxes.
  view.SetSize(picture.Width(), picture.Height());
  PaintBackgroundTiles(view);
  picture.DrawTo(view, 0, 0);
  imgCalendar->Changed();
}

void TCalendarForm::btnPreviewClick() {
  TBitmap32& view = imgCalendar->Bitmap;
  try {
    // Clears the previous view before sizing it to the chosen width and height.
    view.Delete();
    view.SetSize(sedtWidth->value(), sedtHeight->value());
    PaintBackgroundTiles(view);
    FCalendar->FShowLunar = rbtnShowLanur->isChecked();
    FCalendar->FShowHoliday = rbtnShowHoliday->isChecked();
    // The preview always asks for the mini months.
    FCalendar->FShowMiniMonths = true;
    static const char* const kStyles[3] = {"num", "hanja", "rome"};
    // Maps the combo index to a style name: 0 "num", 1 "hanja", 2 "rome". NumberText writes
    // decimal digits for any style other than the last two, so "num" gives digits.
    FCalendar->FNumberStyle = QString::fromLatin1(kStyles[std::clamp(cbxMonthNumberStyle->currentIndex(), 0, 2)]);
    FCalendar->FLanguage = uint8_t(std::clamp(cbxWeekendLanguage->currentIndex(), 0, 2));
    // DrawCalendar takes the month as 1..12, so the 0-based combo index is raised by one.
    FCalendar->DrawCalendar(sedtYear->value(), cbxMonth->currentIndex() + 1, PartInfo(0), PartInfo(1), PartInfo(2),
                            sedtWidth->value(), sedtHeight->value());
    // The calendar is drawn over the tiles and then shown at 1:1.
    FCalendar->FBitmap.DrawTo(view, 0, 0);
    imgCalendar->SetScale(1);
  } catch (const std::exception& e) {
    // The preview keeps what was drawn so far and the settings stay as they are; the
    // user hears why it is not whole. A calendar drawn in part is no calendar to take:
    // OK then adds nothing until a preview has worked.
    FCalendar->FBitmap.Delete();
    imgCalendar->Changed();
    // Running out of memory gets its own message; any other exception adds UserErrorText to the
    // general one.
    const QString why = dynamic_cast<const std::bad_alloc*>(&e)
                            ? QStringLiteral("메모리가 부족하여 달력 미리 보기를 그리지 못했습니다.")
                            : QStringLiteral("달력 미리 보기를 그리지 못했습니다.\n") + UserErrorText(e);
    ShowMessage(this, kCaption, why, TMsgButtons::OK, TMsgIcon::Warning);
    return;
  }
  imgCalendar->Changed();
}

void TCalendarForm::btnZoomFitClick() {
  const TBitmap32& b = imgCalendar->Bitmap;
  // An empty bitmap has no size to fit, so the scale is left alone.
  if (b.Empty()) return;
  // Leaves margins of 50 pixels across and 70 down. For example, a 1050 x 770 view with a 500 x
  // 500 bitmap gives min(1000/500, 700/500) = 1.4.
  imgCalendar->SetScale(std::min(double(imgCalendar->width() - 50) / b.Width(),
                                 double(imgCalendar->height() - 70) / b.Height()));
}

void TCalendarForm::btnZoomOutClick() {
  // Steps down by 0.1, taken only while the scale is above 0.1.
  if (imgCalendar->Scale() > 0.1) imgCalendar->SetScale(imgCalendar->Scale() - 0.1);
}

void TCalendarForm::btnZoomActualClick() { imgCalendar->SetScale(1); }

void TCalendarForm::btnZoomInClick() {
  // Steps up by 0.1 while the scale is below 3, so the largest scale reached is just under 3.1.
  if (imgCalendar->Scale() < 3) imgCalendar->SetScale(imgCalendar->Scale() + 0.1);
}

// accept ends in done, which saves the settings before the dialog closes.
void TCalendarForm::btnOkClick() { accept(); }

// reject also goes through done, so Cancel saves the settings too.
void TCalendarForm::btnCancelClick() { reject(); }

void TCalendarForm::shpChangeColorMouseDown(int tag) {
  TColorShape* shapes[9] = {shpMonthBGColor,   shpMonthFontColor,   shpMonthOutlineColor,
                            shpWeekendBGColor, shpWeekendFontColor, shpWeekendOutlineColor,
                            shpDayBGColor,     shpDayFontColor,     shpDayOutlineColor};
  // Tags come from the swatches as part*3 + role; anything outside 0..8 is ignored.
  if (tag < 0 || tag > 8) return;
  TColorShape* shape = shapes[tag];
  TColor color = shape->Color();
  // A cancelled colour dialog leaves the swatch's colour as it was.
  if (ChooseColor(this, color)) shape->SetColor(color);
}

}  // namespace zant
