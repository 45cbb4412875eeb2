// The one way the suite replaces a file: a temporary file beside the target, filled,
// synced and renamed over it, so a failure at any step leaves the old file whole. The
// temporary file is hidden and plainly no photo (".photo.jpg.zant-tmp-Ab12Cd"): a save
// killed before the rename leaves only such a file, no folder listing shows it, and the
// next save of the same target removes it. Plain C++ on POSIX (no Qt), so the SWF
// library uses it too; FileUtil.h gives the Qt-side forms and the words for the user.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zant {

// One replacement in progress. Open creates the temporary file (a link is replaced where
// it points) after removing what interrupted replacements of the same target left; the
// writer fills it through Write or by opening TempPath() itself; Commit syncs it, gives
// it the old file's permissions and renames it over the target. Whatever is not
// committed is removed when the object goes. Failures keep their errno in ErrorCode().
class TSafeReplace {
 public:
  TSafeReplace() = default;
  ~TSafeReplace();
  TSafeReplace(const TSafeReplace&) = delete;
  TSafeReplace& operator=(const TSafeReplace&) = delete;

  // False when the target is a folder or the temporary file cannot be created (missing
  // or read-only folder, bad or too long name, ...).
  [[nodiscard]] bool Open(const std::string& fileName);
  // The whole buffer at the end of the file; a short write fails and discards the file.
  [[nodiscard]] bool Write(const void* data, size_t size);
  // False when the file cannot be synced or renamed; the temporary file is then gone
  // and the target is as it was.
  [[nodiscard]] bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();
  // Records a failure the caller's own writer met (an errno value); the first one stays.
  bool Fail(int errorCode);

  bool IsOpen() const { return FHandle >= 0; }
  const std::string& TempPath() const { return FTemp; }
  const std::string& Target() const { return FTarget; }
  int ErrorCode() const { return FErrorCode; }

 private:
  std::string FTarget;  // the file replaced (a link's target)
  std::string FTemp;
  int FHandle = -1;     // open and locked while the replacement is in progress
  int FErrorCode = 0;
};

// True for a file name (a path's last part counts) that an unfinished replacement left
// or is still writing.
bool IsUnfinishedWriteName(std::string_view fileName);

}  // namespace zant
