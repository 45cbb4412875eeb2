// The album package: names, bytes, modes and the scrambled index, read back here with
// the scrambler's own inverse and plain file reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PictureFile.h"
#include "TroubledFiles.h"
#include "UEncrypt.h"
#include "ZantTestSupport.h"
#include "uMakeAlbum.h"

using namespace zant;

namespace {

// Writes the bytes to folder/name and returns the path; the QFile closes when it goes out of
// scope.
QString Write(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// The explicit length keeps the embedded zero and the bytes after it.
const QByteArray kViewer = QByteArray("\x7F" "ELF fake viewer\0\x01\x02", 20);

}  // namespace

// The index layout, traced from the expectation, is as follows. Music names each take a trailing
// "/div/", then come "//div//", the seconds and "//div//", and photo names each take a trailing
// "/div/". A closing "//div//" ends it, and with no music the text starts at the first "//div//".
TEST(MakeAlbum, IndexTextOfTheFormat) {
  EXPECT_EQ(AlbumIndexText({"Album_0000001.mp3", "Album_0000002.wav"}, 3, {"Album_0000001", "Album_0000002"}),
            QByteArray("Album_0000001.mp3/div/Album_0000002.wav/div///div//3//div//Album_0000001/div/"
                       "Album_0000002/div///div//"));
  EXPECT_EQ(AlbumIndexText({}, 3, {"Album_0000001", "Album_0000002"}),
            QByteArray("//div//3//div//Album_0000001/div/Album_0000002/div///div//"));
}

TEST(MakeAlbum, WritesTheWholePackage) {
  const QString src = test::NewFolder("src");
  const QString out = test::NewFolder("out");
  TAlbumJob job;
  job.SaveName = out + "/My Album.EXE";
  job.Music = {Write(src, "song.mp3", "mp3 bytes"), Write(src, "noext", "music without extension"),
               Write(src, "tune.WAV", "wav bytes")};
  // Each file's number is its position in its own list: a.jpg is 1, missing.jpg would be 2 and
  // c.jpg is 3.
  job.Photos = {Write(src, "a.jpg", "photo A"), src + "/missing.jpg", Write(src, "c.jpg", "photo C")};
  job.Seconds = 4;
  // The callback's total is 3 on each call and its last done value reaches 3.
  int lastProgress = 0;
  const TAlbumResult r = MakeAlbum(job, kViewer, [&](int done, int total) {
    EXPECT_EQ(total, 3);
    lastProgress = done;
  });
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();
  EXPECT_EQ(lastProgress, 3);
  const QString album = out + "/My Album/";
  EXPECT_EQ(r.AlbumFolder, album);
  EXPECT_EQ(r.ProgramPath, album + "My Album");
  EXPECT_EQ(r.IndexPath, album + "My Album.zabm");
  EXPECT_EQ(test::ContentsOrMissing(album + "My Album"), kViewer);
  // The expected mode is 0755: rwx for the owner, r-x for group and others.
  EXPECT_EQ(QFileInfo(album + "My Album").permissions() & 0x7077,  // owner, group, others (not "user")
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
  // Numbers of failed copies are skipped; the music without extension does not take photo 1's name.
  EXPECT_EQ(Decrypt(test::ContentsOrMissing(r.IndexPath), kAlbumScrambleKey),
            QByteArray("Album_0000001.mp3/div/Album_0000003.WAV/div///div//4//div//Album_0000001/div/"
                       "Album_0000003/div///div//"));
  EXPECT_EQ(test::ContentsOrMissing(album + "AlbumData/Album_0000001"), QByteArray("photo A"));
  EXPECT_EQ(test::ContentsOrMissing(album + "AlbumData/Album_0000003"), QByteArray("photo C"));
  EXPECT_EQ(test::ContentsOrMissing(album + "AlbumData/Album_0000001.mp3"), QByteArray("mp3 bytes"));
  EXPECT_EQ(test::ContentsOrMissing(album + "AlbumData/Album_0000003.WAV"), QByteArray("wav bytes"));
  // There are exactly four data files: the two copied photos and the two music files with
  // extensions.
  EXPECT_EQ(QDir(album + "AlbumData").entryList(QDir::Files).size(), 4);
  EXPECT_EQ(test::ContentsOrMissing(album + "Autorun.INF"), QByteArray("[autorun]\r\nOPEN=My Album\r\nICON=AUTORUN.ICO,0\r\n"));
  // The two failures are the missing photo and the music without an extension.
  EXPECT_EQ(r.FailedCopies, 2);
  EXPECT_TRUE(r.Message.startsWith(out + "/My Album 폴더에 앨범이 생성되었습니다."));
  EXPECT_TRUE(r.Message.contains("2개"));
}

TEST(MakeAlbum, StemRuleAndSecondsRange) {
  const QString src = test::NewFolder("src");
  const QString photo = Write(src, "p.jpg", "p");
  struct Case { const char* name; int seconds; const char* folder; const char* index; const char* secondsText; };
  // Seconds 0 and 99 come out as 1 and 10, and 7 is unchanged. One final ".exe" is dropped
  // whatever its case, and other suffixes are kept. The program file is named after the folder.
  const Case cases[] = {
      {"my.album", 0, "my.album", "my.album.zabm", "//1//"},
      {"Trip.exe", 99, "Trip", "Trip.zabm", "//10//"},
      {"x.exe.exe", 7, "x.exe", "x.exe.zabm", "//7//"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = test::NewFolder("out");
    TAlbumJob job{out + "/" + c.name, {photo}, {}, c.seconds};
    const TAlbumResult r = MakeAlbum(job, kViewer);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.ProgramPath, out + "/" + c.folder + "/" + c.folder);
    EXPECT_EQ(r.IndexPath, out + "/" + c.folder + "/" + c.index);
    EXPECT_TRUE(Decrypt(test::ContentsOrMissing(r.IndexPath), kAlbumScrambleKey).contains(c.secondsText));
  }
}

TEST(MakeAlbum, FailuresAreReportedAndLeaveNoIndex) {
  const QString src = test::NewFolder("src");
  const QString photo = Write(src, "p.jpg", "p");
  const QString blocker = Write(src, "plain-file", "x");
  // The message, and the cause on its second line where a folder or file could not be written.
  struct Case { QString name; QStringList photos; QByteArray viewer; const char* message; const char* cause = ""; };
  const QString out = test::NewFolder("out");
  // The cases in turn are no photos, only missing photos, an empty viewer, a save path under a
  // plain file, and a name that is only ".exe".
  const Case cases[] = {
      {out + "/a.exe", {}, kViewer, "파일을 추가 하십시오."},
      {out + "/b.exe", {src + "/gone1.jpg", src + "/gone2.jpg"}, kViewer, "앨범 생성이 실패 하였습니다."},
      {out + "/c.exe", {photo}, QByteArray(), "앨범을 제작할 수 없습니다."},
      {blocker + "/d.exe", {photo}, kViewer, "앨범 생성이 실패 하였습니다.", "저장할 곳의 경로에 폴더 대신 파일이 있습니다."},
      {out + "/.exe", {photo}, kViewer, "앨범 생성이 실패 하였습니다."},       // no name left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    TAlbumJob job{c.name, c.photos, {}, 3};
    const TAlbumResult r = MakeAlbum(job, c.viewer);
    EXPECT_FALSE(r.Ok);
    const QString cause = QString::fromUtf8(c.cause);
    EXPECT_EQ(r.Message.section('\n', 0, 0), QString::fromUtf8(c.message));
    // section('\n', 1) takes everything after the first line. For the blocked case that is the
    // cause followed by the AlbumData path under the blocking file, in brackets.
    EXPECT_EQ(r.Message.section('\n', 1), cause.isEmpty() ? QString() : cause + " (" + blocker + "/d/AlbumData/)")
        << r.Message.toStdString();
    // A failure may come before any index path is chosen, and where one is reported no file may be
    // left there.
    if (!r.IndexPath.isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(r.IndexPath));
    }
  }
}

// A damaged photo goes into the album byte for byte, as the viewer shows what can be
// read of it, and the user hears which photos those are.
TEST(MakeAlbum, DamagedPhotosGoInAndAreNamed) {
  const QString src = test::NewFolder("albumdamaged");
  const QString out = test::NewFolder("albumdamagedout");
  const QString good = src + "/good.jpg", cut = src + "/cut.jpg";
  ASSERT_NO_FATAL_FAILURE(test::WriteCutJpeg(cut, good));
  const QString outOfStep = test::DataPath("damaged/restart-markers-out-of-step.jpg");
  TAlbumJob job;
  job.SaveName = out + "/trip";
  job.Photos = {good, cut, outOfStep};
  const TAlbumResult r = MakeAlbum(job, kViewer);
  ASSERT_TRUE(r.Ok) << r.Message.toStdString();
  // All three photos count as copied, and the two damaged ones are also listed in Partial in job
  // order.
  EXPECT_EQ(r.PhotosCopied, 3);
  EXPECT_EQ(r.Partial, (QStringList{cut, outOfStep}));
  // The cut photo is second in the job, so its copy is Album_0000002, equal byte for byte to the
  // source.
  EXPECT_EQ(test::ContentsOrMissing(r.AlbumFolder + "AlbumData/Album_0000002"), test::ContentsOrMissing(cut));
  // The message is the creation line, a blank line, the note on partly read photos, another blank
  // line, then one damaged path per line.
  EXPECT_EQ(r.Message, out + "/trip 폴더에 앨범이 생성되었습니다.\n\n다음 사진은 손상되어 읽을 수 있는 부분만 넣었습니다.\n\n" +
                           cut + "\n" + outOfStep);
}
