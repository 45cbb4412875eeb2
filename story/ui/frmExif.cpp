/*
 * Builds a dialog that shows a photo file's name with the camera model, shot time, ISO speed and
 * shutter speed that TExif reads from it. All values are read once, in the constructor, into
 * selectable labels in a form, with a note above the form when the file has no EXIF block.
 */
#include "frmExif.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Exif.h"

namespace zant::story {

namespace {

// An empty value shows as "-" so each row still reads as present; the text can be selected with
// the mouse for copying.
QLabel* ValueLabel(QWidget* owner, const char* name, const QString& text) {
  auto* l = new QLabel(text.isEmpty() ? QStringLiteral("-") : text, owner);
  l->setObjectName(name);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

TExifForm::TExifForm(const QString& fileName, QWidget* parent) : QDialog(parent) {
  setObjectName("ExifForm");
  setWindowTitle(QStringLiteral("EXIF (디지털 사진정보) 보기"));
  TExif exif;
  // Its result is not checked: HasExif decides the note below, and each field is shown with
  // whatever it holds.
  exif.ReadFromFile(fileName);
  lblFile = ValueLabel(this, "lblFile", QFileInfo(fileName).fileName());
  lblModel = ValueLabel(this, "lblModel", exif.Model);
  lblDateTime = ValueLabel(this, "lblDateTime", exif.DateTimeOriginal);
  // An ISO speed of zero or less counts as absent and shows "-" rather than a number.
  lblISO = ValueLabel(this, "lblISO", exif.ISOSpeed > 0 ? QString::number(exif.ISOSpeed) : QString());
  lblShutter = ValueLabel(this, "lblShutter", exif.ShutterSpeed);
  btnOk = new QPushButton(QStringLiteral("확인"), this);
  btnOk->setObjectName("btnOk");
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("파일"), lblFile);
  form->addRow(QStringLiteral("카메라 모델"), lblModel);
  form->addRow(QStringLiteral("촬영 일시"), lblDateTime);
  form->addRow(QStringLiteral("ISO 감도"), lblISO);
  form->addRow(QStringLiteral("셔터 속도"), lblShutter);
  auto* main = new QVBoxLayout(this);
  // Added to the layout before the form, so the note sits above the values.
  if (!exif.HasExif) {
    auto* none = new QLabel(QStringLiteral("이 사진에는 EXIF 정보가 없습니다."), this);
    none->setObjectName("lblNoExif");
    main->addWidget(none);
  }
  main->addLayout(form);
  main->addWidget(btnOk, 0, Qt::AlignRight);
}

}  // namespace zant::story
