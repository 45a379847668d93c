/*
 * Prints a screen report document on a page printer in one pass over its lines, and wraps that
 * pass for PDF files and for the system printer. One object per job keeps the vertical position,
 * which the line loop, the wrapping and the page break all move. The font and colour live in the
 * printer, so code that changes them for a header or a mark puts them back. The table of contents
 * is added to the document itself while printing, so each way out after that has to remove it
 * again.
 */
#include "devices/paper/display/XDisplayPrint.h"

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "devices/formats/FontData.h"
#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/paper/IPrinter.h"
#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/PDFPrinter.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Text.h"

namespace codrovan::XDisplayPrint {

namespace {

// Fills in the first %1 only; a text without one comes back unchanged, and a %1 inside the value
// is not replaced again.
std::u16string Replace1(std::u16string text, std::u16string_view value) {
    const size_t at = text.find(u"%1");
    if (at != std::u16string::npos) text.replace(at, 2, value);
    return text;
}

int16_t Weight(bool bold) {
    return bold ? 700 : 400;
}

// Holds the state of one job. Both the document and the printer are borrowed and must outlive it.
class DocumentPrinter {
  public:
    DocumentPrinter(XDisplay& document, IPrinter& printer)
        : doc_(document), p_(printer), pdf_(dynamic_cast<PDFPrinter*>(&printer) != nullptr) {
        // Twips to whole points, halves to even.
        top_ = std::nearbyint(document.Margin(0) / 20.0);
        // Margins arrive in the order top, bottom, left, right. 400 twips give 20 points, 567 give
        // 28.35 and so 28.
        bottom_ = std::nearbyint(document.Margin(1) / 20.0);
        left_ = std::nearbyint(document.Margin(2) / 20.0);
        right_ = std::nearbyint(document.Margin(3) / 20.0);
    }

    bool Run() {
        // A refused job returns before the document or the page is touched.
        if (!p_.StartJob(doc_.DocTitle(), doc_.DocSubtitle())) return false;
        // Declared outside the loop on purpose: a line whose format has no size or font name keeps
        // those of the line before it. Weight and slant are set anew for each line.
        FontObject font;
        font.Name = doc_.FontName(0);
        font.Size = doc_.BaseSize();
        font.Charset = static_cast<int16_t>(doc_.FontCharset(0));
        p_.SetFont(font);
        p_.SetTextColor(0);
        p_.AddBookmark(doc_.DocTitle(), 0, -1);
        y_ = top_;
        p_.NewPage();
        // The count is read on every pass: the table of contents is appended to the document and
        // printed by the same loop.
        for (int32_t i = 1; i <= doc_.LineCount(); ++i) {
            ReportLine& f = doc_.MutableLineFormat(i);
            const std::u16string& text = doc_.LineText(i);
            if (f.FontSize != 0) font.Size = f.FontSize;
            if (!f.FontName.empty()) {
                font.Name = f.FontName;
                font.Charset = static_cast<int16_t>(f.Charset);
            }
            font.Weight = Weight(f.Bold);
            font.Italic = f.Italic;
            p_.SetFont(font);
            // Bold in a fixed-pitch font that widens it would break the columns of a table.
            if (f.Bold && p_.TextWidth(u"M") == p_.TextWidth(u"i")) {
                const double boldWidth = p_.TextWidth(u"abc");
                font.Weight = Weight(false);
                p_.SetFont(font);
                if (p_.TextWidth(u"abc") == boldWidth) {
                    font.Weight = Weight(true);
                    p_.SetFont(font);
                }
            }
            // Needs the line's font, whose height decides the break, and has to run before the
            // bookmark, so that the outline entry is made on the page where the line prints.
            CheckPageBreak();
            p_.SetTextColor(f.Color == 0 ? 0 : Colors::SysColorToRGB(f.Color));
            if (i > 1 && (f.HeadingLevel == 1 || f.HeadingLevel == 2)) p_.AddBookmark(text, 1, -1);
            // A rule takes the height of one text line and is drawn 0.7 of the way down: with a
            // height of 12 points, 8.4 below y_.
            if (f.Rule) {
                const double h = p_.TextHeight(u"x");
                const double ry = y_ + 0.7 * h;
                p_.DrawLine(left_, ry, p_.PrintAreaWidth() - right_, ry, 1, PrinterDrawStyle::Solid,
                            p_.TextColor());
                y_ += h;
            } else {
                PrintWrapped(text, left_);
            }
            // Stored before AppendTOC runs, because the contents entries show these numbers.
            if (f.HeadingLevel != 0) f.PageNumber = static_cast<int16_t>(p_.PageNr());
            // Appending raises LineCount, so the loop goes on into the new lines. TOCAppended
            // stops a second append when the last of those is reached.
            if (i == doc_.LineCount() && !doc_.TOCAppended() && !pdf_) doc_.AppendTOC(p_.PageNr());
        }
        p_.EndPage();
        p_.EndJob();
        doc_.RemoveTOC();
        return true;
    }

