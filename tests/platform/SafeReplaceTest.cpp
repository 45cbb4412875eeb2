// Replacing a user's file: what an interrupted save leaves, what the next save does with
// it, which files nearby are never touched, and the words a failed write finds.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "FileUtil.h"
#include "GifWriter.h"
#include "VideoEncoder.h"
#include "TinyDisk.h"
#include "ZantTestSupport.h"

using namespace zant;
using zant::test::OnTinyDisk;
using zant::test::ReadAllAndClose;
using zant::test::TFindings;
using zant::test::kNoDisk;

namespace {

// Hidden entries are listed because the temporary files start with '.'. Folders are left out, and
// sorting by name lets the tests compare whole lists.
QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A failed assertion returns from Put only, and the calling test goes on.
void Put(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(data), data.size());
}

// A save killed between writing its temporary file and the rename: another process
// writes most of a photo and dies.
void KilledSave(const QString& target) {
  // The child is killed by SIGKILL, so no destructor or cleanup of TSafeReplace runs, and the
  // temporary file is left as a crash would leave it. _exit(1) is reached only if raise returns.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSafeReplace file;
    const std::string big(200000, 'x');
    // The child dies either way; what matters is the file it leaves.
    if (file.Open(QFile::encodeName(target).toStdString())) (void)file.Write(big.data(), big.size());
    ::raise(SIGKILL);
    ::_exit(1);
  }
  // The child must have died by a signal; an ordinary exit would mean the save was not cut short.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

TEST(SafeReplace, TheNextSaveRemovesWhatAKilledSaveLeftAndNothingElse) {
  const QString dir = test::NewFolder("killed");
  const QString photo = dir + "/photo.jpg";
  Put(photo, "old photo");
  // The user's own files whose names come near a temporary one.
  const QStringList users = {"photo.jpg.part", "photo.jpg.hvteOj", ".photo.jpg.zant-tmp-", ".photo.jpg.zant-tmp-abcdefg",
                             "other.jpg"};
  for (const QString& name : users) Put(dir + "/" + name, "mine");

  // Each killed save leaves one temporary file, one for the photo and one for other.jpg.
  KilledSave(photo);
  KilledSave(dir + "/other.jpg");
  QStringList leftovers;
  for (const QString& name : Entries(dir))
    if (IsUnfinishedWriteName(name)) leftovers << name;
  // Exactly two names count as unfinished, so none of the user's look-alike names is taken for a
  // leftover, not even ".photo.jpg.zant-tmp-" or ".photo.jpg.zant-tmp-abcdefg".
  ASSERT_EQ(leftovers.size(), 2) << leftovers.join(' ').toStdString();
  for (const QString& name : leftovers) EXPECT_TRUE(name.startsWith('.')) << name.toStdString();
  EXPECT_EQ(test::ContentsOrMissing(photo), "old photo");  // the killed save never reached the photo

  // This save of the photo clears its own leftover. The leftover of other.jpg and every user file
  // must stay.
  ASSERT_TRUE(WriteFileAtomically(photo, "new photo"));
  EXPECT_EQ(test::ContentsOrMissing(photo), "new photo");
  for (const QString& name : users) EXPECT_EQ(test::ContentsOrMissing(dir + "/" + name), "mine") << name.toStdString();
  QStringList after;
  for (const QString& name : Entries(dir))
    if (IsUnfinishedWriteName(name)) after << name;
  // Only the other photo's leftover is still there, for a save of that photo to remove.
  ASSERT_EQ(after.size(), 1);
  EXPECT_TRUE(after.first().startsWith(".other.jpg.zant-tmp-"));
}

// The first writer holds an open temporary file. A second save of the same target must leave it in
// place, so it is not taken for a leftover. The first Commit lands last, so "first" wins, and
// afterwards only the target is in the folder.
TEST(SafeReplace, ASaveInProgressIsNoLeftover) {
  const QString dir = test::NewFolder("busy");
  const QString target = dir + "/story.ini";
  TSafeReplace first;
  ASSERT_TRUE(first.Open(QFile::encodeName(target).toStdString()));
  ASSERT_TRUE(first.Write("first", 5));
  // A second save of the same file starts and ends while the first is still writing.
  ASSERT_TRUE(WriteFileAtomically(target, "second"));
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(first.TempPath())));
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(test::ContentsOrMissing(target), "first");
  EXPECT_EQ(Entries(dir), QStringList{"story.ini"});
}

