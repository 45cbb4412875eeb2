/*
 * Builds the outline dialog and its live preview. Each change to a style radio, fade direction,
 * corner slider or mask thumbnail goes through Previewing, which reads the controls with GetStyle
 * and redraws through ApplyStyle. ApplyStyle also ticks controls to match a given style, so the
 * FApplying flag makes the signals it raises return early instead of redrawing again. A mask's
 * shape comes from a png beside its .jpg thumbnail, which MakeMaskBitmap turns into a cached .bmp;
 * ShowMask records in FMaskError why a mask fails, and OK checks that before accepting.
 * InstallOutlineWindow calls SetPicture, ApplyStyle and SelectMaskFile in that order, then reads
 * the choice back after OK.
 */
#include "frmImageProc.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include "Dialogs.h"
#include "EditorShared.h"
#include "MemoryShortage.h"
#include "EditorWindows.h"
#include "PictureFile.h"
#include "uContentClass.h"
#include "uFiles.h"
#include "uOutlineMask.h"
#include "uPhotoEffects.h"
#include "uPhotoLayer.h"
#include "uRects.h"
#include "uUnreadPhotos.h"

namespace zant::editor {
namespace {

// Size of the preview area in pixels: SetPicture fits the photo inside it and ShowPreview centres
// the photo in it.
constexpr int kPreviewWidth = 266;
constexpr int kPreviewHeight = 199;
constexpr int kThumbSide = 30;
// One cell of the mask row: a thumbnail with a little room around it.
constexpr int kMaskCell = kThumbSide + 4;
// The mask row with its two arrows fills this stretch of the window.
constexpr int kMaskRowLeft = 300;
constexpr int kMaskRowRoom = 240;
// Width of each arrow button; a 2-pixel gap separates each arrow from the list.
constexpr int kMaskArrowWidth = 20;
// One caption per fade direction. The index of the checked one, 0 to 6, is the fade style's param
// passed to FadeBitmapEdges.
const char* const kFadeCaptions[7] = {"좌측", "상단", "우측", "하단", "좌우", "상하", "원형"};

// Swaps only the last suffix and keeps the folder, so "a.b.jpg" with ".png" becomes "a.b.png" in
// the same folder.
QString WithExtension(const QString& file, const QString& ext) {
  const QFileInfo info(file);
  return info.path() + "/" + info.completeBaseName() + ext;
}

}  // namespace

// The cached .bmp counts as current when it is not older than the png, so the png is decoded only
// when the .bmp is absent or older.
QString MakeMaskBitmap(const QString& pngFile, QString* error) {
  const QFileInfo png(pngFile);
  // Fills *error with the png's name and the reason, and yields the empty path that callers test
  // for.
  const auto failed = [&](const QString& reason) {
    if (error) *error = png.fileName() + QStringLiteral(": ") + reason;
    return QString();
  };
  if (!png.isFile()) return failed(kNoFile);
  // The .bmp keeps only the png's base name, so pngs with the same base name in different folders
  // map to the same cache file.
  const QString bmp = GetTempFolder() + png.completeBaseName() + ".bmp";
  const QFileInfo cached(bmp);
  if (cached.isFile() && cached.lastModified() >= png.lastModified()) return bmp;
  TBitmap32 mask;
  TLoadFailure failure = TLoadFailure::None;
  // A read can fail in two ways: by throwing, or by reporting through Failure(). Either way
  // failure records the cause, and a throw also empties mask.
  try {
    CQelImage image;
    image.LoadFromFile(pngFile);
    image.ToBitmap32(mask);
    failure = image.Failure();
  } catch (const std::exception& e) {
    failure = LoadFailureOf(e);
    mask.Delete();
  }
  // A png that cannot be read leaves the mask made from it before, when there is one.
  if (mask.Empty()) return cached.isFile() ? bmp : failed(UnreadReason(pngFile, failure));
  // The mask is blended at full master alpha onto a bitmap cleared to 0, so transparent areas take
  // that cleared value before the colours are inverted.
  TBitmap32 flat(mask.Width(), mask.Height());
  flat.Clear(0);
  mask.DrawMode = TDrawMode::dmBlend;
  mask.MasterAlpha = 255;
  mask.DrawTo(flat, 0, 0);
  InvertColors(flat);
  // A failed write also falls back to an older .bmp when one exists, just as a failed read does.
  if (QString why; !SavePicture(flat, bmp, {}, &why)) return cached.isFile() ? bmp : failed(why);
  return bmp;
}

// Lays the controls out by hand and puts the five style radios and the seven fade radios into
// separate exclusive groups. Every control is wired to Previewing, and LoadMasks runs last.
TImageProcForm::TImageProcForm(QWidget* owner) : QDialog(owner) {
  setObjectName("ImageProcForm");
  setWindowTitle("이미지 설정");
  setFixedSize(546, 321);
  auto* preview = new QGroupBox("미리보기", this);
  preview->setGeometry(8, 8, 282, 225);
  imgPreview = new QLabel(preview);
  imgPreview->setObjectName("imgPreview");
  imgPreview->setGeometry(8, 18, kPreviewWidth, kPreviewHeight);
  imgPreview->setAlignment(Qt::AlignCenter);
  imgPreview->setStyleSheet("background: #E1E1E1");

  // Creates a named radio at the given place; w defaults to the width of the right-hand column.
  auto radio = [this](const char* name, const QString& text, int x, int y, int w = 230) {
    auto* r = new QRadioButton(text, this);
    r->setObjectName(name);
    r->setGeometry(x, y, w, 22);
    return r;
  };
  rbtnStyleEmpty = radio("rbtnStyleEmpty", "없음", 300, 10);
  rbtnStyleRoundRect = radio("rbtnStyleRoundRect", "둥근 사각형 모양", 300, 36);
  tbarStyleRoundRectValue = new QSlider(Qt::Horizontal, this);
  tbarStyleRoundRectValue->setObjectName("tbarStyleRoundRectValue");
  tbarStyleRoundRectValue->setRange(0, 255);
  // Starting corner value, used until ApplyStyle sets a stored one.
  tbarStyleRoundRectValue->setValue(50);
  tbarStyleRoundRectValue->setGeometry(320, 60, 210, 22);
  rbtnStyleEllipse = radio("rbtnStyleEllipse", "원형 모양", 300, 86);
  rbtnStyleGradient = radio("rbtnStyleGradient", "블러 모양 (선택위치 날림)", 300, 112);
  auto* fades = new QWidget(this);
  fades->setGeometry(316, 136, 224, 50);
  auto* fadeGroup = new QButtonGroup(this);
  // Four directions per line: index i goes to column i % 4 and line i / 4, so 0 to 3 fill the
  // first line and 4 to 6 the second.
  for (int i = 0; i < 7; ++i) {
    rbtnGradientValue[i] = new QRadioButton(kFadeCaptions[i], fades);
    rbtnGradientValue[i]->setObjectName(QString("rbtnGradientValue%1").arg(i));
    rbtnGradientValue[i]->setGeometry((i % 4) * 56, (i / 4) * 24, 56, 22);
    fadeGroup->addButton(rbtnGradientValue[i]);
  }
  rbtnGradientValue[0]->setChecked(true);
  rbtnStyleMask = radio("rbtnStyleMask", "마스크모양", 300, 190);
  // The row shows whole thumbnails only: its window is as wide as the cells that fit
  // between the arrows, and scrolling stops at cell edges, so no thumbnail is ever cut.
  btnMaskLeftMove = new QPushButton("<", this);
  btnMaskLeftMove->setObjectName("btnMaskLeftMove");
  enMaskView = new QListWidget(this);
  enMaskView->setObjectName("enMaskView");
  enMaskView->setViewMode(QListView::IconMode);
  enMaskView->setFlow(QListView::LeftToRight);
  enMaskView->setWrapping(false);
  enMaskView->setIconSize(QSize(kThumbSide, kThumbSide));
  // The arrow buttons either side scroll the row: a scroll bar of its own would take
  // the room the thumbnails need.
  enMaskView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  enMaskView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  enMaskView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  enMaskView->setGridSize(QSize(kMaskCell, kMaskCell));
  btnMaskRightMove = new QPushButton(">", this);
  btnMaskRightMove->setObjectName("btnMaskRightMove");
  {
    const int frame = 2 * enMaskView->frameWidth();
    // Example with a frame width of 1: frame 2, cells (240 - 44 - 2) / 34 = 5, rowWidth 5 * 34 + 2
    // = 172, left 300 + (240 - 172 - 44) / 2 = 312.
    const int cells = (kMaskRowRoom - 2 * (kMaskArrowWidth + 2) - frame) / kMaskCell;
    const int rowWidth = cells * kMaskCell + frame;
    const int left = kMaskRowLeft + (kMaskRowRoom - rowWidth - 2 * (kMaskArrowWidth + 2)) / 2;
    btnMaskLeftMove->setGeometry(left, 216, kMaskArrowWidth, kMaskCell + frame);
    enMaskView->setGeometry(left + kMaskArrowWidth + 2, 216, rowWidth, kMaskCell + frame);
    btnMaskRightMove->setGeometry(left + kMaskArrowWidth + 2 + rowWidth + 2, 216, kMaskArrowWidth, kMaskCell + frame);
  }
  btnOk = new QPushButton("확인", this);
  btnOk->setObjectName("btnOk");
  btnOk->setGeometry(360, 280, 82, 30);
  btnCancel = new QPushButton("취소", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(452, 280, 82, 30);
  auto* styleGroup = new QButtonGroup(this);
  for (QRadioButton* r : {rbtnStyleEmpty, rbtnStyleRoundRect, rbtnStyleEllipse, rbtnStyleGradient, rbtnStyleMask})
    styleGroup->addButton(r);
  // None is the starting style, matching GetStyle's default of 0.
  rbtnStyleEmpty->setChecked(true);

  // Each choice draws the preview again: a shortage there is told over the dialog, which
  // goes on, and never reaches the dialog's event loop.
  for (QRadioButton* r : {rbtnStyleEmpty, rbtnStyleRoundRect, rbtnStyleEllipse, rbtnStyleGradient, rbtnStyleMask})
    connect(r, &QRadioButton::toggled, this, [this, r](bool on) {
      // Only the radio being turned on redraws; the one turning off also emits toggled and is
      // ignored.
      if (on) Previewing(r);
    });
  // These use clicked, which setChecked does not emit, so ApplyStyle ticking a direction causes no
  // second redraw.
  for (QRadioButton* r : rbtnGradientValue)
    connect(r, &QRadioButton::clicked, this, [this, r] { Previewing(r); });
  connect(tbarStyleRoundRectValue, &QSlider::valueChanged, this, [this] { Previewing(tbarStyleRoundRectValue); });
  // With the mask style already on, a new thumbnail redraws at once. Otherwise checking the mask
  // radio redraws through its toggled handler.
  connect(enMaskView, &QListWidget::currentRowChanged, this, [this] {
    if (rbtnStyleMask->isChecked())
      Previewing(rbtnStyleMask);
    else
      rbtnStyleMask->setChecked(true);
  });
  auto scroll = [this](int step) {
    QScrollBar* bar = enMaskView->horizontalScrollBar();
    bar->setValue(bar->value() + step * kMaskCell);
  };
  // The wheel and the keys scroll too: whatever moves the row, it comes to rest at a cell edge.
  connect(enMaskView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // Rounds to the nearest cell edge with kMaskCell 34: value 50 gives 67 / 34 = 1, so 34; value
    // 52 gives 69 / 34 = 2, so 68. Setting the snapped value emits again with a value that is
    // already snapped, so the loop stops there.
    const int snapped = (value + kMaskCell / 2) / kMaskCell * kMaskCell;
    if (snapped != value) enMaskView->horizontalScrollBar()->setValue(snapped);
  });
  connect(btnMaskLeftMove, &QPushButton::clicked, this, [scroll] { scroll(-1); });
  connect(btnMaskRightMove, &QPushButton::clicked, this, [scroll] { scroll(1); });
  connect(btnOk, &QPushButton::clicked, this, &TImageProcForm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Runs after every handler is connected; LoadMasks blocks the list's signals, so selecting the
  // first mask does not redraw.
  LoadMasks();
}

QString TImageProcForm::MaskFolder() { return GetContentFolder(kMaskPath); }

// Only .jpg thumbnails are listed, and each mask's png is looked up only when chosen. FMaskFiles
// and the list rows share the same indices.
void TImageProcForm::LoadMasks() {
  const QSignalBlocker block(enMaskView);
  for (const QString& file : ListFolder(MaskFolder(), {QStringLiteral("*.jpg")}, QDir::Files)) {
    FMaskFiles << file;
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(QImage(file))), QString(), enMaskView);
    item->setToolTip(QFileInfo(file).completeBaseName());
  }
  // Row 0 is selected only when a thumbnail exists, so on an empty folder the current row stays -1
  // and ShowMask and GetMaskFile both return early.
  if (!FMaskFiles.isEmpty()) enMaskView->setCurrentRow(0);
}

