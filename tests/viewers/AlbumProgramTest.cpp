// The viewer programs the editor carries: written into a package, byte for byte and
// executable, they start from there without any path into the build tree.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "AlbumFixtures.h"
#include "AlbumPrograms.h"
#include "ZantTestSupport.h"

using namespace zant;

TEST(AlbumPrograms, BothViewersAreCarriedAndRunFromAPackage) {
  const QByteArray slide = AlbumViewerProgram(TAlbumViewer::Slide);
  const QByteArray page = AlbumViewerProgram(TAlbumViewer::Page);
  ASSERT_TRUE(slide.startsWith("\x7F" "ELF"));
  ASSERT_TRUE(page.startsWith("\x7F" "ELF"));
  EXPECT_NE(slide, page);
  // The carried programs are the ones built last (a stale copy would hide a change).
  for (const auto& [bytes, name] : {std::pair{slide, "/ZantAlbum"}, std::pair{page, "/ZantAlbum_page"}}) {
    QFile built(QStringLiteral(ZANT_ALBUM_PROGRAMS_DIR) + name);
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(built.readAll() == bytes) << name;
  }

  for (const QByteArray& program : {slide, page}) {
    const test::TAlbumFixture album = test::MakeAlbumPackage(2, {}, 1, 40, 30, program);
    QFile written(album.ProgramPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), program);
    EXPECT_TRUE(QFileInfo(album.ProgramPath).isExecutable());

    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (!readelf.isEmpty()) {
      QProcess dyn;
      dyn.start(readelf, {QStringLiteral("-d"), album.ProgramPath});
      ASSERT_TRUE(dyn.waitForFinished(zant::test::kHangMs));
      const QByteArray table = dyn.readAllStandardOutput();
      EXPECT_TRUE(table.contains("NEEDED"));
      // No search path into this build or its sources, and no empty entry (which would
      // mean the folder the viewer is started from). A sanitizer build may carry the
      // compiler's own runtime folder, which is no part of the package either way.
      for (const QByteArray& line : table.split('\n')) {
        if (!line.contains("RPATH") && !line.contains("RUNPATH")) continue;
        const QByteArray list = line.mid(line.indexOf('[') + 1, line.lastIndexOf(']') - line.indexOf('[') - 1);
        for (const QByteArray& entry : list.split(':')) {
          EXPECT_TRUE(entry.startsWith('/')) << line.toStdString();
          EXPECT_FALSE(entry.startsWith(ZANT_SOURCE_TREE)) << line.toStdString();
          EXPECT_FALSE(entry.startsWith(ZANT_BUILD_TREE)) << line.toStdString();
        }
      }
    }

    // Started from the package it finds its album and keeps running (a program that
    // cannot load ends at once with status 127).
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(album.Folder);
    run.start(album.ProgramPath, {});
    ASSERT_TRUE(run.waitForStarted(zant::test::kHangMs));
    EXPECT_FALSE(run.waitForFinished(1000)) << run.readAllStandardError().toStdString();
    run.kill();
    run.waitForFinished(zant::test::kHangMs);
  }
}
