// One wording of each failure in every program: a pipe, a folder, a device, an empty file
// and a damaged one, given to each reader the programs open photos with, are said in the
// words LoadFailureText gives their kind, and no reader waits on the pipe.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>

#include "Errors.h"
#include "PictureFile.h"
#include "ZantTestSupport.h"
#include "pqGR32_JPEG.h"
#include "uPhotoThumbnail.h"
#include "uUnreadPhotos.h"

namespace zant {
namespace {

QString Told(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return UserErrorText(e);
  }
  return QString();
}

struct TReader {
  const char* name;
  std::function<QString(const QString& file)> say;  // what the user reads for file
};

TEST(FileFailureWords, EveryReaderSaysEachFailureAlike) {
  const QString folder = test::NewFolder("failing");
  // Every file is named as a photo: the lists take them by their names.
  const QString pipe = folder + "/pipe.jpg", empty = folder + "/empty.jpg", damaged = folder + "/damaged.jpg",
                directory = folder + "/folder.jpg";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);  // no writer ever comes
  test::WriteBytes(empty, "");
  test::WriteBytes(damaged, QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(200, '\x5a'));
  ASSERT_TRUE(QDir().mkpath(directory));
  const struct {
    const char* name;
    QString file;
    const char* words;  // the one wording of its failure
  } files[] = {
      {"a pipe", pipe, "파일이 아니라 폴더나 장치, 파이프입니다"},
      {"a folder", directory, "파일이 아니라 폴더나 장치, 파이프입니다"},
      {"a device", QStringLiteral("/dev/null"), "파일이 아니라 폴더나 장치, 파이프입니다"},
      {"an empty file", empty, "파일이 비어 있습니다"},
      {"a damaged file", damaged, "파일이 손상되어 사진을 읽을 수 없습니다"},
  };
  const TReader readers[] = {
      // The viewers, story, the batch editor, the frame maker and attach's other formats.
      {"LoadPicture",
       [](const QString& f) {
         TBitmap32 b;
         return LoadPicture(f, b).Error;
       }},
      // The basket's, story's and attach's photo lists.
      {"LoadPhotoThumbnail",
       [](const QString& f) {
         TBitmap32 b;
         return LoadPhotoThumbnail(f, 64, 64, b);
       }},
      // The editor's ".jpg" reader.
      {"LoadJPEG",
       [](const QString& f) {
         TBitmap32 b;
         return Told([&] { LoadJPEG(&b, f); });
       }},
      // The makers' lists of the photos they left out.
      {"UnreadReason",
       [](const QString& f) {
         TBitmap32 b;
         return UnreadReason(f, LoadPicture(f, b).Failure);
       }},
  };
  for (const auto& file : files) {
    for (const TReader& reader : readers) {
      SCOPED_TRACE(std::string(file.name) + " through " + reader.name);
      const QString told = reader.say(file.file);
      EXPECT_TRUE(told.contains(QString::fromUtf8(file.words))) << told.toStdString();
    }
  }
}

}  // namespace
}  // namespace zant
