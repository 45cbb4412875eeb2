/*
 * Wraps one TMusicPlayer. When it reports Finished, the next entry is tried, and PlayFrom walks
 * forward round the list until some file plays.
 */
#include "uAlbumPlaylist.h"

#include <QFileInfo>

namespace zant::viewers {

TAlbumPlaylist::TAlbumPlaylist(QObject* parent) : QObject(parent) {
  connect(&FPlayer, &TMusicPlayer::Finished, this, &TAlbumPlaylist::MediaPlayerNotify);
}

bool TAlbumPlaylist::PlayMusic(const QString& path) {
  const QFileInfo info(path);
  const QString ext = info.suffix().toUpper();
  if (!info.isFile() || (ext != QLatin1String("MP3") && ext != QLatin1String("WAV"))) return false;
  return FPlayer.Play(path);
}

bool TAlbumPlaylist::PlayFrom(int index) {
  const int count = int(FMusicList.size());
  if (count == 0) return false;
  for (int tried = 0; tried < count; ++tried) {
    // The double modulo keeps a negative start in range, e.g. index -1 with count 3 gives 2.
    const int i = ((index + tried) % count + count) % count;
    if (PlayMusic(FMusicList[i])) {
      FMusicIndex = i;
      return true;
    }
  }
  // No entry played, so the player is closed and the music is silent.
  FPlayer.Close();
  return false;
}

void TAlbumPlaylist::MediaPlayerNotify() {
  if (!FMusicList.isEmpty()) PlayFrom(FMusicIndex + 1);
}

void TAlbumPlaylist::Close() { FPlayer.Close(); }

}  // namespace zant::viewers
