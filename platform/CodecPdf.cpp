// A small PDF writer for pictures: every page is as large as its picture (one pixel one
// point) and shows it as an embedded JPEG (DCTDecode), so nothing is decoded on the way.
#include <vector>

#include "CodecPrivate.h"

namespace zant::codec {

namespace {

class TPdfBuilder {
 public:
  // Starts object number n (objects are numbered in the order they are written).
  void Begin(int n) {
    if (int(FOffsets.size()) < n + 1) FOffsets.resize(size_t(n) + 1, 0);
    FOffsets[size_t(n)] = FOut.size();
    FOut += QByteArray::number(n) + " 0 obj\n";
  }
  void End() { FOut += "endobj\n"; }
  QByteArray& Out() { return FOut; }
  QByteArray Finish(int root) {
    const qsizetype xref = FOut.size();
    const int count = int(FOffsets.size());
    FOut += "xref\n0 " + QByteArray::number(count) + "\n";
    FOut += "0000000000 65535 f\r\n";
    for (int i = 1; i < count; ++i) FOut += QByteArray::number(FOffsets[size_t(i)]).rightJustified(10, '0') + " 00000 n\r\n";
    FOut += "trailer\n<< /Size " + QByteArray::number(count) + " /Root " + QByteArray::number(root) + " 0 R >>\n";
    FOut += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return FOut;
  }

 private:
  QByteArray FOut = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<qsizetype> FOffsets;
};

}  // namespace

bool WritePdf(const std::vector<const TBitmap32*>& pages, int quality, QByteArray& out, QString& error) {
  if (pages.empty()) {
    error = QStringLiteral("There are no pages to save.");
    return false;
  }
  for (const TBitmap32* page : pages) {
    if (!page || page->Empty()) {
      error = QStringLiteral("A page of the PDF file has no picture.");
      return false;
    }
  }
  // Objects: 1 catalogue, 2 page tree, then per page: page, content, image.
  TPdfBuilder pdf;
  const int count = int(pages.size());
  pdf.Begin(1);
  pdf.Out() += "<< /Type /Catalog /Pages 2 0 R >>\n";
  pdf.End();
  pdf.Begin(2);
  QByteArray kids;
  for (int i = 0; i < count; ++i) kids += QByteArray::number(3 + i * 3) + " 0 R ";
  pdf.Out() += "<< /Type /Pages /Kids [ " + kids + "] /Count " + QByteArray::number(count) + " >>\n";
  pdf.End();
  for (int i = 0; i < count; ++i) {
    const TBitmap32& picture = *pages[size_t(i)];
    const int pageObject = 3 + i * 3, contentObject = pageObject + 1, imageObject = pageObject + 2;
    const QByteArray w = QByteArray::number(picture.Width()), h = QByteArray::number(picture.Height());
    QByteArray jpeg;
    if (!WriteJpeg(picture, quality, 0, 0, jpeg, error)) return false;
    pdf.Begin(pageObject);
    pdf.Out() += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /Im0 " +
                 QByteArray::number(imageObject) + " 0 R >> >> /Contents " + QByteArray::number(contentObject) +
                 " 0 R >>\n";
    pdf.End();
    const QByteArray content = "q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n";
    pdf.Begin(contentObject);
    pdf.Out() += "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream\n";
    pdf.End();
    pdf.Begin(imageObject);
    pdf.Out() += "<< /Type /XObject /Subtype /Image /Width " + w + " /Height " + h +
                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
                 QByteArray::number(jpeg.size()) + " >>\nstream\n";
    pdf.Out() += jpeg;
    pdf.Out() += "\nendstream\n";
    pdf.End();
  }
  out = pdf.Finish(1);
  return true;
}

}  // namespace zant::codec
