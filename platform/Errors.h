// The error type platform routines throw where the caller must hear of a failure
// (a picture too large, a file that is not what it claims); message in UTF-8.
#pragma once

#include <QString>
#include <new>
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

// The JPEG codec refused a file: the step it was on ("사진을 읽는", "사진을 저장하는",
// ...), the file, the codec's own words and its code, in the one message every program
// shows for it.
class EIJLError : public EZantError {
 public:
  EIJLError(const QString& stage, const QString& fileName, const QString& errorText, int code)
      : EZantError(QStringLiteral("%1 중 오류가 났습니다.\r%2\r오류: %3\r(JPEG 오류 번호: %4)")
                       .arg(stage, fileName, errorText)
                       .arg(code)
                       .toStdString()),
        FCode(code) {}
  int Code() const { return FCode; }

 private:
  int FCode;
};

// What a user reads for a failure caught as e: a memory shortage in Korean words (its
// own message is C++ jargon), any other error by its message, which the platform's errors
// word for users.
inline QString UserErrorText(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("메모리가 부족합니다.");
  return QString::fromUtf8(e.what());
}

}  // namespace zant