// FPreview holds the fitted photo and is not changed afterwards; FShown is the copy each style
// draws on.
void TImageProcForm::SetPicture(const TBitmap32& picture) {
  setWindowTitle("사진외곽변경");
  TRect r = Rect(0, 0, picture.Width(), picture.Height());
  ScaleRectToFit(r, kPreviewWidth, kPreviewHeight);
  // Sizes are held at zero or above, and an empty preview skips drawing, so an empty picture
  // leaves a plain grey preview.
  FPreview.SetSize(std::max(r.Width(), 0), std::max(r.Height(), 0));
  if (!FPreview.Empty()) picture.DrawTo(FPreview, Rect(0, 0, FPreview.Width(), FPreview.Height()));
  FShown.Assign(FPreview);
  ShowPreview();
}

void TImageProcForm::Previewing(QObject* sender) {
  (void)RunWithinMemory(this, [&] { rbtnStyleEmptyClick(sender); }, PreviewOutOfMemoryText());
}

// Ignored while ApplyStyle is ticking controls; otherwise reads the controls and applies what they
// show.
void TImageProcForm::rbtnStyleEmptyClick(QObject* sender) {
  if (FApplying) return;
  // Clicking a fade direction also ticks the fade style. The signal of that style's radio is
  // blocked here, so only this call redraws.
  for (QRadioButton* r : rbtnGradientValue)
    if (sender == r) {
      const QSignalBlocker block(rbtnStyleGradient);
      rbtnStyleGradient->setChecked(true);
    }
  int style = 0, param = 0;
  GetStyle(style, param);
  ApplyStyle(style, param);
}

