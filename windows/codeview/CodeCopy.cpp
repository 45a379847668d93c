/*
 * Turns a code view, or the selection in it, into plain text, RTF or HTML. The plain forms cut the
 * text directly and add numbers afterwards. The rich forms share one path: LineWalk yields the
 * copied lines, WalkLine splits each into plain and linked pieces, and a callback writes each
 * piece in the target format. One link index runs on through the whole loop, so lines must be
 * taken in order and the links must be stored by ascending row, counted from the view's first
 * line.
 */
#include "windows/codeview/CodeCopy.h"

#include <algorithm>
#include <string>

#include "devices/formats/HTMLRoutines.h"
#include "devices/formats/RTF.h"
#include "phase2/resolution/HypertextFX.h"
#include "platform/LineEnd.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "windows/codeview/WebLink.h"

namespace codrovan {

namespace {

std::u16string Num(int64_t n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The view's characters as a half-open range of 0-based positions.
void RangeOf(const CodeCopySource& source, size_t& start, size_t& end) {
    // StartPos and EndPos are 1-based and both inclusive, so 5 to 10 becomes the half-open 4 to
    // 10, six characters. An EndPos of 0 or less means up to the end of the text, and a range
    // beyond the text shrinks to empty.
    const CodeViewRange& r = source.Range;
    if (r.StartPos <= 0) {
        start = end = 0;
        return;
    }
    start = static_cast<size_t>(r.StartPos - 1);
    end = r.EndPos > 0 ? std::min(source.Text.size(), static_cast<size_t>(r.EndPos)) : source.Text.size();
    start = std::min(start, end);
}

// One line of the copy: its row, its characters from the first copied column (1-based) on, and
// where the line loop stands in the link store.
struct CopyLine {
    int32_t Index = 0;
    // Starts at column 1 of the view's line even if the copy starts later; WalkLine leaves out
    // what lies before StartCol. EndCol is the last copied column.
    std::u16string_view Line;
    int32_t StartCol = 1, EndCol = 0;
    bool Cut = false;  // the selection ends inside this line
};

// The line loop both rich forms share: lines of the view (or of the selection), each with its
// first and last copied column.
class LineWalk {
  public:
    // Both flags are references because the walk corrects them: without a selection the whole view
    // is copied, and a selection within one line gets no numbers. Callers must build the walk
    // before they read either flag.
    LineWalk(const CodeCopySource& source, bool& selectionOnly, bool& numbers) : source_(source) {
        if (selectionOnly && !source.Selection.On) selectionOnly = false;
        selOnly_ = selectionOnly;
        RangeOf(source, pos_, end_);
        valid_ = source.Range.StartPos > 0;
        if (selOnly_) {
            const CodeSelection& s = source.Selection;
            while (index_ < s.First.Line && pos_ < end_) Skip();
            if (s.First.Line >= s.Last.Line) numbers = false;
        }
    }

    bool Next(CopyLine& line) {
        if (!valid_ || pos_ >= end_) return false;
        const CodeSelection& s = source_.Selection;
        if (selOnly_ && index_ > s.Last.Line) return false;
        const std::u16string_view all = source_.Text.substr(0, end_);
        const size_t brk = all.find(kCrLf, pos_);
        const size_t lineEnd = brk == std::u16string_view::npos ? end_ : brk;
        line.Index = index_;
        line.Line = all.substr(pos_, lineEnd - pos_);
        line.StartCol = 1;
        // First.Column counts the characters before the selection, so the first copied column is
        // one more.
        if (selOnly_ && index_ == s.First.Line) line.StartCol = std::max(1, s.First.Column + 1);
        line.Cut = false;
        const auto length = static_cast<int32_t>(line.Line.size());
        // With Last.Column 5, "Dim x As Long" becomes "Dim x" and Cut is set, so the writers can
        // leave out the line's end. A selection that reaches the line's full length is not cut and
        // keeps its break.
        if (selOnly_ && index_ == s.Last.Line) {
            line.EndCol = s.Last.Column;
            if (length > line.EndCol) {
                line.Line = line.Line.substr(0, static_cast<size_t>(std::max(0, line.EndCol)));
                line.Cut = true;
            }
        } else {
            line.EndCol = std::max(length, line.StartCol);
        }
        pos_ = brk == std::u16string_view::npos ? end_ : brk + 2;
        ++index_;
        return true;
    }

  private:
    // Passes a line without yielding it but still counts it, so index_ matches the link rows when
    // the selection starts further down.
    void Skip() {
        const size_t brk = source_.Text.substr(0, end_).find(kCrLf, pos_);
        pos_ = brk == std::u16string_view::npos ? end_ : brk + 2;
        ++index_;
    }

    const CodeCopySource& source_;
    bool selOnly_ = false, valid_ = false;
    size_t pos_ = 0, end_ = 0;
    int32_t index_ = 1;
};

// One piece of a line: plain text, or a link's visible part with its link number.
struct Piece {
    std::u16string_view Text;
    int32_t Link = -1;
};

// Walks the links of one line in store order, continuing where the previous line stopped, and
// hands out the plain and linked pieces between the first and last copied columns.
template <class Emit>
void WalkLine(const CodeCopySource& source, const CopyLine& line, int32_t& k, int64_t* visited, Emit emit) {
    const HypertextFX* links = source.Links;
    // The next column not yet handed out. It only moves forward, so overlapping links never emit a
    // character twice.
    int32_t cur = line.StartCol;
    const auto length = static_cast<int32_t>(line.Line.size());
    auto plain = [&](int32_t from, int32_t to) {  // columns from..to-1
        from = std::max(from, 1);
        to = std::min(to, length + 1);
        if (to > from)
            emit(Piece{line.Line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from))});
    };
    if (links) {
        for (; k < links->Hyperlinks; ++k) {
            if (visited) ++*visited;
            const int32_t row = links->HyperlinkRow(k);
            // Links above the line, such as those before a selection, are passed for good. One
            // below ends the loop with k still on it, so the next line resumes there instead of
            // searching from the first link.
            if (row < line.Index) continue;
            if (row > line.Index) break;
            const int32_t col = links->HyperlinkCol(k);
            const auto len = static_cast<int32_t>(links->LinkText(k).size());
            // Skips a link wholly outside the copied columns. With StartCol 5, a link of 4
            // characters at column 3 stays, as 3 + 4 is beyond 5, and columns 5 and 6 of it are
            // emitted.
            if (col > line.EndCol || col + len <= line.StartCol) continue;
            const int32_t from = std::max({col, cur, line.StartCol});
            const int32_t to = std::min(col + len, length + 1);
            plain(cur, from);
            if (to > from)
                emit(Piece{line.Line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from)),
                           k});
            cur = std::max(cur, to);
        }
    }
    plain(cur, length + 1);
}

}  // namespace

