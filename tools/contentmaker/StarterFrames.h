// The starter picture frames: nine-slice skins drawn here and written as ".ztframe"
// files through the suite's frame writer, so the editor, the story program and the
// batch editor render them exactly as frames made in the frame maker.
#pragma once

#include <QString>

namespace zant::content {

// Writes every starter frame into folder (which must exist). False, with *error naming
// the frame, when one cannot be written.
bool WriteStarterFrames(const QString& folder, QString* error);

// How many frames WriteStarterFrames writes.
int StarterFrameCount();

}  // namespace zant::content