void TImageProcForm::ApplyStyle(int style, int param) {
  // Starts from a fresh copy of FPreview each time, so styles never stack.
  FShown.Assign(FPreview);
  // The slider is off while the style is built, and back on afterwards in every case.
  tbarStyleRoundRectValue->setEnabled(false);
  // The setChecked and setValue calls below raise toggled and valueChanged; while this flag is
  // set, rbtnStyleEmptyClick returns at once. The guard's destructor clears it even when a drawing
  // routine throws.
  FApplying = true;
  struct TDone {
    TImageProcForm* form;
    ~TDone() {
      form->FApplying = false;
      form->tbarStyleRoundRectValue->setEnabled(true);
    }
  } done{this};
  switch (style) {
    case 1:
      rbtnStyleRoundRect->setChecked(true);
      // Sets the slider only when its value differs, which avoids a needless valueChanged.
      if (tbarStyleRoundRectValue->value() != param) tbarStyleRoundRectValue->setValue(param);
      RoundRectMaskBitmap(FShown, param);
      break;
    case 2:
      rbtnStyleEllipse->setChecked(true);
      EllipseMaskBitmap(FShown);
      break;
    case 3:
      rbtnStyleGradient->setChecked(true);
      // param is clamped to 0 to 6 so that a stored value such as 9 picks direction 6 instead of
      // indexing past the array.
      rbtnGradientValue[std::clamp(param, 0, 6)]->setChecked(true);
      FadeBitmapEdges(FShown, std::clamp(param, 0, 6));
      break;
    case 4:
      rbtnStyleMask->setChecked(true);
      ShowMask();
      break;
    // Any other value, 0 included, shows no outline.
    default:
      rbtnStyleEmpty->setChecked(true);
  }
  ShowPreview();
}

