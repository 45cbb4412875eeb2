// How the programs' commands and the handlers of their windows meet a memory shortage. A
// photo of tens of megapixels takes hundreds of megabytes a copy, and a command (an
// effect, a dialog, a window of its own, a page being laid out) makes one or more of
// them; when the system refuses one the command stops there, the photo stays as it was
// and the user is told, and the program goes on. Every command, and every handler of a
// modal window, runs inside RunWithinMemory at the level that talks to the user, which
// says what was not done: a modal window runs an event loop of its own, so the wrapper of
// the command that opened it catches nothing thrown from the window's handlers. A
// shortage that still reaches the event loop is caught by the program's net
// (ProgramApplication.h), which can only say that what the user was doing stopped; the
// handler it left is left where it stopped.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>

class QWidget;

namespace zant {

// What the user is told when a command on the photo ran out of memory.
QString EditOutOfMemoryText();
// The same for an effect.
QString EffectOutOfMemoryText();
// The same for a preview that could not be drawn; the photo is not touched by one.
QString PreviewOutOfMemoryText();
// The same for a view that could not draw its picture on the screen.
QString PaintOutOfMemoryText();
// The same for photos that could not be opened (nor their file dialog); the photo being
// edited is as it was.
QString OpenPhotoOutOfMemoryText();
// The same for a photo that could not be saved (nor its file dialog opened); the photo
// and its file are as they were.
QString SavePhotoOutOfMemoryText();
// The same for a file made of the photos (a GIF, a PDF, pages, a video, an album) or a
// new canvas that could not be made; the photos are not touched by one.
QString MakerOutOfMemoryText();
// The same naming the file that was not made, what with its object particle ("Html
// 파일을").
QString FileNotMadeOutOfMemoryText(const QString& what);
// The same for a photo that could not be printed (nor its print window opened); the
// photo is not touched by one.
QString PrintOutOfMemoryText();
// The same for a shortage that no command answered, said by the program's net
// (ProgramApplication.h): what the user was doing stopped where the memory ran out.
QString StoppedOutOfMemoryText();

// Whether the program may still take bytes more of memory, as far as its address space
// is limited (a limit set on the program; ulimit -v): the room is asked for and given
// back, its pages never touched. Qt's own threads and windows (a file dialog's folder
// reader, a window's picture) cannot be told a shortage: one that meets it there ends the
// program, so what opens them first sees that the room is there. The blocks kept for
// speed (LargeMemory.h) go back before the room is said to be missing.
bool HasRoomFor(size_t bytes) noexcept;

// Room kept for telling a shortage: taken when the program starts and again once a
// shortage was told, given back while its box is up (ProgramApplication.h and
// RunWithinMemory do both). Where the program may have no more than a limit, the box,
// the windows repainting behind it and Qt's threads at work for them need that room.
void KeepRoomForShortageBox() noexcept;
void GiveRoomForShortageBox() noexcept;

// Runs command. When memory runs out on the way (on any of the threads it splits its
// rows over) the command is left where it stopped, the user is told failedText
// (EditOutOfMemoryText() when empty) in a box captioned caption over owner, and false
// is returned. A command writes the photo only once its work is done, so one stopped by
// a shortage leaves the photo as it was.
bool RunWithinMemory(QWidget* owner, const QString& caption, const std::function<void()>& command,
                     const QString& failedText = {});

}  // namespace zant
