/*
 * Implements the printer device over one QPrinter that the object owns for its whole life. The
 * geometry queries read that printer's page layout at its own resolution, Setup lets the print
 * dialog change the same printer, and PrintPicture runs a single page on it. Ready gates printing,
 * so a PDF-format printer that has no file name fails before any painter starts.
 */
#include "PrinterDevice.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "Dialogs.h"

namespace zant {

TQtPrinterDevice::TQtPrinterDevice(const QString& pdfFile)
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (!pdfFile.isEmpty()) {
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(pdfFile);
  }
}

TQtPrinterDevice::~TQtPrinterDevice() = default;

bool TQtPrinterDevice::Ready() const {
  // Without any printer Qt falls back to its PDF engine; that can only print once the
  // setup dialog gave it a file.
  if (FPrinter->outputFormat() == QPrinter::PdfFormat) return !FPrinter->outputFileName().isEmpty();
  return FPrinter->isValid() && !FPrinter->printerName().isEmpty();
}

int TQtPrinterDevice::DpiX() const { return FPrinter->logicalDpiX(); }
int TQtPrinterDevice::DpiY() const { return FPrinter->logicalDpiY(); }

QSize TQtPrinterDevice::PageSize() const {
  // The paint rect leaves out the margins, so its size is the printable area in device pixels;
  // fullRectPixels below gives the whole sheet instead.
  return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).size();
}

QSize TQtPrinterDevice::PhysicalPageSize() const {
  return FPrinter->pageLayout().fullRectPixels(FPrinter->resolution()).size();
}

bool TQtPrinterDevice::Landscape() const { return FPrinter->pageLayout().orientation() == QPageLayout::Landscape; }

void TQtPrinterDevice::SetLandscape(bool landscape) {
  FPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TQtPrinterDevice::Setup(QWidget* parent) {
  QPrintDialog dialog(FPrinter.get(), parent);
  return Dialogs().ExecDialog(&dialog) == QDialog::Accepted;
}

bool TQtPrinterDevice::PrintPicture(const QImage& picture, const QRect& target, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!Ready()) return fail(QStringLiteral("사용할 수 있는 프린터가 없습니다."));
  QPainter painter;
  if (!painter.begin(FPrinter.get())) return fail(QStringLiteral("인쇄 작업을 시작하지 못했습니다."));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, picture);
  // An error found after drawing aborts the job before the painter ends, so the page is not sent,
  // and the painter is still ended so it does not stay active on the printer.
  if (FPrinter->printerState() == QPrinter::Error) {
    FPrinter->abort();
    painter.end();
    return fail(QStringLiteral("인쇄 중에 프린터 오류가 났습니다."));
  }
  // end() finishes the page, and a failure there or a printer error afterwards gets its own
  // message.
  if (!painter.end() || FPrinter->printerState() == QPrinter::Error)
    return fail(QStringLiteral("인쇄 작업을 마치지 못했습니다."));
  return true;
}

}  // namespace zant