TEST(SafeReplace, NamesLongEnoughToFillTheFolderEntryStillSave) {
  const QString dir = test::NewFolder("long");
  // U+C0AC takes 3 bytes in UTF-8, so 120 of them make 360 bytes, which is more than a folder
  // entry holds.
  const QString name = QString(120, QChar(0xC0AC));  // 360 bytes in UTF-8: too long
  QString error;
  EXPECT_FALSE(WriteFileAtomically(dir + "/" + name, "x", &error));
  EXPECT_TRUE(error.startsWith("파일 이름이 너무 깁니다.")) << error.toStdString();
  // 250 bytes: the name fits, its temporary name only when shortened.
  const QString longest = QString(82, QChar(0xC0AC)) + ".jpg";
  ASSERT_TRUE(WriteFileAtomically(dir + "/" + longest, "x"));
  ASSERT_TRUE(WriteFileAtomically(dir + "/" + longest, "y"));
  EXPECT_EQ(Entries(dir), QStringList{longest});
}

struct WhyCase {
  const char* name;
  const char* target;  // below a fresh folder holding a file "file" and a folder "folder"
  // cause is the start of the Korean message the error must begin with.
  const char* cause;
};
class FailedWriteSaysWhy : public ::testing::TestWithParam<WhyCase> {};
// Each case needs a message that starts with the cause and names the full target path.
// ReplaceFileVia must fail before calling its writer, with the same message. Nothing new may
// appear in the folder, and "file" keeps its contents.
TEST_P(FailedWriteSaysWhy, InKoreanWithTheFile) {
  const QString dir = test::NewFolder("why");
  Put(dir + "/file", "mine");
  ASSERT_TRUE(QDir().mkpath(dir + "/folder"));
  const QString target = dir + "/" + GetParam().target;
  QString error;
  EXPECT_FALSE(WriteFileAtomically(target, "data", &error));
  EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().cause))) << error.toStdString();
  EXPECT_TRUE(error.contains(target)) << error.toStdString();
  QString via;
  EXPECT_FALSE(ReplaceFileVia(target, [](const QString& temp) { return WriteFileAtomically(temp, "x"); }, &via));
  EXPECT_EQ(via, error);
  EXPECT_EQ(test::ContentsOrMissing(dir + "/file"), "mine");
  EXPECT_EQ(Entries(dir), QStringList{"file"});
}
INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteSaysWhy, ::testing::Values(
  WhyCase{"missing folder", "missing/a.jpg", "저장할 폴더가 없습니다."},
  WhyCase{"file in place of a folder", "file/a.jpg", "저장할 곳의 경로에 폴더 대신 파일이 있습니다."},
  WhyCase{"folder in place of the file", "folder", "같은 이름의 폴더가 있어서"}));

