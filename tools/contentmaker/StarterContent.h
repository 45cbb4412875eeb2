// The starter content of the suite's shared folder: frames, borders, textures, stamps,
// outline masks and story layouts, drawn here so a fresh install has decorations to choose from. The
// build runs it once into <build>/share/zant/content; an install copies that folder and
// each user's shared folder is seeded from it on first start.
#pragma once

#include <QString>

#include "uFiles.h"

namespace zant::content {

// The sub-folders of "_ZANTTOOLS_/" the programs list, as the programs name them.
inline constexpr const char* kToolsFolder = kToolsPath;
inline constexpr const char* kFramesFolder = kFramesPath;
inline constexpr const char* kBordersFolder = kBordersPath;
inline constexpr const char* kTextureFolder = kTexturePath;
inline constexpr const char* kStampFolder = kStampPath;
inline constexpr const char* kMaskFolder = kMaskPath;
inline constexpr const char* kStoryFolder = kStoryPath;

// Draws every starter item into root (created when missing; what it held before is
// replaced). The same call gives the same bytes every time. False, with *error naming
// the item, when a file cannot be written.
bool WriteStarterContent(const QString& root, QString* error);

}  // namespace zant::content
