#pragma once
// The program-wide printer object: which printer the user chose and how (paper, orientation,
// colour), the printer context for that choice, and the Print, Print Setup and Page Setup dialogs
// with readable messages for their failures. While it holds no choice, every question is answered
// by the program's default printer, so there is always a printer to ask about, when one is
// installed. The report output, code printing, the graph and diagram windows and the print preview
// share the one object of the process (Instance).
//
// The choice is kept in three parts that come and go separately, as the dialogs exchange them: the
// printer's names, its settings and its context. A choice by name keeps the names only; the first
// question that needs settings builds them, and the context, for the current printer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/printing/PrinterSystem.h"

namespace codrovan {

class PrintDialog {
  public:
    PrintDialog() = default;
    ~PrintDialog() = default;
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    // The one object of the process, made on first use.
    static PrintDialog& Instance();

    // The chosen printer's device name, else the default printer's; without printers the text of
    // VB error 484.
    std::u16string GetPrinterName();
    // The printer's name as a window title shows it: GetPrinterName, but without printers words a
    // Linux user understands (kNoPrinterSetUp) rather than the text of VB error 484.
    std::u16string PrinterTitle();
    // A new context of the current printer with the orientation (1 or 2; 0 keeps it) and colour
    // mode (1 monochrome, 2 colour; 0 keeps it); the stored choice stays as it was. Null when no
    // context can be made.
    std::unique_ptr<PrinterContext> GetSpecialPrinterDC(int32_t orientation, int32_t colorMode);
    // The chosen printer's port, else the default printer's; empty without printers.
    std::u16string Port();
    // 1 portrait or 2 landscape (0 when the stored settings say neither); 0 without printers.
    int32_t Orientation();
    // The printer's own name of the current paper; empty when it cannot be found.
    std::u16string PaperSizeName();
    // Only 1 and 2 are taken: builds and keeps a new context with that orientation.
    void Orientation(int32_t newOrientation);
    bool ShowPageSetupDialog();
    // MinPage and MaxPage: the range to offer (none when either is below 1), and the range the
    // user chose when the dialog returns with one.
    bool ShowPrintDialog(int32_t& MinPage, int32_t& MaxPage);
    bool ShowPrintSetupDialog();
    // The stored context, else the default printer's; the object keeps it. Null without printers.
    PrinterContext* GetPrinterDC();
    // Makes the printer of that name (in any letter case) the current one and the program's
    // default. Forgets the previous choice also when no printer has that name.
    bool SetPrinter(std::u16string_view PrinterName);

    // The reason of a dialog's extended error code ("Unknown error." for a code not in the table);
    // empty for 0.
    static std::u16string CommonDialogErrorReason(int32_t code);
    // The warning for a dialog's extended error; nothing for 0.
    static void ShowCommonDialogError(std::u16string_view dialogName, int32_t code);

    // The host's printer system was replaced (a test's for a scope): a choice made on the old one
    // is forgotten.
    static void SystemChanged(PrinterSystem* system);

  private:
    PrinterSystem& System();
    void FreePrinterHandles();
    // The names of the current printer: the stored ones, else the default printer's.
    std::optional<PrinterInfo> CurrentPrinter();
    // A context of the current printer; with keep it is stored with its settings and returned as
    // the stored one (the caller does not own it).
    std::unique_ptr<PrinterContext> BuildPrinterDC(int32_t orientation, int32_t colorMode);
    PrinterContext* BuildAndKeepPrinterDC(int32_t orientation, int32_t colorMode);
    std::u16string GetPaperName(int16_t paperId);
    bool ShowPrintDlg(bool setup, int32_t& MinPage, int32_t& MaxPage);

    PrinterSystem* system_ = nullptr;
    std::optional<PrinterInfo> names_;
    std::optional<PrinterMode> mode_;
    std::unique_ptr<PrinterContext> context_;
    // The default printer's own context, for questions asked while nothing is chosen.
    std::unique_ptr<PrinterContext> defaultContext_;
};

}  // namespace codrovan
