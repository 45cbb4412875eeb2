// The names inside an album package, shared by the editor's album maker and the two album
// viewers so that both sides agree: the package folder and the viewer program are named
// by the album's stem, the data folder holds numbered copies, and the index sits beside
// the program under the program's own name plus ".zabm".
#pragma once

#include <QString>

namespace zant {

// The data folder of a package, below the album folder.
inline constexpr char kAlbumDataFolder[] = "AlbumData";
// Appended to the viewer program's file name to name its index.
inline constexpr char kAlbumIndexExt[] = ".zabm";
// The separators of the index text: between items, and between the three parts.
inline constexpr char kAlbumItemSeparator[] = "/div/";
inline constexpr char kAlbumPartSeparator[] = "//div//";
// Seconds per picture the maker writes and the viewers accept.
constexpr int kAlbumMinSeconds = 1;
constexpr int kAlbumMaxSeconds = 10;

// The album's stem: the chosen file name without a trailing ".exe" in any letter case
// ("My Album.EXE" -> "My Album", "my.album" -> "my.album"); folders are dropped.
QString AlbumStem(const QString& chosenName);
// The index file name for a viewer program file name ("my.album" -> "my.album.zabm").
QString AlbumIndexName(const QString& programFileName);
// "Album_" + k in at least seven digits + ext ("Album_0000012.mp3").
QString AlbumItemName(int k, const QString& ext = QString());

}  // namespace zant
