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
  NotAFile,     // a folder, a device or a pipe where a file was named
  Empty,        // a file of no bytes
  NoAccess,     // the file may not be read by this user
  Fault,        // an error in this program's own code while reading: nothing said of the file
};

// The reason for a kind, as a phrase without a full stop: lists of files put it after
// the file's name ("name: reason"); messages add the stop. Empty for None.
QString LoadFailureText(TLoadFailure kind);

// The kind of a failure caught as e while a picture was read. The failures a reader
// expects are typed: a memory shortage (std::bad_alloc), a picture beyond the limits
// (EBitmapSize), a picture error that names its kind (EIJLError); the platform's other
// errors (EZantError) say why a file gave no picture and count as damaged. Anything
// else (std::logic_error, std::out_of_range, a bare std::runtime_error ...) is a fault
// of ours, never the file's: Fault, which the fuzz targets stop at.
TLoadFailure LoadFailureOf(const std::exception& e);

// Why the file named cannot be read as a photo before a byte of it is read: not there, no
// plain file (a pipe would leave its reader waiting for a writer that never comes), not
// readable by this user, or empty. None for a plain, readable file with bytes in it. Only
// the file's entry is looked at: nothing is opened.
TLoadFailure FileFailure(const QString& fileName);

}  // namespace zant
