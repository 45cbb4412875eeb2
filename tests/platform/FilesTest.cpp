#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <string>

#include "BoundedChild.h"
#include "FileUtil.h"
#include "Folders.h"
#include "NoRoomForThreads.h"
#include "ZantTestSupport.h"

using namespace zant;

namespace {
// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value) : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (FHad) qputenv(FName, FOld); else qunsetenv(FName);
  }
 private:
  const char* FName;
  QByteArray FOld;
  bool FHad;
};

}  // namespace

TEST(FileUtil, AtomicWriteReplacesOrLeavesTheOldFile) {
  const QString dir = test::NewFolder();
  const QString path = dir + "/photo.txt";
  ASSERT_TRUE(WriteFileAtomically(path, "first"));
  ASSERT_TRUE(WriteFileAtomically(path, "second"));
  EXPECT_EQ(test::ContentsOrMissing(path), "second");
  // A target that cannot be written (a folder stands in its place, or the folder is missing).
  QDir().mkpath(dir + "/taken");
  EXPECT_FALSE(WriteFileAtomically(dir + "/taken", "x"));
  EXPECT_FALSE(WriteFileAtomically(dir + "/missing/file.txt", "x"));
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.txt"});  // no leftovers
}

TEST(FileUtil, AWriteThatRunsOutOfRoomIsAFailureAndTheOldFileStays) {
  const QString dir = test::NewFolder();
  const QString path = dir + "/keep.bin";
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  // The data is smaller than the file buffer, so the shortage shows only when it goes out.
  bool written = true;
  test::WithFileSizeLimit(1000, [&] { written = WriteFileAtomically(path, QByteArray(5000, 'x')); });
  EXPECT_FALSE(written);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.bin"});
}

TEST(FileUtil, ReplaceViaKeepsOldFileWhenTheWriterFails) {
  const QString dir = test::NewFolder();
  const QString path = dir + "/album.jpg";
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  ::chmod(QFile::encodeName(path).constData(), 0640);

  QString seen;
  // The writer fails after writing half a file.
  EXPECT_FALSE(ReplaceFileVia(path, [&](const QString& temp) {
    seen = temp;
    QFile f(temp);
    return f.open(QIODevice::WriteOnly) && f.write("partial") > 0 && false;
  }));
  EXPECT_EQ(test::ContentsOrMissing(path), "old");
  EXPECT_FALSE(QFileInfo::exists(seen));
  EXPECT_EQ(QFileInfo(seen).absolutePath(), dir);  // beside the target, hidden and plainly no photo
  EXPECT_TRUE(QFileInfo(seen).fileName().startsWith(".album.jpg.zant-tmp-")) << seen.toStdString();
  EXPECT_TRUE(IsUnfinishedWriteName(seen));
  // The writer says yes but wrote nothing: that is no success either.
  EXPECT_FALSE(ReplaceFileVia(path, [](const QString&) { return true; }));
  EXPECT_EQ(test::ContentsOrMissing(path), "old");

  EXPECT_TRUE(ReplaceFileVia(path, [](const QString& temp) {
    QFile f(temp);
    return f.open(QIODevice::WriteOnly) && f.write("new") == 3;
  }));
  EXPECT_EQ(test::ContentsOrMissing(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"album.jpg"});
}

TEST(FileUtil, LinksAreReplacedWhereTheyPoint) {
  const QString dir = test::NewFolder();
  ASSERT_TRUE(WriteFileAtomically(dir + "/real.ini", "old"));
  ASSERT_TRUE(QFile::link(dir + "/real.ini", dir + "/link.ini"));
  EXPECT_TRUE(WriteFileAtomically(dir + "/link.ini", "one"));
  EXPECT_TRUE(ReplaceFileVia(dir + "/link.ini", [](const QString& temp) { return WriteFileAtomically(temp, "two"); }));
  EXPECT_TRUE(QFileInfo(dir + "/link.ini").isSymLink());
  EXPECT_EQ(test::ContentsOrMissing(dir + "/real.ini"), "two");
}

