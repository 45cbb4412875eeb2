// A small PDF writer for pictures: every page is as large as its picture (one pixel one
// point) and shows it as an embedded JPEG (DCTDecode), so nothing is decoded on the way.
#include <vector>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

// Builds the file in FOut and records the byte offset at which each object begins, so that Finish
// can write the cross-reference table.
class TPdfBuilder {
 public:
  // Starts object number n (objects are numbered in the order they are written).
  void Begin(int n) {
    // Numbers past the end grow the table. A number that is never begun stays at offset 0.
    if (int(FOffsets.size()) < n + 1) FOffsets.resize(size_t(n) + 1, 0);
    FOffsets[size_t(n)] = FOut.size();
    FOut += QByteArray::number(n) + " 0 obj\n";
  }
  void End() { FOut += "endobj\n"; }
  QByteArray& Out() { return FOut; }
  QByteArray Finish(int root, int info) {
    const qsizetype xref = FOut.size();
    const int count = int(FOffsets.size());
    FOut += "xref\n0 " + QByteArray::number(count) + "\n";
    // Entry 0 heads the free list with generation 65535. Each entry is 20 bytes, ending in "\r\n".
    FOut += "0000000000 65535 f\r\n";
    // Offsets are padded to ten digits; for example, 15 becomes 0000000015.
    for (int i = 1; i < count; ++i) FOut += QByteArray::number(FOffsets[size_t(i)]).rightJustified(10, '0') + " 00000 n\r\n";
    FOut += "trailer\n<< /Size " + QByteArray::number(count) + " /Root " + QByteArray::number(root) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\n";
    // startxref points at the "xref" keyword, whose offset was taken before the table was
    // appended.
    FOut += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return FOut;
  }

 private:
  // The second line is a comment of bytes above 127, which marks the file as binary.
  QByteArray FOut = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<qsizetype> FOffsets;
};

}  // namespace

QByteArray PdfTextString(const QString& text) {
  // UTF-16BE with its byte-order mark, as a hex string: any language, nothing to escape.
  QByteArray hex = "<FEFF";
  // Each UTF-16 unit becomes four hex digits: "Ab" gives <FEFF00410062>. Characters outside the
  // basic plane go out as their two surrogate units.
  for (const QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return hex + ">";
}

bool WritePdfPages(const std::vector<TPdfJpegPage>& pages, const TPdfInfo& info, QByteArray& out, QString& error) {
  if (pages.empty()) {
    error = QStringLiteral("저장할 페이지가 없습니다.");
    return false;
  }
  for (const TPdfJpegPage& page : pages) {
    if (page.Width <= 0 || page.Height <= 0 || page.Jpeg.isEmpty()) {
      error = QStringLiteral("PDF 파일의 한 페이지에 사진이 없습니다.");
      return false;
    }
  }
  // Objects: 1 catalogue, 2 page tree, 3 document information, then per page: page,
  // content, image.
  TPdfBuilder pdf;
  // Page i uses objects 4 + 3i, 5 + 3i and 6 + 3i; for example, the second page takes 7, 8 and 9.
  const int count = int(pages.size());
  pdf.Begin(1);
  pdf.Out() += "<< /Type /Catalog /Pages 2 0 R >>\n";
  pdf.End();
  pdf.Begin(2);
  QByteArray kids;
  // The kids must follow the same numbering as pageObject below, in page order.
  for (int i = 0; i < count; ++i) kids += QByteArray::number(4 + i * 3) + " 0 R ";
  pdf.Out() += "<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(count) + " >>\n";
  pdf.End();
  pdf.Begin(3);
  QByteArray fields;
  for (auto [key, value] : {std::pair{"Title", &info.Title}, std::pair{"Author", &info.Author},
                            std::pair{"Subject", &info.Subject}, std::pair{"Creator", &info.Creator},
                            std::pair{"Producer", &info.Producer}}) {
    // Only fields that are not empty are written; with none, the dictionary is "<< >>".
    if (!value->isEmpty()) fields += QByteArray(" /") + key + " " + PdfTextString(*value);
  }
  pdf.Out() += "<<" + fields + " >>\n";
  pdf.End();
  for (int i = 0; i < count; ++i) {
    const TPdfJpegPage& page = pages[size_t(i)];
    const int pageObject = 4 + i * 3, contentObject = pageObject + 1, imageObject = pageObject + 2;
    const QByteArray w = QByteArray::number(page.Width), h = QByteArray::number(page.Height);
    pdf.Begin(pageObject);
    pdf.Out() += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
                 QByteArray::number(imageObject) + " 0 R >> >> /Contents " + QByteArray::number(contentObject) +
                 " 0 R >>\n";
    pdf.End();
    // Scales the unit image square to w by h points at the origin. q and Q save and restore the
    // graphics state around it.
    const QByteArray content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    pdf.Begin(contentObject);
    pdf.Out() += "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream\n";
    pdf.End();
    pdf.Begin(imageObject);
    pdf.Out() += "<< /Type /XObject /Subtype /Image /Width " + w + " /Height " + h +
                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                 QByteArray::number(page.Jpeg.size()) + " >>\nstream\n";
    // The JPEG bytes go in unchanged. The newline before endstream lies outside /Length.
    pdf.Out() += page.Jpeg;
    pdf.Out() += "\nendstream\n";
    pdf.End();
  }
  // Object 1 is the catalogue and object 3 the document information, as written above.
  out = pdf.Finish(1, 3);
  return true;
}

// Encodes each picture as a JPEG at quality and stops at the first failure. An empty list reaches
// WritePdfPages, which refuses it.
bool WritePdf(const std::vector<const TBitmap32*>& pages, int quality, QByteArray& out, QString& error) {
  std::vector<TPdfJpegPage> encoded;
  for (const TBitmap32* picture : pages) {
    if (!picture || picture->Empty()) {
      error = QStringLiteral("PDF 파일의 한 페이지에 사진이 없습니다.");
      return false;
    }
    // Pixel sizes become page sizes in points.
    TPdfJpegPage page{QByteArray(), picture->Width(), picture->Height()};
    if (!WriteJpeg(*picture, quality, 0, 0, page.Jpeg, error)) return false;
    encoded.push_back(std::move(page));
  }
  return WritePdfPages(encoded, TPdfInfo{}, out, error);
}

}  // namespace zant::codec
