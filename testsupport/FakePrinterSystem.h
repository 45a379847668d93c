#pragma once
// Test double of the printer system: two printers, "Office Laser" (the default: A4, 600 dpi,
// colour) and "Draft" (Letter, 300 dpi, one colour), each with quarter-inch unprintable edges.
// It installs itself while it lives, makes plain printer contexts from its paper table, and
// answers each dialog with the next scripted answer, recording every request. A dialog without a
// queued answer fails the test; without printers every dialog fails as on a system without them.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "testsupport/ScopedPrinting.h"
#include "toolkit/printing/PrinterSystem.h"

namespace codrovan {

class FakePrinterSystem final : public PrinterSystem {
  public:
    struct Printer {
        PrinterInfo Info;
        PrinterMode Mode;  // its own settings
        int32_t Dpi = 600;
        std::vector<PaperName> Papers;
    };

    FakePrinterSystem();
    ~FakePrinterSystem() override;
    FakePrinterSystem(const FakePrinterSystem&) = delete;
    FakePrinterSystem& operator=(const FakePrinterSystem&) = delete;

    // The installed printers; tests may change them.
    std::vector<Printer>& Installed() { return printers_; }
    Printer& Find(std::u16string_view device);
    // The sheet of a paper id in millimetres (A4 for an id not in the table).
    static void PaperSizeMM(int16_t paperId, double& width, double& height);

    // Scripted dialog answers, one per dialog, in order. Confirm chooses the named printer (empty:
    // the request's, else the default) with its stored or own settings and, when from is above 0,
    // the page range from-to.
    FakePrinterSystem& AnswerConfirm(std::u16string printer = {}, int32_t from = 0, int32_t to = 0);
    FakePrinterSystem& AnswerCancel();
    FakePrinterSystem& AnswerError(int32_t code);

    const std::vector<PrinterDialogRequest>& Requests() const { return requests_; }
    // Contexts made so far.
    int ContextsMade() const { return contextsMade_; }
    // The printer SetDefaultPrinter chose; empty while the desktop's default holds.
    const std::u16string& ProgramDefault() const { return programDefault_; }

    std::vector<PrinterInfo> Printers() override;
    std::optional<PrinterInfo> DefaultPrinter() override;
    void SetDefaultPrinter(const PrinterInfo& printer) override;
    std::optional<PrinterMode> DefaultMode(const PrinterInfo& printer) override;
    std::unique_ptr<PrinterContext> CreateContext(const PrinterInfo& printer,
                                                  const PrinterMode& mode) override;
    std::vector<PaperName> Papers(const PrinterInfo& printer, const PrinterMode& mode) override;
    PrinterDialogAnswer ShowDialog(const PrinterDialogRequest& request) override;

  private:
    struct Script {
        bool confirm = false;
        int32_t error = 0;
        std::u16string printer;
        int32_t from = 0;
        int32_t to = 0;
    };
    Printer* Lookup(std::u16string_view device);

    ScopedPrinterSystem installed_{*this};
    std::vector<Printer> printers_;
    std::u16string programDefault_;
    std::deque<Script> answers_;
    std::vector<PrinterDialogRequest> requests_;
    int contextsMade_ = 0;
};

}  // namespace codrovan
