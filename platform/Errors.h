// The error type platform routines throw where the caller must hear of a failure
// (a picture too large, a file that is not what it claims); message in UTF-8.
#pragma once

#include <QString>
#include <new>
#include <stdexcept>
#include <string>

#include "LoadFailure.h"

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

// A memory shortage told in a routine's own Korean words. It is a std::bad_alloc, so that
// every answer to a shortage (a command's, a thread's, the program's net) sees it as one;
// it is no EZantError, so a caller that takes EZantError for a damaged file never takes a
// shortage for one. (Both bases at once would make std::exception an ambiguous base,
// which no catch of std::exception would then match.)
class EOutOfMemory : public std::bad_alloc {
 public:
  explicit EOutOfMemory(const std::string& message) : FMessage(message) {}
  const char* what() const noexcept override { return FMessage.what(); }

 private:
  std::runtime_error FMessage;  // its copies share the text, as an exception's copy must
};

// The JPEG codec refused a file, or a JPEG could not be saved: the step it was on
// ("사진을 읽는", "사진을 저장하는", ...), the file and the reason in Korean words, in the one
// message every program shows for it. A refused read names its kind; the codec's own
// words and code are kept for diagnostics and never shown.
class EIJLError : public EZantError {
 public:
  EIJLError(const QString& stage, const QString& fileName, TLoadFailure kind, int code = 0)
      : EZantError(Text(stage, fileName, LoadFailureText(kind) + QLatin1Char('.'))), FCode(code), FKind(kind) {}
  // reason: a whole Korean sentence (a save's failure as the writer words it).
  EIJLError(const QString& stage, const QString& fileName, const QString& reason)
      : EZantError(Text(stage, fileName, reason)), FCode(0), FKind(TLoadFailure::None) {}
  int Code() const { return FCode; }
  TLoadFailure Kind() const { return FKind; }

 private:
  static std::string Text(const QString& stage, const QString& fileName, const QString& reason) {
    return QStringLiteral("%1 중 오류가 났습니다.\r%2\r%3").arg(stage, fileName, reason).toStdString();
  }
  int FCode;
  TLoadFailure FKind;
};

// What a user reads for a failure caught as e: a memory shortage in Korean words (a
// routine's own for EOutOfMemory), our own errors by their message, which they word for users. The words of any other error
// (the standard library's, a thread the system would not start) are C++ jargon in
// English and are never shown.
inline QString UserErrorText(const std::exception& e) {
  if (dynamic_cast<const EOutOfMemory*>(&e)) return QString::fromUtf8(e.what());
  if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("메모리가 부족합니다.");
  if (dynamic_cast<const EZantError*>(&e)) return QString::fromUtf8(e.what());
  return QStringLiteral("프로그램 내부 오류로 작업을 마치지 못했습니다.");
}

// UserErrorText where nothing may stop (a thread's run, its catch): when its words find
// no memory, the shortage's own, which take none.
inline QString UserErrorTextOrShortage(const std::exception& e) noexcept {
  try {
    return UserErrorText(e);
  } catch (...) {
    return QStringLiteral("메모리가 부족합니다.");
  }
}

}  // namespace zant
