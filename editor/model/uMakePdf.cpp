// MakePdf: each photo is read and JPEG-encoded as the next page (the one-page PDF's
// quality), then the whole file is written in one atomic step.
#include "uMakePdf.h"

#include "PictureFile.h"
#include "uDamagedPhotos.h"

namespace zant {

QString PdfCreatorText() { return QStringLiteral("ZantPhotoEditor by support@zantphoto.example"); }

TPdfResult MakePdf(const QStringList& photos, const TPdfJob& job,
                   const std::function<void(int done, int total)>& progress, const TStopFlag* stop) {
  TPdfResult result;
  if (photos.isEmpty()) {
    result.Message = QStringLiteral("PDF 로 만들 사진이 없습니다.");
    return result;
  }
  // The same JPEG quality as the editor's one-page PDF.
  TJpegPdfWriter writer(100);
  TBitmap32 photo;
  const int total = int(photos.size());
  for (int i = 0; i < total; ++i) {
    const TLoadResult loaded = LoadPicture(photos[i], photo);
    QString error;
    if (!loaded.Ok) {
      result.Message = QStringLiteral("사진을 읽을 수 없어 PDF 파일을 만들지 않았습니다.\n%1\n%2")
                           .arg(photos[i], loaded.Error);
      return result;
    }
    if (loaded.Damaged) result.Partial << photos[i];
    if (!writer.AddPage(photo, &error)) {
      result.Message = QStringLiteral("PDF 파일 저장이 실패 하였습니다.\n%1").arg(error);
      return result;
    }
    if (progress) progress(i + 1, total);
    if (StopRequested(stop)) {
      result.Stopped = true;
      result.Message = QStringLiteral("PDF 파일 만들기를 중단했습니다.");
      return result;
    }
  }
  const TPdfInfo info{job.Title.trimmed(), job.Author.trimmed(), job.Subject.trimmed(), PdfCreatorText(),
                      PdfCreatorText()};
  QString error;
  if (!writer.Save(job.FileName, info, &error)) {
    result.Message = QStringLiteral("PDF 파일 저장이 실패 하였습니다.\n%1").arg(error);
    return result;
  }
  result.Ok = true;
  result.Message = QStringLiteral("PDF 생성 \"완료\"");
  if (!result.Partial.isEmpty()) result.Message += QStringLiteral("\n\n") + PartlyReadPhotosText(result.Partial);
  return result;
}

}  // namespace zant