  private:
    // A line that ends exactly on the bottom margin still fits: with 400 points of height, a
    // margin of 20 and lines of 12, y_ = 368 stays and 369 breaks.
    void CheckPageBreak() {
        if (y_ + p_.TextHeight(u"i") <= p_.PrintAreaHeight() - bottom_) return;
        // A copy, since the header sets its own font on the printer; callers go on measuring and
        // printing in the font they had.
        const FontObject kept = p_.Font();
        p_.EndPage();
        p_.NewPage();
        y_ = PrintPageHeader(p_.PageNr());
        p_.SetFont(kept);
    }

    // Returns the y of the first text line below the header. It restores the colour itself but
    // leaves its bold italic font set, which CheckPageBreak undoes.
    double PrintPageHeader(int32_t pageNr) {
        FontObject font;
        font.Name = doc_.FontName(1);
        font.Size = doc_.BaseSize();
        font.Charset = static_cast<int16_t>(doc_.FontCharset(1));
        font.Weight = Weight(true);
        font.Italic = true;
        p_.SetFont(font);
        const int32_t color = p_.TextColor();
        p_.SetTextColor(kHeaderColor);
        const std::u16string& title = doc_.DocTitle();
        p_.PrintText(title, left_, top_);
        const std::u16string page =
            Replace1(StdOutModule::ReportTexts().PageNumber, U16(std::to_string(pageNr)));
        p_.PrintText(page, p_.PrintAreaWidth() - right_ - p_.TextWidth(page), top_);
        // With the top margin at 20 and a text height of 12, the rule lies at 35.6 and the text
        // starts at 47.6, rounded to 48.
        const double ry = top_ + 1.3 * p_.TextHeight(title);
        p_.DrawLine(left_, ry, p_.PrintAreaWidth() - right_, ry, 1, PrinterDrawStyle::Solid, kHeaderColor);
        p_.SetTextColor(color);
        return std::nearbyint(ry + p_.TextHeight(u" "));
    }

