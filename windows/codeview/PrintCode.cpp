/*
 * Lays out code text on printer or PDF pages in one to four columns, with optional line numbers,
 * block brackets, link formatting and wrapping. Start opens the job and measures the fonts.
 * PrintIt then takes one text at a time, first choosing what fits the column width and then
 * printing line by line. PrintTOC and EndJob close the job in that order. The steps share one
 * cursor (x_, y_, lineCounter_), and EnsureRoom moves it to the next column or page. StartColumn
 * recomputes codeLeft_, so positions that must survive a column change are held relative to it.
 */
#include "windows/codeview/PrintCode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "devices/formats/StdOutModule.h"
#include "devices/paper/IPrinter.h"
#include "devices/paper/IPrinterSupport.h"
#include "phase1/input/ProjFile.h"
#include "phase2/resolution/HypertextFX.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "toolkit/logic/FontLogic.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/printing/PageSetup.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextCode.h"

namespace codrovan {

namespace {

constexpr int32_t kHeaderColor = 0x915F36;
constexpr int32_t kRulerColor = 0xC0C0C0;
constexpr int32_t kBracketColor = 0xD0D0D0;
constexpr double kBracketWidth = 0.5;
// Fewer characters than this left for code make the print-out drop brackets, then numbers.
constexpr int32_t kMinFreeChars = 30;

bool SameFont(const FontObject& a, const FontObject& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Weight == b.Weight && a.Italic == b.Italic &&
           a.Underline == b.Underline && a.StrikeOut == b.StrikeOut && a.Charset == b.Charset;
}

// Counts spaces and no tabs. A line of blanks gives its whole length, an empty one 0.
int32_t LeadingBlanks(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    return static_cast<int32_t>(first == std::u16string_view::npos ? text.size() : first);
}

std::u16string NumberText(int64_t n) {
    return FromUtf8(std::to_string(n));
}

// The texts of the report pages: the page label and the contents' title.
const ReportTextsRecord& Texts() {
    // The texts are filled on first use; an empty page label is the sign that this has not
    // happened yet.
    if (StdOutModule::ReportTexts().PageNumber.empty()) StdOutModule::InitTexts();
    return StdOutModule::ReportTexts();
}

}  // namespace

PrintCode::PrintCode() = default;

PrintCode::~PrintCode() = default;

// Sets the font when it differs from the printer's current one, so callers can ask for a font
// before each piece of text at no cost.
void PrintCode::SetFontIf(const FontObject& font) {
    if (!SameFont(printer_->Font(), font)) printer_->SetFont(font);
}

void PrintCode::SetColor(int32_t color) {
    // Monochrome print-outs set no colour at all: the printer's own text colour stays.
    if (monochrome_) return;
    if (printer_->TextColor() != color) printer_->SetTextColor(color);
}

bool PrintCode::Start(std::u16string_view DocTitle, int32_t PrintDevice, bool PrintLinenums,
                      uint8_t PrintColumns, bool PrintMonochrome, std::u16string_view Filename) {
    device_ = PrintDevice;
    printer_ = device_ == 1 ? IPrinterSupport::NewPDFPrinter(Filename) : IPrinterSupport::NewPrintPrinter();
    lineNums_ = PrintLinenums;
    // Out-of-range column counts are pulled in: 0 prints one column, 9 prints four.
    columns_ = std::clamp<int32_t>(PrintColumns, 1, 4);
    monochrome_ = PrintMonochrome;
    printer_->SetMonochrome(monochrome_);
    printer_->SetOrientation(columns_ >= 2 ? 2 : 0);

    // The font of role 4 at its stored size, without a size limit.
    const FontChoice role = FontSettings::LoadFont(4);
    base_ = FontObject();
    base_.Name = role.Name.empty() ? FontSettings::DefaultFontname(4) : role.Name;
    base_.Size = FontSettings::CappedSize(role.Size, 0);
    base_.Charset = static_cast<int16_t>(role.CharSet);
    // The variants start as copies of base_, so name, size and charset must be complete before
    // this line. Line numbers print at three quarters of the size: 10 gives 7.5.
    bold_ = italic_ = boldItalic_ = number_ = base_;
    bold_.Weight = boldItalic_.Weight = 700;
    italic_.Italic = boldItalic_.Italic = true;
    number_.Size = base_.Size * 0.75;

    std::u16string projects, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(projects, titleUsed, version);
    // Without a job printer_ is reset, and that is the state PrintIt, PrintTOC and EndJob test
    // before they do anything.
    if (!printer_->StartJob(DocTitle, projects)) {
        printer_.reset();
        return false;
    }

    const PageSetup setup;
    // Stored margins count twenty to one printer unit, so 1440 becomes 72.
    pageTop_ = setup.MarginTop / 20;
    pageLeft_ = setup.MarginLeft / 20;
    pageBottom_ = printer_->PrintAreaHeight() - setup.MarginBottom / 20;
    pageRight_ = printer_->PrintAreaWidth() - setup.MarginRight / 20;
    const HypertextSettings& options = OptionsModule::Options().Hypertext;
    // Plain code shown in the window's text colour prints black.
    normalColor_ = (static_cast<uint32_t>(options.Color(0)) & 0x80000000u) != 0 ? 0 : options.Color(0);
    numberColor_ = options.Color(18);
    // Ascent and widths are those of the font set at that moment. The number font is measured
    // first, and base_ must be current for the line height, blank width and average width below.
    printer_->SetFont(number_);
    numberAscent_ = printer_->Ascent();
    printer_->SetFont(base_);
    baseAscent_ = printer_->Ascent();
    lineH_ = 1.2 * printer_->TextHeight(u"W");
    spaceW_ = printer_->TextWidth(u" ");
    // Three blanks, the 62 characters from 34 to 95 and the 26 lower-case letters make 91
    // characters, whose mean width stands for a typical character in the estimates of room.
    std::u16string sample = u"   ";
    for (char16_t c = 34; c <= 95; ++c) sample.push_back(c);
    for (char16_t c = 97; c <= 122; ++c) sample.push_back(c);
    avgW_ = printer_->TextWidth(sample) / static_cast<double>(sample.size());
    gap_ = 2 * avgW_;
    headerRuleY_ = pageTop_ + 1.2 * lineH_;
    // The contents collect one entry per printed text over the whole job, so they are emptied here
    // and not in PrintIt.
    toc_.clear();
    return true;
}

bool PrintCode::PrintIt(std::u16string_view JobTitle, std::u16string_view JobSubTitle,
                        std::u16string_view TextToPrint, const HypertextFX& HyperFX,
                        int32_t LineNumberingStart, int32_t FirstLine, Indentation* indentation) {
    if (!printer_) return false;
    title_ = std::u16string(JobTitle);
    subtitle_ = std::u16string(JobSubTitle);
    // The caller keeps ownership of the indentation; the pointer is dropped again before PrintIt
    // returns. A null pointer means no brackets.
    indentation_ = indentation;
    brackets_ = indentation != nullptr;
    levelAfter_ = 0;
    commonIndent_ = DazavazMainModule::GetMinIndent(TextToPrint);

    // The length of every printed line without the common indentation; a last empty line (the
    // text ends with CR LF) is no line of the print-out.
    CStats lengths;
    int32_t lineCount = 0;
    for (int32_t pos = 1; pos != 0;) {
        const std::u16string_view line = Fileread::ReadLineView(pos, TextToPrint);
        if (pos == 0 && line.empty()) break;
        // A blank line can be shorter than the common indentation. Without the minimum, the
        // unsigned subtraction would wrap round to a huge length.
        lengths.AddValue(static_cast<double>(line.size() - std::min<size_t>(line.size(), commonIndent_)));
        ++lineCount;
    }
    lengths.CalcStatsQuick();
    const int32_t lastLineNr = LineNumberingStart + lineCount - 1;
    // Room is reserved for the widest number: ten lines from 95 end at 104, so three digits.
    const auto digits = static_cast<int32_t>(NumberText(lastLineNr).size());

    levelX_ = Indentation::LevelColumns();
    bracketSpace_ = 0;
    if (brackets_)
        bracketSpace_ = std::nearbyint(indentation_->GetRequiredSpace3(
            TextToPrint, LineNumberingStart, static_cast<int16_t>(std::min(commonIndent_, 32767)), levelX_));

    // n columns have n - 1 gaps between them, so one gap is added before dividing. A width of 700
    // with a gap of 10 and two columns gives a pitch of 355 and 345 for text.
    const double pitch = (pageRight_ - pageLeft_ + gap_) / columns_;
    const double textWidth = pitch - gap_;
    int32_t perLine = static_cast<int32_t>(std::nearbyint(avgW_ > 0 ? textWidth / avgW_ : 0));
    if (lineNums_) perLine -= digits;
    // Brackets go first and numbers second. With 28 characters left beside 4 digits and 5 for
    // brackets, free is 23; dropping the brackets gives 28, still under 30, so the numbers go too
    // and 32 remain.
    auto free = static_cast<int32_t>(perLine - bracketSpace_);
    if (free < kMinFreeChars) {
        brackets_ = false;
        indentation_ = nullptr;
        bracketSpace_ = 0;
        levelX_ = Indentation::LevelColumns();
        free = perLine;
        if (free < kMinFreeChars && lineNums_) {
            // Off for the rest of the job: a narrow column stays narrow.
            lineNums_ = false;
            free = perLine + digits;
        }
    }
    // Indentation is squeezed to a quarter in a very narrow column, and to half when more than a
    // tenth of the lines are too long. With 80 free characters and 200 lines, 25 longer lines
    // halve it and 20 do not.
    int32_t divisor = 1;
    if (free < kMinFreeChars)
        divisor = 4;
    else if (lineCount > 0 && lengths.Max() > free &&
             lengths.ValueCountRange(free + 1, lengths.Max()) > lineCount / 10.0)
        divisor = 2;
    // unit_ is the printed width of one blank of indentation. The level positions are scaled by it
    // too, so brackets stay aligned with the squeezed code; this has to be done before PrintLines
    // starts a column.
    unit_ = spaceW_ / divisor;
    for (auto& row : levelX_.Columns)
        for (double& value : row) value *= unit_;

    PrintLines(TextToPrint, HyperFX, LineNumberingStart, FirstLine);
    FinishPage();
    indentation_ = nullptr;
    brackets_ = false;
    levelX_ = Indentation::LevelColumns();
    return true;
}

// Prints the lines through three counters: pos walks the text, lineNr_ is the number shown and row
// finds the line's links and formats. lineNr_ and row advance together but may start at different
// values. lineNr_ must be set before StartPage, because StartColumn sizes the number field from
// it.
bool PrintCode::PrintLines(std::u16string_view text, const HypertextFX& links, int32_t lineNumberingStart,
                           int32_t firstLine) {
    lineNr_ = lineNumberingStart;
    if (!StartPage(title_)) return false;
    // Recorded after StartPage, so that the entry holds the page on which this text begins.
    toc_.push_back({title_, printer_->PageNr()});
    int32_t row = firstLine;
    // The store is in row order: one walk over it for the whole text.
    int32_t link = 0;
    const int32_t linkCount = links.Hyperlinks;
    for (int32_t pos = 1; pos != 0; ++lineNr_, ++row) {
        const std::u16string_view line = Fileread::ReadLineView(pos, text);
        ++linesRead_;
        // A text ending in CR LF has no empty line after it.
        if (pos == 0 && line.empty()) break;
        const size_t cut = std::min<size_t>(line.size(), static_cast<size_t>(commonIndent_));
        const std::u16string_view rest = line.substr(cut);
        continuation_ = false;
        x_ = codeLeft_;
        SetFontIf(base_);
        bool ok = true;
        if (links.GetLineRuler(row) && row > 1) {
            const double y = y_ - lineH_ / 6;
            printer_->DrawLine(codeLeft_, y, colRight_, y, kBracketWidth, PrinterDrawStyle::Solid,
                               kRulerColor);
            // A procedure does not start in the last lines of a column.
            ok = EnsureRoom(4);
        }
        // The number is drawn directly at y_, without the check that PrintWrapped makes, so room
        // is ensured first. Brackets need the same.
        if (ok && lineNums_) {
            ok = EnsureRoom(0);
            if (ok) PrintLineNumber();
        }
        if (ok && brackets_) {
            ok = EnsureRoom(0);
            if (ok) PrintBrackets(rest);
        }
        const bool bold = links.GetLineBold(row), italic = links.GetLineItalic(row);
        const FontObject& font = bold && italic ? boldItalic_ : bold ? bold_ : italic ? italic_ : base_;
        if (ok) {
            SetFontIf(font);
            // Leading blanks are skipped by moving x_, not printed. Eight blanks of width 3 with
            // divisor 2 take 12 units, not 24.
            const int32_t blanks = LeadingBlanks(rest);
            // Indentation prints compressed by the divisor the column's room chose.
            x_ += blanks * unit_;
            size_t printed = cut + static_cast<size_t>(blanks);  // 0-based: the next column to print
            // Needs x_ at the first visible character and the levelAfter_ that PrintBrackets has
            // just set, so it must follow both.
            ComputeWrapIndent(line.substr(printed));
            // Passes over links of earlier rows. link is kept from line to line, which relies on
            // the links being in ascending row order.
            for (; link < linkCount && links.HyperlinkRow(link) < row; ++link) ++linksVisited_;
            for (; ok && link < linkCount; ++link) {
                ++linksVisited_;
                if (links.HyperlinkRow(link) != row) break;
                const int64_t col = links.HyperlinkCol(link);  // 1-based
                const auto length = static_cast<int64_t>(links.LinkText(link).size());
                // Skips links that start outside the line or end in text already printed. With
                // printed at 8, a link at column 5 of length 4 ends at column 8 and is skipped;
                // with length 6 its last two characters still print.
                if (col > static_cast<int64_t>(line.size()) || col < 1 ||
                    col + length - 1 < static_cast<int64_t>(printed) + 1)
                    continue;
                // Plain text before the link comes first. With printed at 8 and a link at column
                // 13, four characters go out in the normal colour and printed becomes 12.
                if (col - 1 > static_cast<int64_t>(printed)) {
                    SetColor(normalColor_);
                    ok = PrintWrapped(
                        std::u16string(line.substr(printed, static_cast<size_t>(col - 1) - printed)), false);
                    if (!ok) break;
                    printed = static_cast<size_t>(col - 1);
                }
                const size_t end = std::min(line.size(), static_cast<size_t>(col - 1 + length));
                LinkType type{};
                uint32_t color = 0;
                bool underline = false, strike = false;
                links.GetLinkFormatData(link, type, color, underline, strike);
                // Kept so that the line's own bold or italic font returns after the link.
                const FontObject current = printer_->Font();
                // SetColor does nothing in monochrome, so some link types are told apart by font
                // instead. Type 10 adds an underline to the line's font, while the others listed
                // replace that font.
                if (monochrome_) {
                    switch (static_cast<int32_t>(type)) {
                        case 10: {
                            FontObject under = current;
                            under.Underline = true;
                            SetFontIf(under);
                            break;
                        }
                        case 11:
                        case 12:
                        case 20:
                        case 25:
                            SetFontIf(italic_);
                            break;
                        case 24:
                            SetFontIf(bold_);
                            break;
                        default:
                            break;
                    }
                } else {
                    SetColor(static_cast<int32_t>(color & 0xFFFFFFu));
                }
                ok = PrintWrapped(std::u16string(line.substr(printed, end - printed)), false);
                SetFontIf(current);
                printed = end;
            }
            if (ok) {
                // Trailing blanks are cut so that they cannot cause a wrap. The call is made even
                // for an empty tail, since it is what moves the cursor to the next line.
                std::u16string_view tail = line.substr(std::min(printed, line.size()));
                const size_t last = tail.find_last_not_of(u' ');
                tail = last == std::u16string_view::npos ? std::u16string_view() : tail.substr(0, last + 1);
                SetColor(normalColor_);
                ok = PrintWrapped(std::u16string(tail), true);
            }
        }
        // Without a new page the line is lost; with numbers or brackets the text ends with it.
        if (!ok && (lineNums_ || brackets_)) return false;
    }
    return true;
}

void PrintCode::PrintTOC() {
    // Contents are printed for jobs of at least two texts that have reached page 11, and not for
    // device 1.
    if (!printer_ || toc_.size() < 2 || printer_->PageNr() < 11 || device_ == 1) return;
    title_ = Texts().TableOfContents;
    subtitle_.clear();
    // Numbers and brackets would narrow the column in StartColumn and draw on wrapped lines, so
    // they are off before the page starts.
    lineNums_ = false;
    brackets_ = false;
    indentation_ = nullptr;
    if (StartPage({})) {
        printer_->AddBookmark(Texts().TableOfContents, 0, -1);
        SetFontIf(base_);
        // Page numbers are right-aligned in a field five digits wide, and the titles start at its
        // right edge.
        const double field = printer_->TextWidth(u"00000");
        bool ok = true;
        for (const TOCEntry& entry : toc_) {
            if (!(ok = EnsureRoom(0))) break;
            wrapIndent_ = naturalIndent_ = avgW_;
            reduced_ = continuation_ = false;
            const std::u16string page = NumberText(entry.Page);
            printer_->PrintText(page, codeLeft_ + field - printer_->TextWidth(page), y_);
            x_ = codeLeft_ + field;
            if (!(ok = PrintWrapped(u" " + entry.Title, true))) break;
        }
        if (ok) ok = PrintWrapped(u"", true);
        if (ok && EnsureRoom(0)) {
            DazavazMainModule::TitleFacts facts;
            facts.ProgramVersion = std::u16string(ProgramInfo::kVersion);
            bool titleUsed = false;
            ProjFile::GetDazavazTitle(facts.ProjectName, titleUsed, facts.ProjectVersion);
            x_ = codeLeft_;
            PrintWrapped(
                DazavazMainModule::ExpandTitleTemplate(OptionsModule::Options().Footer, 0, false, facts),
                true);
        }
    }
    FinishPage();
}

void PrintCode::EndJob() {
    if (!printer_) return;
    printer_->EndPage();
    printer_->EndJob();
    printer_.reset();
}

// ---- Pages and columns ----

bool PrintCode::StartPage(std::u16string_view bookmark) {
    // title_ and subtitle_ must be set before this call, as the header prints them. Pages that
    // merely continue a text pass an empty bookmark and get none.
    if (!printer_->NewPage()) return false;
    pageOpen_ = true;
    if (!bookmark.empty()) printer_->AddBookmark(bookmark, 0, -1);
    PrintHeader();
    columnNr_ = 0;
    StartColumn(1);
    return true;
}

void PrintCode::PrintHeader() {
    // A page can turn in the middle of a line, even inside a link. Font and colour are restored so
    // that the rest of that line keeps its look.
    const FontObject savedFont = printer_->Font();
    const int32_t savedColor = printer_->TextColor();
    SetFontIf(bold_);
    SetColor(kHeaderColor);
    printer_->PrintText(title_ + u" " + subtitle_, pageLeft_, pageTop_);
    std::u16string label = Texts().PageNumber;
    // The page number replaces the %1 in the label; a label without it prints unchanged.
    const size_t mark = label.find(u"%1");
    if (mark != std::u16string::npos) label.replace(mark, 2, NumberText(printer_->PageNr()));
    printer_->PrintText(label, pageRight_ - printer_->TextWidth(label), pageTop_);
    printer_->DrawLine(pageLeft_, headerRuleY_, pageRight_, headerRuleY_, 1.0, PrinterDrawStyle::Solid, 0);
    SetFontIf(savedFont);
    SetColor(savedColor);
}

void PrintCode::FinishPage() {
    // The remaining columns of the page are started for their separator lines.
    if (columnStarted_)
        for (int32_t c = columnNr_ + 1; c <= columns_; ++c) StartColumn(c);
    columnStarted_ = false;
    pageOpen_ = false;
    printer_->EndPage();
}

void PrintCode::StartColumn(int32_t column) {
    columnNr_ = column;
    columnStarted_ = true;
    colTop_ = pageTop_ + 2 * lineH_;
    // Whole lines are counted: 730 units at a line height of 12 hold 60 lines, and the column's
    // bottom is set 720 below its top.
    linesPerColumn_ = lineH_ > 0 ? static_cast<int32_t>(std::floor((pageBottom_ - colTop_) / lineH_)) : 0;
    colBottom_ = colTop_ + linesPerColumn_ * lineH_;
    const double pitch = (pageRight_ - pageLeft_ + gap_) / columns_;
    if (columns_ > 1) {
        colLeft_ = std::nearbyint(pitch) * (column - 1) + pageLeft_;
        colRight_ = colLeft_ + pitch - gap_;
    } else {
        colLeft_ = pageLeft_;
        colRight_ = pageRight_;
    }
    // The separator stands in the middle of the gap to the left of the second and later columns.
    // It is left out when brackets print without numbers.
    if (column >= 2 && (!brackets_ || lineNums_)) {
        const double x = colLeft_ - gap_ / 2 - 0.5;
        printer_->DrawLine(x, headerRuleY_ + 1, x, colBottom_, 1.0, PrinterDrawStyle::Solid, 0);
    }
    codeLeft_ = colLeft_;
    if (lineNums_) {
        const FontObject saved = printer_->Font();
        SetFontIf(number_);
        // The field fits the highest number the column could reach, so its width can differ
        // between columns: 60 lines from 950 may end at 1009, which needs four digits. The 64-bit
        // sum cannot overflow.
        numberRight_ = colLeft_ + printer_->TextWidth(NumberText(int64_t{lineNr_} + linesPerColumn_ - 1));
        SetFontIf(saved);
        codeLeft_ = numberRight_ + (brackets_ ? avgW_ : 2 * avgW_);
        if (codeLeft_ >= colRight_) {
            lineNums_ = false;
            codeLeft_ = colLeft_;
        }
    }
    // Brackets start where the number field ends, and the code moves right by their space plus
    // half a unit, which separates it from the strokes.
    if (brackets_) {
        bracketLeft_ = codeLeft_;
        codeLeft_ += bracketSpace_ * unit_ + unit_ / 2;
    }
    x_ = codeLeft_;
    y_ = colTop_;
    lineCounter_ = 1;
}

bool PrintCode::EnsureRoom(int32_t extra) {
    if (lineCounter_ + extra <= linesPerColumn_) return true;
    // Taken before StartColumn changes codeLeft_ and x_. A cursor 40 units into the code is again
    // 40 units in after the move.
    const double offset = std::nearbyint(x_ - codeLeft_);
    if (columnNr_ < columns_) {
        StartColumn(columnNr_ + 1);
    } else {
        FinishPage();
        if (!StartPage({})) return false;
    }
    x_ = codeLeft_ + offset;
    return true;
}

// Does not check for room. The next EnsureRoom does, so a text that ends on a column's last line
// opens no empty column.
void PrintCode::NewLine() {
    y_ += lineH_;
    ++lineCounter_;
    x_ = codeLeft_;
    continuation_ = false;
}

// ---- Numbers, brackets and wrapping ----

void PrintCode::PrintLineNumber() {
    const FontObject savedFont = printer_->Font();
    const int32_t savedColor = printer_->TextColor();
    SetFontIf(number_);
    SetColor(numberColor_);
    const std::u16string number = NumberText(lineNr_);
    // Both fonts share the code's baseline.
    printer_->PrintText(number, numberRight_ - printer_->TextWidth(number), y_ + baseAscent_ - numberAscent_);
    SetFontIf(savedFont);
    SetColor(savedColor);
}

// A line or level outside the table gives 0, which puts the stroke at the left edge of the bracket
// area.
double PrintCode::LevelXAt(int32_t lineNr, int32_t level) const {
    if (levelX_.Columns.empty() || lineNr < levelX_.FirstLine || lineNr > levelX_.LastLine ||
        level < levelX_.FirstLevel || level > levelX_.LastLevel)
        return 0;
    return levelX_.At(lineNr, level);
}

void PrintCode::PrintBrackets(std::u16string_view printedPart) {
    int16_t before = 0, after = 0, endMin = 0, startMin = 0;
    indentation_->GetLineProperties2(lineNr_, before, after, endMin, startMin);
    // Stored before the early return, because wrapping and continuation lines read it even when
    // this line draws nothing.
    levelAfter_ = after;
    if (before <= 0 && after <= 0 && endMin <= 0) return;
    const double strokeY = std::nearbyint(y_ + 2.0 / 3.0 * baseAscent_);
    const int32_t n = lineNr_;
    // A level's position can differ from line to line. Ending blocks use the line before, except
    // on the first line, which has none.
    const int32_t p = n == levelX_.FirstLine ? n : n - 1;
    auto line = [&](double x1, double y1, double x2, double y2) {
        printer_->DrawLine(x1, y1, x2, y2, kBracketWidth, PrinterDrawStyle::Solid, kBracketColor);
    };
    // The horizontal stroke runs from the leftmost block that ends or starts here to half a unit
    // before the code.
    if (endMin > 0 || startMin > 0) {
        double x1 = std::numeric_limits<double>::max();
        if (endMin >= 1) x1 = std::min(x1, bracketLeft_ + LevelXAt(p, endMin));
        if (startMin >= 1) x1 = std::min(x1, bracketLeft_ + LevelXAt(n, startMin));
        const double x2 = codeLeft_ + LeadingBlanks(printedPart) * unit_ - unit_ / 2;
        line(x1, strokeY, x2, strokeY);
    }
    // m is the number of outer levels that pass through untouched. With before, after, endMin and
    // startMin all 2, m is 1: level 1 runs the full height, while level 2 comes down to the stroke
    // and starts again from it.
    int32_t m = std::min(before, after);
    if (endMin > 0) m = std::min<int32_t>(m, endMin - 1);
    if (startMin > 0) m = std::min<int32_t>(m, startMin - 1);
    for (int32_t level = 1; level <= m; ++level) {
        const double x = bracketLeft_ + LevelXAt(n, level);
        line(x, y_, x, y_ + lineH_);
    }
    // Blocks that end here run down to the stroke from where they stood on the line before.
    for (int32_t level = m + 1; level <= before; ++level) {
        const double x = bracketLeft_ + LevelXAt(p, level);
        line(x, y_, x, strokeY);
    }
    for (int32_t level = m + 1; level <= after; ++level) {
        const double x = bracketLeft_ + LevelXAt(n, level);
        line(x, strokeY, x, y_ + lineH_);
    }
}

// Each further printed line of a wrapped code line carries the blocks still open after it through
// its full height, so the strokes are not interrupted.
void PrintCode::PrintContinuationBrackets() {
    for (int32_t level = 1; level <= levelAfter_; ++level) {
        const double x = bracketLeft_ + LevelXAt(lineNr_, level);
        printer_->DrawLine(x, y_, x, y_ + lineH_, kBracketWidth, PrinterDrawStyle::Solid, kBracketColor);
    }
}

// Finds where the wrapped parts of a line begin: normally one average character right of its first
// character, moved left if fewer than 30 average characters would remain.
void PrintCode::ComputeWrapIndent(std::u16string_view printedPart) {
    const double w = avgW_, least = kMinFreeChars * w;
    double base = codeLeft_;
    if (brackets_ && levelAfter_ > 0) {
        // Continuations should not start left of the innermost open bracket, unless that bracket
        // leaves too little room itself.
        const double bracketX = bracketLeft_ + LevelXAt(lineNr_, levelAfter_);
        if (bracketX > codeLeft_)
            base = colRight_ - bracketX >= least ? bracketX : std::max(colRight_ - least, codeLeft_);
    }
    double start = x_;
    if (start > colRight_) start = base;
    double indent = start + w;
    if (!printedPart.empty() && printedPart[0] == u'\'') {
        // A comment continues under its text, after the marker and its blanks.
        const size_t text = printedPart.find_first_not_of(u' ', 1);
        indent = start + printer_->TextWidth(printedPart.substr(
                             0, text == std::u16string_view::npos ? printedPart.size() : text));
    }
    if (indent > colRight_) indent = start;
    const double natural = indent;
    reduced_ = false;
    // With a character width of 5 the least room is 150. In a column ending at 400, an indent at
    // 320 leaves 80 and is pulled back to 250, or to base if that lies further right.
    if (colRight_ - indent < least) {
        indent = std::max(colRight_ - least, base);
        reduced_ = true;
    }
    // Held relative to codeLeft_, because the continuation may land in another column.
    wrapIndent_ = indent - codeLeft_;
    naturalIndent_ = natural - codeLeft_;
}

// Prints text from x_ on and breaks it at the column's right edge. With endOfLine false the cursor
// stays behind the last piece, so the next piece of the same line can follow. False means that no
// further page could be started.
bool PrintCode::PrintWrapped(std::u16string text, bool endOfLine) {
    if (text.empty()) {
        if (endOfLine) NewLine();
        return true;
    }
    while (!text.empty()) {
        std::u16string piece;
        bool wrapped = false;
        const double room = colRight_ - x_;
        double width = printer_->TextWidth(text);
        if (width <= room) {
            piece = std::move(text);
            text.clear();
        } else {
            // The first character count whose prefix overflows (widths grow with the prefix).
            size_t low = 1, high = text.size();
            // The whole text is known to overflow, so the search ends at the shortest prefix that
            // does. If four characters fit and the fifth does not, low is 5 and four are offered
            // to TakeLine.
            while (low < high) {
                const size_t mid = low + (high - low) / 2;
                if (printer_->TextWidth(std::u16string_view(text).substr(0, mid)) > room)
                    high = mid;
                else
                    low = mid + 1;
            }
            // True when a continuation line would begin left of the cursor and so offer more room.
            // If not even one character fits here, the text then waits for that line. There
            // noForce is false and the text is printed regardless, which keeps the loop from
            // running on without progress.
            const bool noForce = codeLeft_ + wrapIndent_ < x_;
            if (low >= 2) {
                piece = TextCode::TakeLine(text, static_cast<int32_t>(low - 1), noForce);
                width = printer_->TextWidth(piece);
            } else if (!noForce) {
                // Not even one character fits: printed overflowing rather than lost.
                piece = std::move(text);
                text.clear();
            } else {
                width = 0;
            }
            // A continuation starts with visible text. If just blanks were left over, nothing
            // remains to wrap and no empty line is made.
            const size_t first = text.find_first_not_of(u' ');
            text.erase(0, first == std::u16string::npos ? text.size() : first);
            wrapped = !text.empty();
        }
        // Checked right before printing, since this may change both x_ and codeLeft_.
        if (!EnsureRoom(0)) return false;
        if (continuation_ && reduced_)
            x_ = codeLeft_ + std::min(naturalIndent_, colRight_ - codeLeft_ - width);
        if (!piece.empty()) {
            printer_->PrintText(piece, x_, y_);
            x_ += width;
        }
        if (!endOfLine && !wrapped) return true;
        y_ += lineH_;
        ++lineCounter_;
        if (wrapped) {
            if (brackets_) {
                // The strokes are drawn at y_ before the next pass makes its own check, so the
                // column change has to happen here.
                if (!EnsureRoom(0)) return false;
                PrintContinuationBrackets();
            }
            x_ = codeLeft_ + wrapIndent_;
            continuation_ = true;
        } else {
            x_ = codeLeft_;
            continuation_ = false;
        }
    }
    return true;
}

}  // namespace codrovan