TEST(FileUtil, ReadWholeFileIsBounded) {
  const QString path = test::NewFolder() + "/ten";
  ASSERT_TRUE(WriteFileAtomically(path, "0123456789"));
  QByteArray data("stale");
  EXPECT_TRUE(ReadWholeFile(path, data, 10));
  EXPECT_EQ(data, "0123456789");
  EXPECT_FALSE(ReadWholeFile(path, data, 9));
  EXPECT_TRUE(data.isEmpty());
  EXPECT_FALSE(ReadWholeFile(path + "-missing", data));
  EXPECT_FALSE(ReadWholeFile(QFileInfo(path).absolutePath(), data));  // a folder
}

// A file larger than the memory left is a shortage the caller hears (std::bad_alloc),
// never the end of the program; with room for it once it reads whole. The file is
// sparse, so it costs no disk.
TEST(FileUtil, AFileLargerThanTheMemoryLeftIsAShortageThatTheCallerHears) {
  if (!test::kAddressSpaceCanBeHeld) GTEST_SKIP() << "the sanitizers' address space cannot be held";
  const QString path = test::NewFolder() + "/large";
  const qint64 size = qint64(256) << 20;
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
  }
  const int verdict = test::InBoundedChild(64 * 1024, [&] {
    QByteArray data;
    try {
      (void)ReadWholeFile(path, data);
    } catch (const std::bad_alloc&) {
      return data.isEmpty();
    }
    return false;  // read whole in 64 MB, or refused without a shortage said
  });
  if (verdict < 0) GTEST_SKIP() << "no child process with a bounded address space";
  EXPECT_EQ(verdict, 1) << "no memory for the file ended the program or was not told as a shortage";
  // The file is held once: room for it and a quarter more reads it.
  const int roomy = test::InBoundedChild(320 * 1024, [&] {
    QByteArray data;
    return ReadWholeFile(path, data) && data.size() == size;
  });
  EXPECT_EQ(roomy, 1) << "a file with room for it once was refused";
  QFile::remove(path);
}

// A write refused for a cause the programs do not name is still said in Korean: the
// system's own words for it are English.
TEST(FileUtil, WriteErrorsOfAnyCauseAreSaidInKorean) {
  for (const int code : {EXDEV, ELOOP, EMLINK, ENOSPC, 0}) {
    SCOPED_TRACE(code);
    const QString text = WriteErrorText(code, QStringLiteral("/home/me/a.jpg"));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" (/home/me/a.jpg)"))) << text.toStdString();
    EXPECT_TRUE(test::HasNoLibraryWords(text, {QStringLiteral("/home/me/a.jpg")})) << text.toStdString();
  }
  EXPECT_EQ(WriteErrorText(EXDEV, QString()), QStringLiteral("파일을 쓸 수 없습니다."));
}

TEST(FileUtil, UniqueTempPathsAreNewAndInThePrivateFolder) {
  const QString a = UniqueTempPath("paste", ".bmp");
  const QString b = UniqueTempPath("paste", "bmp");
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(TempFolder() + "paste"));
  EXPECT_TRUE(a.endsWith(".bmp") && b.endsWith(".bmp"));
  EXPECT_FALSE(QFileInfo::exists(a));
}

struct ExtCase { const char* name; const char* ext; };
class LowerExtTable : public ::testing::TestWithParam<ExtCase> {};
TEST_P(LowerExtTable, IsTheLastDotOfTheName) { EXPECT_EQ(LowerExt(GetParam().name), GetParam().ext); }
INSTANTIATE_TEST_SUITE_P(Cases, LowerExtTable, ::testing::Values(
  ExtCase{"photo.JPG", ".jpg"}, ExtCase{"a.tar.GZ", ".gz"}, ExtCase{"noext", ""},
  ExtCase{"dir.d/file", ""}, ExtCase{"/x/.hidden", ".hidden"}, ExtCase{"trail.", "."},
  ExtCase{"C:\\My.Photos\\pic", ""}, ExtCase{"", ""}));

