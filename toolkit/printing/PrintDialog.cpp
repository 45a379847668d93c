/*
 * Keeps the program's current printer choice and turns it into printer contexts, names and
 * dialogs. The choice has three parts, the printer, its settings and a ready context; where a part
 * is empty, the system's default printer answers. Dialogs, SetPrinter and the orientation setter
 * change the choice, while the special context is built beside it. Most methods go through System
 * first, which drops everything kept when the host's printer system has changed.
 */
#include "toolkit/printing/PrintDialog.h"

#include <string>

#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"

namespace codrovan {

namespace {

// The description of VB error 484, which the analysed systems' printer object raises when the
// system has no printer to answer with.
constexpr std::u16string_view kNoPrinterText =
    u"Problem getting printer information from the system. Make sure the printer is set up correctly.";

// Stays null until Instance is first called, so that SystemChanged can tell whether there is
// anything to clear without making the object itself.
PrintDialog* created = nullptr;

// Callers pass 0 for "leave as it is", and this test is what lets 0 through without effect.
bool IsOrientation(int32_t value) {
    return value == PrinterOrientation::Portrait || value == PrinterOrientation::Landscape;
}

bool IsColorMode(int32_t value) {
    return value == PrinterColor::Monochrome || value == PrinterColor::Color;
}

std::u16string Decimal(int32_t value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

PrintDialog& PrintDialog::Instance() {
    static PrintDialog object;
    created = &object;
    return object;
}

void PrintDialog::SystemChanged(PrinterSystem*) {
    // The contexts of the old system hold its printers; a new system starts from its own default.
    if (!created) return;
    created->FreePrinterHandles();
    created->defaultContext_.reset();
    // Clearing the pointer makes the next System call take up the new system even if it lies at
    // the same address as the old one, which the comparison there could not tell apart.
    created->system_ = nullptr;
}

PrinterSystem& PrintDialog::System() {
    PrinterSystem& current = TheHost().Printers();
    if (&current != system_) {
        // Contexts come from the old system, so they are released before the new one is recorded.
        FreePrinterHandles();
        defaultContext_.reset();
        system_ = &current;
    }
    return current;
}

// Forgets the choice but not defaultContext_, which belongs to the default printer and is checked
// against it in GetPrinterDC.
void PrintDialog::FreePrinterHandles() {
    context_.reset();
    mode_.reset();
    names_.reset();
}

std::optional<PrinterInfo> PrintDialog::CurrentPrinter() {
    if (names_) return names_;
    return System().DefaultPrinter();
}

std::u16string PrintDialog::GetPrinterName() {
    if (auto printer = CurrentPrinter()) return printer->Device;
    return std::u16string(kNoPrinterText);
}

// Differs from GetPrinterName only in the words it gives when there is no printer.
std::u16string PrintDialog::PrinterTitle() {
    if (auto printer = CurrentPrinter()) return printer->Device;
    return std::u16string(kNoPrinterSetUp);
}

std::u16string PrintDialog::Port() {
    if (auto printer = CurrentPrinter()) return printer->Port;
    return {};
}

// Returns 0 when no printer or settings can answer, or when the stored settings hold neither
// portrait nor landscape.
int32_t PrintDialog::Orientation() {
    PrinterSystem& system = System();
    if (mode_) return IsOrientation(mode_->Orientation) ? mode_->Orientation : 0;
    auto printer = system.DefaultPrinter();
    if (!printer) return 0;
    auto mode = system.DefaultMode(*printer);
    return mode ? mode->Orientation : 0;
}

void PrintDialog::Orientation(int32_t newOrientation) {
    if (!IsOrientation(newOrientation)) return;
    // The 0 keeps the colour mode. If no context can be built, the old orientation stays in force.
    BuildAndKeepPrinterDC(newOrientation, 0);
}

std::unique_ptr<PrinterContext> PrintDialog::BuildPrinterDC(int32_t orientation, int32_t colorMode) {
    PrinterSystem& system = System();
    // Stored settings belong to the stored names; without settings the default printer answers
    // (a choice by name has made its printer the default).
    std::optional<PrinterInfo> printer = mode_ && names_ ? names_ : system.DefaultPrinter();
    if (!printer) return nullptr;
    // This is a copy, so the changes below reach the context but not the stored settings.
    std::optional<PrinterMode> mode = mode_ ? mode_ : system.DefaultMode(*printer);
    if (!mode) return nullptr;
    if (IsOrientation(orientation)) mode->Orientation = static_cast<int16_t>(orientation);
    if (IsColorMode(colorMode)) mode->Color = static_cast<int16_t>(colorMode);
    return system.CreateContext(*printer, *mode);
}

PrinterContext* PrintDialog::BuildAndKeepPrinterDC(int32_t orientation, int32_t colorMode) {
    auto context = BuildPrinterDC(orientation, colorMode);
    // A failure leaves the stored choice as it was.
    if (!context) return nullptr;
    // The settings are taken from the finished context, not from the request, and must be read
    // before the context is moved away on the next line.
    mode_ = context->Mode();
    context_ = std::move(context);
    // The dialog object keeps ownership. The pointer is good only until the kept context is
    // replaced or freed.
    return context_.get();
}

// The caller owns the result, and the stored choice stays as it was, so one print-out can have its
// own orientation or colour.
std::unique_ptr<PrinterContext> PrintDialog::GetSpecialPrinterDC(int32_t orientation, int32_t colorMode) {
    return BuildPrinterDC(orientation, colorMode);
}

// A chosen context comes first. Otherwise a context for the default printer is kept and reused
// until the default becomes another printer. Null means that there is no printer, no settings or
// no context.
PrinterContext* PrintDialog::GetPrinterDC() {
    PrinterSystem& system = System();
    if (context_) return context_.get();
    auto printer = system.DefaultPrinter();
    if (!printer) return nullptr;
    if (!defaultContext_ || !(defaultContext_->Printer() == *printer)) {
        // The old context goes first, so a failure below cannot leave one for the former default
        // printer behind.
        defaultContext_.reset();
        auto mode = system.DefaultMode(*printer);
        if (!mode) return nullptr;
        defaultContext_ = system.CreateContext(*printer, *mode);
    }
    return defaultContext_.get();
}

std::u16string PrintDialog::PaperSizeName() {
    PrinterSystem& system = System();
    // The id stays 0 if neither stored settings nor the default printer give one, and is looked up
    // like any other.
    int16_t paperId = 0;
    if (mode_) {
        paperId = mode_->PaperSize;
    } else if (auto printer = system.DefaultPrinter()) {
        if (auto mode = system.DefaultMode(*printer)) paperId = mode->PaperSize;
    }
    return GetPaperName(paperId);
}

std::u16string PrintDialog::GetPaperName(int16_t paperId) {
    // The names come with the settings: a first question builds and keeps them for the current
    // printer.
    if (!mode_) BuildAndKeepPrinterDC(0, 0);
    if (!mode_) return {};
    auto printer = CurrentPrinter();
    if (!printer) return {};
    std::u16string result;
    for (const PaperName& paper : System().Papers(*printer, *mode_)) {
        // An id can occur more than once in the list. The first complete name ends the search; if
        // all names fill the buffer, the last one is returned.
        if (paper.Id != paperId) continue;
        result = paper.Name.substr(0, kPaperNameLength);
        // A name that fills the driver's whole buffer has no end mark there: a later paper of
        // the same id may still give a complete one.
        if (paper.Name.size() < kPaperNameLength) break;
    }
    return result;
}

bool PrintDialog::ShowPrintDialog(int32_t& MinPage, int32_t& MaxPage) {
    return ShowPrintDlg(false, MinPage, MaxPage);
}

bool PrintDialog::ShowPrintSetupDialog() {
    // Setup has no use for page numbers, so these two only satisfy the shared signature.
    int32_t minPage = 0;
    int32_t maxPage = 0;
    return ShowPrintDlg(true, minPage, maxPage);
}

// Shows the print or setup dialog with the stored choice and takes over the answer. The page
// arguments work both ways: with 1 and 10 the dialog starts with pages 1 to 10, and they are
// overwritten only if the user confirms with a page range. Otherwise the caller's values stand.
bool PrintDialog::ShowPrintDlg(bool setup, int32_t& MinPage, int32_t& MaxPage) {
    PrinterSystem& system = System();
    PrinterDialogRequest request;
    request.Kind = setup ? PrinterDialogKind::PrintSetup : PrinterDialogKind::Print;
    request.Printer = names_;
    request.Mode = mode_;
    request.MinPage = 1;
    // A negative count becomes 0.
    request.MaxPage = MaxPage > 0 ? MaxPage : 0;
    if (!setup && MinPage >= 1 && MaxPage >= 1) {
        request.PageRange = true;
        request.FromPage = 1;
        request.ToPage = MaxPage;
    }
    PrinterDialogAnswer answer = system.ShowDialog(request);
    if (answer.Confirmed) {
        context_ = std::move(answer.Context);
        names_ = answer.Printer;
        mode_ = answer.Mode;
        if (answer.PageNumbers) {
            MinPage = answer.FromPage;
            MaxPage = answer.ToPage;
        }
        return true;
    }
    if (answer.ExtendedError == PrinterDialogError::None) {
        // Cancelled: the dialog hands back the choice it was given; the context stays.
        names_ = answer.Printer;
        mode_ = answer.Mode;
        return false;
    }
    ShowCommonDialogError(setup ? u"Print Setup" : u"Print", answer.ExtendedError);
    // After an error the choice is dropped, so the next dialog is asked without a printer or
    // settings and the default printer answers until then.
    FreePrinterHandles();
    return false;
}

bool PrintDialog::ShowPageSetupDialog() {
    PrinterSystem& system = System();
    PrinterDialogRequest request;
    request.Kind = PrinterDialogKind::PageSetup;
    request.Printer = names_;
    request.Mode = mode_;
    PrinterDialogAnswer answer = system.ShowDialog(request);
    if (answer.Confirmed) {
        // The dialog gives no context: one is made for the choice.
        context_.reset();
        names_ = answer.Printer;
        mode_ = answer.Mode;
        // Without both parts no context is made, and GetPrinterDC falls back to the default
        // printer.
        if (names_ && mode_) context_ = system.CreateContext(*names_, *mode_);
        return true;
    }
    if (answer.ExtendedError == PrinterDialogError::None) {
        // On cancel, only the parts that the answer contains are taken over; an empty part leaves
        // the stored one in place.
        if (answer.Printer) names_ = answer.Printer;
        if (answer.Mode) mode_ = answer.Mode;
        return false;
    }
    ShowCommonDialogError(u"Page Setup", answer.ExtendedError);
    FreePrinterHandles();
    return false;
}

// Finds a printer by its whole name, ignoring case, and makes it both the choice and the system's
// default. The old choice is freed before the search, so an unknown name returns false and leaves
// no choice at all.
bool PrintDialog::SetPrinter(std::u16string_view PrinterName) {
    PrinterSystem& system = System();
    FreePrinterHandles();
    const std::u16string wanted = CaseFold::LowerText(PrinterName);
    for (const PrinterInfo& printer : system.Printers()) {
        if (CaseFold::LowerText(printer.Device) != wanted) continue;
        // Needed because no settings are stored at this point: BuildPrinterDC and GetPrinterDC
        // then ask the system for its default printer and not for names_.
        system.SetDefaultPrinter(printer);
        names_ = printer;
        return true;
    }
    return false;
}

// Codes 1 to 11 are shared by the Windows common dialogs; 4097 to 4108, or 0x1001 to 0x100C,
// belong to the print dialogs. Code 0 means no error and gives an empty text.
std::u16string PrintDialog::CommonDialogErrorReason(int32_t code) {
    switch (code) {
        case 0:
            return {};
        case 1:
            return u"Internal error - invalid struct size.";
        case 2:
            return u"Failure during initialization. Possibly out of memory.";
        case 3:
            return u"Template missing.";
        case 4:
            return u"Instance handle missing.";
        case 5:
            return u"Failed to load a string.";
        case 6:
            return u"Failed to find a resource.";
        case 7:
            return u"Failed to load a resource.";
        case 8:
            return u"Failed to lock a resource.";
        case 9:
            return u"Unable to allocate memory for internal dialog structures.";
        case 10:
            return u"Unable to lock memory.";
        case 11:
            return u"Hook procedure missing.";
        case 4097:
            return u"Failed to load required resources.";
        case 4098:
            return u"Failed to parse [devices] section of win.ini.";
        case 4099:
            return u"Internal error - PD_RETURNDEFAULT set but hDevMode or hDevNames was not NULL.";
        case 4100:
            return u"Failed to load printer device driver for specified printer.";
        case 4101:
            return u"Printer driver failed to initialize DEVMODE.";
        case 4102:
            return u"Printer dialog failed during initialization, reason unknown.";
        case 4103:
            return u"No printer is set up on this computer: CUPS lists none. Add one in the system's printer "
                   u"settings.";
        case 4104:
            return u"A default printer does not exist.";
        case 4105:
            return u"Data in DEVMODE and DEVNAMES describes two different printers.";
        case 4106:
            return u"Failed to create information context.";
        case 4107:
            return u"Printer not found in [devices] section of win.ini.";
        case 4108:
            return u"The default printer was changed in the system's printer settings.";
        default:
            return u"Unknown error.";
    }
}

// Builds the message from the dialog's name, the reason and usually the code. For "Print" and 4101
// it reads "Error with the Print dialog box:", then "Printer driver failed to initialize DEVMODE."
// and "Extended error code #4101", each on its own line.
void PrintDialog::ShowCommonDialogError(std::u16string_view dialogName, int32_t code) {
    if (code == 0) return;
    std::u16string text = u"Error with the ";
    text += dialogName;
    text += u" dialog box:\r\n";
    text += CommonDialogErrorReason(code);
    // A missing printer is the user's to mend, and its words say how; a code only helps a report
    // of a fault.
    if (code != PrinterDialogError::NoDefaultPrinter) {
        text += u"\r\nExtended error code #";
        text += Decimal(code);
    }
    TheHost().Prompts().MsgBox(std::move(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

}  // namespace codrovan
