/*
 * Keeps up to four logos, each with a use box, a read-only name field and a button that picks the
 * file and opens the placement window at once. The files, places, opacities and the size of the
 * sample they were placed on live in FValue; the widgets show only use flags and file names. The
 * placement window is built on demand and posts WMLogoPosition back when done, which drops it, so
 * one is open at a time.
 */
#include "BatchLogoPage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "Dialogs.h"
#include "MemoryShortage.h"
#include "Messages.h"
#include "frmLogoPreview.h"
#include "uBatchMessages.h"
#include "uFiles.h"

namespace zant::batch::pages {

TLogoPage::TLogoPage() {
  setObjectName(QStringLiteral("tshtLogo"));
  auto* l = new QGridLayout(this);
  for (int i = 0; i < 4; ++i) {
    rboxLogoUse[i] = new QCheckBox(QStringLiteral("로고 %1").arg(i + 1), this);
    rboxLogoUse[i]->setObjectName(QStringLiteral("rboxLogoUse%1").arg(i));
    edtLogoFileName[i] = new QLineEdit(this);
    edtLogoFileName[i]->setObjectName(QStringLiteral("edtLogoFileName%1").arg(i));
    edtLogoFileName[i]->setReadOnly(true);
    btnLogoSelect[i] = new QPushButton(QStringLiteral("..."), this);
    btnLogoSelect[i]->setObjectName(QStringLiteral("btnLogoSelect%1").arg(i));
    btnLogoSelect[i]->setProperty("Tag", i);
    connect(btnLogoSelect[i], &QPushButton::clicked, this, [this, i] { btnLogoSelect0Click(i); });
    l->addWidget(rboxLogoUse[i], i, 0);
    l->addWidget(edtLogoFileName[i], i, 1);
    l->addWidget(btnLogoSelect[i], i, 2);
  }
  btnReposLogo = new QPushButton(QStringLiteral("로고 위치 설정"), this);
  btnReposLogo->setObjectName(QStringLiteral("btnReposLogo"));
  l->addWidget(btnReposLogo, 0, 3);
  // The placement window reads the sample photo and the logos: without memory for them
  // it does not open, and the user hears why.
  connect(btnReposLogo, &QPushButton::clicked, this, [this] {
    // When RunWithinMemory returns false, the partly built placement window is deleted and
    // cleared; left set, it would make every later click return at once from btnReposLogoClick.
    if (RunWithinMemory(window(), BatchTitle(), [this] { btnReposLogoClick(); }, PreviewOutOfMemoryText())) return;
    delete FLogoPreview;
    FLogoPreview = nullptr;
  });
}

void TLogoPage::Show(const TLogoValue& value) {
  FValue = value;
  for (int i = 0; i < 4; ++i) {
    rboxLogoUse[i]->setChecked(value.Use[i]);
    edtLogoFileName[i]->setText(value.File[i].isEmpty() ? QString() : QFileInfo(value.File[i]).fileName());
  }
}

TLogoValue TLogoPage::Value() const {
  // Everything but the use flags comes from FValue, which changes only through the file buttons
  // and the placement window.
  TLogoValue v = FValue;
  for (int i = 0; i < 4; ++i) v.Use[i] = rboxLogoUse[i]->isChecked();
  return v;
}

void TLogoPage::Info(const QString& text) {
  Dialogs().MessageBox(window(), text, BatchTitle(), TMsgButtons::OK, TMsgIcon::Information);
}

void TLogoPage::btnLogoSelect0Click(int Tag) {
  const int i = Tag;
  const QStringList files = Dialogs().OpenFiles(
      window(), QStringLiteral("로고파일 선택"), FValue.File[i].isEmpty() ? GetMyDocumentsFolder() : FValue.File[i],
      QStringLiteral("ALL Files (*.jpg *.bmp *.tif *.pcx *.gif *.png *.tga);;PNG Files (*.png);;TGA Files "
                     "(*.tga);;JPG Files (*.jpg);;BMP Files (*.bmp);;TIF Files (*.tif);;PCX Files (*.pcx);;GIF "
                     "Files (*.gif)"),
      false);
  // A cancelled dialog or a path that no longer exists leaves the logo as it was.
  if (files.isEmpty() || !QFileInfo::exists(files.first())) return;
  FValue.File[i] = files.first();
  rboxLogoUse[i]->setChecked(true);
  FValue.Rect[i] = TRect{};  // centred at its own size
  edtLogoFileName[i]->setText(QFileInfo(FValue.File[i]).fileName());
  btnReposLogoClick();
}

void TLogoPage::btnReposLogoClick() {
  // A request while the window is already open does nothing.
  if (FLogoPreview) return;
  QWidget* host = window();
  FLogoPreview = new TLogoPreviewForm(host);
  FLogoPreview->setGeometry(1, 1, host->width() - 2, host->height() - 2);  // over the whole window
  QPointer<TLogoPage> self(this);
  FLogoPreview->SetOnDone([self] {
    // Both lambdas check the guarded pointer, so a page destroyed before the callback or before
    // the posted call runs is left alone.
    if (self) PostMessageTo(self.data(), 1225, [self] { if (self) self->WMLogoPosition(); });
  });
  // The sample is the photo of the current row, or else the first photo of the list that
  // can be read: logos placed on a stand-in sit on the real photos only in proportion.
  const QStringList samples = FSampleSource ? FSampleSource() : QStringList();
  bool loaded = false;
  for (const QString& sample : samples)
    if ((loaded = FLogoPreview->LoadSample(sample))) break;
  // With no candidates the empty path is loaded instead; with candidates that all fail, loaded
  // stays false.
  if (samples.isEmpty()) loaded = FLogoPreview->LoadSample(QString());  // the black stand-in
  bool use[4];
  TRect rects[4];
  const TPoint sample = FLogoPreview->SampleSize();
  const TPoint& placed = FValue.Sample;
  // A rect is scaled from the recorded sample size to this sample only when both sizes are known
  // and the rect is not empty; an empty rect passes through unchanged.
  for (int i = 0; i < 4; ++i) {
    use[i] = rboxLogoUse[i]->isChecked();
    // Shown where the run would put them on this sample.
    rects[i] = placed.X > 0 && placed.Y > 0 && !FValue.Rect[i].IsEmpty()
                   ? PlaceLogo(FValue.Rect[i], placed.X, placed.Y, sample.X, sample.Y)
                   : FValue.Rect[i];
  }
  // SetLogos returns the logo files it could not read; they are listed to the user once the window
  // is up.
  const QStringList unreadable = FLogoPreview->SetLogos(use, FValue.File, rects, FValue.Alpha);
  FLogoPreview->show();
  FLogoPreview->raise();
  FLogoPreview->FitToWindow();
  if (!unreadable.isEmpty())
    Info(QStringLiteral("로고 파일을 읽을 수 없습니다.\n\n") + unreadable.join(QLatin1Char('\n')));
  if (!loaded) {
    Info((samples.isEmpty() ? QStringLiteral("목록에 사진이 없습니다.")
                            : QStringLiteral("목록의 사진을 하나도 읽을 수 없습니다."))
         + QStringLiteral("\n1000 x 1000 검은 바탕에 로고 위치를 정하므로, 실제 사진에서는 로고의 위치와 크기가 "
                          "보이는 것과 다를 수 있습니다.\n읽을 수 있는 사진을 목록에 추가해 주십시오."));
  }
}

void TLogoPage::WMLogoPosition() {
  if (!FLogoPreview) return;
  if (FLogoPreview->Accepted()) {
    for (int i = 0; i < 4; ++i)
      if (rboxLogoUse[i]->isChecked()) edtLogoFileName[i]->setText(QFileInfo(FValue.File[i]).fileName());
    // GetLogos writes the new rects and opacities straight into FValue; the sample size is kept
    // with them so a later opening can scale them to another sample.
    FLogoPreview->GetLogos(FValue.Rect, FValue.Alpha);
    FValue.Sample = FLogoPreview->SampleSize();
  }
  FLogoPreview->hide();
  // hide takes it off the batch window at once, the event loop deletes the object later, and the
  // cleared pointer lets the next request build a new window.
  FLogoPreview->deleteLater();
  FLogoPreview = nullptr;
}

}  // namespace zant::batch::pages
