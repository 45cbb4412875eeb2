// Where the frame maker keeps and finds pictures: the shared frames folder and the
// user's pictures folder.
#pragma once

#include <QString>

namespace zant::framemaker {

// The shared frames folder ("_ZANTTOOLS_/_FRAMES_/" of the common files folder) where
// the editor, the story program and the batch editor look for frames; ends with "/".
// Not created here.
QString GetFramesFolder();
// The user's pictures folder (the documents folder when the desktop names none).
QString GetMyPicturesFolder();

}  // namespace zant::framemaker
