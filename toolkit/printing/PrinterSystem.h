#pragma once
// The printers the program can print on, as the printer object asks the platform: the installed
// printers with their device, driver and port, the default one, a printer context for a printer
// with a given orientation, paper and colour, the paper names a printer offers, and the three
// printer dialogs. Each program's host provides one (Host::Printers): the GUI programs the one over
// the toolkit's printers, the probe the one without printers, tests a scripted one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/printing/PrinterContext.h"

namespace codrovan {

// Extended error codes of the printer dialogs that the program gives itself.
namespace PrinterDialogError {
inline constexpr int32_t None = 0;
// No printer is installed, so there is nothing to choose from.
inline constexpr int32_t NoDefaultPrinter = 4103;
}  // namespace PrinterDialogError

// What the windows say where a printer's name stands when the machine has none, in a Linux user's
// words: Linux prints through CUPS. The print dialogs then print to a PDF file.
inline constexpr std::u16string_view kNoPrinterSetUp = u"no printer set up in CUPS";

enum class PrinterDialogKind {
    Print,
    PrintSetup,
    PageSetup,
};

// What the printer object hands a dialog: its stored choice (none: the dialog starts on the
// default printer) and, for the Print dialog, the page range to offer.
struct PrinterDialogRequest {
    PrinterDialogKind Kind = PrinterDialogKind::Print;
    std::optional<PrinterInfo> Printer;
    std::optional<PrinterMode> Mode;
    // A page range is offered only when asked for, from MinPage to MaxPage, FromPage to ToPage
    // chosen at the start.
    bool PageRange = false;
    int32_t MinPage = 1;
    int32_t MaxPage = 0;
    int32_t FromPage = 1;
    int32_t ToPage = 0;
};

struct PrinterDialogAnswer {
    bool Confirmed = false;
    // Why the dialog failed; 0 when it was confirmed or the user cancelled it.
    int32_t ExtendedError = PrinterDialogError::None;
    // The choice when the dialog closed (on Cancel: the request's).
    std::optional<PrinterInfo> Printer;
    std::optional<PrinterMode> Mode;
    // The context of the chosen printer (Print and Print Setup, when confirmed).
    std::unique_ptr<PrinterContext> Context;
    // The user chose a page range (Print, when a range was offered).
    bool PageNumbers = false;
    int32_t FromPage = 0;
    int32_t ToPage = 0;
};

class PrinterSystem {
  public:
    virtual ~PrinterSystem() = default;

    // The installed printers in the system's order.
    virtual std::vector<PrinterInfo> Printers() = 0;
    // The program's default printer: the one made default by SetDefaultPrinter, else the
    // desktop's default; nullopt without printers.
    virtual std::optional<PrinterInfo> DefaultPrinter() = 0;
    // Makes a listed printer the program's default (never the desktop's).
    virtual void SetDefaultPrinter(const PrinterInfo& printer) = 0;
    // The printer's own settings; nullopt when it cannot be asked.
    virtual std::optional<PrinterMode> DefaultMode(const PrinterInfo& printer) = 0;
    // A new context for the printer with the settings (an unsupported value the printer replaces
    // by its own); null when none can be made.
    virtual std::unique_ptr<PrinterContext> CreateContext(const PrinterInfo& printer,
                                                          const PrinterMode& mode) = 0;
    // The papers the printer offers, in its order, names cut at kPaperNameLength characters.
    virtual std::vector<PaperName> Papers(const PrinterInfo& printer, const PrinterMode& mode) = 0;
    // Shows one of the three dialogs modally.
    virtual PrinterDialogAnswer ShowDialog(const PrinterDialogRequest& request) = 0;
};

// A machine without printers: every question fails as on a system with none installed, and every
// dialog with the code for "no printer installed".
class NoPrinterSystem final : public PrinterSystem {
  public:
    std::vector<PrinterInfo> Printers() override { return {}; }
    std::optional<PrinterInfo> DefaultPrinter() override { return std::nullopt; }
    void SetDefaultPrinter(const PrinterInfo&) override {}
    std::optional<PrinterMode> DefaultMode(const PrinterInfo&) override { return std::nullopt; }
    std::unique_ptr<PrinterContext> CreateContext(const PrinterInfo&, const PrinterMode&) override {
        return nullptr;
    }
    std::vector<PaperName> Papers(const PrinterInfo&, const PrinterMode&) override { return {}; }
    PrinterDialogAnswer ShowDialog(const PrinterDialogRequest& request) override;
};

}  // namespace codrovan