// Root may write anywhere: the permission case runs as a user who may not.
TEST(SafeReplace, AFolderWithoutPermissionSaysSo) {
  const QString dir = test::NewFolder("locked");
  Put(dir + "/photo.jpg", "old");
  // Read and search for everyone but write for no one, so no file can be created in the folder,
  // temporary or final.
  ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    // Root ignores permission bits, so a child running as root first takes group and user 65534.
    // It exits with 2 if that fails, so the test never passes under root.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    QString error;
    const bool written = WriteFileAtomically(dir + "/photo.jpg", "new", &error);
    // The child sends either "written" or the error text through the pipe. It exits 0 only if the
    // whole text went through.
    const QByteArray text = written ? QByteArray("written") : error.toUtf8();
    ::_exit(::write(pipeEnds[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 3);
  }
  ::close(pipeEnds[1]);
  // The parent reads until the child's end closes, then reaps it.
  const QByteArray said = ReadAllAndClose(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Write permission comes back before any assertion can end the test, so the folder can still be
  // removed.
  QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(QString::fromUtf8(said).startsWith("폴더에 쓸 권한이 없습니다.")) << said.toStdString();
  EXPECT_EQ(test::ContentsOrMissing(dir + "/photo.jpg"), "old");
}

TEST(SafeReplace, AFullDiskSaysSoAndKeepsTheOldFile) {
  // OnTinyDisk runs the check on a 256 KB disk and gives an empty result when no such disk can be
  // made. TFindings collects failure texts, and an empty text means every check held.
  const auto found = OnTinyDisk("size=256k", [](const QString& dir) {
    TFindings f;
    const QString photo = dir + "/photo.jpg";
    f.Check(WriteFileAtomically(photo, "old"), "the first photo was not written");
    QString error;
    // 600 KB cannot fit. The save must fail with the disk-full message, keep "old", and leave no
    // temporary file.
    f.Check(!WriteFileAtomically(photo, QByteArray(600 * 1024, 'x'), &error), "600 KB fit on a 256 KB disk");
    f.Check(error.startsWith("디스크 공간이 부족합니다."), "the error reads: " + error);
    f.Check(test::ContentsOrMissing(photo) == "old", "the old photo was lost");
    f.Check(Entries(dir) == QStringList{"photo.jpg"}, "left on the disk: " + Entries(dir).join(' '));

    // The animated GIF writer, which writes as the frames come.
    TGifStreamWriter gif;
    f.Check(gif.Open(dir + "/show.gif", 320, 240), "the GIF was not opened");
    TBitmap32 frame(320, 240);
    bool failed = false;
    for (int i = 0; i < 400 && !failed; ++i) {
      for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)  // noise, which no compression shrinks
          frame.SetPixel(x, y, 0xFF000000u | (uint32_t(x * 7919 + y * 104729 + i * 31) * 2654435761u >> 8));
      // The disk may run out in AddFrame or only at the last frame's Commit. The loop stops at the
      // first failure.
      failed = !gif.AddFrame(frame, 10) || (i == 399 && !gif.Commit());
    }
    f.Check(failed, "400 frames of noise fit on a 256 KB disk");
    f.Check(gif.Error().startsWith("디스크 공간이 부족합니다."), "the GIF error reads: " + gif.Error());
    // After the failure no partial GIF and no temporary file may remain, only the earlier photo.
    f.Check(!QFileInfo::exists(dir + "/show.gif"), "a cut GIF was left");
    f.Check(Entries(dir) == QStringList{"photo.jpg"}, "left on the disk: " + Entries(dir).join(' '));
    return f.Text;
  });
  if (!found) GTEST_SKIP() << kNoDisk;
  EXPECT_EQ(*found, QString());
}

TEST(SafeReplace, AReadOnlyDiskSaysSo) {
  const auto found = OnTinyDisk("size=64k", [](const QString& dir) {
    TFindings f;
    f.Check(WriteFileAtomically(dir + "/photo.jpg", "old"), "the first photo was not written");
    // Remounting in place needs the privilege to mount. If it is refused, the returned text is not
    // empty, so the test fails with that reason.
    if (::mount(nullptr, QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return QStringLiteral("the disk could not be made read-only");
    QString error;
    f.Check(!WriteFileAtomically(dir + "/photo.jpg", "new", &error), "a read-only disk took the photo");
    f.Check(error.startsWith("읽기 전용 디스크라서 쓸 수 없습니다."), "the error reads: " + error);
    f.Check(test::ContentsOrMissing(dir + "/photo.jpg") == "old", "the old photo was lost");
    return f.Text;
  });
  if (!found) GTEST_SKIP() << kNoDisk;
  EXPECT_EQ(*found, QString());
}

// The video is encoded under a temporary name of its own: a file the user keeps under
// the name "<video>.part" is never touched, whether the video is finished or abandoned.
TEST(VideoFile, AFileNamedLikeTheOldWorkingFileSurvives) {
  if (!TVideoEncoder::Mp3EncoderAvailable()) GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
  const QString dir = test::NewFolder("video");
  const QString video = dir + "/show.flv";
  Put(video + ".part", "the user's own file");
  TBitmap32 frame(64, 48);
  frame.Clear(0xFF336699u);
  {
    TVideoEncoder encoder;
    ASSERT_TRUE(encoder.Open(video, 64, 48, 400)) << encoder.Error().toStdString();
    ASSERT_TRUE(encoder.EncodeVideoFrame(0, frame));
    ASSERT_TRUE(encoder.EncodeVideoFrame(10'000'000, frame));
  }  // abandoned
  EXPECT_FALSE(QFileInfo::exists(video));
  EXPECT_EQ(test::ContentsOrMissing(video + ".part"), "the user's own file");
  EXPECT_EQ(Entries(dir), QStringList{"show.flv.part"});

  // A finished encode writes the target, whose contents begin with "FLV". The user's ".part" file
  // stays unchanged beside it.
  TVideoEncoder encoder;
  ASSERT_TRUE(encoder.Open(video, 64, 48, 400));
  ASSERT_TRUE(encoder.EncodeVideoFrame(0, frame));
  ASSERT_TRUE(encoder.EncodeVideoFrame(10'000'000, frame));
  ASSERT_TRUE(encoder.Finish()) << encoder.Error().toStdString();
  EXPECT_TRUE(test::ContentsOrMissing(video).startsWith("FLV"));
  EXPECT_EQ(test::ContentsOrMissing(video + ".part"), "the user's own file");
  EXPECT_EQ(Entries(dir), QStringList({"show.flv", "show.flv.part"}));
}

TEST(VideoFile, AFolderThatCannotBeWrittenSaysWhyInKorean) {
  if (!TVideoEncoder::Mp3EncoderAvailable()) GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
  const QString dir = test::NewFolder("video");
  Put(dir + "/file", "mine");
  TVideoEncoder encoder;
  // The path passes through a file. Open must fail with a video-specific first line, followed by
  // the same path cause that WriteFileAtomically gives.
  EXPECT_FALSE(encoder.Open(dir + "/file/show.flv", 64, 48, 400));
  EXPECT_TRUE(encoder.Error().startsWith("동영상 파일을 만들 수 없습니다.\n저장할 곳의 경로에 폴더 대신 파일이 있습니다."))
      << encoder.Error().toStdString();
}
