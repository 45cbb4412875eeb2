// Every maker asked to stop part way (the window closed during the run) leaves the
// output folder exactly as it was: no new file, no temporary, an older file of the same
// name byte for byte. The stop is asked from the maker's own first progress report, so
// the run is always part way when it sees it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "PictureFile.h"
#include "VideoEncoder.h"
#include "ZantTestSupport.h"
#include "uMakeAlbum.h"
#include "uMakeAnimatedGif.h"
#include "uMakeHtmlFiles.h"
#include "uMakePdf.h"
#include "uMakePhotoToVideo.h"

using namespace zant;

namespace {

// Every file and folder under folder, hidden ones too, with each file's bytes.
QStringList Snapshot(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    const QByteArray bytes = QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : "<folder>";
    entries << QDir(folder).relativeFilePath(path) + " = " + QString::number(qHash(bytes));
  }
  entries.sort();
  return entries;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

using TProgress = std::function<void(int, int)>;
// Runs one maker over photos into out; returns whether it says it was stopped.
using TStoppableMaker =
    std::function<bool(const QStringList& photos, const QString& out, const TProgress& progress, TStopFlag& stop)>;

struct StopCase {
  const char* name;
  const char* oldFile;  // an older output of the same name, kept through the stopped run
  TStoppableMaker run;
};

const StopCase kStopCases[] = {
    {"gif", "show.gif",
     [](const QStringList& photos, const QString& out, const TProgress& progress, TStopFlag& stop) {
       TGifJob job;
       job.FileName = out + "/show.gif";
       job.Width = job.Height = 32;
       job.Transition = TTransitionChoice::None;
       return MakeAnimatedGif(photos, job, progress, &stop).Stopped;
     }},
    {"pdf", "book.pdf",
     [](const QStringList& photos, const QString& out, const TProgress& progress, TStopFlag& stop) {
       return MakePdf(photos, TPdfJob{out + "/book.pdf", "t", "a", "s"}, progress, &stop).Stopped;
     }},
    {"html", "p0.html",
     [](const QStringList& photos, const QString& out, const TProgress& progress, TStopFlag& stop) {
       const TAsciiMetrics metrics{8, 0, 4};
       int pages = 0;
       return MakeHtmlFiles(
                  photos, out + "/", false, TAsciiFont(),
                  [&](const TBitmap32&, const QString&) { progress(++pages, int(photos.size())); }, &metrics, &stop)
           .Stopped;
     }},
    {"album", "Trip",  // beside the new album, whose folder goes whole
     [](const QStringList& photos, const QString& out, const TProgress& progress, TStopFlag& stop) {
       return MakeAlbum(TAlbumJob{out + "/New.exe", photos, {}, 3}, QByteArray("viewer"), progress, &stop).Stopped;
     }},
    {"video", "clip.flv",
     [](const QStringList& photos, const QString& out, const TProgress& progress, TStopFlag& stop) {
       TMakePhotoToVideo maker;
       maker.Setup(out + "/clip.flv", true, 64, 48, 300, 1, false, 1, nullptr, {}, progress);
       EXPECT_FALSE(maker.Execute(photos, {}, &stop));
       return maker.Stopped();
     }},
};

}  // namespace

TEST(MakerStop, StoppedPartWayLeavesTheFolderAsItWas) {
  const QString src = test::NewFolder("stopsrc");
  QStringList photos;
  for (int i = 0; i < 3; ++i) {
    TBitmap32 b(40 + 8 * i, 30);
    b.Clear(Color32(uint8_t(70 * i), 120, 200));
    photos << src + QStringLiteral("/p%1.png").arg(i);
    ASSERT_TRUE(SavePicture(b, photos.back()));
  }
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    if (QString(c.name) == "video" && !TVideoEncoder::Mp3EncoderAvailable()) continue;
    const QString out = test::NewFolder(c.name);
    WriteBytes(out + "/" + c.oldFile, "an older file of that name");
    const QStringList before = Snapshot(out);
    TStopFlag stop{false};
    int reports = 0;
    const bool stopped = c.run(photos, out, [&](int, int) { stop = ++reports == 1; }, stop);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(reports, 1);  // nothing more is made once the stop is seen
    EXPECT_EQ(Snapshot(out), before);
  }
}

// A stopped or failed album run in an album folder that was there takes back only the
// files it added; the user's own files and the copies it replaced stay.
TEST(MakerStop, AlbumInAnExistingFolderLosesOnlyWhatTheRunAdded) {
  const QString src = test::NewFolder("albumsrc");
  const QString out = test::NewFolder("albumout");
  const QStringList photos = {src + "/a.jpg", src + "/b.jpg"};
  WriteBytes(photos[0], "photo A");
  WriteBytes(photos[1], "photo B");
  ASSERT_TRUE(QDir().mkpath(out + "/Trip/AlbumData"));
  WriteBytes(out + "/Trip/notes.txt", "mine");
  WriteBytes(out + "/Trip/AlbumData/Album_0000001", "an older copy");
  TStopFlag stop{false};
  const TAlbumResult r = MakeAlbum(TAlbumJob{out + "/Trip.exe", photos, {}, 3}, QByteArray("viewer"),
                                   [&](int, int) { stop = true; }, &stop);
  EXPECT_TRUE(r.Stopped);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(Snapshot(out + "/Trip"), QStringList({"AlbumData = " + QString::number(qHash(QByteArray("<folder>"))),
                                                  "AlbumData/Album_0000001 = " +
                                                      QString::number(qHash(QByteArray("photo A"))),
                                                  "notes.txt = " + QString::number(qHash(QByteArray("mine")))}));

  // A run that copies no photo fails the same way: nothing of it stays.
  const TAlbumResult failed =
      MakeAlbum(TAlbumJob{out + "/Gone.exe", {src + "/missing.jpg"}, {}, 3}, QByteArray("viewer"));
  EXPECT_FALSE(failed.Ok);
  EXPECT_FALSE(failed.Stopped);
  EXPECT_FALSE(QFileInfo::exists(out + "/Gone"));
}
