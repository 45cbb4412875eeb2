#include "dlg_ZTFrameDisplay.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Errors.h"
#include "uFiles.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::batch {

bool ReadFrameInfo(const QString& FileName, QString& Title, QImage& Thumbnail, QString* ShortOfMemory) {
  if (!QFileInfo::exists(FileName)) return false;
  try {
    TPhotoWorksToZFrame frame;
    if (!frame.LoadFromZTFrame(FileName)) return false;
    Title = frame.FTitle;
    TBitmap32 thumb;
    if (frame.GetThumbnailBitmap(thumb)) Thumbnail = thumb.ToQImage().convertToFormat(QImage::Format_RGB32);
    return true;
  } catch (const std::exception& e) {
    // A broken frame file is left out of the list; a sound one that found no memory is
    // not broken, and the caller hears so.
    if (ShortOfMemory && LoadFailureOf(e) == TLoadFailure::NoMemory) *ShortOfMemory = UserErrorText(e);
    return false;
  }
}

TZtframeForm::TZtframeForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ZtframeForm"));
  setWindowTitle(QStringLiteral("ZTFrame"));
  cbxItem = new QComboBox(this);
  cbxItem->setObjectName(QStringLiteral("cbxItem"));
  cbxItem->setIconSize(QSize(130, 100));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cbxItem);
  connect(cbxItem, &QComboBox::currentIndexChanged, this, &TZtframeForm::cbxItemChange);
}

void TZtframeForm::FillFrameList(const QString& Folder) {
  FSilent = true;
  cbxItem->clear();
  FFileList.clear();
  FSelectedFile.clear();
  for (const QString& file : ListFolder(Folder, {QStringLiteral("*.ztframe")}, QDir::Files | QDir::Hidden)) {
    QString title, shortage;
    QImage thumb;
    if (ReadFrameInfo(file, title, thumb, &shortage)) {
      cbxItem->addItem(QIcon(QPixmap::fromImage(thumb)), title);
    } else if (!shortage.isEmpty()) {
      // A sound frame that found no memory here stays on the list by its file name, with
      // why it shows no picture: the job reads it again when it runs.
      cbxItem->addItem(QFileInfo(file).completeBaseName());
      cbxItem->setItemData(cbxItem->count() - 1, shortage, Qt::ToolTipRole);
    } else {
      continue;
    }
    FFileList << file;
  }
  cbxItem->setCurrentIndex(-1);
  FSilent = false;
}

int TZtframeForm::GetItemIndex() const { return cbxItem->currentIndex(); }

void TZtframeForm::SetItemIndex(int Index) {
  if (Index < 0 || Index >= cbxItem->count()) Index = -1;
  {
    const QSignalBlocker block(cbxItem);
    cbxItem->setCurrentIndex(Index);
  }
  cbxItemChange(Index);
}

void TZtframeForm::cbxItemChange(int index) {
  if (FSilent) return;
  FSelectedFile = index >= 0 && index < FFileList.size() ? FFileList[index] : QString();
  if (!FSelectedFile.isEmpty() && !QFileInfo::exists(FSelectedFile)) FSelectedFile.clear();
}

}  // namespace zant::batch
