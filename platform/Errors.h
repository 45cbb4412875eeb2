// The error type platform routines throw where the caller must hear of a failure
// (a picture too large, a file that is not what it claims); message in UTF-8.
#pragma once

#include <stdexcept>
#include <string>

namespace zant {

class EZantError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture whose size is outside the limits (Bitmap32.h).
class EBitmapSize : public EZantError {
 public:
  using EZantError::EZantError;
};

}  // namespace zant
