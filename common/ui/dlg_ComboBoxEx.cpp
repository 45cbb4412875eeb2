/*
 * Fills a combo box from a folder's *.bmp thumbnails and turns the chosen one into the path of its
 * full-size picture. LoadFolder keeps each thumbnail in FItems at the same row as its combo entry,
 * and both the list's delegate and the closed box paint from there through Item. A user's pick
 * (activated) and SetItemIndex both end in cbxItemChange, which sets SelectedFile and emits
 * SelectedFileChanged.
 */
#include "dlg_ComboBoxEx.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <algorithm>
#include <QVBoxLayout>

#include "FileUtil.h"
#include "PictureFile.h"
#include "uFiles.h"

namespace zant {
namespace {

// Draws an item as its thumbnail stretched over the item's cell, one pixel in from the
// cell's top-left corner, on the list's background.
class TThumbnailDelegate : public QStyledItemDelegate {
 public:
  TThumbnailDelegate(Tdlg_ComboBoxExForm* picker, int itemHeight)
      : QStyledItemDelegate(picker), FPicker(picker), FItemHeight(itemHeight) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    painter->fillRect(r, (option.state & QStyle::State_Selected) ? option.palette.highlight()
                                                                   : option.palette.base());
    const TextureContainer* item = FPicker->Item(index.row());
    if (!item || item->thumbnail.Empty()) return;
    // The picture is scaled to the cell's width and height, whatever its own size.
    painter->drawImage(QRect(r.left() + 1, r.top() + 1, r.width(), r.height()), item->thumbnail.ToQImage());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Every row is exactly the form's item height; only the width comes from the style.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), FItemHeight);
  }

 private:
  Tdlg_ComboBoxExForm* FPicker;
  int FItemHeight;
};

// The combo's own face: the style's box and drop-down arrow, the chosen thumbnail in the
// box as tall as a listed one, so the closed picker shows what is chosen and that it opens.
class TThumbnailCombo : public QComboBox {
 public:
  TThumbnailCombo(Tdlg_ComboBoxExForm* picker, int itemHeight)
      : QComboBox(picker), FPicker(picker), FItemHeight(itemHeight) {}

  QSize sizeHint() const override { return Face(QComboBox::sizeHint()); }
  QSize minimumSizeHint() const override { return Face(QComboBox::minimumSizeHint()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so the style draws just the box and arrow.
    option.currentText.clear();
    option.currentIcon = QIcon();
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The field is covered with the list's background, so a missing thumbnail shows an empty box.
    painter.fillRect(field, palette().base());
    const TextureContainer* item = FPicker->Item(currentIndex());
    if (!item || item->thumbnail.Empty()) return;
    painter.drawImage(field.adjusted(1, 1, 0, 0), item->thumbnail.ToQImage());
  }

 private:
  // The style's size for a combo whose box holds a thumbnail of the listed height.
  QSize Face(QSize size) const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Asks the style how big a box around content of the item height must be.
    const QSize box = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(size.width(), FItemHeight), this);
    // At least two pixels taller than an item, for the one-pixel inset of the drawn thumbnail.
    return QSize(size.width(), std::max(box.height(), FItemHeight + 2));
  }

  Tdlg_ComboBoxExForm* FPicker;
  int FItemHeight;
};

}  // namespace

Tdlg_ComboBoxExForm::Tdlg_ComboBoxExForm(QWidget* parent, TSize size) : QWidget(parent) {
  setObjectName(QStringLiteral("dlg_ComboBoxExForm"));
  setWindowTitle(QStringLiteral("image combobox"));
  const bool large = size == TSize::Large;
  resize(large ? 299 : 119, large ? 145 : 86);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);

  // The same height goes to the combo and its delegate, so the closed box and the list rows match.
  cbxItem = new TThumbnailCombo(this, large ? 100 : 50);
  cbxItem->setObjectName(QStringLiteral("cbxItem"));
  cbxItem->setFrame(false);
  cbxItem->setMaxVisibleItems(5);
  cbxItem->setItemDelegate(new TThumbnailDelegate(this, large ? 100 : 50));
  QPalette p = cbxItem->palette();
  p.setColor(QPalette::Base, QColor(0xF2, 0xF2, 0xF2));  // TColor 15921906
  cbxItem->setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cbxItem);
  // activated fires only on the user's choice, not on setCurrentIndex, so SetItemIndex calls
  // cbxItemChange itself and the signal comes once.
  connect(cbxItem, qOverload<int>(&QComboBox::activated), this, &Tdlg_ComboBoxExForm::cbxItemChange);
}

