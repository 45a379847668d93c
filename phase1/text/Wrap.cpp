#include "phase1/text/Wrap.h"

#include <cmath>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/ViewText.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::Wrap {

using namespace TextView;
using namespace ViewText;

namespace {

constexpr int32_t kMaxBreaks = 24;

bool IsQ(std::u16string_view t, int32_t pos) {
    return pos >= 1 && pos <= Len(t) && VBParse::IsQuoteOrInString(t, pos);
}

void AppendBlanks(std::u16string& out, int32_t n) {
    if (n > 0) out.append(static_cast<std::size_t>(n), kBlank);
}

// Breaks before position x: done gets the line up to x and the continuation mark.
void BreakBefore(std::u16string& text, std::u16string& done, int32_t x, int32_t indent) {
    AppendBlanks(done, indent);
    done.append(Left(text, x - 1));
    done.append(u" _\r\n");
    text.erase(0, static_cast<std::size_t>(x - 1));
}

bool WrapOneLine(std::u16string& line, int vbVersion, int32_t width) {
    if (Len(line) <= width) return false;
    int32_t indentation = VBParse::CountLeadingBlanks(line);
    int32_t maxIndentation = width / 2 < 120 ? width / 2 : 120;
    if (indentation > maxIndentation) {
        line.erase(0, static_cast<std::size_t>(indentation - maxIndentation));
        indentation = maxIndentation;
    }
    std::u16string out;
    std::u16string rest = line;
    int32_t breaks = 0;
    int32_t indent = 0;
    while (breaks < kMaxBreaks) {
        const bool first = breaks == 0;
        indent = first ? 0 : indentation + 3;
        const int32_t minPos = first ? indentation + 10 : 10;
        const int32_t limit = first ? width - 2 : width - indentation - 5;
        if (indent + Len(rest) <= width) break;
        int32_t b = VBParse::InStrRevCode(limit + 1, rest, u" ", vbVersion);
        if (b < minPos) {
            std::u16string done;
            if (BreakInString(rest, done, minPos, limit - 2, indent)) {
                out.append(done);
                ++breaks;
                continue;
            }
            b = VBParseShared::InStrCode(limit + 2, rest, u" ", vbVersion);
            if (b == 0) break;
        }
        AppendBlanks(out, indent);
        out.append(Left(rest, b - 1));
        out.append(u" _\r\n");
        std::u16string_view after = LTrim(From(rest, b + 1));
        rest = std::u16string(after);
        ++breaks;
    }
    if (breaks == 0) return false;
    indent = indentation + 3;
    AppendBlanks(out, indent);
    out.append(rest);
    line = std::move(out);
    return true;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t p = 0;
    for (;;) {
        auto c = text.find(kCrLf, p);
        if (c == std::u16string_view::npos) {
            lines.push_back(text.substr(p));
            return lines;
        }
        lines.push_back(text.substr(p, c - p));
        p = c + 2;
    }
}

}  // namespace

bool BreakInString(std::u16string& text, std::u16string& done, int32_t minPos, int32_t pos, int32_t indent) {
    for (;;) {
        if (pos < minPos || !IsQ(text, pos)) return false;
        if (!IsQ(text, pos - 1)) {  // pos is the opening quote
            BreakBefore(text, done, pos, indent);
            return true;
        }
        if (!IsQ(text, pos - 2)) {  // pos - 1 is the opening quote
            --pos;
            continue;
        }
        if (IsQ(text, pos + 1)) {  // inside the literal
            if (text[pos - 2] == u'"' && text[pos - 1] == u'"' &&
                (Text::CountOccurrences(Left(text, pos), u"\"") & 1) != 0) {
                --pos;  // never split a doubled quote
                continue;
            }
            AppendBlanks(done, indent);
            done.append(Left(text, pos - 1));
            done.append(u"\" & _\r\n");
            text.replace(0, static_cast<std::size_t>(pos - 1), u"\"");
            return true;
        }
        BreakBefore(text, done, pos + 1, indent);  // pos is the closing quote
        return true;
    }
}

bool WrapCodeLine(std::u16string& text, int vbVersion, int32_t width) {
    if (text.find(kCrLf) == std::u16string::npos) return WrapOneLine(text, vbVersion, width);
    bool any = false;
    std::u16string out;
    bool first = true;
    for (std::u16string_view ln : SplitLines(text)) {
        std::u16string piece(ln);
        any = WrapOneLine(piece, vbVersion, width) || any;
        if (!first) out.append(kCrLf);
        out.append(piece);
        first = false;
    }
    if (any) text = std::move(out);
    return any;
}

bool WrapCommentLines(std::u16string& text, int32_t width) {
    if (width < 15) width = 15;
    if (Len(text) <= width) return false;
    const int32_t blanks = VBParse::CountLeadingBlanks(text);
    std::u16string_view t = LTrim(text);
    std::u16string_view mark;
    std::u16string_view body;
    static constexpr std::u16string_view kMarks[] = {u"''' ", u"'''", u"' ", u"'"};
    bool found = false;
    for (auto m : kMarks) {
        if (t.starts_with(m)) {
            mark = m;
            body = t.substr(m.size());
            found = true;
            break;
        }
    }
    if (!found) {
        if (StartsWithNoCase(t, u"rem")) {
            mark = u"Rem ";
            body = t.substr(3);
        } else {
            mark = u"' ";
            body = t;
        }
    }
    std::u16string rest(Trim(body));
    std::u16string prefix;
    AppendBlanks(prefix, width - 15 < blanks ? width - 15 : blanks);
    prefix.append(mark);
    int32_t textWidth = width - Len(prefix);
    if (textWidth < 15) textWidth = 15;
    std::u16string out;
    bool first = true;
    do {
        std::u16string piece = Text::PopWrappedLine(rest, textWidth);
        if (!first) out.append(kCrLf);
        out.append(prefix);
        out.append(piece);
        first = false;
    } while (!rest.empty());
    text = std::move(out);
    return true;
}

bool WrapComment(std::u16string& text, int32_t width) {
    std::u16string wide = text;
    if (!WrapCommentLines(wide, width)) return false;
    const int32_t lines = Text::CountLines(wide);
    const int32_t last = Len(GetLastLine(wide));
    const int32_t free = width - last;
    if (width / 3.0 >= free) {
        text = std::move(wide);
        return true;
    }
    const int32_t narrowWidth =
        width - static_cast<int32_t>(std::nearbyint(free / static_cast<double>(lines) * 0.8));
    std::u16string narrow = text;
    if (WrapCommentLines(narrow, narrowWidth) && Text::CountLines(narrow) <= lines &&
        narrow.size() <= wide.size() && GetLineLengthDeviation(narrow) < GetLineLengthDeviation(wide)) {
        text = std::move(narrow);
    } else {
        text = std::move(wide);
    }
    return true;
}

double GetLineLengthDeviation(std::u16string_view text) {
    double sum = 0, squares = 0;
    int32_t count = 0;
    for (std::u16string_view ln : SplitLines(text)) {
        double v = static_cast<double>(ln.size());
        sum += v;
        squares += v * v;
        ++count;
    }
    if (count == 0) return 0;
    double d = count * squares - sum * sum;
    if (d < 0) d = 0;
    return std::sqrt(d) / count;
}

std::u16string_view GetLastLine(std::u16string_view text) {
    auto c = text.rfind(kCrLf);
    return c == std::u16string_view::npos ? text : text.substr(c);
}

}  // namespace codrovan::Wrap
