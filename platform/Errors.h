// The error type platform routines throw where the caller must hear of a failure
// (a picture too large, a file that is not what it claims); message in UTF-8.
#pragma once

#include <QString>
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

// The JPEG codec refused a file: the stage ("initialising for", "reading parameters of",
// "reading", "Saving"), the file, the codec's own words and its code, in the one message
// every program shows for it.
class EIJLError : public EZantError {
 public:
  EIJLError(const QString& stage, const QString& fileName, const QString& errorText, int code)
      : EZantError(QStringLiteral("Error %1 image:\r%2\rError: %3\rIJL Error number: %4")
                       .arg(stage, fileName, errorText)
                       .arg(code)
                       .toStdString()),
        FCode(code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
};

}  // namespace zant
