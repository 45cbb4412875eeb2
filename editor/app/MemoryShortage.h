// How the editor's commands on the photo meet a memory shortage. A photo of tens of
// megapixels takes hundreds of megabytes a copy, and a command (an effect, a dialog, a
// window of its own) makes one or more of them; when the system refuses one the command
// stops there, the photo stays as it was and the user is told, and the editor goes on.
// Every command runs inside RunWithinMemory at the level that talks to the user, never
// letting a shortage reach the event loop, which would end the program.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zant::editor {

// What the user is told when a command on the photo ran out of memory.
QString EditOutOfMemoryText();
// The same for an effect.
QString EffectOutOfMemoryText();

// Runs command. When memory runs out on the way (on any of the threads it splits its
// rows over) the command is left where it stopped, the user is told failedText
// (EditOutOfMemoryText() when empty) in a box over owner, and false is returned. A
// command writes the photo only once its work is done, so one stopped by a shortage
// leaves the photo as it was.
bool RunWithinMemory(QWidget* owner, const std::function<void()>& command, const QString& failedText = {});

}  // namespace zant::editor
