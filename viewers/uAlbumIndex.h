// Reading an album package from the viewer's side: the index beside the running program,
// unscrambled and cut into its music list, seconds per picture and photo list, each item
// found in the data folder. Both album viewers read their album through this.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zant::viewers {

// The viewers' token cutter: the first Separator in Source (case-sensitive, from the
// left); Token := the text before it, Source := the text after it. Without one, Token :=
// Source and Source := empty.
void CutToken(QByteArray& Source, const QByteArray& Separator, QByteArray& Token);

struct TAlbumContents {
  QStringList Music;   // full paths of the music files that exist, in index order
  int Seconds = 2;     // seconds per picture, 1..10
  QStringList Photos;  // full paths of the photos that exist, in index order
};

// Cuts a plain (unscrambled) index text. Items are looked up in dataFolder without
// regard to letter case; missing ones, and names that would leave the folder (path
// separators, "." or ".."), are left out. A seconds field that is no number gives 3;
// numbers outside 1..10 are clamped.
TAlbumContents ParseAlbumIndex(QByteArray text, const QString& dataFolder);

enum class TAlbumLoad { Loaded, IndexMissing };

// Reads the album of the viewer program at programPath: its index (the program's file
// name + ".zabm") and data folder beside it, both found without regard to letter case.
// indexName receives the index file name the viewer looked for.
[[nodiscard]] TAlbumLoad LoadAlbumIndex(const QString& programPath, TAlbumContents& contents, QString* indexName = nullptr);

}  // namespace zant::viewers