Tdlg_ComboBoxExForm::~Tdlg_ComboBoxExForm() { ClearItems(); }

const TextureContainer* Tdlg_ComboBoxExForm::Item(int index) const {
  if (index < 0 || index >= int(FItems.size())) return nullptr;
  return FItems[size_t(index)].get();
}

void Tdlg_ComboBoxExForm::ClearItems() {
  FFileList.clear();
  {
    // The combo is emptied before FItems, so no row it could still paint points at a freed item.
    const QSignalBlocker block(cbxItem);
    cbxItem->clear();
  }
  FItems.clear();
}

QString Tdlg_ComboBoxExForm::PictureForThumbnail(const QString& thumbnailPath) {
  // Example: "/a/_THUMB_Stone.bmp" becomes "/a/Stone.bmp", then "/a/Stone", and "/a/Stone.png" is
  // looked for.
  QString path = ReplaceAll(thumbnailPath, QStringLiteral("_THUMB_"), QString()).trimmed();
  const qsizetype slash = path.lastIndexOf('/');
  const qsizetype dot = path.lastIndexOf('.');
  // Only a dot after the last slash is an extension; a dotted folder name stays whole.
  if (dot > slash) path.truncate(dot);
  return FindFileIgnoringCase(path + QStringLiteral(".png"));
}

void Tdlg_ComboBoxExForm::LoadFolder(const QString& folder) {
  ClearItems();
  FSelectedFile.clear();
  // The suite's listing order, so the list does not depend on the order the file system keeps.
  const QStringList files = ListFolder(folder, {QStringLiteral("*.bmp")}, QDir::Files | QDir::Hidden | QDir::System);
  const QSignalBlocker block(cbxItem);
  for (const QString& file : files) {
    const QString fileName = QFileInfo(file).fileName();
    const QString ext = QStringLiteral(".") + QFileInfo(fileName).suffix();
    auto item = std::make_unique<TextureContainer>();
    item->path = file;
    // A thumbnail the content browser left half written is skipped, not fatal to the rest.
    if (!LoadPicture(item->path, item->thumbnail).Ok) continue;
    // Example: "_THUMB_Stone.bmp" gives ext ".bmp" and name "_THUMB_Stone"; the first occurrence
    // of ext ends the name.
    item->name = fileName.left(fileName.indexOf(ext));
    const QString picture = PictureForThumbnail(item->path);
    // Added to the combo and FItems together, so row i of each stays the same item.
    cbxItem->addItem(item->name);
    FItems.push_back(std::move(item));
    // FFileList gets only pictures that exist, so its positions need not match the items' rows.
    if (!picture.isEmpty()) FFileList << picture;
  }
  // Set under the blocker: loading a folder reports no selection.
  cbxItem->setCurrentIndex(-1);
}

void Tdlg_ComboBoxExForm::SetItemIndex(int index) {
  if (index < 0 || index >= ItemCount()) index = -1;
  {
    const QSignalBlocker block(cbxItem);
    cbxItem->setCurrentIndex(index);
  }
  // Called even for -1, so SelectedFile is emptied and the signal sent.
  cbxItemChange(index);
}

int Tdlg_ComboBoxExForm::GetItemIndex() const { return cbxItem->currentIndex(); }

void Tdlg_ComboBoxExForm::cbxItemChange(int index) {
  const TextureContainer* item = Item(index);
  FSelectedFile = item ? PictureForThumbnail(item->path) : QString();
  // The closed box draws the current item's thumbnail, so it is repainted on each change.
  cbxItem->update();
  emit SelectedFileChanged(FSelectedFile);
}

}  // namespace zant
