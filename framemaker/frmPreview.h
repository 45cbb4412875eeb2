// The frame maker's preview: the frame being made, rendered around a sample photo at the
// photo's size, so the user sees how the pieces and the hole come out before saving.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QKeyEvent;

namespace zant {
class TImgView32;
}

namespace zant::framemaker {

// The caption of the frame maker's windows and message boxes.
QString AppTitle();

class TPreviewForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPreviewForm(QWidget* owner);

  // Renders the frame file at path around one of the two samples (picked at random) and
  // sizes the window to the sample plus 100 pixels each way. A frame that cannot be read
  // or a piece that fails to render is told in a message box; what was drawn stays. A
  // shortage reaches the caller, which says it.
  void ShowFrame(const QString& path);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormKeyDown(QKeyEvent* event);

  TImgView32* imgPreview;
  QLabel* imgSample;   // 800 x 600, out of sight: it only carries the photo
  QLabel* imgSample2;  // 617 x 767
};

}  // namespace zant::framemaker