// Escaping has to come before encoding, or it would also work on what the encoding puts in. Mode 0
// keeps non-ASCII characters in content; other modes encode them.
void HTMLBuilder::AppendContent(std::u16string_view content) {
    std::u16string text(content);
    HTMLRoutines::EscapeHTML(text);
    if (mode_ != 0) HTMLRoutines::EncodeNonASCII(text);
    value_.Append(text);
}

// Markup is not escaped, and non-ASCII characters in it are encoded in mode 1 only.
void HTMLBuilder::AppendRaw(std::u16string_view rawHTML) {
    if (mode_ == 1) {
        std::u16string text(rawHTML);
        HTMLRoutines::EncodeNonASCII(text);
        value_.Append(text);
    } else {
        value_.Append(rawHTML);
    }
}

namespace CodeCopy {

// Text without a line break comes back without a number. Otherwise each line becomes number, tab,
// text and break, and the last line gets a break even if it had none. A closing break in the text
// starts no further number.
std::u16string NumberLines(std::u16string_view text, int32_t firstNr) {
    if (text.find(kCrLf) == std::u16string_view::npos) return std::u16string(text);
    CString out;
    size_t pos = 0;
    int64_t nr = firstNr;
    while (pos < text.size()) {
        const size_t brk = text.find(kCrLf, pos);
        const size_t lineEnd = brk == std::u16string_view::npos ? text.size() : brk;
        out.Append(Num(nr++));
        out.Append(u"\t");
        out.Append(text.substr(pos, lineEnd - pos));
        out.Append(kCrLf);
        if (brk == std::u16string_view::npos) break;
        pos = brk + 2;
    }
    return out.Value();
}

std::u16string GetViewText(const CodeCopySource& source, bool withLineNumbers) {
    if (source.Range.StartPos <= 0) return {};
    size_t start = 0, end = 0;
    RangeOf(source, start, end);
    const std::u16string_view text = source.Text.substr(start, end - start);
    return withLineNumbers ? NumberLines(text, source.Range.FirstLine) : std::u16string(text);
}

std::u16string GetSelectedText(const CodeCopySource& source, bool withLineNumbers) {
    const CodeSelection& s = source.Selection;
    if (!s.On || source.Range.StartPos <= 0) return {};
    size_t pos = 0, end = 0;
    RangeOf(source, pos, end);
    const std::u16string_view all = source.Text.substr(0, end);
    std::u16string out;
    // Allows pos to equal end, so a selection that reaches the empty line after the final break
    // still copies that break.
    for (int32_t row = 1; pos <= end && row <= s.Last.Line; ++row) {
        const size_t brk = all.find(kCrLf, pos);
        const size_t lineEnd = brk == std::u16string_view::npos ? end : brk;
        if (row >= s.First.Line) {
            std::u16string_view line = all.substr(pos, lineEnd - pos);
            // The end is cut before the start because both columns count from the start of the
            // full line: columns 2 to 4 of "abcdef" give "abcd", then "cd".
            if (row == s.Last.Line && static_cast<size_t>(std::max(0, s.Last.Column)) < line.size())
                line = line.substr(0, static_cast<size_t>(std::max(0, s.Last.Column)));
            if (row == s.First.Line && s.First.Column < 32767)
                line.remove_prefix(std::min(line.size(), static_cast<size_t>(std::max(0, s.First.Column))));
            if (row > s.First.Line) out += kCrLf;
            out += line;
        }
        if (brk == std::u16string_view::npos) break;
        pos = brk + 2;
    }
    // With FirstLine 10 and a selection from row 3, numbering starts at 12.
    return withLineNumbers ? NumberLines(out, source.Range.FirstLine + s.First.Line - 1) : out;
}

std::u16string BuildRTF(const CodeCopySource& source, bool selectionOnly, bool withLineNumbers,
                        int64_t* linksVisited) {
    bool numbers = withLineNumbers;
    LineWalk walk(source, selectionOnly, numbers);
    RTF rtf;
    const HypertextFX* links = source.Links;
    // The colour table holds every link's colour, also of links outside a selection.
    rtf.AppendRTF(u"{\\colortbl;");
    if (links) {
        for (int32_t k = 0; k < links->Hyperlinks; ++k) {
            LinkType type;
            uint32_t color = 0;
            bool underline = false, strike = false;
            links->GetLinkFormatData(k, type, color, underline, strike);
            rtf.AddToColorTbl(static_cast<int32_t>(color), true);
        }
    }
    // An RTF colour table stands in the header, ahead of the text, so the number colour is added
    // here; it belongs to no link.
    if (numbers) rtf.AddToColorTbl(static_cast<int32_t>(source.NumberColor), true);
    rtf.AppendRTF(u"}\r\n");
    rtf.AppendRTF(u"{\\fonttbl {\\f1" + RTF::FontCommand(source.Font.Name, 0) + u"}}\r\n");
    rtf.SetInfo({}, {});
    rtf.SetPageSize();
    rtf.AppendRTF(u"\\f1" + RTF::FontSizeCommand(static_cast<float>(source.Font.Size)) +
                  u"\\lang1033\\noproof\\sa0\r\n");
    if (numbers) {
        // The first tab stop is right-aligned for the number, the second starts the code, and the
        // hanging indent brings wrapped text under the code. A margin of 720 with a space of 60
        // gives stops at 600 and 720.
        const auto g = static_cast<int64_t>(source.Font.MarginTwips);
        const auto s = static_cast<int64_t>(source.Font.MarginSpaceTwips);
        rtf.AppendRTF(u"\\tqr\\tx" + Num(g - 2 * s) + u"\\tx" + Num(g) + u"\\li" + Num(g) + u"\\fi-" +
                      Num(g) + u"\r\n");
    }
    const std::u16string numberColor = rtf.GetColor(static_cast<int32_t>(source.NumberColor));
    int32_t k = 0;
    CopyLine line;
    while (walk.Next(line)) {
        // One group per line makes bold and italic end with it. A line cut by the selection closes
        // without a paragraph mark unless numbers are on, so the copy ends inside the paragraph.
        rtf.AppendRTF(u"{");
        if (numbers) {
            rtf.AppendRTF(u"{" + numberColor + u"\\tab ");
            rtf.AppendText(Num(line.Index + source.Range.FirstLine - 1));
            rtf.AppendRTF(u"\\tab}");
        }
        if (links && links->GetLineBold(line.Index)) rtf.AppendRTF(u"\\b ");
        if (links && links->GetLineItalic(line.Index)) rtf.AppendRTF(u"\\i ");
        WalkLine(source, line, k, linksVisited, [&](const Piece& piece) {
            if (piece.Link < 0) {
                rtf.AppendText(piece.Text);
                return;
            }
            LinkType type;
            uint32_t color = 0;
            bool underline = false, strike = false;
            links->GetLinkFormatData(piece.Link, type, color, underline, strike);
            // Dead code keeps its colour but is not struck out in copies.
            std::u16string open = u"{";
            if (underline) open += u"\\ul";
            const std::u16string cf = rtf.GetColor(static_cast<int32_t>(color));
            open += cf;
            // The space ends the last control word and is not shown by an RTF reader. With no
            // control word before it, it would become part of the text, so it is left out.
            if (underline || !cf.empty()) open += u" ";
            rtf.AppendRTF(open);
            rtf.AppendText(piece.Text);
            rtf.AppendRTF(u"}");
        });
        // The walk ends at the link that starts a later row; the next line continues there.
        rtf.AppendRTF(line.Cut && !numbers ? u"}\r\n" : u"\\par}\r\n");
    }
    rtf.AppendRTF(u"}");
    return rtf.GetRTFCode().Value();
}

std::u16string BuildHTML(const CodeCopySource& source, bool selectionOnly, bool withLineNumbers, int32_t mode,
                         int64_t* linksVisited) {
    bool numbers = withLineNumbers;
    LineWalk walk(source, selectionOnly, numbers);
    HTMLBuilder html;
    html.SetMode(mode);
    // Read after the walk has corrected selectionOnly. The last number sets the width of the
    // number column: FirstLine 95 and a selection up to row 10 end at 104, so the width is 3.
    const int64_t lastNumber =
        selectionOnly ? source.Selection.Last.Line + source.Range.FirstLine - 1 : source.Range.LastLine;
    const auto width = static_cast<uint8_t>(std::min<size_t>(255, Num(lastNumber).size()));
    html.AppendRaw(u"<!-- Code formatted by " + std::u16string(ProgramInfo::kTitleWithVersion) + u" " +
                   std::u16string(ProgramInfo::kWebAddress) + u" -->\r\n");
    html.AppendRaw(u"<PRE><CODE STYLE=\"font-family:'" + HTMLRoutines::HTMLText(source.Font.Name) + u"','" +
                   HTMLRoutines::HTMLText(source.Font.DefaultName) + u"',monospace;font-size: " +
                   FormatNum::FormatFixed(source.Font.Size, 1) + u"pt;\">");
    // Unless the font is known to be of fixed width, the numbers go into a TT element, so that the
    // padded digits line up.
    const bool tt = !(source.Font.Measurable && source.Font.Fixed);
    const std::u16string numberColor = HTMLRoutines::ColorToHTML(static_cast<int32_t>(source.NumberColor));
    const HypertextFX* links = source.Links;
    int32_t k = 0;
    CopyLine line;
    while (walk.Next(line)) {
        if (numbers) {
            html.AppendRaw(u"<SPAN STYLE=\"color:" + numberColor + u"\">" + (tt ? u"<TT>" : u""));
            html.AppendContent(
                Report::FormatRightAligned(Num(line.Index + source.Range.FirstLine - 1), width));
            html.AppendRaw(std::u16string(u"  ") + (tt ? u"</TT>" : u"") + u"</SPAN>");
        }
        const bool bold = links && links->GetLineBold(line.Index);
        const bool italic = links && links->GetLineItalic(line.Index);
        // Bold opens before italic and closes after it, so the elements nest properly.
        if (bold) html.AppendRaw(u"<B>");
        if (italic) html.AppendRaw(u"<I>");
        WalkLine(source, line, k, linksVisited, [&](const Piece& piece) {
            if (piece.Link < 0) {
                html.AppendContent(piece.Text);
                return;
            }
            LinkType type;
            uint32_t color = 0;
            bool underline = false, strike = false;
            links->GetLinkFormatData(piece.Link, type, color, underline, strike);
            const std::u16string c = HTMLRoutines::ColorToHTML(static_cast<int32_t>(color));
            html.AppendRaw(u"<SPAN STYLE=\"color:" + c + u"\">");
            int32_t destType = 0, destNr = 0;
            links->GetLinkDestData(piece.Link, destType, destNr);
            // Only a web link with a non-empty address becomes an anchor; other links stay
            // coloured text. The anchor repeats the colour because browsers give anchors a link
            // colour of their own.
            const std::u16string address =
                destType == LinkTarget::WebLink ? WebLink::AddressToOpen(links->LinkText(piece.Link)) : u"";
            if (!address.empty()) {
                // The address passed the web-link check; it is escaped like any attribute value.
                html.AppendRaw(u"<A HREF=\"" + HTMLRoutines::HTMLText(address) + u"\" STYLE=\"color:" + c +
                               u";\">");
                html.AppendContent(piece.Text);
                html.AppendRaw(u"</A>");
            } else {
                html.AppendContent(piece.Text);
            }
            html.AppendRaw(u"</SPAN>");
        });
        if (italic) html.AppendRaw(u"</I>");
        if (bold) html.AppendRaw(u"</B>");
        // Inside PRE this break is the visible line end. A cut line gets none, so the copy ends
        // where the selection does.
        if (!line.Cut) html.AppendRaw(kCrLf);
    }
    html.AppendRaw(u"</CODE></PRE>\r\n");
    return html.Value().Value();
}

}  // namespace CodeCopy

}  // namespace codrovan
