// The printer as the print window needs it: resolution, printable and physical page in
// device pixels, orientation, the setup dialog and a one-page job. Programs use the Qt
// printer (CUPS on Linux, or a PDF file); tests give a fake of known geometry.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace zant {

class IPrinterDevice {
 public:
  virtual ~IPrinterDevice() = default;
  // False while no printer can take a job (none installed and none chosen).
  virtual bool Ready() const = 0;
  // Device pixels per inch.
  virtual int DpiX() const = 0;
  virtual int DpiY() const = 0;
  // The printable area in device pixels; a job's coordinates start at its top-left.
  virtual QSize PageSize() const = 0;
  // The whole sheet in device pixels.
  virtual QSize PhysicalPageSize() const = 0;
  virtual bool Landscape() const = 0;
  virtual void SetLandscape(bool landscape) = 0;
  // The printer setup dialog; true when it ended with OK.
  virtual bool Setup(QWidget* parent) = 0;
  // Prints one page with picture stretched into target (printable-area pixels). A job
  // that cannot start or fails is aborted; false then, and *error says why.
  [[nodiscard]] virtual bool PrintPicture(const QImage& picture, const QRect& target, QString* error) = 0;
};

// The system's printer through Qt's print support, at the printer's own resolution.
// With a file name every job goes into that PDF file instead.
class TQtPrinterDevice : public IPrinterDevice {
 public:
  explicit TQtPrinterDevice(const QString& pdfFile = QString());
  ~TQtPrinterDevice() override;

  bool Ready() const override;
  int DpiX() const override;
  int DpiY() const override;
  QSize PageSize() const override;
  QSize PhysicalPageSize() const override;
  bool Landscape() const override;
  void SetLandscape(bool landscape) override;
  bool Setup(QWidget* parent) override;
  [[nodiscard]] bool PrintPicture(const QImage& picture, const QRect& target, QString* error) override;

 private:
  std::unique_ptr<QPrinter> FPrinter;
};

}  // namespace zant
