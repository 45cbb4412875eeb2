// The suite's folders, its rule for automatic file names, and the small path, text and
// listing helpers every program uses. Stateless.
#pragma once
#include <QString>
#include <QStringList>
#include <QTime>

namespace zant {

// ---- folders, each ending with "/" (ForceFolder comes from the platform's Folders.h)
QString GetSystemFolder();       // settings files
QString GetCommonFilesFolder();  // shared content ("_ZANTTOOLS_/...")
QString GetTempFolder();         // working copies (private to the user)
QString GetMyDocumentsFolder();
QString GetWorkFolder();         // where work files go: the documents folder

// ---- shared content: the folders below the common files folder where the programs
// keep and list frames, borders, textures, stamps, masks and story layouts. The paths
// are relative (the content maker writes its starter set under the same names).
inline constexpr const char* kToolsPath = "_ZANTTOOLS_/";
inline constexpr const char* kFramesPath = "_ZANTTOOLS_/_FRAMES_/";
inline constexpr const char* kBordersPath = "_ZANTTOOLS_/_BORDERS_/";
inline constexpr const char* kTexturePath = "_ZANTTOOLS_/_TEXTURE_/";
inline constexpr const char* kStampPath = "_ZANTTOOLS_/_STAMP_/";
inline constexpr const char* kMaskPath = "_ZANTTOOLS_/_MASK_/";
inline constexpr const char* kStoryPath = "_ZANTTOOLS_/_STORY_/";
// GetCommonFilesFolder() + Path, Path being one of the k...Path above; ends with "/".
// Not created here.
QString GetContentFolder(const char* Path);

// ---- automatic names
// "ZantSave_" + hhmmss + zzz + Ext from the local time of day (or the given time).
QString MakeAutoSaveName(const QString& Ext);
QString MakeAutoSaveName(const QString& Ext, const QTime& Time);
// "ZantSave_" + Prefix + "_" + hhmmsszzz + Ext.
QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext);
QString MakeAutoSaveNameWithPrefix(const QString& Prefix, const QString& Ext, const QTime& Time);
QString MakeAutoSaveJpgName();
// A working copy of the suite: directly in GetTempFolder() (exact spelling) and with
// "ZantSave_" in its name.
bool IsAutoSaveTempFile(const QString& FileName);

// ---- files, paths and text
// Copies Src over Dst (replaced atomically); true on success.
bool CopyFileOverwrite(const QString& Src, const QString& Dst);
// Appends Folder + name of every entry of Folder matching Mask (letter case ignored;
// sub-folders and hidden entries too, no descent), sorted by name. Files of a save in
// progress or cut short (IsUnfinishedWriteName) are left out.
void ListFiles(bool Clear, QStringList& List, const QString& Folder, const QString& Mask);
// Every Old in S replaced by New, left to right; inserted text is not searched again.
QString ReplaceAll(const QString& S, const QString& Old, const QString& New);
// Folder + "/" + Name with every "//" of the result made "/".
QString JoinPath(const QString& Folder, const QString& Name);
// "major.minor.release.build" of the running program's own file; "" for any other file.
QString GetFileVersionText(const QString& FileName);

}  // namespace zant
