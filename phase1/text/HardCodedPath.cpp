#include "phase1/text/HardCodedPath.h"

#include "phase1/text/VBParseShared.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::HardCodedPath {
namespace {

// A drive path: letter, colon, backslash.
bool StartsWithDrive(std::u16string_view text) {
    return text.size() >= 3 && TextView::IsAsciiLetter(text[0]) && text[1] == u':' && text[2] == u'\\';
}

// Where a double quote is directly followed by a drive, or npos. The quote may close a literal as
// well as open one: the readers have always looked at every quote.
size_t QuotedDrive(std::u16string_view line) {
    // Every code line is asked, and most hold more quotes than colons: the drive's colon is sought
    // (sixteen units at a time), and the quote two units before it. The colons come in order, and
    // so do the quotes before them.
    for (size_t c = UnitSearch::FindUnit(line, 0, u':');
         c != std::u16string_view::npos && c + 1 < line.size(); c = UnitSearch::FindUnit(line, c + 1, u':'))
        if (c >= 2 && line[c - 2] == u'"' && StartsWithDrive(line.substr(c - 1))) return c - 2;
    return std::u16string_view::npos;
}

// Classic VB: the text from the quote to the next quote, doubled quotes not undone.
std::optional<std::u16string> ClassicLine(std::u16string_view code) {
    const size_t q = QuotedDrive(code);
    if (q == std::u16string_view::npos) return std::nullopt;
    const size_t end = code.find(u'"', q + 1);
    return std::u16string(
        code.substr(q + 1, end == std::u16string_view::npos ? std::u16string_view::npos : end - q - 1));
}

// VB.NET: the first string literal that begins with a drive, doubled quotes undone; empty when the
// quoted drive sits inside a literal ("Put it in ""C:\Temp""").
std::optional<std::u16string> NetLine(std::u16string_view line) {
    if (QuotedDrive(line) == std::u16string_view::npos) return std::nullopt;
    std::u16string path;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != u'"') continue;
        const int32_t after = VBParseShared::SkipStringLiteral(line, static_cast<int32_t>(i) + 1);
        const size_t stop = after < 1 ? line.size() : static_cast<size_t>(after - 1);
        const std::u16string_view literal = line.substr(i, stop - i);
        const std::u16string_view inner = literal.size() >= 2 && literal.back() == u'"'
                                              ? literal.substr(1, literal.size() - 2)
                                              : literal.substr(1);
        if (StartsWithDrive(inner)) {
            path = inner;
            Text::ReplaceInPlace(path, u"\"\"", u"\"");
            break;
        }
        if (stop <= i) break;
        i = stop - 1;
    }
    return path;
}

// A library named with a folder but without a drive is found relative to wherever the program
// happens to run.
std::optional<std::u16string> DeclareLibrary(std::u16string_view libName) {
    if (libName.find(u'\\') == std::u16string_view::npos) return std::nullopt;
    for (size_t i = 0; i + 2 < libName.size(); ++i)
        if (StartsWithDrive(libName.substr(i))) return std::nullopt;
    return std::u16string(libName);
}

// The content of the string literal at the front of the text; false when none opens there.
bool LeadingStringLiteral(std::u16string_view text, std::u16string& content) {
    text = TextView::LTrim(text);
    if (text.empty() || text[0] != u'"') return false;
    const size_t end = TextView::StringEnd(text, 0);
    if (end < 2 || text[end - 1] != u'"') return false;
    content.clear();
    for (size_t i = 1; i + 1 < end; ++i) {
        content += text[i];
        if (text[i] == u'"') ++i;  // a doubled quote
    }
    return true;
}

// The path argument of a file or folder statement: a drive path is left to the line scan of the
// reader, and the root and parent folder name no particular place.
std::optional<std::u16string> Statement(std::u16string_view rest, bool folder) {
    std::u16string path;
    if (!LeadingStringLiteral(rest, path)) return std::nullopt;
    if (StartsWithDrive(path)) return std::nullopt;
    if (folder) {
        if (path == u"\\" || path == u"..") return std::nullopt;
    } else if (path.find(u'\\') == std::u16string::npos) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<std::u16string> Find(std::u16string_view text, Site site) {
    switch (site) {
        case Site::ClassicLine:
            return ClassicLine(text);
        case Site::NetLine:
            return NetLine(text);
        case Site::DeclareLibrary:
            return DeclareLibrary(text);
        case Site::FileStatement:
            return Statement(text, false);
        case Site::FolderStatement:
            return Statement(text, true);
    }
    return std::nullopt;
}

bool Check(ProblemStore& problems, Site site, std::u16string_view text, int32_t fileNr, int32_t procNr,
           int32_t lineNr) {
    const std::optional<std::u16string> path = Find(text, site);
    if (!path) return false;
    problems.Add(Rules::HardCodedPath, fileNr, procNr, lineNr, 0, ProblemRefType::None, 0, *path, 0, 0);
    return true;
}

}  // namespace codrovan::HardCodedPath
