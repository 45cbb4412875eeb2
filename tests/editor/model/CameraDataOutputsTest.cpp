// What the editor writes per photo keeps that photo's camera data: the album's copies are
// the photos as the camera wrote them, and the edited JPEG copies the basket hands to the
// output makers (and saves) carry the camera, the date taken, orientation 1 and the
// written size. Read back by exiftool, for a camera JPEG and a camera TIFF alike.
#include <gtest/gtest.h>

#include <QFile>

#include "CameraPhotos.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "uBasketItem.h"
#include "uCanvasDocument.h"
#include "uMakeAlbum.h"
#include "uPictureFiles.h"

using namespace zant;

namespace {

struct TSource {
  const char* Name;
  bool (*Write)(const QString& path, int orientation);
};

bool WriteJpeg(const QString& path, int orientation) { return test::WriteCameraJpeg(path, orientation); }

const TSource kSources[] = {{"camera.jpg", WriteJpeg}, {"camera.tif", test::WriteCameraTiff}};

const QStringList kCameraTags = {"Make", "Model", "DateTimeOriginal"};

}  // namespace

TEST(CameraDataOutputs, EveryPerPhotoOutputKeepsItsPhotosCamera) {
  const QString src = test::NewFolder("src");
  QStringList photos;
  for (const TSource& s : kSources) {
    photos << src + "/" + s.Name;
    ASSERT_TRUE(s.Write(photos.back(), 6)) << s.Name;  // stored turned: the outputs must not turn it twice
  }
  const QStringList camera = {test::kCameraMake, test::kCameraModel, test::kCameraTaken};

  // The album's copies: the photos byte for byte, so their camera data and their
  // orientation stay as the camera wrote them, and the viewer reads them upright.
  TAlbumJob job;
  job.SaveName = test::NewFolder("album") + "/Trip";
  job.Photos = photos;
  const TAlbumResult album = MakeAlbum(job, QByteArray("viewer program"));
  ASSERT_TRUE(album.Ok) << album.Message.toStdString();

  // The edited JPEG copy, the way the basket writes it for the makers and its saves.
  const QString edited = test::NewFolder("edited");
  for (qsizetype i = 0; i < photos.size(); ++i) {
    SCOPED_TRACE(photos[i].toStdString());
    const QString copy = album.AlbumFolder + QStringLiteral("AlbumData/Album_%1").arg(i + 1, 7, 10, QLatin1Char('0'));
    EXPECT_EQ(test::ContentsOrMissing(copy), test::ContentsOrMissing(photos[i]));
    EXPECT_EQ(test::ExifTool(copy, kCameraTags), camera);
    TBitmap32 shown;
    ASSERT_TRUE(LoadPicture(copy, shown).Ok);
    QString why;
    EXPECT_TRUE(test::ShowsUprightBlocks(shown, &why)) << why.toStdString();

    TCanvasDocument doc;
    TBasketItem item;
    ASSERT_TRUE(doc.LoadFromBasketItem(photos[i], item).isEmpty());
    TBitmap32 flat;
    ASSERT_TRUE(doc.FlattenTo(flat));
    const QString out = edited + QStringLiteral("/%1.jpg").arg(i);
    ASSERT_TRUE(SavePhotoByExt(flat, out, ".jpg", 0, doc.SourcePhoto()));
    const QStringList written = {"Orientation", "ExifImageWidth", "ExifImageHeight"};
    EXPECT_EQ(test::ExifTool(out, kCameraTags + written), camera + QStringList({"1", "32", "48"}));
    TBitmap32 back;
    ASSERT_TRUE(LoadPicture(out, back).Ok);
    EXPECT_TRUE(test::ShowsUprightBlocks(back, &why)) << why.toStdString();
  }
}
