#pragma once
// The printer system over the toolkit's printers: the CUPS queues as QPrinterInfo lists them (the
// driver is the make and model, the port the location), contexts holding a QPrinter, and the
// toolkit's print and page setup dialogs. The program's default printer is its own: choosing one
// never changes the desktop's.
#include <QList>
#include <QPageSize>
#include <QPrinter>
#include <functional>
#include <memory>

#include "toolkit/printing/PrinterSystem.h"

class QDialog;
class QWidget;

namespace codrovan {

// A printer context with the QPrinter the page printers paint on.
class QtPrinterContext final : public PrinterContext {
  public:
    QtPrinterContext(PrinterInfo printer, std::unique_ptr<QPrinter> device);
    QPrinter& Device() { return *device_; }

  private:
    std::unique_ptr<QPrinter> device_;
};

class QtPrinterSystem : public PrinterSystem {
  public:
    // owner: the window the dialogs belong to; without it the active window.
    explicit QtPrinterSystem(std::function<QWidget*()> owner = {});

    std::vector<PrinterInfo> Printers() override;
    std::optional<PrinterInfo> DefaultPrinter() override;
    void SetDefaultPrinter(const PrinterInfo& printer) override;
    std::optional<PrinterMode> DefaultMode(const PrinterInfo& printer) override;
    std::unique_ptr<PrinterContext> CreateContext(const PrinterInfo& printer,
                                                  const PrinterMode& mode) override;
    std::vector<PaperName> Papers(const PrinterInfo& printer, const PrinterMode& mode) override;
    PrinterDialogAnswer ShowDialog(const PrinterDialogRequest& request) override;

    // The settings a QPrinter holds, and the page it gives as device capabilities.
    static PrinterMode ModeOf(const QPrinter& printer);
    static void ApplyMode(QPrinter& printer, const PrinterMode& mode);
    static DeviceCaps CapsOf(const QPrinter& printer);

  protected:
    // What the toolkit knows; a test system replaces these.
    virtual std::vector<PrinterInfo> InstalledPrinters();
    virtual QString DesktopDefault();
    // A printer with its own settings; null when it is not installed.
    virtual std::unique_ptr<QPrinter> NewPrinter(const PrinterInfo& printer);
    virtual QList<QPageSize> PageSizes(const PrinterInfo& printer);
    // The installed printer a dialog left the QPrinter on; the requested one when it names none.
    virtual PrinterInfo InfoOf(const QPrinter& printer, const PrinterInfo& requested);
    // Runs a dialog modally: QDialog::Accepted or Rejected.
    virtual int Exec(QDialog& dialog);

  private:
    QWidget* Owner() const;

    std::function<QWidget*()> owner_;
    QString programDefault_;
};

// A system whose one printer, "PDF", writes every job to one PDF file: A4 at 600 dpi with
// quarter-inch unprintable edges. It prints where no printer is installed and is the printer of
// the tests.
class PdfPrinterSystem : public QtPrinterSystem {
  public:
    explicit PdfPrinterSystem(QString outputFile, std::function<QWidget*()> owner = {});
    static constexpr int kResolution = 600;
    static constexpr double kEdgeMM = 6.35;

  protected:
    std::vector<PrinterInfo> InstalledPrinters() override;
    QString DesktopDefault() override;
    std::unique_ptr<QPrinter> NewPrinter(const PrinterInfo& printer) override;
    QList<QPageSize> PageSizes(const PrinterInfo& printer) override;
    PrinterInfo InfoOf(const QPrinter& printer, const PrinterInfo& requested) override;

  private:
    QString outputFile_;
};

}  // namespace codrovan