void TImageProcForm::ShowMask() {
  // Cleared first so the message describes only the current selection. With no selection it stays
  // empty, and FShown stays unmasked.
  FMaskError.clear();
  const int row = enMaskView->currentRow();
  if (row < 0 || row >= FMaskFiles.size()) return;
  const QString png = WithExtension(FMaskFiles[row], ".png");
  const QString bmp = MakeMaskBitmap(png, &FMaskError);
  if (bmp.isEmpty()) return;
  // The .bmp exists here, yet the outline routine can still fail to read it; that reason is
  // recorded under the png's name.
  if (const TLoadFailure failure = FileMaskBitmap(FShown, bmp); failure != TLoadFailure::None)
    FMaskError = QFileInfo(png).fileName() + QStringLiteral(": ") + UnreadReason(bmp, failure);
}

void TImageProcForm::btnOkClick() {
  // A recorded error is shown with its reason. Without one, an empty GetMaskFile means no
  // thumbnail is selected, so the user is asked to pick one.
  if (rbtnStyleMask->isChecked() && (!FMaskError.isEmpty() || GetMaskFile().isEmpty())) {
    ShowMessage(this, windowTitle(),
                FMaskError.isEmpty() ? QStringLiteral("마스크 모양을 골라 주십시오.")
                                     : QStringLiteral("마스크 그림을 읽지 못했습니다.\n") + FMaskError,
                TMsgButtons::OK, TMsgIcon::Error);
    return;
  }
  accept();
}