TEST(Folders, FollowTheEnvironmentAndEndWithSlash) {
  const QString root = test::NewFolder("env");
  const ScopedEnv config("XDG_CONFIG_HOME", (root + "/cfg").toUtf8());
  const ScopedEnv data("XDG_DATA_HOME", (root + "/data").toUtf8());
  const ScopedEnv docs("ZANT_DOCUMENTS_DIR", (root + "/docs").toUtf8());
  const ScopedEnv program("ZANT_PROGRAM_DIR", (root + "/prog").toUtf8());
  const ScopedEnv temp("ZANT_TEMP_DIR", (root + "/tmp").toUtf8());
  const ScopedEnv content("ZANT_CONTENT_DIR", (root + "/content").toUtf8());

  EXPECT_EQ(ConfigFolder(), root + "/cfg/zant/");
  EXPECT_EQ(DocumentsFolder(), root + "/docs/");
  EXPECT_EQ(ProgramFolder(), root + "/prog/");
  EXPECT_EQ(TempFolder(), root + "/tmp/");
  EXPECT_EQ(InstalledContentFolder(), root + "/content/");
  EXPECT_TRUE(QFileInfo(root + "/cfg/zant").isDir());
  EXPECT_FALSE(QFileInfo::exists(root + "/docs"));  // reported, not created
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(TempFolder()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Shared content is seeded from the installed content; the user's own files stay.
  ASSERT_TRUE(ForceFolder(root + "/content/_ZANTTOOLS_/frames"));
  ASSERT_TRUE(WriteFileAtomically(root + "/content/_ZANTTOOLS_/frames/f1.zfr", "frame"));
  ASSERT_TRUE(WriteFileAtomically(root + "/content/_ZANTTOOLS_/mine.txt", "installed"));
  ASSERT_TRUE(ForceFolder(root + "/data/zant/_ZANTTOOLS_"));
  ASSERT_TRUE(WriteFileAtomically(root + "/data/zant/_ZANTTOOLS_/mine.txt", "edited"));
  EXPECT_EQ(CommonFilesFolder(), root + "/data/zant/");
  EXPECT_EQ(test::ContentsOrMissing(root + "/data/zant/_ZANTTOOLS_/frames/f1.zfr"), "frame");
  EXPECT_EQ(test::ContentsOrMissing(root + "/data/zant/_ZANTTOOLS_/mine.txt"), "edited");
}

// Seeding runs on every start: what the user changed or deleted stays so, while files
// that a newer install adds still arrive.
TEST(Folders, SeedingNeverUndoesTheUsersChanges) {
  const QString root = test::NewFolder("seed");
  const QString installed = root + "/installed/";
  const QString user = root + "/user/";
  ASSERT_TRUE(ForceFolder(installed + "_ZANTTOOLS_/_FRAMES_"));
  ASSERT_TRUE(WriteFileAtomically(installed + "_ZANTTOOLS_/_FRAMES_/wood.ztframe", "wood"));
  ASSERT_TRUE(WriteFileAtomically(installed + "_ZANTTOOLS_/_FRAMES_/gold.ztframe", "gold"));
  ASSERT_TRUE(::chmod(QFile::encodeName(installed + "_ZANTTOOLS_/_FRAMES_/gold.ztframe").constData(), 0444) == 0);

  EXPECT_TRUE(SeedFolder(installed, user));  // first start
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/wood.ztframe"), "wood");
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/gold.ztframe"), "gold");
  EXPECT_TRUE(QFileInfo(user + "_ZANTTOOLS_/_FRAMES_/gold.ztframe").isWritable());

  // The user edits one frame and deletes the other; an update installs a third.
  ASSERT_TRUE(WriteFileAtomically(user + "_ZANTTOOLS_/_FRAMES_/wood.ztframe", "my wood"));
  ASSERT_TRUE(QFile::remove(user + "_ZANTTOOLS_/_FRAMES_/gold.ztframe"));
  ASSERT_TRUE(WriteFileAtomically(installed + "_ZANTTOOLS_/_FRAMES_/film.ztframe", "film"));

  EXPECT_TRUE(SeedFolder(installed, user));  // next start
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/wood.ztframe"), "my wood");
  EXPECT_FALSE(QFileInfo::exists(user + "_ZANTTOOLS_/_FRAMES_/gold.ztframe"));
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/film.ztframe"), "film");

  // A later install mends all three: only the copy the user never touched takes it.
  const QDateTime later = QDateTime::currentDateTime().addSecs(60);
  for (const char* name : {"wood", "gold", "film"}) {
    const QString file = installed + "_ZANTTOOLS_/_FRAMES_/" + name + ".ztframe";
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    ASSERT_TRUE(WriteFileAtomically(file, QByteArray(name) + " mended"));
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(later, QFileDevice::FileModificationTime));
  }
  EXPECT_TRUE(SeedFolder(installed, user));
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/wood.ztframe"), "my wood");
  EXPECT_FALSE(QFileInfo::exists(user + "_ZANTTOOLS_/_FRAMES_/gold.ztframe"));
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/film.ztframe"), "film mended");
  // The user edits the mended copy; nothing brings the installed one back.
  ASSERT_TRUE(WriteFileAtomically(user + "_ZANTTOOLS_/_FRAMES_/film.ztframe", "my film"));
  EXPECT_TRUE(SeedFolder(installed, user));
  EXPECT_EQ(test::ContentsOrMissing(user + "_ZANTTOOLS_/_FRAMES_/film.ztframe"), "my film");
}

