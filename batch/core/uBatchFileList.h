// The batch editor's list of photos with the name each is written as: adding without
// duplicates, the destination names for the three save places and the name prefix, the
// renaming rule, the check that no two photos are written to one file, and dropping
// photos whose source is gone. The window shows it; tests drive it alone.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace zant::batch {

enum class TRenameMode : int;  // uBatchJobs.h

// Where results are written; the numbers are the save-place radios' and the settings
// file's CHECKSELECT (None: no radio is on).
enum class TSavePlace : int { None = -1, Beside = 0, SubFolder = 1, Target = 2 };

// One listed photo: where it is and what it is written as. Folders end with "/".
struct TFileNameList {
  QString FSrcFolder;
  QString FSrcName;
  QString FDstFolder;
  QString FDstName;

  friend bool operator==(const TFileNameList&, const TFileNameList&) = default;
};

// Splits a full path into an item whose destination starts equal to its source.
TFileNameList MakeFileItem(const QString& path);

// What BuildDestNames reads from the window's save options.
struct TDestNameOptions {
  bool SubChecked = false;     // the sub-folder place is on
  QString SubFolder;           // its name (trimmed here)
  bool TargetChecked = false;  // the target place is on
  QString TargetFolder;        // (trimmed here)
  QString Prefix;              // already empty when the prefix box is off (trimmed here)
  QString FormatExt;           // format page: the format's text ("JPG"); empty on other pages
};

// The extension (without dot) a photo named SrcName is written with when the format job
// turns it into the format FormatExt ("JPG", "BMP", "TIF", "PCX", "GIF"): the source's own
// spelling when it already names that format ("jpg", "JPG", "jpeg" for JPG; "tif",
// "tiff" for TIF), since names keep their letter case and a.JPG beside a.jpg would double
// the photo; else FormatExt.
QString FormatDestExtension(const QString& SrcName, const QString& FormatExt);

class TBatchFileList {
 public:
  std::vector<TFileNameList> FFileList;

  int Count() const { return int(FFileList.size()); }
  // Source path listed exactly so.
  bool IsListed(const QString& path) const { return IndexOf(path) >= 0; }
  // The index of the item whose source path is exactly path; -1 when none is.
  int IndexOf(const QString& path) const;
  // Appends every path not yet listed; returns how many were already listed.
  int AddFiles(const QStringList& paths);
  void RemoveAt(int index);
  void Clear() { FFileList.clear(); }

  // The folders for the place (the sub-folder and the target only while their place is
  // on; an empty sub-folder name leaves the folders as they were; None leaves them); then
  // the names: prefix + source name, or on the format page prefix + base + "." + the
  // format's extension (FormatDestExtension).
  void BuildDestNames(TSavePlace Place, const TDestNameOptions& o);
  // Every destination name gets the format's extension in place of its own, as
  // BuildDestNames gives it (the format page's format was changed).
  void SetDestFormat(const QString& FormatExt);
  // A file the renaming worker renamed: the item whose source is folder + oldName now has
  // the source newName. Its index, -1 when no item has that source (any more).
  int SourceRenamed(const QString& folder, const QString& oldName, const QString& newName);
  // The renaming rule of the rename page for every item. A rule that changes no name (no
  // text to add, nothing to find) leaves the names the save prefix gives, when one is
  // set, as the page shows them before a rule is typed.
  void ApplyRenameRule(TRenameMode Mode, const QString& Front, const QString& Back, const QString& Find,
                       const QString& Replace, const QString& SavePrefix = QString());
  // Two photos written to one file, or a photo written over another listed photo's
  // source before that one is read: the two names, empty when there is none.
  QString FindDestCollision() const;
  // Removes every item whose source no longer exists; returns how many.
  int DropMissingFiles();
};

// A sub-folder name must stay one folder below the photo: no separators, no "..".
bool SubFolderNameAllowed(const QString& name);

}  // namespace zant::batch
