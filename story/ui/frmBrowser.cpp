/*
 * Builds the photo picker dialog in code and keeps the full path of the photo behind each
 * thumbnail. Each item shows only its file name, while AddImage stores the full path under
 * Qt::UserRole. SelectedFile reads that path back once the dialog has been accepted. OK, Cancel
 * and a double click on an item each end the dialog.
 */
#include "frmBrowser.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zant::story {

TBrowserForm::TBrowserForm(QWidget* parent) : QDialog(parent) {
  setObjectName("BrowserForm");
  setWindowTitle(QStringLiteral("파일 리스트"));
  // CustomizeWindowHint with only a title hint leaves the frame without close, minimise or
  // maximise buttons, so the dialog is ended through its own buttons or the keyboard.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(610, 431);
  enmFileView = new QListWidget(this);
  enmFileView->setObjectName("enmFileView");
  enmFileView->setViewMode(QListView::IconMode);
  enmFileView->setIconSize(QSize(85, 85));
  enmFileView->setSpacing(7);
  enmFileView->setResizeMode(QListView::Adjust);
  enmFileView->setMovement(QListView::Static);
  enmFileView->setMinimumSize(592, 353);
  lblInfo = new QLabel(QStringLiteral("사진을 더블클릭 하거나 확인 버튼을 누르십시오."), this);
  lblInfo->setObjectName("lblInfo");
  btnOk = new QPushButton(QStringLiteral("확인"), this);
  btnOk->setObjectName("btnOk");
  btnCancel = new QPushButton(QStringLiteral("취소"), this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(enmFileView, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblInfo, 1);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(enmFileView, 1);
  main->addLayout(bottom);
}

void TBrowserForm::AddImage(const QString& fileName, const QIcon& thumbnail) {
  auto* item = new QListWidgetItem(thumbnail, QFileInfo(fileName).fileName(), enmFileView);
  // The visible label is only the file name. The path kept here is what tells apart two photos of
  // the same name in different folders.
  item->setData(Qt::UserRole, fileName);
}

QString TBrowserForm::SelectedFile() const {
  const QListWidgetItem* item = enmFileView->currentItem();
  // A current item can remain after its selection is cleared, so isSelected is checked too.
  // Without a selected item the empty string is returned.
  return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

}  // namespace zant::story