TEST(Folders, SeedingKeepsAFileTheUserHadBeforeAndSurvivesAGarbageList) {
  const QString root = test::NewFolder("seed2");
  const QString installed = root + "/installed/";
  const QString user = root + "/user/";
  ASSERT_TRUE(ForceFolder(installed + "a"));
  ASSERT_TRUE(WriteFileAtomically(installed + "a/x.png", "installed"));
  ASSERT_TRUE(ForceFolder(user + "a"));
  ASSERT_TRUE(WriteFileAtomically(user + "a/x.png", "mine"));
  ASSERT_TRUE(WriteFileAtomically(user + ".zant-seeded", QByteArray("\0\xff\n../../etc\n", 12)));
  EXPECT_TRUE(SeedFolder(installed, user));
  EXPECT_EQ(test::ContentsOrMissing(user + "a/x.png"), "mine");
  ASSERT_TRUE(QFile::remove(user + "a/x.png"));
  EXPECT_TRUE(SeedFolder(installed, user));
  EXPECT_FALSE(QFileInfo::exists(user + "a/x.png"));
}

TEST(Folders, PrivateTempFolderWithoutOverride) {
  const QString root = test::NewFolder("sys");
  const ScopedEnv temp("ZANT_TEMP_DIR", QByteArray());
  const ScopedEnv system("TMPDIR", root.toUtf8());
  const QString dir = TempFolder();
  EXPECT_TRUE(dir.startsWith(root + "/zant-"));
  EXPECT_TRUE(dir.endsWith('/'));
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(dir.chopped(1)).constData(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

// Without a list of what was given that can be read and written, nothing is given, the
// user is told why, and a later start with a usable list gives it all: a file handed
// out without the list would come back after the user deleted it.
TEST(Folders, SeedingWithoutAUsableListGivesNothing) {
  const QString root = test::NewFolder("seedlist");
  const QString installed = root + "/installed/";
  const QString user = root + "/user/";
  ASSERT_TRUE(ForceFolder(installed + "a/b"));
  ASSERT_TRUE(WriteFileAtomically(installed + "a/b/x.png", "x"));
  ASSERT_TRUE(WriteFileAtomically(installed + "y.png", "y"));
  ASSERT_TRUE(ForceFolder(user));
  const auto nothingGiven = [&] {
    EXPECT_FALSE(QFileInfo::exists(user + "y.png"));
    EXPECT_FALSE(QFileInfo::exists(user + "a"));  // nor the folders made for the copies
  };

  {  // A folder stands where the list belongs: it can be neither read nor written.
    ASSERT_TRUE(ForceFolder(user + ".zant-seeded/inside"));
    QString error;
    EXPECT_FALSE(SeedFolder(installed, user, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("목록"))) << error.toStdString();
    EXPECT_TRUE(error.contains(user + ".zant-seeded")) << error.toStdString();
    nothingGiven();
    ASSERT_TRUE(QDir(user + ".zant-seeded").removeRecursively());
  }
  {  // The list cannot be written after the copies were made (a size limit stands in for
     // a full disk and holds for root too): the copies are taken back.
    QString error;
    // The two small files fit, the list of two with digests does not.
    bool seeded = true;
    test::WithFileSizeLimit(40, [&] { seeded = SeedFolder(installed, user, &error); });
    EXPECT_FALSE(seeded);
    EXPECT_TRUE(error.contains(QStringLiteral("목록"))) << error.toStdString();
    nothingGiven();
    EXPECT_FALSE(QFileInfo::exists(user + ".zant-seeded"));
  }
  // With a usable list everything arrives, and what the user then deletes stays away.
  QString error;
  EXPECT_TRUE(SeedFolder(installed, user, &error)) << error.toStdString();
  EXPECT_EQ(test::ContentsOrMissing(user + "a/b/x.png"), "x");
  ASSERT_TRUE(QFile::remove(user + "y.png"));
  EXPECT_TRUE(SeedFolder(installed, user));
  EXPECT_FALSE(QFileInfo::exists(user + "y.png"));
}

// ---- the temp folder of each run, with real programs: this test program started again
// to run only the step below, which holds its folder until told to end.
namespace {
constexpr const char* kHoldEnv = "ZANT_TEST_HOLD_TEMP_IN";  // the system temp folder it uses

// A program of the suite, for the tests that follow: takes its temp folder, leaves a
// working copy in it, says where it is and waits for a line (or its input's end).
TEST(TempFolderChild, DISABLED_HoldsItsFolderUntilToldToEnd) {
  const QByteArray system = qgetenv(kHoldEnv);
  ASSERT_FALSE(system.isEmpty());
  qunsetenv("ZANT_TEMP_DIR");
  qputenv("TMPDIR", system);
  const QString dir = TempFolder();
  test::WriteBytes(dir + "ZantSave_cut.png", "working copy");
  std::cout << "\nTEMP=" << dir.toStdString() << std::endl;
  std::string line;
  std::getline(std::cin, line);
}

// A running program holding its temp folder below system.
class THeldFolder {
 public:
  explicit THeldFolder(const QString& system) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHoldEnv, system);
    env.insert("TMPDIR", system);  // its test folders too, gone with this run's even when it is killed
    // A sharded run (the sanitizer build's) must not deal the child's one test to another shard.
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    FProcess.setProcessEnvironment(env);
    FProcess.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_also_run_disabled_tests", "--gtest_filter=TempFolderChild.*"});
    QByteArray out;
    while (!out.contains("TEMP=") || !out.mid(out.indexOf("TEMP=")).contains('\n')) {
      if (!FProcess.waitForReadyRead(-1)) break;  // ended without saying
      out += FProcess.readAllStandardOutput();
    }
    const qsizetype at = out.indexOf("TEMP=");
    if (at >= 0) Folder = QString::fromUtf8(out.mid(at + 5, out.indexOf('\n', at) - at - 5));
  }
  ~THeldFolder() {
    if (FProcess.state() != QProcess::NotRunning) Kill();
  }
  // Ends the program normally; true when it ended well.
  bool End() {
    FProcess.write("end\n");
    FProcess.closeWriteChannel();
    return FProcess.waitForFinished(-1) && FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
  }
  void Kill() {
    FProcess.kill();  // SIGKILL: no chance to clean up
    FProcess.waitForFinished(-1);
  }
  QString Folder;  // its temp folder, ending with "/"; empty when it said none

 private:
  QProcess FProcess;
};

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}  // namespace

