// The background music of an album: the music files play one after another and the list
// starts over after the last, for as long as the album runs. A file that cannot be played
// is passed over; the music stops only when a whole round of files failed.
#pragma once

#include <QObject>
#include <QStringList>

#include "MusicPlayer.h"

namespace zant::viewers {

class TAlbumPlaylist : public QObject {
  Q_OBJECT
 public:
  explicit TAlbumPlaylist(QObject* parent = nullptr);

  QStringList FMusicList;  // full paths, in album order
  int FMusicIndex = 0;     // the file playing (or last tried)

  // Plays one file when it exists and its extension is ".mp3" or ".wav" (any case);
  // false when it is not played.
  bool PlayMusic(const QString& path);
  // Plays entry index, or the first playable one after it (wrapping round); false, and
  // silence, when no entry of the list can be played.
  bool PlayFrom(int index);
  // The track ended: the next one plays.
  void MediaPlayerNotify();
  void Close();
  bool IsPlaying() const { return FPlayer.IsPlaying(); }

 private:
  TMusicPlayer FPlayer;
};

}  // namespace zant::viewers
