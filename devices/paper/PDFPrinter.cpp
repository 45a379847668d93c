#include "devices/paper/PDFPrinter.h"

#include <cmath>
#include <utility>

#include "devices/formats/PrinterMod.h"
#include "devices/paper/PaperPictures.h"
#include "devices/paper/pdf/PDFWriter.h"
#include "startup/AppFunctions.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/Colors.h"
#include "vbruntime/PictureResources.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/Text.h"

namespace codrovan {

PDFPrinter::PDFPrinter() = default;
PDFPrinter::~PDFPrinter() = default;

bool PDFPrinter::StartJob(std::u16string_view Title, std::u16string_view Subject) {
    writer_ = std::make_unique<PDFWriter>();
    firstPagePending_ = true;
    writer_->SetUnit(0);
    // The sheet of the user's printer in the orientation asked for; a new context only when the
    // orientation is not the printer's own.
    PrintDialog& dialog = PrintDialog::Instance();
    std::unique_ptr<PrinterContext> special;
    const PrinterContext* context = nullptr;
    if (orientation_ != 0) {
        special = dialog.GetSpecialPrinterDC(orientation_,
                                             monochrome_ ? PrinterColor::Monochrome : PrinterColor::Color);
        context = special.get();
    } else {
        context = dialog.GetPrinterDC();
        orientation_ = dialog.Orientation();
    }
    PrinterMod::Size sheet = PrinterMod::GetPrinterPaperSize(context, ScaleConvert::kPoints);
    // Without a printer the locale's paper stands upright; a landscape job turns it.
    if (!context && orientation_ == PrinterOrientation::Landscape) std::swap(sheet.Width, sheet.Height);
    writer_->SetPageWidth(sheet.Width);
    writer_->SetPageHeight(sheet.Height);
    writer_->SetLeftMargin(0);
    writer_->SetRightMargin(0);
    writer_->SetTopMargin(0);
    writer_->SetBottomMargin(0);
    writer_->SetLineCapStyle(2);
    if (!writer_->Init(fileName_)) return false;
    writer_->SetTitle(Title);
    writer_->SetSubject(Subject);
    writer_->SetCreator(std::u16string(ProgramInfo::kTitle) + u" " + AppFunctions::GetVersionText(true));
    writer_->BeginDoc();
    if (!font_.Name.empty()) SetFont(font_);
    return true;
}

void PDFPrinter::Title(std::u16string_view Title, std::u16string_view Subject) {
    if (!writer_) return;
    writer_->SetTitle(Title);
    writer_->SetSubject(Subject);
}

bool PDFPrinter::NewPage() {
    if (firstPagePending_) {
        firstPagePending_ = false;
        return true;
    }
    pageEnded_ = false;
    if (writer_) writer_->NewPage();
    return true;
}

bool PDFPrinter::EndPage() {
    firstPagePending_ = false;
    // An empty page stays: the caller asked for it.
    if (writer_ && !pageEnded_) writer_->EndPage(false);
    pageEnded_ = true;
    return true;
}

void PDFPrinter::EndJob() {
    if (writer_) writer_->EndDoc();
}

int32_t PDFPrinter::PageNr() {
    // The writer counts a page when the next one starts; the page printer when one ends.
    return writer_ ? writer_->PageNumber() + (pageEnded_ ? 1 : 0) : 0;
}

double PDFPrinter::PrintAreaWidth() {
    return writer_ ? writer_->PageWidth() : 0;
}

double PDFPrinter::PrintAreaHeight() {
    return writer_ ? writer_->PageHeight() : 0;
}

void PDFPrinter::SetFont(const FontObject& font) {
    font_ = font;
    measured_ = measure_.SetFont(&font_);
    if (!writer_) return;
    // 0 regular, 1 italic, 2 bold, 3 bold italic; 4 underlined and 8 struck out on top.
    int32_t style = (font.Italic ? 1 : 0) + (font.Weight >= 600 ? 2 : 0);
    if (font.Underline) style += 4;
    if (font.StrikeOut) style += 8;
    // The size passes as a currency value: four decimals.
    writer_->SetFontEx(font.Name, std::nearbyint(font.Size * 10000) / 10000, style,
                       static_cast<int16_t>(font.Charset));
}

void PDFPrinter::SetTextColor(int32_t color) {
    textColor_ = color;
    // A system colour (high bit set) would overflow the writer's colour parts.
    if (writer_) writer_->SetTextColor(static_cast<double>(Colors::SysColorToRGB(color)));
}

double PDFPrinter::Baseline(double y) const {
    if (measured_) return y + measure_.Ascent();
    return y + writer_->TextHeight() / 2;
}

double PDFPrinter::Ascent() {
    return measured_ ? measure_.Ascent() : font_.Size;
}

void PDFPrinter::PrintText(std::u16string_view Text, double X, double Y) {
    if (writer_) writer_->TextOutEx(Text, X, Baseline(Y));
}

void PDFPrinter::PrintLink(double X, double Y, std::u16string_view Text, std::u16string_view Link) {
    if (writer_) writer_->Link(X, Baseline(Y), Text, Link);
}

void PDFPrinter::AddAnchor(std::u16string_view AnchorName, double Y) {
    if (writer_) writer_->AddAnchor(AnchorName, Y);
}

void PDFPrinter::AddBookmark(std::u16string_view Title, uint8_t Level, double Y) {
    if (!writer_) return;
    writer_->SetBookmark(Title, Level, Y == -1 ? writer_->GetY() : Y);
    writer_->SetUseOutlines(true);
}

int32_t PDFPrinter::PrepareImage(int32_t ResourceID) {
    if (!writer_) return 0;
    PaperPictures::Register();
    const std::string_view bytes = PictureResources::Get(u"JPG", ResourceID);
    if (bytes.empty()) return 0;
    return writer_->PrepareImage(bytes, true);
}

void PDFPrinter::AddImageRef(int32_t ImageNr, double X, double Y, double W, double H,
                             std::u16string_view URLLink) {
    // An image that was never prepared (0: its preparation failed) draws nothing.
    if (!writer_ || ImageNr < 1 || ImageNr > writer_->ImageCount()) return;
    // The writer places an image by its bottom-left corner.
    writer_->AddImageRef(ImageNr, X, Y + H, W, H, URLLink);
}

void PDFPrinter::DrawLine(double X1, double Y1, double X2, double Y2, double Width, int32_t DrawStyle,
                          int32_t Color) {
    if (!writer_ || DrawStyle == PrinterDrawStyle::Invisible) return;
    writer_->SetLineStyle(DrawStyle >= PrinterDrawStyle::Dash && DrawStyle <= PrinterDrawStyle::DashDotDot
                              ? DrawStyle
                              : PrinterDrawStyle::Solid);
    writer_->SetLineWidth(Width);
    writer_->SetLineColor(static_cast<double>(Colors::SysColorToRGB(Color)));
    writer_->DrawLine(X1, Y1, X2, Y2);
}

double PDFPrinter::TextWidth(std::u16string_view Text) {
    return writer_ ? writer_->TextWidth(Text) : 0;
}

double PDFPrinter::TextHeight(std::u16string_view Text) {
    return writer_ ? Text::CountLines(Text) * writer_->TextHeight() : 0;
}

}  // namespace codrovan