// Two programs at once each have a private folder of their own below the user's; a
// normal exit removes the program's own folder and no other.
TEST(TempFolderRuns, EachProgramHasItsOwnFolderAndANormalExitRemovesIt) {
  const QString system = test::NewFolder("system");
  const QString user = system + "/zant-" + QString::number(::geteuid()) + "/";
  THeldFolder first(system);
  THeldFolder second(system);
  ASSERT_FALSE(first.Folder.isEmpty());
  ASSERT_FALSE(second.Folder.isEmpty());
  EXPECT_NE(first.Folder, second.Folder);
  for (const QString& dir : {first.Folder, second.Folder}) {
    EXPECT_TRUE(dir.startsWith(user)) << dir.toStdString();
    EXPECT_EQ(ModeOf(dir), 0700u) << dir.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir + "ZantSave_cut.png")) << dir.toStdString();
  }
  EXPECT_EQ(ModeOf(user), 0700u);

  ASSERT_TRUE(first.End());
  EXPECT_FALSE(QFileInfo::exists(first.Folder));
  EXPECT_TRUE(QFileInfo::exists(second.Folder + "ZantSave_cut.png"));
  ASSERT_TRUE(second.End());
  EXPECT_FALSE(QFileInfo::exists(second.Folder));
}

// A killed program leaves its folder; the next start removes it, and nothing else: not
// the folder of a program still running, not another user's, not a link or a folder
// that is not a run's.
TEST(TempFolderRuns, AStartRemovesOnlyTheFoldersOfProgramsThatAreGone) {
  const QString system = test::NewFolder("system");
  const QString user = system + "/zant-" + QString::number(::geteuid()) + "/";
  THeldFolder running(system);
  THeldFolder killed(system);
  ASSERT_FALSE(killed.Folder.isEmpty());
  killed.Kill();
  ASSERT_TRUE(QFileInfo::exists(killed.Folder + "ZantSave_cut.png"));  // nobody cleaned up

  // Strangers in the user's folder, each with a lock nobody holds.
  const QString elsewhere = test::NewFolder("elsewhere");
  test::WriteBytes(elsewhere + "/.lock", "");
  test::WriteBytes(elsewhere + "/photo.jpg", "mine");
  ASSERT_TRUE(QFile::link(elsewhere, user + "run-link"));
  ASSERT_TRUE(ForceFolder(user + "notarun"));
  test::WriteBytes(user + "notarun/.lock", "");
  ASSERT_TRUE(ForceFolder(user + "run-nolock"));
  const bool root = ::geteuid() == 0;  // only root can give a folder to another user
  if (root) {
    ASSERT_TRUE(ForceFolder(user + "run-other"));
    test::WriteBytes(user + "run-other/.lock", "");
    ASSERT_EQ(::chown(QFile::encodeName(user + "run-other").constData(), 65534, 65534), 0);
  }

  THeldFolder next(system);
  ASSERT_FALSE(next.Folder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(killed.Folder));
  EXPECT_TRUE(QFileInfo::exists(running.Folder + "ZantSave_cut.png"));
  EXPECT_TRUE(QFileInfo(user + "run-link").isSymLink());
  EXPECT_EQ(test::ContentsOrMissing(elsewhere + "/photo.jpg"), "mine");
  EXPECT_TRUE(QFileInfo::exists(user + "notarun/.lock"));
  EXPECT_TRUE(QFileInfo(user + "run-nolock").isDir());
  if (root) {
    EXPECT_TRUE(QFileInfo::exists(user + "run-other/.lock"));
  }
  EXPECT_TRUE(next.End());
  EXPECT_TRUE(running.End());
}

