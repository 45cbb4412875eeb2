// The suite's folders, its rule for automatic file names, and the small path, text and
// listing helpers every program uses. Stateless.
#pragma once
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTime>

namespace zant {

// ---- folders, each ending with "/" (ForceFolder comes from the platform's Folders.h)
QString GetSystemFolder();       // settings files
QString GetCommonFilesFolder();  // shared content ("_ZANTTOOLS_/...")
QString GetTempFolder();         // working copies (private to this run of the program)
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
[[nodiscard]] bool CopyFileOverwrite(const QString& Src, const QString& Dst);
// ---- folder listings: every program lists a folder through ListFolder, so one folder
// shows in the same order everywhere.
// The order of every listing: the platform's file name order (CompareFileNames in
// FileUtil.h: letter case aside, numbers by their value, Hangul in dictionary order,
// exact spelling last), so the order never depends on the disk's.
bool FileNameLess(const QString& A, const QString& B);
// Folder ("/" added when missing) + name of every entry of Folder that matches one of
// Masks (wildcards, letter case ignored; no masks: every entry) and is of the kinds in
// Filters ("." and ".." never), not descending, in FileNameLess order. Files of a save
// in progress or cut short (IsUnfinishedWriteName) are left out. An empty Folder, or one
// that does not exist, lists nothing.
QStringList ListFolder(const QString& Folder, const QStringList& Masks, QDir::Filters Filters);
// The masks that pick files by extension: ".jpg" gives "*.jpg".
QStringList ExtensionMasks(const QStringList& Extensions);
// Appends Folder + name of every entry of Folder matching Mask (letter case ignored;
// sub-folders and hidden entries too, no descent), in ListFolder's order and with its
// exclusions.
void ListFiles(bool Clear, QStringList& List, const QString& Folder, const QString& Mask);
// List becomes Folder + name of every file directly in Folder (hidden ones too; folders
// are neither listed nor searched) whose extension, letter case ignored, is one of
// Extensions: ".zpss", or several separated by ";" and blanks (".ini;", " .jpg ; .png").
// In ListFolder's order. An empty Folder leaves List untouched.
void FindFiles(QStringList& List, const QString& Folder, const QString& Extensions);
// Every Old in S replaced by New, left to right; inserted text is not searched again.
QString ReplaceAll(const QString& S, const QString& Old, const QString& New);
// Folder + "/" + Name with every "//" of the result made "/".
QString JoinPath(const QString& Folder, const QString& Name);
// "major.minor.release.build" of the running program's own file; "" for any other file.
QString GetFileVersionText(const QString& FileName);

}  // namespace zant
