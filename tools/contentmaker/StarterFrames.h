// The starter picture frames: nine-slice skins drawn here and written as ".ztframe"
// files through the suite's frame writer, so the editor, the story program and the
// batch editor render them exactly as frames made in the frame maker.
#pragma once

#include <QString>

#include "uPhotoWorksToZFrame.h"

namespace zant::content {

// Writes every starter frame into folder (which must exist). False, with *error naming
// the frame, when one cannot be written.
bool WriteStarterFrames(const QString& folder, QString* error);

// How many frames WriteStarterFrames writes.
int StarterFrameCount();

// Starter frame index (0 .. StarterFrameCount() - 1, the wooden frame first) as a loaded
// frame object, skin drawn, ready to render or save.
TPhotoWorksToZFrame StarterFrame(int index);

}  // namespace zant::content