namespace {
// Dates path's last change long before any start now running began.
void MakeOld(const QString& path) {
  const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A lock file of a start on its way, held by this program.
struct THeldLock {
  explicit THeldLock(const QString& path) {
    fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  ~THeldLock() { ::close(fd); }
  int fd = -1;
};
}  // namespace

// A start killed before it renamed its folder into view leaves it half made. A later
// start removes it once its lock can be taken, or, with no lock file, once it is older
// than any start takes to lock one; it never takes the folder of a start on its way.
TEST(TempFolderRuns, AStartRemovesTheFoldersOfStartsThatWereKilled) {
  const QString system = test::NewFolder("system");
  const QString user = system + "/zant-" + QString::number(::geteuid()) + "/";
  THeldFolder running(system);
  ASSERT_FALSE(running.Folder.isEmpty());
  struct Case {
    const char* name;
    bool lockFile, held, old, removed;
  };
  const Case cases[] = {
      {".new-dead", true, false, false, true},       // lock free: its start is gone
      {".new-deadold", true, false, true, true},     //
      {".new-stale", false, false, true, true},      // never locked, long ago
      {".new-starting", false, false, false, false}, // not locked yet: may be on its way
      {".new-held", true, true, true, false},        // locked by a start still running
  };
  std::vector<std::unique_ptr<THeldLock>> locks;
  for (const Case& c : cases) {
    const QString dir = user + c.name;
    ASSERT_TRUE(ForceFolder(dir));
    test::WriteBytes(dir + "/ZantSave_cut.png", "working copy");
    if (c.held)
      locks.push_back(std::make_unique<THeldLock>(dir + "/.lock"));
    else if (c.lockFile)
      test::WriteBytes(dir + "/.lock", "");
    if (c.old) MakeOld(dir);
  }
  const QString elsewhere = test::NewFolder("elsewhere");  // a link is never followed
  test::WriteBytes(elsewhere + "/photo.jpg", "mine");
  ASSERT_TRUE(QFile::link(elsewhere, user + ".new-link"));
  MakeOld(user + ".new-link");

  THeldFolder next(system);
  ASSERT_FALSE(next.Folder.isEmpty());
  for (const Case& c : cases) EXPECT_EQ(!QFileInfo::exists(user + c.name), c.removed) << c.name;
  EXPECT_EQ(test::ContentsOrMissing(elsewhere + "/photo.jpg"), "mine");
  EXPECT_TRUE(QFileInfo::exists(running.Folder + "ZantSave_cut.png"));
  EXPECT_TRUE(next.End());
  EXPECT_TRUE(running.End());
}

// A program that found the usual name taken by another user ran in a fallback folder
// beside it; when it was killed, a later start removes that folder under the same rules,
// and leaves the fallback folder of a program still running.
TEST(TempFolderRuns, AStartRemovesTheFallbackFoldersOfProgramsThatAreGone) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const QString system = test::NewFolder("system");
  const QString taken = system + "/zant-" + QString::number(::geteuid());
  ASSERT_TRUE(ForceFolder(taken));
  ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
  THeldFolder running(system);
  THeldFolder killed(system);
  ASSERT_TRUE(killed.Folder.startsWith(taken + "-")) << killed.Folder.toStdString();
  killed.Kill();
  ASSERT_TRUE(QFileInfo::exists(killed.Folder + "ZantSave_cut.png"));
  ASSERT_TRUE(ForceFolder(taken + "-stale"));  // killed before it locked its folder
  MakeOld(taken + "-stale");
  ASSERT_TRUE(ForceFolder(taken + "-starting"));  // a start on its way

  THeldFolder next(system);
  ASSERT_FALSE(next.Folder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(killed.Folder));
  EXPECT_FALSE(QFileInfo::exists(taken + "-stale"));
  EXPECT_TRUE(QFileInfo::exists(taken + "-starting"));
  EXPECT_TRUE(QFileInfo::exists(running.Folder + "ZantSave_cut.png"));
  EXPECT_TRUE(next.End());
  EXPECT_TRUE(running.End());
}

// Within one program the folder stays the same, and another user's folder under the
// usual name is never used: the program takes a fresh private one beside it.
TEST(TempFolderRuns, OneFolderPerRunAndNeverAnotherUsersFolder) {
  const QString system = test::NewFolder("system");
  const ScopedEnv temp("ZANT_TEMP_DIR", QByteArray());
  const ScopedEnv tmpdir("TMPDIR", system.toUtf8());
  const QString dir = TempFolder();
  EXPECT_EQ(TempFolder(), dir);
  EXPECT_TRUE(QFileInfo::exists(dir + ".lock"));

  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const QString other = test::NewFolder("other");
  const QString taken = other + "/zant-" + QString::number(::geteuid());
  ASSERT_TRUE(ForceFolder(taken));
  ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
  const ScopedEnv otherTmp("TMPDIR", other.toUtf8());
  const QString mine = TempFolder();
  EXPECT_FALSE(mine.startsWith(taken + "/")) << mine.toStdString();
  EXPECT_TRUE(mine.startsWith(taken + "-")) << mine.toStdString();
  EXPECT_EQ(ModeOf(mine), 0700u);
}

TEST(Files, FindFileIgnoringCasePrefersTheExactName) {
  const QString dir = test::NewFolder("case");
  for (const char* name : {"Heart.png", "star.PNG", "star.png"}) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir().mkpath(dir + "/folder.png"));
  EXPECT_EQ(FindFileIgnoringCase(dir + "/heart.png"), dir + "/Heart.png");
  EXPECT_EQ(FindFileIgnoringCase(dir + "/star.PNG"), dir + "/star.PNG");
  EXPECT_EQ(FindFileIgnoringCase(dir + "/star.png"), dir + "/star.png");
  EXPECT_TRUE(FindFileIgnoringCase(dir + "/FOLDER.png").isEmpty());  // folders are no files
  EXPECT_TRUE(FindFileIgnoringCase(dir + "/moon.png").isEmpty());
  EXPECT_TRUE(FindFileIgnoringCase(QString()).isEmpty());
}

