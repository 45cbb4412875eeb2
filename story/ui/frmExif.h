// The camera data of the photo in the selected photo area: model, time of the shot, ISO
// speed and shutter speed, read from the photo file's EXIF block.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zant::story {

class TExifForm : public QDialog {
  Q_OBJECT
 public:
  // Reads the file's EXIF block; a photo without one says so.
  TExifForm(const QString& fileName, QWidget* parent = nullptr);

 private:
  QLabel* lblFile;
  QLabel* lblModel;
  QLabel* lblDateTime;
  QLabel* lblISO;
  QLabel* lblShutter;
  QPushButton* btnOk;
};

}  // namespace zant::story
