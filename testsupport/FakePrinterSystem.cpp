#include "testsupport/FakePrinterSystem.h"

#include <gtest/gtest.h>

namespace codrovan {

FakePrinterSystem::FakePrinterSystem() {
    printers_.push_back({{u"Office Laser", u"Laser Driver 5", u"LPT1:"},
                         {PrinterOrientation::Portrait, 9, PrinterColor::Color},
                         600,
                         {{1, u"Letter"}, {5, u"Legal"}, {8, u"A3"}, {9, u"A4"}}});
    printers_.push_back({{u"Draft", u"Draft Driver", u"USB001"},
                         {PrinterOrientation::Portrait, 1, PrinterColor::Monochrome},
                         300,
                         {{1, u"Letter"}, {9, u"A4"}}});
}

FakePrinterSystem::~FakePrinterSystem() {
    EXPECT_TRUE(answers_.empty()) << answers_.size()
                                  << " scripted printer dialog answers were never asked for";
}

FakePrinterSystem::Printer* FakePrinterSystem::Lookup(std::u16string_view device) {
    for (Printer& printer : printers_)
        if (printer.Info.Device == device) return &printer;
    return nullptr;
}

FakePrinterSystem::Printer& FakePrinterSystem::Find(std::u16string_view device) {
    Printer* printer = Lookup(device);
    if (!printer) throw std::out_of_range("no fake printer of that name");
    return *printer;
}

void FakePrinterSystem::PaperSizeMM(int16_t paperId, double& width, double& height) {
    switch (paperId) {
        case 1:
            width = 215.9, height = 279.4;
            break;
        case 5:
            width = 215.9, height = 355.6;
            break;
        case 8:
            width = 297, height = 420;
            break;
        default:
            width = 210, height = 297;
            break;
    }
}

FakePrinterSystem& FakePrinterSystem::AnswerConfirm(std::u16string printer, int32_t from, int32_t to) {
    answers_.push_back({true, 0, std::move(printer), from, to});
    return *this;
}

FakePrinterSystem& FakePrinterSystem::AnswerCancel() {
    answers_.push_back({});
    return *this;
}

FakePrinterSystem& FakePrinterSystem::AnswerError(int32_t code) {
    answers_.push_back({false, code});
    return *this;
}

std::vector<PrinterInfo> FakePrinterSystem::Printers() {
    std::vector<PrinterInfo> list;
    for (const Printer& printer : printers_) list.push_back(printer.Info);
    return list;
}

std::optional<PrinterInfo> FakePrinterSystem::DefaultPrinter() {
    if (Printer* chosen = Lookup(programDefault_)) return chosen->Info;
    if (printers_.empty()) return std::nullopt;
    return printers_.front().Info;
}

void FakePrinterSystem::SetDefaultPrinter(const PrinterInfo& printer) {
    programDefault_ = printer.Device;
}

std::optional<PrinterMode> FakePrinterSystem::DefaultMode(const PrinterInfo& printer) {
    if (Printer* found = Lookup(printer.Device)) return found->Mode;
    return std::nullopt;
}

std::unique_ptr<PrinterContext> FakePrinterSystem::CreateContext(const PrinterInfo& printer,
                                                                 const PrinterMode& mode) {
    Printer* found = Lookup(printer.Device);
    if (!found) return nullptr;
    PrinterMode taken = mode;
    if (taken.Orientation != PrinterOrientation::Landscape) taken.Orientation = PrinterOrientation::Portrait;
    if (taken.Color != PrinterColor::Monochrome) taken.Color = PrinterColor::Color;
    double width = 0, height = 0;
    PaperSizeMM(taken.PaperSize, width, height);
    if (taken.Orientation == PrinterOrientation::Landscape) std::swap(width, height);
    const int32_t bits = taken.Color == PrinterColor::Monochrome ? 1 : 24;
    ++contextsMade_;
    return std::make_unique<PrinterContext>(
        found->Info, taken, DeviceCaps::Printer(found->Dpi, found->Dpi, width, height, 6.35, 6.35, bits));
}

std::vector<PaperName> FakePrinterSystem::Papers(const PrinterInfo& printer, const PrinterMode&) {
    if (Printer* found = Lookup(printer.Device)) return found->Papers;
    return {};
}

PrinterDialogAnswer FakePrinterSystem::ShowDialog(const PrinterDialogRequest& request) {
    requests_.push_back(request);
    PrinterDialogAnswer answer;
    answer.Printer = request.Printer;
    answer.Mode = request.Mode;
    if (printers_.empty()) {
        answer.ExtendedError = PrinterDialogError::NoDefaultPrinter;
        return answer;
    }
    if (answers_.empty()) {
        ADD_FAILURE() << "a printer dialog came without a scripted answer";
        return answer;
    }
    Script script = answers_.front();
    answers_.pop_front();
    if (!script.confirm) {
        answer.ExtendedError = script.error;
        return answer;
    }
    std::optional<PrinterInfo> chosen;
    if (!script.printer.empty())
        chosen = Find(script.printer).Info;
    else if (request.Printer)
        chosen = request.Printer;
    else
        chosen = DefaultPrinter();
    answer.Confirmed = true;
    answer.Printer = chosen;
    // Stored settings stay with their printer; another printer comes with its own.
    const bool samePrinter = request.Printer ? *request.Printer == *chosen : DefaultPrinter() == chosen;
    answer.Mode = request.Mode && samePrinter ? *request.Mode : Find(chosen->Device).Mode;
    if (request.Kind != PrinterDialogKind::PageSetup)
        answer.Context = CreateContext(*answer.Printer, *answer.Mode);
    if (request.PageRange && script.from > 0) {
        answer.PageNumbers = true;
        answer.FromPage = script.from;
        answer.ToPage = script.to;
    }
    return answer;
}

}  // namespace codrovan
