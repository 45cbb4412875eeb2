#include "framemaker/frmPreview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <new>

#include "Errors.h"
#include "LoadFailure.h"
#include "Dialogs.h"
#include "ImageView.h"
#include "Random.h"
#include "uPhotoWorksToZFrame.h"

namespace zant::framemaker {

namespace {

// A made-up landscape (sky, sun, two hills) to look at frames through; the second
// variant is a portrait at dusk, so frames are seen on both shapes.
QImage MakeSamplePhoto(int w, int h, bool dusk) {
  TBitmap32 b(w, h);
  const double sunX = w * 0.7, sunY = h * 0.28, sunR = std::min(w, h) * 0.08;
  for (int y = 0; y < h; ++y) {
    TColor32* row = b.ScanLine(y);
    const double t = double(y) / h;
    for (int x = 0; x < w; ++x) {
      const double hill1 = h * (0.62 + 0.06 * std::sin(x * 6.0 / w));
      const double hill2 = h * (0.75 + 0.05 * std::cos(x * 9.0 / w + 1));
      TColor32 c;
      if (y > hill2)
        c = Color32(uint8_t(40 + 30 * t), uint8_t(110 + 40 * t), uint8_t(40));
      else if (y > hill1)
        c = Color32(uint8_t(70 + 40 * t), uint8_t(140 + 30 * t), uint8_t(60));
      else if (dusk)
        c = Color32(uint8_t(250 - 80 * t), uint8_t(150 - 60 * t), uint8_t(110 + 60 * t));
      else
        c = Color32(uint8_t(110 + 100 * t), uint8_t(170 + 60 * t), uint8_t(250));
      const double dx = x - sunX, dy = y - sunY;
      if (y <= hill1 && dx * dx + dy * dy < sunR * sunR) c = Color32(255, 230, 120);
      row[x] = c;
    }
  }
  return b.ToQImage();
}

QLabel* NewSample(QWidget* parent, const char* name, int w, int h, bool dusk) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setPixmap(QPixmap::fromImage(MakeSamplePhoto(w, h, dusk)));
  label->setGeometry(-10000, 0, w, h);
  label->hide();
  return label;
}

}  // namespace

QString AppTitle() { return QStringLiteral("Zant FrameMaker v1.0 - 나만의 액자 제작"); }

TPreviewForm::TPreviewForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PreviewForm"));
  setWindowTitle(QStringLiteral("Preview"));
  imgPreview = new TImgView32(this);
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  imgSample = NewSample(this, "imgSample", 800, 600, false);
  imgSample2 = NewSample(this, "imgSample2", 617, 767, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(imgPreview);
  FormCreate();
}

void TPreviewForm::FormCreate() {
  imgPreview->SetColor(Color32FromColor(13027014));
  imgPreview->Bitmap.Resampler = TResamplerKind::Nearest;
}

void TPreviewForm::ShowFrame(const QString& path) {
  const QLabel* chosen = Random(2) == 1 ? imgSample2 : imgSample;
  TBitmap32 sample;
  sample.AssignFromQImage(chosen->pixmap().toImage());
  resize(sample.Width() + 100, sample.Height() + 100);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  imgPreview->Bitmap.Delete();

  TPhotoWorksToZFrame frame;
  QString why;
  try {
    if (!frame.LoadFromZTFrame(path)) why = path;
  } catch (const std::exception& e) {
    // A skin the memory had no room for is not the file's fault: the caller says a
    // shortage, and no preview of a frame that is not there is shown.
    if (LoadFailureOf(e) == TLoadFailure::NoMemory) throw std::bad_alloc();
    why = UserErrorText(e);
  }
  if (!why.isEmpty()) {
    ShowMessage(this, AppTitle(), QStringLiteral("액자 파일을 읽을 수 없습니다.\n") + why, TMsgButtons::OK,
                TMsgIcon::Error);
    imgPreview->Bitmap = sample;
    imgPreview->Changed();
    return;
  }
  TBitmap32 rendered;
  QString msg;
  try {
    // A frame without a skin makes nothing: the sample is shown alone.
    if (!frame.MakeFrame(rendered, sample.Width(), sample.Height(), msg)) rendered.Delete();
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // The piece being drawn is what the user can mend; the rest is shown as it came out.
    ShowMessage(this, AppTitle(), msg, TMsgButtons::OK, TMsgIcon::None);
  }
  imgPreview->Bitmap = sample;
  if (!rendered.Empty()) {
    rendered.DrawMode = TDrawMode::dmBlend;  // also when rendering stopped half way
    rendered.MasterAlpha = 255;
    rendered.DrawTo(imgPreview->Bitmap, 0, 0);
  }
  imgPreview->Changed();
}

void TPreviewForm::keyPressEvent(QKeyEvent* event) { FormKeyDown(event); }

void TPreviewForm::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zant::framemaker
