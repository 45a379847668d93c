/*
 * Turns the comment block at the head of a file, module or procedure into report output.
 * BlockRange finds the source text for a table number, ReadBlock hands over its comment lines one
 * by one, and a writer prints the collected lines, either through a small markup syntax or nearly
 * as they stand. Both writers set filter_ before they print; comment text then passes through Out,
 * which applies FilterHTML when the flag is on. The formatted writer carries a Table record from
 * line to line, so that consecutive rows land in one output table and the next paragraph closes
 * it.
 */
#include "reports/documentation/CommentManual.h"

#include <algorithm>
#include <array>
#include <exception>

#include "devices/formats/StdOutModule.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/InternalError.h"
#include "tables/PhysModInfo.h"
#include "tables/Tables.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using TextView::LTrim;
using TextView::Trim;

// Upper limit for the columns a digit tag can ask for: "*9*" gives 5.
constexpr size_t kMaxCells = 5;
// From VB 2005 on, "'''" opens an XML documentation comment.
constexpr int32_t kFirstXMLCommentVersion = 10;

// A tag at the start of text: "[content]", where the content may itself be bracketed ("[[x]]").
// Returns the length of the tag with the blanks after it, 0 when text starts with no tag.
size_t MatchTag(std::u16string_view text, std::u16string_view& content) {
    // On success content is a view into text, so the buffer behind text must outlive it; on 0
    // content keeps its old value.
    if (text.size() < 2 || text[0] != u'[') return 0;
    size_t end = 0;
    if (text[1] == u'[') {
        // The shortest "[...]" followed by the closing "]".
        for (size_t p = text.find(u']', 2); p != std::u16string_view::npos; p = text.find(u']', p + 1))
            if (p + 1 < text.size() && text[p + 1] == u']') {
                // For "[[x]] y" the "]" at index 3 is followed by another, so content is "[x]" and
                // end is 5.
                content = text.substr(1, p);
                end = p + 2;
                break;
            }
    }
    // Also reached by "[[x] y", which has no double close: content then runs to the first "]" and
    // is "[x".
    if (end == 0) {
        const size_t close = text.find(u']', 1);
        if (close == std::u16string_view::npos) return 0;
        content = text.substr(1, close - 1);
        end = close + 1;
    }
    while (end < text.size() && (text[end] == u' ' || text[end] == u'\t')) ++end;
    return end;
}

// "*3*": the column count of a table that this row heads.
int32_t DigitTag(std::u16string_view content) {
    if (content.size() == 3 && content[0] == u'*' && content[2] == u'*' && TextView::IsDigit(content[1]))
        return content[1] - u'0';
    // Zero cannot stand for "no digit tag", because "*0*" is one and yields 0.
    return -1;
}

// substr clamps the length, so a text shorter than start compares unequal instead of throwing.
bool StartsWith(std::u16string_view text, std::u16string_view start) {
    return text.substr(0, start.size()) == start;
}

bool IsRemWord(std::u16string_view line, int32_t vbVersion) {
    std::u16string_view rest = line;
    const std::u16string word = VBParse::GetNextWord(rest, vbVersion);
    return TextView::EqualsNoCase(word, u"rem");
}

// Escaping on again however the block ends: what follows the comments is ordinary text.
class EscapeAgain {
  public:
    EscapeAgain() = default;
    ~EscapeAgain() { StdOutModule::Escaped(true); }
    // A copy would switch escaping on at its own end, while the block is still being written.
    EscapeAgain(const EscapeAgain&) = delete;
    EscapeAgain& operator=(const EscapeAgain&) = delete;
};

// Whole names are compared without regard to case: "B" passes, "bold" does not.
bool AllowedTag(std::u16string_view name) {
    static constexpr std::array<std::u16string_view, 15> kTags = {u"b",    u"i",  u"u",  u"em",  u"strong",
                                                                  u"code", u"tt", u"br", u"p",   u"pre",
                                                                  u"ul",   u"ol", u"li", u"sub", u"sup"};
    for (std::u16string_view tag : kTags)
        if (TextView::EqualsNoCase(name, tag)) return true;
    return false;
}

