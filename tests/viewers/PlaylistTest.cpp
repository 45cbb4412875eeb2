// The background-music playlist: tracks follow each other and start over, files that
// cannot be played are passed over, and the music stops only after a round of failures.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "AlbumFixtures.h"
#include "ZantTestSupport.h"
#include "uAlbumPlaylist.h"

using namespace zant;
using namespace zant::viewers;

TEST(AlbumPlaylist, PlaysInTurnSkipsWhatCannotPlayAndStartsOver) {
  test::TFakeSound sound;
  const QString folder = test::NewFolder("music");
  TAlbumPlaylist playlist;
  playlist.FMusicList = {test::WriteWav(folder, "one.wav"), test::WriteWav(folder, "song.wma"),
                         test::WriteBytes(folder, "broken.MP3", "not a song"), test::WriteWav(folder, "two.WAV")};
  ASSERT_TRUE(playlist.PlayFrom(0));
  EXPECT_EQ(playlist.FMusicIndex, 0);
  // The end of track 0 skips the wma entry and the broken file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return playlist.FMusicIndex == 3; }, zant::test::kHangMs));
  // The end of track 3 starts over with the first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return playlist.FMusicIndex == 0 && sound.Started >= 3; }, zant::test::kHangMs));
  playlist.Close();
  EXPECT_FALSE(playlist.IsPlaying());
}

TEST(AlbumPlaylist, AWholeRoundOfFailuresStopsTheMusic) {
  test::TFakeSound sound;
  const QString folder = test::NewFolder("music");
  TAlbumPlaylist playlist;
  EXPECT_FALSE(playlist.PlayFrom(0));  // nothing listed
  playlist.FMusicList = {test::WriteBytes(folder, "a.mp3", "x"), folder + "/missing.wav",
                         test::WriteWav(folder, "b.ogg")};
  EXPECT_FALSE(playlist.PlayFrom(1));
  EXPECT_FALSE(playlist.IsPlaying());
  EXPECT_EQ(sound.Started, 0);
}
