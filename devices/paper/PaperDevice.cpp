/*
 * Lays out a report on pages, keeping a pen position in points and turning headings, text, tables,
 * pictures and links into calls on one page printer. StartDoc makes that printer and must succeed
 * first, since the drawing methods use it unchecked; InitializeMargins then needs the page size
 * StartDoc read. Style calls record the wanted style, and ApplyFont hands it to the printer before
 * text is measured. Flowing text and table cells go through PrintSegment, which fits one line,
 * while CheckPageBreak opens a new page when room runs out. EndDoc adds the contents on paper and
 * ends the job.
 */
#include "devices/paper/PaperDevice.h"

#include <algorithm>
#include <cmath>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/PaperPictures.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Math.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextCode.h"

namespace codrovan {
namespace {

constexpr int32_t kHeading1Color = Colors::RGB(23, 54, 93);
constexpr int32_t kHeading2Color = Colors::RGB(54, 95, 145);
constexpr int32_t kHeading3Color = Colors::RGB(79, 129, 189);
constexpr int32_t kGridColor = Colors::RGB(192, 192, 192);
constexpr int32_t kMarkColor = Colors::RGB(128, 128, 128);
constexpr double kRuleWidth = 0.8;
constexpr char16_t kEllipsis = u'\u2026';

// In the default rounding mode halves go to the even neighbour: 8.5 becomes 8, 9.5 becomes 10.
int16_t ToInt16(double value) {
    return static_cast<int16_t>(std::nearbyint(value));
}

int32_t ToInt32(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// Counts plain spaces only, not tabs; a text of nothing but spaces counts in full.
size_t LeadingBlanks(std::u16string_view text) {
    const size_t n = text.find_first_not_of(u' ');
    return n == std::u16string_view::npos ? text.size() : n;
}

void TrimLeadingBlanks(std::u16string& text) {
    text.erase(0, LeadingBlanks(text));
}

// Colour is not part of the font: ApplyFont sends it separately.
FontObject FontOf(const PaperFontStyle& style) {
    FontObject font;
    font.Name = style.Name;
    font.Size = style.Size;
    font.Weight = style.Bold ? 700 : 400;
    font.Italic = style.Italic;
    font.StrikeOut = style.StrikeOut;
    font.Charset = static_cast<int16_t>(style.Charset);
    return font;
}

// Leaves out the colour, which ApplyFont compares by itself, so a change of colour alone makes no
// new font.
bool SameFont(const PaperFontStyle& a, const PaperFontStyle& b) {
    return a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic && a.Name == b.Name &&
           a.Charset == b.Charset && a.StrikeOut == b.StrikeOut;
}

}  // namespace

PaperDevice::PaperDevice() {
    // Fills the size table, so that it is usable before InitializeFont brings the report's own
    // size.
    SetFontSizes(10);
}

PaperDevice::~PaperDevice() = default;

// ---- Fonts and styles ----

void PaperDevice::SetFontSizes(float size) {
    // The steps are taken first and rounded after: 10 gives 9, 10, 10, 11, 12, 14, while 8.5 gives
    // 8, 8, 8, 10, 10, 12.
    const double d = size;
    const double sizes[6] = {d - 1, d, d, d + 1, d + 2, d + 4};
    for (int i = 0; i < 6; ++i) fontSizes_[i] = ToInt16(sizes[i]);
}

// applied_ records what the printer was last given through here. Code that sets the printer's font
// directly leaves applied_ behind, so it must either restore the font itself or call this with
// force.
void PaperDevice::ApplyFont(bool force) {
    if (current_.Color != applied_.Color || force) {
        printer_->SetTextColor(current_.Color);
        applied_.Color = current_.Color;
    }
    // Each font the printer is given is a new font object there: only a real change makes one.
    if (!SameFont(current_, applied_)) force = true;
    if (force) {
        printer_->SetFont(FontOf(current_));
        applied_ = current_;
    }
}

std::u16string_view PaperDevice::Mark() const {
    // Character 191 of the Symbol font is its return arrow; the system printer has no such font
    // and prints the arrow itself in the body font.
    return onPaper_ ? std::u16string_view(u"\u21B5") : std::u16string_view(u"\u00BF");
}

// Bypasses applied_, so the caller has to follow up with ApplyFont(true) or later text would keep
// the marker font. The Arial fallback covers a call made before InitializeFont has named a font.
void PaperDevice::SelectMarkerFont() {
    FontObject font;
    font.Name = onPaper_ ? (proportionalFontName_.empty() ? std::u16string(u"Arial") : proportionalFontName_)
                         : std::u16string(u"Symbol");
    font.Size = fontSizes_[Small];
    printer_->SetFont(font);
}

void PaperDevice::FontSizeReset() {
    current_.Size = fontSizes_[Normal];
}

void PaperDevice::FontSize(int32_t NewSize) {
    // Only the first four of the six sizes can be asked for; another number keeps the current
    // size.
    if (NewSize >= 0 && NewSize <= 3) current_.Size = fontSizes_[NewSize];
}

void PaperDevice::Color(std::optional<int32_t> Color) {
    // System colour numbers become the colours they stand for.
    current_.Color = Colors::SysColorToRGB(Color.value_or(0));
}

// Style 1 is the italic body font, 2 the code font, 3 the fixed font; 0 and 4 are the upright body
// font. Other numbers change nothing. Size and weight stay as they are.
void PaperDevice::Style(int32_t Style) {
    if (Style < 0 || Style > 4) return;
    // Italics and colour pass through the report layer, which keeps its own record of them and
    // calls back here.
    const bool throughFacade = StdOutModule::CurrentDevice().get() == this;
    // Every style except the italic one also puts the colour back to the default.
    const bool italic = Style == 1;
    if (throughFacade) {
        StdOutModule::Italics(italic);
        if (!italic) StdOutModule::Color();
    } else {
        Italics(italic);
        if (!italic) Color();
    }
    switch (Style) {
        case 2:
            current_.Name = codeFontName_;
            current_.Charset = codeCharset_;
            break;
        case 3:
            current_.Name = fixedFontName_;
            current_.Charset = fixedCharset_;
            break;
        default:
            current_.Name = proportionalFontName_;
            current_.Charset = proportionalCharset_;
            break;
    }
}

// Level 0 returns to plain body text; 1 to 4 are headings. Levels 1 and 2 also print an empty
// line, after the size is set, so that the gap has the height of the heading's own font.
void PaperDevice::SetHeadingStyle(int32_t level) {
    if (level < 0 || level > 4) return;
    current_.Name = proportionalFontName_;
    current_.Charset = proportionalCharset_;
    current_.Italic = false;
    current_.Bold = level != 0;
    current_.Color = 0;
    switch (level) {
        case 0:
            current_.Size = fontSizes_[Normal];
            break;
        case 1:
            current_.Size = fontSizes_[Largest];
            current_.Italic = true;
            current_.Color = kHeading1Color;
            PrintLines(u"");
            break;
        case 2:
            current_.Size = fontSizes_[Larger];
            current_.Color = kHeading2Color;
            // lineCount_ is 1 at the top of a page, where a gap above the heading is not wanted.
            if (lineCount_ != 1) PrintLines(u"");
            break;
        case 3:
            current_.Size = fontSizes_[Large];
            current_.Color = kHeading3Color;
            break;
        case 4:
            current_.Size = fontSizes_[Normal2];
            break;
    }
}

void PaperDevice::HeaderCellStyle(bool on) {
    // Switching off goes to regular black, not to whatever weight and colour were set before the
    // header.
    current_.Bold = on;
    current_.Color = on ? kHeading3Color : 0;
}

// ---- Document ----

bool PaperDevice::StartDoc(std::u16string_view ReportFilename, bool) {
    // An empty file name selects the system printer; a name selects a PDF file.
    onPaper_ = ReportFilename.empty();
    printer_ = onPaper_ ? IPrinterSupport::NewPrintPrinter() : IPrinterSupport::NewPDFPrinter(ReportFilename);
    if (!printer_->StartJob(u"", u"")) return false;
    // The PDF printer's job already opens on its first page, so there this first call merely
    // clears a flag and adds no page.
    printer_->NewPage();
    // The mark must be measured in its own font, so that font is selected before TextWidth.
    SelectMarkerFont();
    markerWidth_ = TextWidth(Mark());
    current_.Name = u"Arial";
    current_.Size = fontSizes_[Normal];
    // Forced, because the marker font went to the printer without applied_ knowing of it.
    ApplyFont(true);
    lineCount_ = 1;
    // Read only after StartJob: the PDF printer reports a size of 0 until it has a writer.
    areaWidth_ = printer_->PrintAreaWidth();
    areaHeight_ = printer_->PrintAreaHeight();
    return true;
}

// Margins arrive in twentieths of a point, so 1440 becomes 72. The pen and the wrap point go to
// the top left corner before PlaceLogo, which reads the margins and y_.
void PaperDevice::InitializeMargins(int32_t Top, int32_t Bottom, int32_t Left, int32_t Right) {
    topMargin_ = Top / 20.0;
    bottomMargin_ = Bottom / 20.0;
    leftMargin_ = Left / 20.0;
    rightMargin_ = Right / 20.0;
    x_ = leftMargin_;
    y_ = topMargin_;
    wrapX_ = leftMargin_;
    PlaceLogo();
}

void PaperDevice::PlaceLogo() {
    const int32_t image = PreparePicture(PaperPictures::kLogo, 48, 48);
    const double side = 2 * TextHeightOfX();
    const std::u16string link = SettingsStore::Instance()
                                    .Read(kLogoLinkSection, kLogoLinkKey)
                                    .value_or(std::u16string(ReportMessages::kProductWebAddress));
    // A fifth of the logo reaches into the right margin: with a text height of 10 the side is 20
    // and the left edge lies 16 before the margin. y_ does not move, so text starts beside the
    // logo. A link in the settings wins over the built-in address.
    printer_->AddImageRef(image, areaWidth_ - rightMargin_ - 0.8 * side, y_, side, side, link);
}

void PaperDevice::InitializeFont(float DefaultFontSize, std::u16string_view FixedFontname,
                                 int32_t FixedFontCharset, std::u16string_view ProportionalFontname,
                                 int32_t ProportionalFontCharset, std::u16string_view CodeFontname,
                                 int32_t CodeCharset) {
    // The names and sizes are only stored; current_ takes them up at the next Style, size or
    // heading call.
    proportionalFontName_ = std::u16string(ProportionalFontname);
    proportionalCharset_ = ProportionalFontCharset;
    codeFontName_ = std::u16string(CodeFontname);
    codeCharset_ = CodeCharset;
    fixedFontName_ = std::u16string(FixedFontname);
    fixedCharset_ = FixedFontCharset;
    SetFontSizes(DefaultFontSize);
}

void PaperDevice::EndDoc() {
    if (!printer_) return;
    // The contents are ordinary pages, so they have to be printed while the job is still open.
    PrintTableOfContents();
    printer_->EndJob();
}

void PaperDevice::NewPage() {
    StartNewPage();
}

// ---- Page geometry ----

double PaperDevice::TextHeightOfX() {
    // Measured in the font the printer holds now, not in current_; call ApplyFont first when the
    // style may have changed.
    return printer_->TextHeight(u"x");
}

double PaperDevice::LineHeight() {
    return TextHeightOfX() * 1.2;
}

bool PaperDevice::CheckPageBreak(bool inTable, bool keepWithNext) {
    const double height = TextHeightOfX();
    const double needed = keepWithNext ? height * 5 : (inTable && gridLines_ ? height * 1.4 : height * 1.2);
    if (y_ + needed < PageBottom()) return false;
    // The part of the row already printed gets its grid while y_ and the printer are still on the
    // old page; the rest of the row then starts from a new rowTop_ below the page header.
    if (inTable && rowCount_ > 0) DrawGrid(false);
    StartNewPage();
    if (inTable) rowTop_ = y_;
    return true;
}

void PaperDevice::StartNewPage() {
    printer_->EndPage();
    printer_->NewPage();
    y_ = topMargin_;
    x_ = leftMargin_;
    lineCount_ = 1;
    // The header is printed in its own font straight on the printer; the report's style stays.
    const FontObject savedFont = printer_->Font();
    // Font and colour are copied out, since Font() may return a reference to the very object that
    // SetFont overwrites below.
    const int32_t savedColor = printer_->TextColor();
    printer_->SetTextColor(kHeading2Color);
    PaperFontStyle header;
    header.Name = proportionalFontName_;
    header.Charset = proportionalCharset_;
    header.Size = fontSizes_[Normal2];
    header.Bold = true;
    header.Italic = true;
    printer_->SetFont(FontOf(header));
    // The header is never a link.
    const std::u16string savedLink = std::move(linkURL_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    linkURL_.clear();
    std::u16string text = headerText_;
    double x = x_;
    double y = y_;
    // The title works on copies of the position; x comes back past the title, so the page label is
    // right-aligned in what is left of the same line. The marker stays off because
    // PrintContinuationMark ends with ApplyFont(true), which would put the report's font back in
    // mid-header.
    PrintSegment(text, areaWidth_ - x - rightMargin_, x, y, 0, true, false);
    std::u16string label = u"Page " + FromUtf8(std::to_string(printer_->PageNr())) + u" ";
    // Passing y_ itself moves the pen below the header line, where the rule is drawn.
    PrintSegment(label, areaWidth_ - x - rightMargin_, x, y_, 1, true, false);
    linkURL_ = savedLink;
    x_ = leftMargin_;
    printer_->DrawLine(leftMargin_, y_, areaWidth_ - rightMargin_, y_, kRuleWidth, PrinterDrawStyle::Solid,
                       kHeading2Color);
    // applied_ was never touched here, so giving the printer its old font and colour back keeps
    // the two in step.
    printer_->SetFont(savedFont);
    printer_->SetTextColor(savedColor);
    // Comes after the font is restored: the gap is one text height of the report's font, not of
    // the header's.
    y_ += TextHeightOfX();
    lineCount_ = 1;
}

// ---- Headings and text flow ----

void PaperDevice::Heading(int32_t HeadingType, std::u16string_view Text) {
    SetHeadingStyle(HeadingType);
    // Runs before the bookmark is added, so that the entry gets the page and height at which the
    // heading is really printed.
    CheckPageBreak(false, true);
    // Headings feed the outline only until TopicStart adds its first entry; level 2 becomes a main
    // entry and level 3 one below it.
    if (noTopicsYet_) {
        if (HeadingType == 2) AddBookmarkEntry(Text, 0, false);
        if (HeadingType == 3) AddBookmarkEntry(Text, 1, false);
    }
    PrintLines(Text);
    if (HeadingType == 1)
        printer_->DrawLine(x_, y_, areaWidth_ - rightMargin_, y_, kRuleWidth, PrinterDrawStyle::Solid,
                           kHeading3Color);
    SetHeadingStyle(0);
    PrintLines(u"");
}

void PaperDevice::PrintLine(std::u16string_view Text) {
    PrintLines(Text);
}

void PaperDevice::PrintLines(std::u16string_view text) {
    // The font goes first, because the page check measures the line height with it.
    ApplyFont(false);
    CheckPageBreak(false, false);
    if (text.empty()) {
        y_ += LineHeight();
    } else {
        std::u16string rest(text);
        while (!rest.empty()) {
            const std::u16string piece = Text::PopLine(rest);
            PrintWrapped(piece);
            y_ += LineHeight();
        }
    }
    x_ = leftMargin_;
    wrapX_ = leftMargin_;
    // Counts one line per call; further lines that come from wrapping are counted in PrintWrapped.
    ++lineCount_;
}

void PaperDevice::PrintPart(std::u16string_view Text, std::u16string_view) {
    if (Text.empty()) return;
    ApplyFont(false);
    CheckPageBreak(false, false);
    // When not even the first character fits, the line is closed with a mark and the part starts
    // at the wrap point of the next line.
    if (x_ + TextWidth(Text.substr(0, 1)) > RightLimit()) {
        PrintContinuationMark(y_);
        ++lineCount_;
        y_ += LineHeight();
        CheckPageBreak(false, false);
        x_ = wrapX_;
    }
    PrintWrapped(Text);
}

void PaperDevice::PrintWrapped(std::u16string_view text) {
    std::u16string rest(text);
    // PrintSegment moves y_ down after each segment, so lineY remembers where the latest one
    // stands. With lines of 12 and y_ at 100, a text of two lines ends with y_ at 124 and is set
    // back to 112; PrintLines then adds its 12.
    double lineY = y_;
    bool wrapped = PrintSegment(rest, RightLimit() - x_, x_, y_, 0, true, true);
    while (wrapped) {
        ++lineCount_;
        // A page break moves y_, so lineY is taken again only after this check.
        CheckPageBreak(false, false);
        x_ = wrapX_;
        lineY = y_;
        wrapped = PrintSegment(rest, RightLimit() - x_, x_, y_, 0, false, true);
    }
    // The last line leaves y where it is: a whole line advances it, a piece leaves it open.
    y_ = lineY;
}

size_t PaperDevice::FirstOverflow(std::u16string_view text, double maxWidth) {
    // Prefix widths grow with their length: bisection finds the first that overflows in a
    // logarithmic number of measurements rather than one per character.
    size_t low = 1, high = text.size();
    // The caller knows that the whole text is too wide, so the full length is a valid answer
    // without measuring. Five characters of width 6 against 20: three measure 18 and fit, four
    // measure 24 and do not, so the result is 4 and three can stay.
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        ++cutMeasurements_;
        if (TextWidth(text.substr(0, middle)) > maxWidth)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Prints one line's worth of text and leaves the remainder in text; true means another line is
// due. Alignment 1 is right, 2 is centred, others left. firstSegment allows a text of which
// nothing fits to move on whole; without it such a text is printed anyway, so that the callers'
// loops come to an end. y moves down one line even if nothing was printed.
bool PaperDevice::PrintSegment(std::u16string& text, double maxWidth, double& x, double& y, int32_t alignment,
                               bool firstSegment, bool marker) {
    if (text.empty()) return false;
    const size_t blanks = LeadingBlanks(text);
    // Only a segment that starts at the wrap point may set a new one; text further along the line
    // keeps the old.
    if (x == wrapX_) {
        // Indented lines and source comments hang their continuation lines under their text.
        if (blanks > 0) {
            // One blank deeper than the text itself: four blanks of width 3 put the wrap point 15
            // further right.
            SetWrapPointAt(wrapX_ + TextWidth(std::u16string(blanks, u' ')) + TextWidth(u" "));
        } else if (text.front() == u'\'') {
            // Skips the apostrophe and the blanks after it, so continuation lines stand under the
            // first word of the comment.
            const size_t run = LeadingBlanks(std::u16string_view(text).substr(1));
            SetWrapPointAt(wrapX_ + TextWidth(std::u16string_view(text).substr(0, 1 + run)));
        }
    }
    bool consumed = false;
    double width = TextWidth(text);
    if (width > maxWidth && linkURL_.empty() && blanks > 0) {
        // Leading blanks of an overlong text become a shift of x instead of printed characters,
        // and the width shrinks to match: 12 of blanks in 100 leaves 88 for the text. Link texts
        // keep their blanks.
        const double blankWidth = TextWidth(std::u16string(blanks, u' '));
        if (blankWidth < maxWidth) {
            x += blankWidth;
            maxWidth -= blankWidth;
            text.erase(0, blanks);
            consumed = true;
            width = TextWidth(text);
        }
    }
    std::u16string piece;
    bool wrapped = false;
    bool cut = false;
    if (width <= maxWidth) {
        piece = std::move(text);
        text.clear();
    } else {
        // The first overflowing length less one is what fits; a result of 1 means that no
        // character does.
        const size_t overflow = FirstOverflow(text, maxWidth);
        if (overflow > 1) {
            piece = TextCode::TakeLine(text, static_cast<int32_t>(overflow - 1), firstSegment);
            wrapped = true;
            cut = true;
        } else if (firstSegment || consumed) {
            wrapped = true;  // nothing fits here: the whole text goes to the next line
        } else {
            piece = std::move(text);  // a continuation line too narrow for one character
            text.clear();
        }
    }
    if (cut) {
        // A run of filler blanks before the cut gives up just enough of itself, marked by an
        // ellipsis, for the rest to stay on this line.
        const size_t kept = piece.find_last_not_of(u' ');
        const size_t trailing = kept == std::u16string::npos ? piece.size() : piece.size() - kept - 1;
        if (trailing > 1) {
            std::u16string rest = text;
            TrimLeadingBlanks(rest);
            const std::u16string joined = piece + kEllipsis + rest;
            // Finds how many blanks must go: if the joined line measures 110 against 100 and a
            // blank is 3, the quotient 3.33 is rounded up to 4. At least one blank has to remain,
            // so this needs a run of five or more; otherwise the normal cut stands.
            const int32_t remove = Math::Ceiling((TextWidth(joined) - maxWidth) / TextWidth(u" "));
            if (remove >= 0 && static_cast<size_t>(remove) < trailing) {
                piece = piece.substr(0, piece.size() - static_cast<size_t>(remove)) + kEllipsis + rest;
                text.clear();
                wrapped = false;
            }
        }
    }
    const double pieceWidth = piece.empty() ? 0 : TextWidth(piece);
    if (alignment == 1)
        x += maxWidth - pieceWidth;
    else if (alignment == 2)
        x += maxWidth / 2 - pieceWidth / 2;
    if (!piece.empty()) {
        if (!linkURL_.empty())
            printer_->PrintLink(x, y, piece, linkURL_);
        else
            printer_->PrintText(piece, x, y);
    }
    // Blanks at the cut are dropped, so that the next line begins with visible text.
    if (wrapped && !text.empty()) {
        if (marker) PrintContinuationMark(y);
        TrimLeadingBlanks(text);
    }
    // A centred piece leaves x at the right end of its field: 40 wide in 100, it is printed at 30
    // and x ends at 100. A right-aligned piece leaves x at its own start.
    if (alignment == 2)
        x += maxWidth / 2 + pieceWidth / 2;
    else if (alignment != 1)
        x += pieceWidth;
    y += LineHeight();
    return wrapped;
}

void PaperDevice::PrintContinuationMark(double y) {
    const int32_t savedColor = printer_->TextColor();
    printer_->SetTextColor(kMarkColor);
    SelectMarkerFont();
    printer_->PrintText(Mark(), areaWidth_ - rightMargin_ - TextWidth(Mark()), y);
    // Brings back the font of current_ together with its colour; the colour the printer had on
    // entry is set after it, as the two can differ.
    ApplyFont(true);
    printer_->SetTextColor(savedColor);
}

void PaperDevice::SetWrapPoint() {
    SetWrapPointAt(x_);
}

void PaperDevice::SetWrapPointAt(double position) {
    // A position is accepted only if more than 30 percent of the usable width remains to its
    // right, so deep indents cannot squeeze continuation lines; with 500 usable that is more than
    // 150. Otherwise the old wrap point stays.
    if (0.3 * UsableWidth() < areaWidth_ - rightMargin_ - position) wrapX_ = position;
}

// ---- Tables ----

void PaperDevice::TableStart(bool GridLines) {
    const int32_t columns = std::max(0, StdOutModule::TableColumnCount());
    // Columns count from 1 and entry 0 is unused; gridX_ has one more entry for the right edge of
    // the last column.
    columnX_.assign(static_cast<size_t>(columns) + 1, 0);
    gridX_.assign(static_cast<size_t>(columns) + 2, 0);
    // The width of one column unit in points: at size 12 it is 72 / 9 = 8. Each column takes its
    // width plus one unit of gap, and a table wider than the page has the unit reduced to fit.
    charUnit_ = static_cast<float>(static_cast<int16_t>(current_.Size * 6) / 9.0);
    double total = 0;
    for (int32_t c = 1; c <= columns; ++c) total += StdOutModule::TableColumnWidth(c) + 1;
    if (total > 0 && charUnit_ * total > UsableWidth()) {
        charUnit_ = static_cast<float>(UsableWidth() / total);
        // Very many columns: the unit keeps a readable size and the table runs past the margin.
        if (charUnit_ < 0.3 * current_.Size) charUnit_ = static_cast<float>(0.3 * current_.Size);
    }
    double position = 0;
    // Grid lines lie half a unit left of the column's text. With a margin of 50, a unit of 6 and
    // widths of 60 and 10, text starts at 50 and 416, and the grid lines stand at 47, 413 and 479.
    for (int32_t c = 1; c <= columns; ++c) {
        columnX_[static_cast<size_t>(c)] = ToInt32(leftMargin_ + charUnit_ * position);
        gridX_[static_cast<size_t>(c)] = ToInt32(leftMargin_ + charUnit_ * (position - 0.5));
        position += StdOutModule::TableColumnWidth(c) + 1;
    }
    gridX_[static_cast<size_t>(columns) + 1] = ToInt32(leftMargin_ + charUnit_ * (position - 0.5));
    rowTop_ = y_;
    rowCount_ = 0;
    cellCount_ = 0;
    gridLines_ = GridLines;
}

double PaperDevice::RowLineHeight() {
    return TextHeightOfX() * (gridLines_ ? 1.4 : 1.2);
}

void PaperDevice::NextRowLine() {
    x_ = leftMargin_;
    ++lineCount_;
    // Counts printed lines, not rows. It is raised before the page check, which draws the grid of
    // a broken row only when the count is above 0.
    ++rowCount_;
    y_ += RowLineHeight();
    CheckPageBreak(true, false);
}

bool PaperDevice::PrintCellLine(std::u16string& text, int32_t column) {
    // Cells beyond the table's columns are dropped.
    if (column < 1 || static_cast<size_t>(column) >= columnX_.size()) {
        text.clear();
        return false;
    }
    ApplyFont(false);
    // Copies of the position, so that the cells of a row all start at the same height; only
    // NextRowLine moves the row down.
    double x = columnX_[static_cast<size_t>(column)];
    double y = y_;
    return PrintSegment(text, StdOutModule::TableColumnWidth(column) * charUnit_, x, y,
                        StdOutModule::TableColumnAlignment(column), false, false);
}

void PaperDevice::TablePrint(bool IsHeader, const ColumnText& ColumnText) {
    // Copied because printing uses up the text of each cell, line by line.
    std::vector<std::u16string> cells(ColumnText.begin(), ColumnText.end());
    if (IsHeader) HeaderCellStyle(true);
    ApplyFont(false);
    // A table never starts, and a header row never stands, at the foot of a page.
    CheckPageBreak(true, rowCount_ == 0 || IsHeader);
    // Each round prints one line of every cell that still has text, so cells of one and three
    // lines make a row of three rounds.
    for (;;) {
        bool wrapped = false;
        for (size_t k = 0; k < cells.size(); ++k)
            if (!cells[k].empty() && PrintCellLine(cells[k], static_cast<int32_t>(k) + 1)) wrapped = true;
        NextRowLine();
        if (!wrapped) break;
    }
    // Must come before rowTop_ moves on, as the grid spans from rowTop_ to y_.
    DrawGrid(false);
    if (IsHeader) HeaderCellStyle(false);
    rowTop_ = y_;
}

void PaperDevice::TableCellPrint(std::u16string_view Text, bool IsHeader) {
    // Cells come one at a time and take the next column; TableRowEnd closes the row and starts the
    // count again.
    const int32_t column = ++cellCount_;
    if (IsHeader) HeaderCellStyle(true);
    std::u16string rest(Text);
    while (PrintCellLine(rest, column)) NextRowLine();
    if (IsHeader) HeaderCellStyle(false);
}

void PaperDevice::TableRowEnd() {
    NextRowLine();
    DrawGrid(false);
    rowTop_ = y_;
    cellCount_ = 0;
}

void PaperDevice::TableEnd() {
    // rowTop_ already stands below the last row, so the single line drawn there closes the table.
    DrawGrid(true);
    rowCount_ = 0;
}

// Draws the verticals of the current row and the line above it. The line below is left to the next
// row or to TableEnd, which asks for the horizontal line alone.
void PaperDevice::DrawGrid(bool bottomOnly) {
    if (!gridLines_ || gridX_.size() < 2) return;
    const size_t last = gridX_.size() - 1;
    if (!bottomOnly)
        for (size_t i = 1; i <= last; ++i)
            printer_->DrawLine(gridX_[i], rowTop_, gridX_[i], y_, kRuleWidth, PrinterDrawStyle::Solid,
                               kGridColor);
    printer_->DrawLine(gridX_[1], rowTop_, gridX_[last], rowTop_, kRuleWidth, PrinterDrawStyle::Solid,
                       kGridColor);
}

// ---- Rules, pictures, links and the outline ----

void PaperDevice::Ruler() {
    // The rule sits 0.7 of the way down a line, and the pen ends one full line lower; the height
    // is measured once so that both parts agree.
    const double height = LineHeight();
    y_ += 0.7 * height;
    CheckPageBreak(false, false);
    printer_->DrawLine(leftMargin_, y_, areaWidth_ - rightMargin_, y_, kRuleWidth, PrinterDrawStyle::Solid,
                       current_.Color);
    y_ += 0.3 * height;
}

int32_t PaperDevice::PreparePicture(int32_t ResourceID, int16_t PixelsX, int16_t PixelsY) {
    PaperPicture picture{PixelsX, PixelsY, ResourceID, printer_->PrepareImage(ResourceID)};
    // Kept even when the preparation gave 0. If a picture is prepared twice, InsertPicture finds
    // the earlier entry.
    pictures_.push_back(picture);
    return picture.ImageRef;
}

void PaperDevice::InsertPicture(int32_t Pict, std::u16string_view, std::u16string_view) {
    const auto found = std::find_if(pictures_.begin(), pictures_.end(),
                                    [Pict](const PaperPicture& p) { return p.ResourceID == Pict; });
    // A picture never prepared on this device draws nothing.
    if (found == pictures_.end() || found->PixelsY == 0) return;
    // The picture is scaled to the text and keeps its proportions: 48 by 24 pixels at a text
    // height of 10 become 13.2 by 6.6, set 2.5 below the top of the line. x_ moves on so that text
    // follows it.
    const double textHeight = TextHeightOfX();
    const double height = 0.66 * textHeight;
    const double width = static_cast<double>(found->PixelsX) / found->PixelsY * height;
    printer_->AddImageRef(found->ImageRef, x_, y_ + 0.25 * textHeight, width, height, u"");
    x_ += width;
}

void PaperDevice::Anchor(std::u16string_view AnchorName) {
    // Anchors are measured up from the bottom of the page, unlike bookmarks: on a page of 800, y_
    // 100 and a text height of 10 give 710.
    printer_->AddAnchor(AnchorName, areaHeight_ - y_ + TextHeightOfX());
}

void PaperDevice::ExternalLink(std::optional<std::u16string_view> URL) {
    // The link stays in force for all text that PrintSegment prints until a call without a URL
    // clears it.
    linkURL_ = URL ? std::u16string(*URL) : std::u16string();
}

void PaperDevice::InternalLink(std::u16string_view LinkName, std::u16string_view LinkText,
                               std::u16string_view, std::u16string_view AnchorTarget, std::u16string_view) {
    // The leading # makes it a target inside the document; the link's name serves when no anchor
    // is given.
    const std::u16string target = u"#" + std::u16string(AnchorTarget.empty() ? LinkName : AnchorTarget);
    ApplyFont(false);
    CheckPageBreak(false, false);
    // A link text is never wrapped or cut: it moves to the next line whole.
    const double width = TextWidth(LinkText);
    if (x_ + width > RightLimit()) {
        PrintContinuationMark(y_);
        ++lineCount_;
        y_ += LineHeight();
        CheckPageBreak(false, false);
        x_ = wrapX_;
    }
    printer_->PrintLink(x_, y_, LinkText, target);
    x_ += width;
}

void PaperDevice::AddBookmarkEntry(std::u16string_view text, int32_t level, bool atTop) {
    // The level must fit a byte, so it is held to 0 to 255: -1 becomes 0.
    printer_->AddBookmark(text, static_cast<uint8_t>(std::clamp(level, 0, 255)), atTop ? 0 : y_);
    // A PDF file has its outline; paper gets a table of contents of the main entries.
    if (onPaper_ && level == 0) toc_.push_back({std::u16string(text), printer_->PageNr()});
}

void PaperDevice::TopicStart(std::u16string_view TopicName, std::u16string_view TopicTitle,
                             std::u16string_view, int16_t Level) {
    // A negative level adds no outline entry and leaves the headings in charge of the outline, but
    // the anchor is still set.
    if (Level >= 0) {
        noTopicsYet_ = false;
        AddBookmarkEntry(TopicTitle, Level, false);
    }
    if (!TopicName.empty()) Anchor(TopicName);
}

void PaperDevice::Title(std::u16string_view Title, std::u16string_view Dazavaz) {
    printer_->Title(Title, Dazavaz);
    // Added before Heading, so the title is the first entry as long as no topic came earlier.
    if (noTopicsYet_) AddBookmarkEntry(Title, 0, true);
    headerText_ = std::u16string(Title);
    if (!Dazavaz.empty()) headerText_ += u" " + Symbols::EnDash() + u" " + std::u16string(Dazavaz);
    Heading(1, headerText_);
}

void PaperDevice::PrintTableOfContents() {
    // No contents when the minimum is 0, the report is shorter than it, or there are fewer than
    // five entries. toc_ is filled on paper only, so a PDF file stops here.
    if (tocMinPages_ == 0 || printer_->PageNr() < tocMinPages_ || toc_.size() < 5) return;
    // Keeps the heading of the contents from adding itself to the outline and to toc_.
    noTopicsYet_ = false;
    if (StdOutModule::ReportTexts().TableOfContents.empty()) StdOutModule::InitTexts();
    Heading(2, StdOutModule::ReportTexts().TableOfContents);
    // The contents pass through the report layer's table, which keeps the column layout.
    const std::vector<TocEntry> entries = toc_;
    // Entry text on the left and page numbers aligned right, in columns of 60 and 10 units.
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TableStartEx(2, 1, true, {60, 10});
    // Starts at the second entry: the first is normally the report's own title.
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].Page != 0)
            StdOutModule::TablePrint(false, {entries[i].Text, FromUtf8(std::to_string(entries[i].Page))});
    StdOutModule::TableEnd();
}

}  // namespace codrovan