// Only the form is checked, not whether the name exists: "&foo;" counts as an entity.
bool IsEntity(std::u16string_view text) {
    // text starts at "&": "&name;", "&#123;" or "&#x1F;".
    size_t i = 1;
    if (i < text.size() && text[i] == u'#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
        if (hex) ++i;
        const size_t first = i;
        while (i < text.size() && (hex ? TextView::IsHexDigit(text[i]) : TextView::IsDigit(text[i]))) ++i;
        // At least one digit is needed, so "&#;" and "&#x;" are refused.
        return i > first && i < text.size() && text[i] == u';';
    }
    const size_t first = i;
    // A name starts with a letter and has at most 32 characters; digits may follow, as in
    // "&frac12;".
    while (i < text.size() && i - first < 32 &&
           ((text[i] >= u'a' && text[i] <= u'z') || (text[i] >= u'A' && text[i] <= u'Z') ||
            (i > first && TextView::IsDigit(text[i]))))
        ++i;
    return i > first && i < text.size() && text[i] == u';';
}

}  // namespace

// State of the output table while the lines of one block are written. Columns is 2 for the
// parameter table and is replaced by the number of a digit tag.
struct CommentManual::Table {
    bool Open = false;
    int32_t Columns = 2;
};

std::u16string CommentManual::FilterHTML(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'<') {
            // "<name>", "</name>" or "<name/>" with nothing else inside.
            size_t j = i + 1;
            if (j < text.size() && text[j] == u'/') ++j;
            const size_t nameStart = j;
            while (j < text.size() &&
                   ((text[j] >= u'a' && text[j] <= u'z') || (text[j] >= u'A' && text[j] <= u'Z')))
                ++j;
            const std::u16string_view name = text.substr(nameStart, j - nameStart);
            while (j < text.size() && text[j] == u' ') ++j;
            // A closing slash is accepted only if none came before the name, so "</b/>" is no tag.
            // The character before nameStart always exists: it is "<" or that first slash.
            if (j < text.size() && text[j] == u'/' && text[nameStart - 1] != u'/') ++j;
            if (j < text.size() && text[j] == u'>' && !name.empty() && AllowedTag(name)) {
                out.append(text.substr(i, j - i + 1));
                // The loop's own increment then steps past the ">".
                i = j;
            } else {
                // Only the "<" is replaced and the scan goes on right behind it, so <b class="x">
                // becomes &lt;b class=&quot;x&quot;&gt;.
                out += u"&lt;";
            }
        } else if (c == u'>') {
            out += u"&gt;";
        } else if (c == u'&') {
            // Entities already written stay as they are; the "&" in "AT&T" has no closing ";" and
            // becomes "&amp;".
            if (IsEntity(text.substr(i)))
                out += c;
            else
                out += u"&amp;";
        } else if (c == u'"') {
            out += u"&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

// Each early return leaves Valid false, which makes ReadBlock deliver no line.
CommentManual::Range CommentManual::BlockRange(int32_t kind, int32_t nr) {
    Range range;
    int32_t fileNr = 0;
    switch (kind) {
        case 1:
            if (!Files().IsValid(nr)) return range;
            fileNr = nr;
            // Positions are 1-based, so an unset start of 0 becomes 1. AllowedCodeLines stays 0:
            // the first code line ends a file's block.
            range.Start = std::max(Files()[nr].CodeStartPos, 1);
            break;
        case 2:
            if (!VBModules().IsValid(nr)) return range;
            fileNr = VBModules()[nr].File;
            range.Start = VBModules()[nr].StartPos;
            range.AllowedCodeLines = 1;
            break;
        case 3:
            if (!Procs().IsValid(nr)) return range;
            fileNr = Procs()[nr].FileNr;
            range.Start = Procs()[nr].StartPos;
            range.AllowedCodeLines = Procs()[nr].IsDeclarations ? 0 : 1;
            break;
        default:
            return range;
    }
    if (!Files().IsValid(fileNr) || !Files()[fileNr].ContentsLoaded || range.Start <= 0) return range;
    const FileRecord& file = Files()[fileNr];
    // Text is a view of the loaded contents, so the range may be used only as long as the file
    // keeps them.
    range.Text = file.Contents;
    range.VBVersion = static_cast<int32_t>(file.VBVersion);
    range.Valid = range.Start <= static_cast<int32_t>(range.Text.size());
    return range;
}

void CommentManual::ReadBlock(const Range& range,
                              const std::function<void(const std::u16string& line)>& each) {
    if (!range.Valid) return;
    int32_t pos = range.Start;
    int32_t codeLines = 0;
    std::u16string line;
    // The loop depends on ReadLogicalLine moving pos forward and setting it to 0 at the end of the
    // text.
    while (pos != 0) {
        VBParseShared::ReadLogicalLine(pos, range.Text, line, range.VBVersion, LogicalLineMode::JoinTrimmed);
        const std::u16string_view trimmed = Trim(line);
        if (trimmed.size() != line.size()) line = std::u16string(trimmed);
        if (StartsWith(line, u"#")) continue;
        if (line.empty()) {
            if (codeLines > 0) break;
            continue;
        }
        // Attribute lines are handed over as well and do not count as code. FormattedLine drops
        // them, as they start with neither a quote nor Rem.
        if (VBParseShared::FindCommentStart(line, range.VBVersion) == 1 ||
            VBParse::IsAttributeLine(line, range.VBVersion)) {
            each(line);
            continue;
        }
        // With one line allowed, "Sub A()" is passed over, the comments below it are delivered,
        // and the next statement ends the block.
        if (codeLines >= range.AllowedCodeLines) break;
        ++codeLines;
    }
}

std::u16string CommentManual::Out(std::u16string_view text) const {
    return filter_ ? FilterHTML(text) : std::u16string(text);
}

void CommentManual::Print(std::u16string_view text) {
    StdOutModule::PrintLine(Out(text));
}

void CommentManual::Paragraph(std::u16string_view text, Table& table) {
    // Text outside a row ends the table, so a later row opens a new one.
    if (table.Open) {
        StdOutModule::TableEnd();
        table.Open = false;
    }
    if (StartsWith(text, u":")) {
        Print(text);
        return;
    }
    // The first ": " ends the label. The blank is required, so a colon inside "C:\x" makes no
    // label; a colon at the very end does.
    size_t colon = text.find(u": ");
    if (colon == std::u16string_view::npos && !text.empty() && text.back() == u':') colon = text.size() - 1;
    if (colon == std::u16string_view::npos) {
        Print(text);
        return;
    }
    StdOutModule::PrintLine();
    StdOutModule::Bold(true);
    // "Returns: the count" has its colon at 7: "Returns" goes out in bold, "the count" below it in
    // normal type.
    Print(text.substr(0, colon));
    StdOutModule::Bold(false);
    const std::u16string_view rest = LTrim(text.substr(colon + 1));
    if (!rest.empty()) Print(rest);
}

void CommentManual::FormattedLine(const std::u16string& line, int32_t vbVersion, Table& table) {
    std::u16string_view text;
    std::u16string owned;
    if (StartsWith(line, u"'")) {
        // Below version 10 the same line loses one quote only, and the other two remain as text.
        if (vbVersion >= kFirstXMLCommentVersion && StartsWith(line, u"'''")) {
            text = std::u16string_view(line).substr(3);
        } else {
            text = Trim(std::u16string_view(line).substr(1));
            // A comment directive of the analyzer is no documentation.
            if (StartsWith(text, u"$")) text = u"~";
        }
    } else if (IsRemWord(line, vbVersion)) {
        text = Trim(std::u16string_view(line).substr(std::min<size_t>(3, line.size())));
    }
    // Such lines print nothing and do not close an open table.
    if (text.empty() || StartsWith(text, u"~")) return;
    std::u16string_view content;
    size_t tag = StartsWith(text, u"[") ? MatchTag(text, content) : 0;
    if (tag == 0) {
        Paragraph(text, table);
        return;
    }
    // A table row.
    bool header = false;
    // An earlier digit tag may have left another count here.
    if (!table.Open) table.Columns = 2;
    const int32_t digit = DigitTag(content);
    if (digit >= 0) {
        if (table.Open) {
            StdOutModule::TableEnd();
            table.Open = false;
        }
        table.Columns = std::min(digit, static_cast<int32_t>(kMaxCells));
        header = true;
        // "[*3*] [A] [B] C" loses its first 6 characters here; the cells become A, B and C, each
        // column 26 wide (80 / 3).
        text = text.substr(tag);
        tag = MatchTag(text, content);
    }
    ColumnText cells;
    const size_t columns = static_cast<size_t>(table.Columns);
    while (tag > 0 && cells.size() < columns) {
        cells.push_back(Out(content));
        text = text.substr(tag);
        tag = MatchTag(text, content);
    }
    // Text without brackets fills the next free column: "[x] the width" gives the cells "x" and
    // "the width".
    if (!text.empty() && cells.size() < columns) cells.push_back(Out(text));
    // Reached with "*0*". Leaving here also keeps the division 80 / columns below from meeting a
    // zero.
    if (!table.Open && table.Columns == 0) {
        Paragraph(line, table);
        return;
    }
    if (!table.Open) {
        StdOutModule::PrintLine();
        if (header) {
            StdOutModule::TableStart(std::vector<int32_t>(columns, static_cast<int32_t>(80 / columns)));
        } else {
            StdOutModule::TableStart({20, 55});
            StdOutModule::TablePrint(true, {u"Parameter", u"Description"});
        }
        table.Open = true;
    }
    // The row is a header only if it carried the digit tag. A digit tag standing alone opens the
    // table without printing a row.
    if (!cells.empty()) StdOutModule::TablePrint(header, cells);
}

void CommentManual::WriteFormattedLines(const std::vector<std::u16string>& lines, int32_t vbVersion) {
    const EscapeAgain escapeAgain;
    // With tags allowed, FilterHTML does the escaping for HTML output; a second pass by the output
    // module would turn "&lt;" into "&amp;lt;".
    StdOutModule::Escaped(!allowHTML_);
    filter_ = allowHTML_ && StdOutModule::IsHTMLOutput();
    Table table;
    for (const std::u16string& line : lines) {
        try {
            FormattedLine(line, vbVersion, table);
        } catch (...) {
            // A line the parsing functions cannot handle is left out; the block goes on.
            InternalError::PassOver("CommentManual.WriteFormattedLines");
        }
    }
    // A block may end with a table row, and then no paragraph has closed the table.
    if (table.Open) StdOutModule::TableEnd();
    StdOutModule::PrintLine();
}

void CommentManual::WritePlainLines(const std::vector<std::u16string>& lines, int32_t vbVersion) {
    filter_ = allowHTML_ && StdOutModule::IsHTMLOutput();
    for (const std::u16string& line : lines) {
        // One guard per line, so escaping is on again before the next line is taken apart, also
        // after an exception.
        const EscapeAgain escapeAgain;
        try {
            std::u16string_view text;
            if (StartsWith(line, u"'"))
                text = std::u16string_view(line).substr(
                    vbVersion >= kFirstXMLCommentVersion && StartsWith(line, u"'''") ? 3 : 1);
            else if (IsRemWord(line, vbVersion))
                text = std::u16string_view(line).substr(
                    std::min<size_t>(line.size() > 3 && line[3] == u' ' ? 4 : 3, line.size()));
            StdOutModule::Escaped(!allowHTML_);
            Print(text);
        } catch (...) {
            InternalError::PassOver("CommentManual.WritePlainLines");
        }
    }
    StdOutModule::PrintLine();
}

void CommentManual::Heading(int32_t kind, int32_t nr) {
    if (kind != 3 || !Procs().IsValid(nr) || Procs()[nr].IsDeclarations) return;
    // Calling an empty std::function would throw, hence the test.
    if (ProcedureHeading) ProcedureHeading(nr);
}

void CommentManual::WriteFormattedComments(int32_t kind, int32_t nr) {
    Heading(kind, nr);
    const Range range = BlockRange(kind, nr);
    std::vector<std::u16string> lines;
    // The lines are copied first, so the writer does not depend on the reader's line buffer, which
    // changes with each line.
    ReadBlock(range, [&](const std::u16string& line) { lines.push_back(line); });
    WriteFormattedLines(lines, range.VBVersion);
}

void CommentManual::WritePlainComments(int32_t kind, int32_t nr) {
    Heading(kind, nr);
    const Range range = BlockRange(kind, nr);
    std::vector<std::u16string> lines;
    ReadBlock(range, [&](const std::u16string& line) { lines.push_back(line); });
    WritePlainLines(lines, range.VBVersion);
}

}  // namespace codrovan
