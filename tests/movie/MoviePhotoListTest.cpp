// The movie maker's photo list without its window: the order kept, duplicates counted,
// rows removed, and a folder's photos added in the suite's listing order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ZantTestSupport.h"
#include "uMoviePhotoList.h"

using zant::movie::TMoviePhotoList;

namespace {

TEST(MoviePhotoList, KeepsTheOrderAddedCountsDuplicatesAndRemovesRows) {
  TMoviePhotoList list;
  int changes = 0;
  QObject::connect(&list, &TMoviePhotoList::Changed, [&] { ++changes; });
  EXPECT_EQ(list.Add({"/p/b.jpg", "/p/a.jpg", "/p/b.jpg"}), 1);
  EXPECT_EQ(list.Add({"/p/a.jpg", "/p/A.jpg"}), 1);  // the exact path, letter case counted
  EXPECT_EQ(list.Photos(), (QStringList{"/p/b.jpg", "/p/a.jpg", "/p/A.jpg"}));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(list.Add({"/p/a.jpg"}), 1);
  EXPECT_EQ(changes, 2);  // nothing added: no change

  EXPECT_TRUE(list.Remove({2, 0, 2, 7, -1}));
  EXPECT_EQ(list.Photos(), QStringList{"/p/a.jpg"});
  EXPECT_FALSE(list.Remove({5}));
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(list.Contains("/p/a.jpg"));
  EXPECT_FALSE(list.Contains("/p/A.jpg"));
}

TEST(MoviePhotoList, AddsAFoldersPhotosInListingOrder) {
  const QString dir = zant::test::NewFolder("photos");
  for (const char* name : {"IMG_10.JPG", "사진.jpg", "IMG_2.jpg", "a.Jpg", "notes.txt"}) {
    QFile f(dir + "/" + QString::fromUtf8(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TMoviePhotoList list;
  EXPECT_EQ(list.AddFolder(dir), 0);
  EXPECT_EQ(list.Photos(), (QStringList{dir + "/a.Jpg", dir + "/IMG_2.jpg", dir + "/IMG_10.JPG",
                                        dir + QStringLiteral("/사진.jpg")}));
  EXPECT_EQ(list.AddFolder(dir + "/"), 4);
}

}  // namespace
