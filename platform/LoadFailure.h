// Why a picture could not be opened, by kind, and the words a user reads for each. Every
// program says a failed read the same way, so a photo out of memory is never called
// damaged and nobody deletes a good photo on our word; the decoders' own words stay out
// of what is shown.
#pragma once

#include <QString>
#include <exception>

namespace zant {

enum class TLoadFailure {
  None,
  NotAPicture,  // no picture format we know: other data, or a name that lies
  Damaged,      // a picture file whose data is broken or cut short
  TooLarge,     // beyond the size this program opens (Bitmap32.h limits)
  Unsupported,  // a known format stored in a way we do not read
  NoMemory,     // the system had no memory for it
  DiskFault,    // the file is there but could not be read (a disk or permission fault)
  NoFile,       // the file is not there
};

// The reason for a kind, as a phrase without a full stop: lists of files put it after
// the file's name ("name: reason"); messages add the stop. Empty for None.
QString LoadFailureText(TLoadFailure kind);

// The kind of a failure caught as e while a picture was read: a memory shortage, a
// picture beyond the limits, a picture error that names its kind; any other error is
// taken as a damaged file.
TLoadFailure LoadFailureOf(const std::exception& e);

}  // namespace zant
