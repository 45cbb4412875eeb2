// Helpers every test binary shares: the private folder a test run works in and the
// small fixtures kept under tests/data.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

// Failures show texts as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zant::test {

// How long a test waits for what it expects before it calls the wait a hang, in ms. A test
// waits for the event it means, never for a stretch of time: this bound only stops a hung
// run with a failure that says where, and stands far above what the slowest build needs
// on a machine loaded many times over (a child's alarm takes it in seconds). CTest's
// limit for a whole program (cmake/Zant.cmake) stands above it.
inline constexpr int kHangMs = 10 * 60 * 1000;

// Root of this test run's private folders (settings, shared data, documents, temp);
// removed when the run ends.
QString RunFolder();

// A fresh empty folder below RunFolder(), unique per call.
QString NewFolder(const QString& hint = QStringLiteral("t"));

// Full path of a fixture file under tests/data.
QString DataPath(const QString& relative);

// A file's bytes; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);
// A file's bytes, or "<missing>" when it cannot be read, so a comparison tells a
// missing file from an empty one.
QByteArray ContentsOrMissing(const QString& path);
// Writes bytes to a file, failing the test when it cannot.
void WriteBytes(const QString& path, const QByteArray& bytes);

// Runs run while this process may write no file past bytes: a stand-in for a disk that
// fills up, which holds for root too. A write past it fails (EFBIG) instead of ending
// the process.
void WithFileSizeLimit(qint64 bytes, const std::function<void()>& run);

// Text a user reads holds no words of a library or a parser: no two Latin small letters
// in a row (format names such as JPEG and MP3 are capitals; a size reads "30000 x 30000").
// The files in names are taken out first: a message keeps the file it is about.
inline bool HasNoLibraryWords(QString text, const QStringList& names = {}) {
  for (const QString& name : names) text.remove(name);
  int run = 0;
  for (const QChar c : text) {
    run = c >= QLatin1Char('a') && c <= QLatin1Char('z') ? run + 1 : 0;
    if (run >= 2) return false;
  }
  return true;
}

}  // namespace zant::test
