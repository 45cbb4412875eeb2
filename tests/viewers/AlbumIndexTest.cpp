// The viewers' side of the album package: cutting the index text, finding items without
// regard to letter case, refusing names that leave the data folder, and reading back a
// package the editor's maker wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "UEncrypt.h"
#include "ZantTestSupport.h"
#include "uAlbumIndex.h"
#include "uMakeAlbum.h"

using namespace zant;
using namespace zant::viewers;

namespace {

QString Write(const QString& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder + "/" + name;
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

struct CutCase { const char* source; const char* separator; const char* token; const char* rest; };

}  // namespace

TEST(AlbumIndex, CutTokenTakesTheFirstSeparatorFromTheLeft) {
  const CutCase cases[] = {
      {"a/div/b/div/", "/div/", "a", "b/div/"},
      {"//div//3//div//", "//div//", "", "3//div//"},
      {"no separator", "/div/", "no separator", ""},
      {"", "/div/", "", ""},
      {"x/DIV/y/div/z", "/div/", "x/DIV/y", "z"},  // case-sensitive
      {"a///div//b", "//div//", "a/", "b"},         // the first occurrence, not the longest
  };
  for (const CutCase& c : cases) {
    QByteArray source = c.source, token = "old";
    CutToken(source, c.separator, token);
    EXPECT_EQ(token, QByteArray(c.token)) << c.source;
    EXPECT_EQ(source, QByteArray(c.rest)) << c.source;
  }
}

TEST(AlbumIndex, ItemsAreFoundIgnoringCaseAndKeptInsideTheDataFolder) {
  const QString album = test::NewFolder("album");
  const QString data = album + "/AlbumData";
  QDir().mkpath(data);
  Write(data, "Album_0000001", "p1");
  Write(data, "ALBUM_0000002", "p2");
  Write(data, "Album_0000001.MP3", "m1");
  Write(album, "secret", "outside the data folder");
  QDir().mkpath(data + "/Album_0000009");  // a folder is no photo
  const QByteArray text =
      "album_0000001.mp3/div/Album_0000004.wav/div///div//7//div//"
      "Album_0000001/div//div/album_0000002/div/../secret/div/..//div/sub/x/div/a\\b/div/Album_0000009/div///div//";
  const TAlbumContents c = ParseAlbumIndex(text, data);
  EXPECT_EQ(c.Music, QStringList({data + "/Album_0000001.MP3"}));
  EXPECT_EQ(c.Seconds, 7);
  EXPECT_EQ(c.Photos, QStringList({data + "/Album_0000001", data + "/ALBUM_0000002"}));
}

TEST(AlbumIndex, SecondsFieldIsANumberInRange) {
  struct { const char* field; int seconds; } cases[] = {
      {"3", 3}, {"1", 1}, {"10", 10}, {"0", 1}, {"-4", 1}, {"11", 10}, {"99999999999", 3}, {"x", 3}, {"", 3},
  };
  for (const auto& c : cases) {
    const QByteArray text = QByteArray("//div//") + c.field + "//div////div//";
    EXPECT_EQ(ParseAlbumIndex(text, QString()).Seconds, c.seconds) << c.field;
  }
}

TEST(AlbumIndex, DamagedOrForeignIndexesGiveEmptyLists) {
  const QString album = test::NewFolder("album");
  Write(album, "viewer", "program");
  QDir().mkpath(album + "/AlbumData");
  Write(album + "/AlbumData", "Album_0000001", "p");
  TAlbumContents c;
  QString indexName;
  EXPECT_EQ(LoadAlbumIndex(album + "/viewer", c, &indexName), TAlbumLoad::IndexMissing);
  EXPECT_EQ(indexName, QString("viewer.zabm"));
  // Scrambled with another key: the text has no separators and names no file.
  Write(album, "viewer.zabm", Encrypt("//div//3//div//Album_0000001/div///div//", 1234));
  EXPECT_EQ(LoadAlbumIndex(album + "/viewer", c), TAlbumLoad::Loaded);
  EXPECT_TRUE(c.Photos.isEmpty());
  // Bytes of every value, and separators in odd places.
  QByteArray noise;
  for (int i = 0; i < 4096; ++i) noise.append(char((i * 7919) % 251));
  for (const QByteArray& text : {noise, QByteArray("//div////div////div////div//"), QByteArray("/div//div/"),
                                 QByteArray(100000, '/')}) {
    Write(album, "viewer.zabm", Encrypt(text, kAlbumScrambleKey));
    EXPECT_EQ(LoadAlbumIndex(album + "/viewer", c), TAlbumLoad::Loaded);
    EXPECT_TRUE(c.Photos.isEmpty());
    EXPECT_TRUE(c.Music.isEmpty());
  }
}

TEST(AlbumIndex, PackageWrittenByTheMakerReadsBack) {
  const QString src = test::NewFolder("src");
  const QString out = test::NewFolder("out");
  TAlbumJob job;
  job.SaveName = out + "/my.album";
  job.Music = {Write(src, "one.mp3", "m1"), Write(src, "two.wav", "m2")};
  job.Photos = {Write(src, "a.jpg", "a"), Write(src, "b.jpg", "b")};
  job.Seconds = 3;
  const TAlbumResult made = MakeAlbum(job, "viewer bytes");
  ASSERT_TRUE(made.Ok);
  EXPECT_EQ(made.IndexPath, out + "/my.album/my.album.zabm");
  // The example text of the format, byte for byte, under the album key.
  QFile index(made.IndexPath);
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  EXPECT_EQ(Decrypt(index.readAll(), kAlbumScrambleKey),
            QByteArray("Album_0000001.mp3/div/Album_0000002.wav/div///div//3//div//Album_0000001/div/"
                       "Album_0000002/div///div//"));
  TAlbumContents c;
  ASSERT_EQ(LoadAlbumIndex(made.ProgramPath, c), TAlbumLoad::Loaded);
  const QString data = out + "/my.album/AlbumData/";
  EXPECT_EQ(c.Music, QStringList({data + "Album_0000001.mp3", data + "Album_0000002.wav"}));
  EXPECT_EQ(c.Seconds, 3);
  EXPECT_EQ(c.Photos, QStringList({data + "Album_0000001", data + "Album_0000002"}));
  // A viewer whose name the user changed looks for an index of the new name.
  QFile::rename(made.ProgramPath, out + "/my.album/renamed");
  EXPECT_EQ(LoadAlbumIndex(out + "/my.album/renamed", c), TAlbumLoad::IndexMissing);
  // Letter case of the index and the data folder does not matter.
  QFile::rename(made.IndexPath, out + "/my.album/RENAMED.ZABM");
  QDir().rename(out + "/my.album/AlbumData", out + "/my.album/albumdata");
  ASSERT_EQ(LoadAlbumIndex(out + "/my.album/renamed", c), TAlbumLoad::Loaded);
  EXPECT_EQ(c.Photos.size(), 2);
}
