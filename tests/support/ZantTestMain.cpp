// The one main() of every test binary: each run gets private settings, content,
// documents, program and temp folders, so tests never touch the user's files and
// never see each other's; the random generator starts from a fixed seed.
#include "ZantTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef ZANT_TEST_GUI
#include <QApplication>
#else
#include <QGuiApplication>
#endif

#include "LargeRequests.h"
#include "Random.h"

namespace zant::test {
namespace {
std::unique_ptr<QTemporaryDir> g_run;
}

QString RunFolder() { return g_run->path(); }

QString NewFolder(const QString& hint) {
  const QString path = g_run->path() + "/" + hint + "-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
  QDir().mkpath(path);
  return path;
}

QString DataPath(const QString& relative) {
  const char* root = std::getenv("ZANT_TEST_DATA");
  return QString::fromUtf8(root ? root : "tests/data") + "/" + relative;
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ContentsOrMissing(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

void WithFileSizeLimit(qint64 bytes, const std::function<void()>& run) {
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = rlim_t(bytes);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  run();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
}

}  // namespace zant::test

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  zant::test::g_run = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zant-test-XXXXXX");
  const QString root = zant::test::g_run->path();
  for (const char* sub : {"config", "data", "documents", "program", "temp"}) QDir().mkpath(root + "/" + sub);
  qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
  qputenv("ZANT_DOCUMENTS_DIR", (root + "/documents").toUtf8());
  qputenv("ZANT_PROGRAM_DIR", (root + "/program").toUtf8());
  qputenv("ZANT_TEMP_DIR", (root + "/temp").toUtf8());

#ifdef ZANT_TEST_GUI
  QApplication app(argc, argv);
#else
  QGuiApplication app(argc, argv);
#endif
  zant::RandSeed(12345);
  // The shortage walks refuse Qt's large requests as well, where the program's allocator
  // can count them.
  if (!zant::test::LargeRequestsRefused()) std::fprintf(stderr, "Shortage walks refuse the suite's blocks only (sanitizer build).\n");
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  zant::test::g_run.reset();
  return rc;
}
