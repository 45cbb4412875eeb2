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
    if (error) *error = QStringLiteral("A page of the PDF file has no picture.");
    return false;
  }
  codec::TPdfJpegPage page{QByteArray(), picture.Width(), picture.Height()};
  if (!codec::WriteJpeg(picture, FQuality, 0, 0, page.Jpeg, message)) {
    if (error) *error = message;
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
    if (error) *error = message;
    return false;
  }
  if (!WriteFileAtomically(fileName, data)) {
    if (error) *error = QStringLiteral("The PDF file could not be written: %1").arg(fileName);
    return false;
  }
  return true;
}

}  // namespace zant
