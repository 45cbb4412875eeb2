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
// The temp folder of this run of the program, private to it (mode 0700): $ZANT_TEMP_DIR
// as it stands when set (tests), else <system temp>/zant-<uid>/run-XXXXXX/. The first
// call makes it, holding a lock on it for as long as the program runs, and removes the
// folders there whose program is gone (its lock released: ended or killed), with what
// a start killed early left (a folder still being made, a fallback folder beside the
// user's); a normal exit removes this run's folder with everything in it. Only folders
// of this user with a lock nobody holds, or without a lock file and older than a
// start takes to lock one, are ever removed.
QString TempFolder();
// The folder of the running program (its read-only install folder): $ZANT_PROGRAM_DIR,
// else the executable's folder.
QString ProgramFolder();
// The installed read-only shared content, copied into CommonFilesFolder on first use:
// $ZANT_CONTENT_DIR, else <prefix>/share/zant/content, else the source tree's content/.
QString InstalledContentFolder();

// Why the shared content folder could not be filled at this run's first use of
// CommonFilesFolder, in words for the user (Korean); empty when it was filled.
QString ContentFolderProblem();

// Copies into target every file of source (with its sub-folders) that target was never
// given before. A file target already holds is kept; a file the user changed or deleted
// after an earlier start stays so; files new in source arrive, and a newer installed
// version replaces a copy the user never touched. Remembers what it gave, with each
// file's digest, in the hidden file ".zant-seeded" of target. CommonFilesFolder calls it
// once per run. Without a list it can read and write, nothing new is given (what this
// call copied is taken back), so a file the user deletes never returns: false then,
// with *error (when given) saying why for the user.
[[nodiscard]] bool SeedFolder(const QString& source, const QString& target, QString* error = nullptr);

// Creates the folder and its missing parents; true when it exists afterwards. On
// failure *error (when given) says why in words for the user (WriteErrorText).
[[nodiscard]] bool ForceFolder(const QString& dir, QString* error = nullptr);

}  // namespace zant