    // The smallest i for which the first i units of the text are wider than the width; widths
    // grow with the prefix, so bisection finds it with a logarithmic number of measurements.
    size_t FirstTooWide(const std::u16string& text, double width) {
        // The caller has already found the whole text too wide, so the answer lies between 1 and
        // the full length and no final check is needed.
        size_t lo = 1, hi = text.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (p_.TextWidth(std::u16string_view(text).substr(0, mid)) > width)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    // Prints one document line as one or more pieces and moves y_ down by a line height for each;
    // an empty line only moves it.
    void PrintWrapped(const std::u16string& line, double x) {
        const double h = p_.TextHeight(u"x");
        if (line.empty()) {
            y_ += h;
            return;
        }
        double available = p_.PrintAreaWidth() - right_ - x;
        std::u16string mark;
        std::u16string rest = line;
        bool first = true;
        while (!rest.empty()) {
            std::u16string piece;
            if (p_.TextWidth(rest) <= available) {
                piece = std::move(rest);
                rest.clear();
            } else {
                const size_t i = FirstTooWide(rest, available);
                // Not even the first unit fits.
                if (i <= 1) {
                    // A character wider than the print width prints whole, on its own: the rest
                    // of the line still wraps after it.
                    const size_t n = rest.size() > 1 && IsHighSurrogate(rest[0]) ? 2 : 1;
                    piece = rest.substr(0, n);
                    rest.erase(0, n);
                } else {
                    // At most i - 1 units fit. If no piece comes back, the text is cut hard at
                    // that length; without this the loop would never shorten the rest.
                    piece = Text::PopWrappedLine(rest, static_cast<int32_t>(i - 1));
                    if (piece.empty()) {
                        piece = rest.substr(0, i - 1);
                        rest.erase(0, i - 1);
                    }
                }
            }
            // The first piece was checked by Run; later ones may each need a new page.
            if (!first) {
                CheckPageBreak();
                const int32_t color = p_.TextColor();
                p_.SetTextColor(kMarkColor);
                p_.PrintText(mark, x, y_);
                p_.SetTextColor(color);
                p_.PrintText(piece, x + p_.TextWidth(mark), y_);
            } else {
                p_.PrintText(piece, x, y_);
            }
            y_ += h;
            // Runs once, at the first cut. From then on each piece shares its line with the mark,
            // so a 15-point mark narrows 560 points to 545.
            if (first && !rest.empty()) {
                mark = pdf_ ? u"\u27A5  " : u"\u2192  ";
                available -= p_.TextWidth(mark);
            }
            first = false;
        }
    }

    // The first half of a UTF-16 pair; it must stay with the unit after it.
    static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

    XDisplay& doc_;
    IPrinter& p_;
    const bool pdf_;
    double top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
    // Top of the next line to print.
    double y_ = 0;
};

}  // namespace

bool PrintDocument(XDisplay& Document, IPrinter& Printer) {
    return DocumentPrinter(Document, Printer).Run();
}

bool XMessageToPDF(XDisplay& Document, std::u16string_view PDFFilename) {
    PDFPrinter printer;
    printer.Initialize(PDFFilename);
    return PrintDocument(Document, printer);
}

bool SavePDF(XDisplay& Document, std::u16string_view Filename, bool ShowSuccess) {
    // Set only when an exception ended the save; a job that merely returned false leaves it empty
    // and gets the plain "not saved" text.
    std::optional<std::u16string> pending;
    bool saved = false;
    try {
        saved = XMessageToPDF(Document, Filename);
    } catch (const VBError& e) {
        pending = U16(std::to_string(e.Number())) + u" saving report to " + std::u16string(Filename) +
                  u":\r\n" + FromUtf8(e.Description());
    } catch (const std::exception&) {
        const InternalError::Caught caught = InternalError::TranslateAndLog("XDisplay.SavePDF");
        pending = U16(std::to_string(caught.Number)) + u" saving report to " + std::u16string(Filename) +
                  u":\r\n" + FromUtf8(caught.Description);
    }
    // A job that failed half-way leaves the table of contents off the document on screen.
    Document.RemoveTOC();
    if (saved) {
        if (ShowSuccess)
            TheHost().Prompts().MsgBox(Replace1(StdOutModule::ReportTexts().SavedMessage, Filename),
                                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                                       std::u16string(ReportMessages::kProgramTitle));
        return true;
    }
    ReportMessages::Warning(pending ? u"Error #" + *pending
                                    : u"Report " + std::u16string(Filename) + u" not saved.");
    return false;
}

void PrintReport(XDisplay& Document, bool ShowPrintDialog) {
    try {
        if (ShowPrintDialog) {
            // No page range is offered, and the one chosen is not applied: the whole report prints.
            int32_t minPage = 0, maxPage = 0;
            if (!PrintDialog::Instance().ShowPrintDialog(minPage, maxPage)) return;
        }
        // Made only after the dialog, so a cancelled one creates no printer.
        std::unique_ptr<IPrinter> printer = IPrinterSupport::NewPrintPrinter();
        PrintDocument(Document, *printer);
    } catch (...) {
        // Printing from the window ends silently on errors.
        InternalError::PassOver("XDisplay.PrintReport");
    }
    Document.RemoveTOC();
}

}  // namespace codrovan::XDisplayPrint
