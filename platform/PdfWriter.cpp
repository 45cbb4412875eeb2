// The page-at-a-time PDF writer: pages are JPEG-encoded as they come, and the file is
// assembled and written in one atomic step at the end.
#include <vector>

#include "CodecPrivate.h"
#include "FileUtil.h"
#include "PictureFile.h"

namespace zant {

struct TJpegPdfWriter::TPages {
  std::vector<codec::TPdfJpegPage> List;
};

TJpegPdfWriter::~TJpegPdfWriter() = default;

int TJpegPdfWriter::PageCount() const { return FPages ? int(FPages->List.size()) : 0; }

bool TJpegPdfWriter::AddPage(const TBitmap32& picture, QString* error) {
  QString message;
  if (picture.Empty()) {
    if (error) *error = QStringLiteral("PDF 파일의 한 페이지에 사진이 없습니다.");
    return false;
  }
  codec::TPdfJpegPage page{QByteArray(), picture.Width(), picture.Height()};
  if (!codec::WriteJpeg(picture, FQuality, 0, 0, page.Jpeg, message)) {
    // The encoder's message is its library's English; the page's failure is what helps.
    if (error) *error = QStringLiteral("PDF 페이지의 사진을 JPEG 으로 만들 수 없습니다.");
    return false;
  }
  if (!FPages) FPages = std::make_shared<TPages>();
  FPages->List.push_back(std::move(page));
  return true;
}

bool TJpegPdfWriter::Save(const QString& fileName, const TPdfInfo& info, QString* error) const {
  QByteArray data;
  QString message;
  if (!codec::WritePdfPages(FPages ? FPages->List : std::vector<codec::TPdfJpegPage>{}, info, data, message)) {
    if (error) *error = QStringLiteral("PDF 파일을 만들 수 없습니다. (%1)").arg(message);
    return false;
  }
  return WriteFileAtomically(fileName, data, error);
}

}  // namespace zant
