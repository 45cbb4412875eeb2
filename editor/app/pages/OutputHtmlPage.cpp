#include "OutputHtmlPage.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "OutputPageParts.h"
#include "WidgetNames.h"
#include "uFiles.h"

namespace zant::editor::pages {

THtmlPage::THtmlPage() {
  setObjectName(QStringLiteral("tshtSaveTohtml"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      TargetBox(this, "저장위치", "edtHtmlSavePath", "btnHtmlPath", "저장위치", edtHtmlSavePath, btnHtmlPath));
  connect(btnHtmlPath, &QPushButton::clicked, this, [this] {
    const QString folder = Dialogs().SelectFolder(this, QStringLiteral("Html 저장위치"), QString());
    if (!folder.isEmpty()) edtHtmlSavePath->setText(JoinPath(folder, QString()));
  });
  layout->addWidget(InfoBox(this, "Html 저장 정보", "lblHtmlInfo", "gbarHtmlProgress", lblHtmlInfo, gbarHtmlProgress));
  imgWebSaveToHtml = Named(new QLabel(this), "imgWebSaveToHtml");
  imgWebSaveToHtml->setScaledContents(true);
  // The photo is fitted into the room the page leaves it; its own size never grows the
  // dialog past the screen.
  imgWebSaveToHtml->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  layout->addWidget(imgWebSaveToHtml, 1);
  // The page each photo becomes is loaded here out of sight.
  webSaveToHtml = Named(new QTextBrowser(this), "webSaveToHtml");
  webSaveToHtml->setGeometry(-5000, 0, 100, 100);
  pnlFont = Named(new QFrame(this), "pnlFont");
  QFont courier(QStringLiteral("Courier New"));
  courier.setPixelSize(11);
  pnlFont->setFont(courier);
  pnlFont->hide();
}

QString THtmlPage::Folder() const { return edtHtmlSavePath->text(); }

QFont THtmlPage::PageFont() const { return pnlFont->font(); }

void THtmlPage::ClearHtmlPreview() {
  if (!webSaveToHtml->document()->isEmpty()) webSaveToHtml->clear();
}

QSize THtmlPage::PreviewSize() const { return imgWebSaveToHtml->size(); }

void THtmlPage::ShowPreview(const QImage& photo, const QString& page) {
  ClearHtmlPreview();
  // Runs as the worker's report, where no shortage may be thrown: a preview Qt found no
  // memory for is a null one, which leaves the label empty, and the page is made as ever.
  imgWebSaveToHtml->setPixmap(QPixmap::fromImage(photo));
  webSaveToHtml->setHtml(page);
}

void THtmlPage::ClearPhoto() { imgWebSaveToHtml->clear(); }

}  // namespace zant::editor::pages
