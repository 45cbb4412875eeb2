// The modal windows that the editor's commands hand a photo or the canvas to and that
// are built in units of their own: curves, warping, lasso cut-out, outline shape,
// printing, the webcam and the screen capture. Each is one named entry of the set the
// canvas editor holds; the program fills it from the units of those windows when it
// starts, and tests put their own entries in. A command whose window is not set tells
// the user so (TellWindowMissing) and changes nothing.
//
// Every entry creates its window, shows it modally and frees it before it returns, also
// after an error.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace zant {
class TBitmap32;
class TImageLayer;
enum class TOutlineStyle : uint8_t;
}  // namespace zant

namespace zant::editor {

struct TEditorWindows {
  // The curves dialog working live on photo: source is the photo as before the dialog,
  // result its scratch picture; it writes into photo.FOriginal and calls ApplyEdits.
  // True when it ended with OK.
  std::function<bool(TImageLayer& photo, const TBitmap32& source, TBitmap32& result)> Curves;
  // The warping window on picture; on OK it has written the warped picture into it.
  std::function<bool(TBitmap32& picture)> Warping;
  // The lasso window on picture; on OK it has written the cut-out as a PNG to resultFile.
  std::function<bool(const TBitmap32& picture, const QString& resultFile)> Lasso;
  // The outline window with preview as its picture and the layer's current choice; on
  // OK the chosen style, parameter and (for a mask) mask file are in the arguments.
  std::function<bool(const TBitmap32& preview, TOutlineStyle& style, uint8_t& param, QString& maskFile)> Outline;
  // The print window on the flattened canvas.
  std::function<void(const TBitmap32& canvas)> Print;
  // The webcam and the screen capture windows.
  std::function<void()> Webcam;
  std::function<void()> Capture;
};

// True when entry is set; otherwise the user is told that the command's window is not
// there (owner is the message's parent), false.
bool WindowReady(bool entrySet, QWidget* owner);
template <class F>
bool WindowReady(const std::function<F>& entry, QWidget* owner) {
  return WindowReady(bool(entry), owner);
}

}  // namespace zant::editor