// A name beginning with ':' is looked for in the folder, never among the program's
// built-in files (":name" is Qt's path of those).
TEST(Files, ANameBeginningWithAColonIsLookedForInTheFolder) {
  const QString dir = test::NewFolder("colon");
  {
    QFile f(dir + "/:frame.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(FindEntryIgnoringCase(dir, ":frame.png", TEntryKind::File), dir + "/:frame.png");
  EXPECT_EQ(FindEntryIgnoringCase(dir, ":FRAME.png", TEntryKind::File), dir + "/:frame.png");
  // Qt keeps built-in files under ":qt-project.org"; the folder has no such entry.
  ASSERT_TRUE(QFileInfo(":qt-project.org").isDir());
  EXPECT_TRUE(FindEntryIgnoringCase(dir, ":qt-project.org", TEntryKind::Folder).isEmpty());
  EXPECT_TRUE(FindEntryIgnoringCase(dir, ":qt-project.org", TEntryKind::Either).isEmpty());
}

// One lookup serves every name a file of another system may spell in another case: the
// exact spelling first, then among names differing only in case always the same one,
// the first in the listing order, whatever order the disk gives them in.
TEST(Files, EntryLookupIgnoringCaseChoosesTheSameEntryEveryTime) {
  const QString dir = test::NewFolder("twins");
  for (const char* name : {"moon.JPG", "Heart.png", "sun.png", "MOON.jpg", "SUN.png", "ALBUM", ".Star.png"}) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
  }
  ASSERT_TRUE(QDir().mkpath(dir + "/album"));
  ASSERT_TRUE(QDir().mkpath(dir + "/Photos"));

  struct LookupCase {
    const char* name;
    TEntryKind kind;
    const char* found;       // "" for none
    QStringList twins;       // EntriesIgnoringCase, in order
  };
  const LookupCase cases[] = {
      {"Heart.png", TEntryKind::File, "Heart.png", {"Heart.png"}},                  // exact
      {"heart.PNG", TEntryKind::File, "Heart.png", {"Heart.png"}},                  // one twin
      {"Moon.jpg", TEntryKind::File, "MOON.jpg", {"MOON.jpg", "moon.JPG"}},         // two twins: the first in order
      {"moon.JPG", TEntryKind::File, "moon.JPG", {"MOON.jpg", "moon.JPG"}},         // exact beats order
      {"sun.png", TEntryKind::File, "sun.png", {"SUN.png", "sun.png"}},
      {"Sun.png", TEntryKind::File, "SUN.png", {"SUN.png", "sun.png"}},
      {".star.png", TEntryKind::File, ".Star.png", {".Star.png"}},                  // hidden ones too
      {"album", TEntryKind::File, "ALBUM", {"ALBUM"}},                              // the exact one is a folder
      {"ALBUM", TEntryKind::Folder, "album", {"album"}},
      {"Album", TEntryKind::Either, "ALBUM", {"ALBUM", "album"}},
      {"photos", TEntryKind::File, "", {}},                                         // only a folder of that name
      {"photos", TEntryKind::Folder, "Photos", {"Photos"}},
      {"cloud.png", TEntryKind::Either, "", {}},                                    // missing
      {"", TEntryKind::Either, "", {}},
      {"..", TEntryKind::Folder, "", {}},                                           // no plain name
      {"photos/x", TEntryKind::Either, "", {}},
  };
  for (const LookupCase& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    const QString expected = *c.found ? dir + "/" + c.found : QString();
    EXPECT_EQ(FindEntryIgnoringCase(dir, name, c.kind), expected) << c.name;
    EXPECT_EQ(EntriesIgnoringCase(dir, name, c.kind), c.twins) << c.name;
  }
  EXPECT_EQ(FindFileIgnoringCase(dir + "/MOON.JPG"), dir + "/MOON.jpg");
  EXPECT_TRUE(FindEntryIgnoringCase(QString(), "Heart.png", TEntryKind::Either).isEmpty());  // never the working folder
  EXPECT_TRUE(FindEntryIgnoringCase(dir + "/missing", "Heart.png", TEntryKind::Either).isEmpty());
}
