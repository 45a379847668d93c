/*
 * Opens a QPrinter for a named printer, translates between its page layout and the program's mode
 * and metrics, and runs the toolkit's print and page setup dialogs on it. NewPrinter makes the
 * device, ApplyMode sets it up, and QtPrinterContext then takes ownership and measures it, so the
 * mode has to be applied first. ShowDialog tries the requested printer, then the default, then a
 * PDF file, and hands the device the user configured on as the answer's context. PdfPrinterSystem
 * replaces the steps that list, open and identify printers, and so runs the same logic on one PDF
 * file without CUPS.
 */
#include "toolkit/printing/ui/QtPrinterSystem.h"

#include <QApplication>
#include <QDir>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <cmath>

namespace codrovan {

namespace {

std::u16string Text(const QString& text) {
    return text.toStdU16String();
}

QString Qt(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// Rounds to the nearest whole number, with halves away from zero.
int32_t Round(double value) {
    return static_cast<int32_t>(std::lround(value));
}

// The printer of the print dialogs on a machine without printers: a PDF file the user names in the
// dialog, by default in the home folder.
const PrinterInfo kPdfFile{u"PDF file", u"PDF writer", {}};

// The port is left out of the comparison, because it holds the file the user chose and differs
// from the empty one of kPdfFile.
bool IsPdfFile(const PrinterInfo& printer) {
    return printer.Device == kPdfFile.Device && printer.Driver == kPdfFile.Driver;
}

// An empty name, as in kPdfFile itself before a file was chosen, gives print.pdf in the home
// folder.
std::unique_ptr<QPrinter> PdfFilePrinter(const std::u16string& file) {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setOutputFileName(file.empty() ? QDir::home().filePath(QStringLiteral("print.pdf")) : Qt(file));
    return device;
}

}  // namespace

// The base class is initialised before device_, so the mode and the metrics are read while the
// parameter still owns the printer. Both are fixed from then on: a later change to the QPrinter's
// layout does not show in them.
QtPrinterContext::QtPrinterContext(PrinterInfo printer, std::unique_ptr<QPrinter> device)
    : PrinterContext(std::move(printer), QtPrinterSystem::ModeOf(*device), QtPrinterSystem::CapsOf(*device)),
      device_(std::move(device)) {}

QtPrinterSystem::QtPrinterSystem(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}

// Without an owner function the active window is the parent; that may be null, which leaves the
// dialog without one.
QWidget* QtPrinterSystem::Owner() const {
    return owner_ ? owner_() : QApplication::activeWindow();
}

PrinterMode QtPrinterSystem::ModeOf(const QPrinter& printer) {
    PrinterMode mode;
    const QPageLayout layout = printer.pageLayout();
    mode.Orientation = layout.orientation() == QPageLayout::Landscape ? PrinterOrientation::Landscape
                                                                      : PrinterOrientation::Portrait;
    // The paper is kept as its Windows id, for example 9 for A4; a size without a Windows
    // equivalent gives 0.
    mode.PaperSize = static_cast<int16_t>(layout.pageSize().windowsId());
    mode.Color = printer.colorMode() == QPrinter::Color ? PrinterColor::Color : PrinterColor::Monochrome;
    return mode;
}

void QtPrinterSystem::ApplyMode(QPrinter& printer, const PrinterMode& mode) {
    // A paper id the toolkit does not know leaves the printer's paper, as a driver keeps its own
    // for a paper it does not offer.
    const QPageSize::PageSizeId id = QPageSize::id(mode.PaperSize);
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
    printer.setPageOrientation(mode.Orientation == PrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
    // Monochrome is set as grey scale, and ModeOf reads whatever is not colour back as monochrome,
    // so the setting survives the round trip.
    printer.setColorMode(mode.Color == PrinterColor::Monochrome ? QPrinter::GrayScale : QPrinter::Color);
}

// The values follow the device's present layout, so paper, orientation and margins must be set
// before the call.
DeviceCaps QtPrinterSystem::CapsOf(const QPrinter& printer) {
    DeviceCaps caps;
    caps.Technology = DeviceTechnology::RasterPrinter;
    const int dpi = printer.resolution();
    caps.LogPixelsX = dpi;
    caps.LogPixelsY = dpi;
    // From the sheet in millimetres: the toolkit's own pixel rectangles come from sheet sizes
    // rounded to whole points, a few pixels off at printer resolutions.
    const QPageLayout layout = printer.pageLayout();
    const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    // A4 at 600 dpi: 210 x 600 / 25.4 = 4960.6 gives 4961 pixels, and a margin of 6.35 mm gives
    // 150.
    auto pixels = [dpi](double mm) { return Round(mm * dpi / 25.4); };
    caps.PhysicalWidth = pixels(sheet.width());
    caps.PhysicalHeight = pixels(sheet.height());
    // The offsets are measured from the corner of the sheet to the corner of the printable area.
    caps.PhysicalOffsetX = pixels(printable.left());
    caps.PhysicalOffsetY = pixels(printable.top());
    caps.HorzRes = pixels(printable.width());
    caps.VertRes = pixels(printable.height());
    caps.HorzSizeMM = Round(printable.width());
    caps.VertSizeMM = Round(printable.height());
    const bool monochrome = printer.colorMode() != QPrinter::Color;
    caps.BitsPerPixel = monochrome ? 1 : 24;
    caps.Planes = 1;
    // For colour this is -1, the value Windows reports for devices with more than 8 bits per
    // pixel.
    caps.NumColors = monochrome ? 2 : -1;
    return caps;
}

std::vector<PrinterInfo> QtPrinterSystem::InstalledPrinters() {
    std::vector<PrinterInfo> list;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        list.push_back({Text(info.printerName()), Text(info.makeAndModel()), Text(info.location())});
    return list;
}

QString QtPrinterSystem::DesktopDefault() {
    return QPrinterInfo::defaultPrinterName();
}

// The PDF file is checked first, because it is not a queue the toolkit could look up. Null means
// that the printer is not known there, for example after it was removed, and callers must be ready
// for it.
std::unique_ptr<QPrinter> QtPrinterSystem::NewPrinter(const PrinterInfo& printer) {
    if (IsPdfFile(printer)) return PdfFilePrinter(printer.Port);
    const QPrinterInfo info = QPrinterInfo::printerInfo(Qt(printer.Device));
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

// A name the toolkit does not know gives a null printer info and so an empty list.
QList<QPageSize> QtPrinterSystem::PageSizes(const PrinterInfo& printer) {
    return QPrinterInfo::printerInfo(Qt(printer.Device)).supportedPageSizes();
}

// The user may have switched printers in the dialog, so the device's present name is looked up in
// the list. If it is not listed, the printer the dialog was opened for stands.
PrinterInfo QtPrinterSystem::InfoOf(const QPrinter& printer, const PrinterInfo& requested) {
    const std::u16string name = Text(printer.printerName());
    for (const PrinterInfo& info : InstalledPrinters())
        if (info.Device == name) return info;
    return requested;
}

// Kept apart as a virtual step so that a subclass can answer the dialog without showing it.
int QtPrinterSystem::Exec(QDialog& dialog) {
    return dialog.exec();
}

std::vector<PrinterInfo> QtPrinterSystem::Printers() {
    return InstalledPrinters();
}

std::optional<PrinterInfo> QtPrinterSystem::DefaultPrinter() {
    const std::vector<PrinterInfo> list = InstalledPrinters();
    if (list.empty()) return std::nullopt;
    // The program's own choice goes before the desktop's. A name that is no longer listed is
    // passed over, so a removed printer does not block the next candidate.
    for (const QString& wanted : {programDefault_, DesktopDefault()}) {
        if (wanted.isEmpty()) continue;
        for (const PrinterInfo& info : list)
            if (info.Device == Text(wanted)) return info;
    }
    // Printers but no desktop default (CUPS allows that): the first one serves, so the program
    // can still print.
    return list.front();
}

// Stores the name for this object alone and leaves the desktop's default as it is. The name is not
// checked here; DefaultPrinter does that when it looks for it in the list.
void QtPrinterSystem::SetDefaultPrinter(const PrinterInfo& printer) {
    programDefault_ = Qt(printer.Device);
}

// Opens a device just to read the settings it starts with, and drops it again.
std::optional<PrinterMode> QtPrinterSystem::DefaultMode(const PrinterInfo& printer) {
    auto device = NewPrinter(printer);
    if (!device) return std::nullopt;
    return ModeOf(*device);
}

std::unique_ptr<PrinterContext> QtPrinterSystem::CreateContext(const PrinterInfo& printer,
                                                               const PrinterMode& mode) {
    auto device = NewPrinter(printer);
    if (!device) return nullptr;
    // Must come before the context is built, since its constructor takes the mode and metrics from
    // the device.
    ApplyMode(*device, mode);
    return std::make_unique<QtPrinterContext>(printer, std::move(device));
}

std::vector<PaperName> QtPrinterSystem::Papers(const PrinterInfo& printer, const PrinterMode&) {
    std::vector<PaperName> papers;
    for (const QPageSize& size : PageSizes(printer)) {
        const int id = size.windowsId();
        // Drops papers without a Windows id, which have 0, and ids that do not fit the 16 bits of
        // a mode's paper size.
        if (id <= 0 || id > INT16_MAX) continue;
        papers.push_back({static_cast<int16_t>(id), Text(size.name()).substr(0, kPaperNameLength)});
    }
    return papers;
}

// Until the user confirms, the answer holds the printer and mode of the request, so a cancelled
// dialog reports no change.
PrinterDialogAnswer QtPrinterSystem::ShowDialog(const PrinterDialogRequest& request) {
    PrinterDialogAnswer answer;
    answer.Printer = request.Printer;
    answer.Mode = request.Mode;
    std::optional<PrinterInfo> target = request.Printer;
    std::unique_ptr<QPrinter> device = target ? NewPrinter(*target) : nullptr;
    // A request without a printer and one whose printer cannot be opened both end up here.
    if (!device) {
        // No choice yet, or the chosen printer is gone: the dialog starts on the default.
        target = DefaultPrinter();
        device = target ? NewPrinter(*target) : nullptr;
    }
    if (!device) {
        // No printer set up (CUPS lists none): the dialog still prints, to a PDF file.
        target = kPdfFile;
        device = NewPrinter(*target);
    }
    // True after the fallback above, and also when the request names the PDF file chosen in an
    // earlier dialog.
    const bool toFile = IsPdfFile(*target);
    if (toFile && request.Kind == PrinterDialogKind::PageSetup) {
        // The toolkit's page setup works only on a real printer: the error says none is set up.
        answer.ExtendedError = PrinterDialogError::NoDefaultPrinter;
        return answer;
    }
    // Applied before the dialog is built, so that it opens with the program's present paper,
    // orientation and colour.
    if (request.Mode) ApplyMode(*device, *request.Mode);
    // The file the user named in the dialog is where the job goes.
    auto chosen = [&] {
        // This lambda reads the device, so it has to be called before the device is moved into the
        // context.
        if (!toFile) return InfoOf(*device, *target);
        return PrinterInfo{target->Device, target->Driver, Text(device->outputFileName())};
    };

    if (request.Kind == PrinterDialogKind::PageSetup) {
        // Only paper and orientation are taken: the program keeps its own margins.
        QPageSetupDialog dialog(device.get(), Owner());
        if (Exec(dialog) != QDialog::Accepted) return answer;
        answer.Confirmed = true;
        answer.Printer = chosen();
        answer.Mode = ModeOf(*device);
        // No context is handed back here. The device, with whatever margins the user typed, is
        // dropped, and the answer carries just printer and mode.
        return answer;
    }

    QPrintDialog dialog(device.get(), Owner());
    QString title =
        request.Kind == PrinterDialogKind::PrintSetup ? QObject::tr("Print Setup") : QObject::tr("Print");
    if (toFile)
        title += QStringLiteral(" - ") + Qt(std::u16string(kNoPrinterSetUp)) +
                 QObject::tr(": print to a PDF file");
    dialog.setWindowTitle(title);
    // Printers print on paper; only a machine without any is offered the PDF file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, toFile);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.PageRange);
    // Starts from the whole document, so that a page range found after the dialog is the user's
    // choice.
    device->setPrintRange(QPrinter::AllPages);
    if (request.PageRange) {
        dialog.setMinMax(request.MinPage, request.MaxPage);
        device->setFromTo(request.FromPage, request.ToPage);
    }
    if (Exec(dialog) != QDialog::Accepted) return answer;
    answer.Confirmed = true;
    answer.Printer = chosen();
    answer.Mode = ModeOf(*device);
    // The page numbers count when the user picked a range; otherwise PageNumbers stays unset, even
    // though the device was given a from and a to page.
    if (request.PageRange && device->printRange() == QPrinter::PageRange) {
        answer.PageNumbers = true;
        answer.FromPage = device->fromPage();
        answer.ToPage = device->toPage();
    }
    // The very device the dialog configured becomes the context, so settings that the mode does
    // not carry still reach the job. This has to be the last step, as it empties the pointer that
    // chosen and ModeOf read.
    answer.Context = std::make_unique<QtPrinterContext>(*answer.Printer, std::move(device));
    return answer;
}

PdfPrinterSystem::PdfPrinterSystem(QString outputFile, std::function<QWidget*()> owner)
    : QtPrinterSystem(std::move(owner)), outputFile_(std::move(outputFile)) {}

// One printer, whatever CUPS lists, with the output path as its port.
std::vector<PrinterInfo> PdfPrinterSystem::InstalledPrinters() {
    return {{u"PDF", u"PDF writer", Text(outputFile_)}};
}

QString PdfPrinterSystem::DesktopDefault() {
    return QStringLiteral("PDF");
}

// A name other than the one listed gives null, like a removed queue. Contexts made by one system
// write to the same file, since the path comes from the system and not from the printer record.
std::unique_ptr<QPrinter> PdfPrinterSystem::NewPrinter(const PrinterInfo& printer) {
    if (printer.Device != u"PDF") return nullptr;
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::PdfFormat);
    device->setResolution(kResolution);
    device->setOutputFileName(outputFile_);
    device->setPageSize(QPageSize(QPageSize::A4));
    // The equal margins stand for the unprintable edge of a real printer, and the offsets and
    // printable size in CapsOf come from them.
    device->setPageMargins(QMarginsF(kEdgeMM, kEdgeMM, kEdgeMM, kEdgeMM), QPageLayout::Millimeter);
    return device;
}

// A fixed choice of papers, as there is no queue whose paper list could be asked for.
QList<QPageSize> PdfPrinterSystem::PageSizes(const PrinterInfo& printer) {
    if (printer.Device != u"PDF") return {};
    return {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal),
            QPageSize(QPageSize::A3)};
}

// The sole printer is the answer whatever the dialog did to the device, so no name has to be
// looked up.
PrinterInfo PdfPrinterSystem::InfoOf(const QPrinter&, const PrinterInfo&) {
    return InstalledPrinters().front();
}

}  // namespace codrovan
