// A small disk of a test's own, so that a full disk or a read-only one is real: the
// tests of every save that must say why it failed write onto one.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace zant::test {

// Why a test that needs such a disk is skipped where none can be made.
inline constexpr const char* kNoDisk = "no tmpfs can be mounted here: neither root nor a user namespace of its own";

// Everything a child writes into the pipe end fd until it closes its end; fd is closed.
QByteArray ReadAllAndClose(int fd);

// Runs body in a child process on a small disk of its own: a tmpfs with options,
// mounted at a fresh folder in a mount namespace of the child's own, so nothing of it is
// seen outside. Root mounts it directly; a user does it in a user namespace of its own,
// where the system allows one (the namespaces need a process of one thread: hence the
// child). body returns what it found wrong, empty when nothing; the answer is that text,
// with a line more when the child lost memory it allocated (under the leak sanitizer), or
// nullopt when no such disk can be made here. Inside body the disk may be made
// read-only with mount(MS_REMOUNT | MS_RDONLY).
std::optional<QString> OnTinyDisk(const char* options, const std::function<QString(const QString& dir)>& body);

// What OnTinyDisk bodies collect: each check that fails adds a line.
struct TFindings {
  QString Text;
  void Check(bool ok, const QString& what) {
    if (!ok) Text += what + QLatin1Char('\n');
  }
};

}  // namespace zant::test
