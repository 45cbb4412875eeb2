// The starter content of the suite's shared folder: frames, borders, textures, stamps
// and outline masks, drawn here so a fresh install has decorations to choose from. The
// build runs it once into <build>/share/zant/content; an install copies that folder and
// each user's shared folder is seeded from it on first start.
#pragma once

#include <QString>

namespace zant::content {

// The sub-folders of "_ZANTTOOLS_/" the programs list.
inline constexpr const char* kToolsFolder = "_ZANTTOOLS_/";
inline constexpr const char* kFramesFolder = "_ZANTTOOLS_/_FRAMES_/";
inline constexpr const char* kBordersFolder = "_ZANTTOOLS_/_BORDERS_/";
inline constexpr const char* kTextureFolder = "_ZANTTOOLS_/_TEXTURE_/";
inline constexpr const char* kStampFolder = "_ZANTTOOLS_/_STAMP_/";
inline constexpr const char* kMaskFolder = "_ZANTTOOLS_/_MASK_/";

// Draws every starter item into root (created when missing; what it held before is
// replaced). The same call gives the same bytes every time. False, with *error naming
// the item, when a file cannot be written.
bool WriteStarterContent(const QString& root, QString* error);

}  // namespace zant::content
