// What every window of the editor shares, defined here so that no window links back to
// the main window's file for its message caption or its place on the screen.
#include "EditorShared.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "MemoryShortage.h"

namespace zant::editor {

QString ProgramTitle() { return QStringLiteral("잔트포토 (Zant Photo Editor)"); }

bool RunWithinMemory(QWidget* owner, const std::function<void()>& command, const QString& failedText) {
  return zant::RunWithinMemory(owner, ProgramTitle(), command, failedText);
}

QString OutputShortageText(TCommonDlgPage page) {
  switch (page) {
    case pgAnimationGif:
      return FileNotMadeOutOfMemoryText(QStringLiteral("Gif 파일을"));
    case pgSaveToHtml:
      return FileNotMadeOutOfMemoryText(QStringLiteral("Html 파일을"));
    case pgMultiPDF:
      return FileNotMadeOutOfMemoryText(QStringLiteral("PDF 파일을"));
    case pgSlideAlbum:
      return FileNotMadeOutOfMemoryText(QStringLiteral("앨범을"));
    case pgMakeMovie:
      return FileNotMadeOutOfMemoryText(QStringLiteral("동영상을"));
    default:
      return MakerOutOfMemoryText();
  }
}

void CenterOnScreen(QWidget* window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || !window) return;
  const QRect area = screen->geometry();
  window->move((area.width() - window->width()) / 2, (area.height() - window->height()) / 2);
}

}  // namespace zant::editor
