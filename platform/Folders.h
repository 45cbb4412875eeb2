// The folders the Windows suite took from the system, as per-user Linux folders. Each
// can be moved by an environment variable, which the tests use to run hermetically.
// Every result is an absolute path ending with "/"; the folder is created when missing
// (except the documents folder, which is only reported).
#pragma once

#include <QString>

namespace zant {

// Settings files (the Windows system folder's role): $XDG_CONFIG_HOME/zant/.
QString ConfigFolder();
// Shared content (the Common Files folder's role, holding "_ZANTTOOLS_/"):
// $XDG_DATA_HOME/zant/, seeded from the installed content when first used.
QString CommonFilesFolder();
// The user's documents folder: $ZANT_DOCUMENTS_DIR, else the desktop's documents
// location, else the home folder.
QString DocumentsFolder();
// Where the user's photos are: $ZANT_DOCUMENTS_DIR when set (tests), else the desktop's
// pictures location when it exists, else DocumentsFolder().
QString PicturesFolder();
// A private per-user temp folder (mode 0700): $ZANT_TEMP_DIR, else <system temp>/zant-<uid>/.
QString TempFolder();
// The folder of the running program (its read-only install folder): $ZANT_PROGRAM_DIR,
// else the executable's folder.
QString ProgramFolder();
// The installed read-only shared content, copied into CommonFilesFolder on first use:
// $ZANT_CONTENT_DIR, else <prefix>/share/zant/content, else the source tree's content/.
QString InstalledContentFolder();

// Copies into target every file of source (with its sub-folders) that target was never
// given before. A file target already holds is kept; a file the user changed or deleted
// after an earlier start stays so; files new in source arrive, and a newer installed
// version replaces a copy the user never touched. Remembers what it gave, with each
// file's digest, in the hidden file ".zant-seeded" of target. CommonFilesFolder calls it
// once per run.
void SeedFolder(const QString& source, const QString& target);

// Creates the folder and its missing parents; true when it exists afterwards. On
// failure *error (when given) says why in words for the user (WriteErrorText).
bool ForceFolder(const QString& dir, QString* error = nullptr);

}  // namespace zant