void TImageProcForm::ShowPreview() {
  // Transparent parts show the preview's grey background.
  QImage shown(kPreviewWidth, kPreviewHeight, QImage::Format_ARGB32);
  shown.fill(QColor(0xE1, 0xE1, 0xE1));
  if (!FShown.Empty()) {
    QPainter p(&shown);
    // Centres FShown, which SetPicture's fit keeps within the preview: for example, a 266 x 150
    // photo is drawn at (0, 24).
    p.drawImage((kPreviewWidth - FShown.Width()) / 2, (kPreviewHeight - FShown.Height()) / 2, FShown.ToQImage());
  }
  imgPreview->setPixmap(QPixmap::fromImage(shown));
}

// The numbers follow the order of the radios: 0 none, 1 rounded corners with the slider's 0 to
// 255, 2 ellipse, 3 fade with the direction index, 4 mask. Only 1 and 3 set param.
void TImageProcForm::GetStyle(int& style, int& param) const {
  style = 0;
  param = 0;
  if (rbtnStyleEmpty->isChecked()) return;
  if (rbtnStyleRoundRect->isChecked()) {
    style = 1;
    param = tbarStyleRoundRectValue->value();
  } else if (rbtnStyleEllipse->isChecked()) {
    style = 2;
  } else if (rbtnStyleGradient->isChecked()) {
    style = 3;
    for (int i = 0; i < 7; ++i)
      if (rbtnGradientValue[i]->isChecked()) {
        param = i;
        break;
      }
  } else if (rbtnStyleMask->isChecked()) {
    style = 4;
  }
}

void TImageProcForm::SelectMaskFile(const QString& fileName) {
  if (fileName.isEmpty()) return;
  // Matches on the file name only, case-sensitively. The row is set with list signals blocked, so
  // the one redraw happens below, and only when the mask style is already on.
  const QString wanted = QFileInfo(fileName).completeBaseName() + ".jpg";
  for (int i = 0; i < FMaskFiles.size(); ++i)
    if (QFileInfo(FMaskFiles[i]).fileName() == wanted) {
      {
        const QSignalBlocker block(enMaskView);
        enMaskView->setCurrentRow(i);
      }
      if (rbtnStyleMask->isChecked()) ApplyStyle(4, 0);
      return;
    }
}

QString TImageProcForm::GetMaskFile() const {
  const int row = enMaskView->currentRow();
  if (row < 0 || row >= FMaskFiles.size()) return QString();
  // The same temporary path MakeMaskBitmap writes, returned only once that file exists.
  const QString bmp = GetTempFolder() + QFileInfo(FMaskFiles[row]).completeBaseName() + ".bmp";
  return QFileInfo(bmp).isFile() ? bmp : QString();
}

void InstallOutlineWindow(TEditorWindows& windows) {
  // The installed function changes style, param and maskFile only on OK; on Cancel they stay as
  // given.
  windows.Outline = [](const TBitmap32& preview, TOutlineStyle& style, uint8_t& param, QString& maskFile) {
    TImageProcForm dialog;
    CenterOnScreen(&dialog);
    dialog.SetPicture(preview);
    dialog.ApplyStyle(int(style), param);
    // Runs after ApplyStyle: for a mask style, ApplyStyle first shows row 0's mask, then this call
    // selects the stored mask and shows it.
    dialog.SelectMaskFile(maskFile);
    if (Dialogs().ExecDialog(&dialog) != QDialog::Accepted) return false;
    int s = 0, p = 0;
    dialog.GetStyle(s, p);
    style = TOutlineStyle(s);  // the dialog's choices in the styles' order
    // The value fits in uint8_t: the slider gives 0 to 255 and a fade gives 0 to 6.
    param = uint8_t(p);
    // maskFile is replaced only for the mask style; for other styles it keeps the value it came
    // with.
    if (style == TOutlineStyle::MaskFile) maskFile = dialog.GetMaskFile();
    return true;
  };
}

}  // namespace zant::editor
