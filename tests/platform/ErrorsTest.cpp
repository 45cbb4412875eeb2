/*
 * Checks that UserErrorText gives a user readable text for each caught exception: our own
 * EZantError and EOutOfMemory messages pass through as written, std::bad_alloc becomes the memory
 * sentence, and standard-library errors all become one internal-error sentence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <system_error>

#include "Errors.h"

using namespace zant;

namespace {

// One row of the table: fail must throw, and shown is the exact text expected.
struct ErrorCase {
  const char* name;
  std::function<void()> fail;
  QString shown;
};

}  // namespace

// What a user reads for a caught failure: a shortage and our own errors in their Korean
// words; the English of the standard library never.
TEST(UserErrorText, SaysOurErrorsAsTheyAreAndNoLibraryWords) {
  const QString internal = QStringLiteral("프로그램 내부 오류로 작업을 마치지 못했습니다.");
  const ErrorCase cases[] = {
      {"shortage", [] { throw std::bad_alloc(); }, QStringLiteral("메모리가 부족합니다.")},
      {"ours", [] { throw EZantError(QStringLiteral("액자 파일이 잘렸거나 손상되었습니다.").toStdString()); },
       QStringLiteral("액자 파일이 잘렸거나 손상되었습니다.")},
      {"a shortage in a routine's words",
       [] { throw EOutOfMemory(QStringLiteral("메모리가 부족하여 액자 그림을 읽지 못했습니다.").toStdString()); },
       QStringLiteral("메모리가 부족하여 액자 그림을 읽지 못했습니다.")},
      {"a thread not started",
       [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }, internal},
      {"a container's bound", [] { throw std::length_error("vector::_M_default_append"); }, internal},
      {"the file system", [] { throw std::filesystem::filesystem_error("cannot copy", std::error_code()); }, internal},
  };
  for (const auto& c : cases) {
    try {
      c.fail();
      // Reached only when fail returned without throwing, which fails that case by name.
      ADD_FAILURE() << c.name;
    } catch (const std::exception& e) {
      // Caught as std::exception, so UserErrorText gets only the base reference.
      EXPECT_EQ(UserErrorText(e), c.shown) << c.name;
    }
  }
}
