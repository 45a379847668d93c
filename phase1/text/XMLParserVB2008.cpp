#include "phase1/text/XMLParserVB2008.h"

#include <utility>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/ViewText.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using namespace TextView;
using namespace ViewText;

namespace {

// Deep enough for any real literal; hostile nesting ends as "not closed" instead of exhausting
// the stack.
constexpr int kMaxDepth = 1000;

bool IsNameStart(char16_t c) {
    if (IsAsciiLetter(c) || c == u'_' || c == 0xB7) return true;
    if (c < 0xC0) return false;
    return (c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}
bool IsNameChar(char16_t c) {
    return IsNameStart(c) || c == u'-' || c == u'.' || IsDigit(c) || c == u':' ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The first position at or after start where find occurs outside single or double quotes,
// counting quoted runs from start (an opening or closing quote counts as inside).
int32_t FindUnquoted(int32_t start, std::u16string_view t, std::u16string_view find) {
    if (start < 1) start = 1;
    char16_t quote = 0;
    for (int32_t i = start; i <= Len(t); ++i) {
        char16_t c = t[i - 1];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == find[0] && t.substr(i - 1, find.size()) == find) return i;
    }
    return 0;
}

// The last character before pos that is not a tab, line feed or blank; at a carriage return
// preceded by " _" those are skipped too when skipContinuation is set. 0 when none.
char16_t LastNonBlank(std::u16string_view t, int32_t pos, bool skipContinuation) {
    int32_t i = pos - 1;
    if (i > Len(t)) i = Len(t);
    while (i >= 1) {
        char16_t c = t[i - 1];
        if (c == u'\t' || c == u'\n' || c == u' ') {
            --i;
            continue;
        }
        if (c == u'\r' && skipContinuation && i >= 3 && t[i - 3] == u' ' && t[i - 2] == u'_') {
            i -= 3;
            continue;
        }
        return c;
    }
    return 0;
}

// The n characters that end at the first character before pos that is no white space.
std::u16string_view PrecedingText(std::u16string_view t, int32_t pos, int32_t n) {
    int32_t i = pos - 1;
    if (i > Len(t)) i = Len(t);
    while (i >= 1 && IsBlankOrBreak(t[i - 1])) --i;
    if (i < 1) return {};
    return Mid(t, i - n + 1, i);
}

std::u16string_view StartTagName(std::u16string_view t) {
    int32_t n = XMLParserVB2008::NameLength(t);
    if (n == 0 || n == Len(t) || t[n] == u'(') return {};
    return t.substr(0, n);
}

int32_t EndOfPI(std::u16string_view t, int32_t start) {
    int32_t e = FindUnquoted(start + 2, t, u"?>");
    return e ? e + 1 : 0;
}
int32_t EndOfComment(std::u16string_view t, int32_t start) {
    int32_t e = Find(t, u"-->", start + 4);
    return e ? e + 2 : 0;
}
int32_t EndOfCData(std::u16string_view t, int32_t start) {
    int32_t e = FindUnquoted(start + 9, t, u"]]>");
    return e ? e + 2 : 0;
}

int32_t FirstNonWhite(std::u16string_view t, int32_t from) {
    int32_t i = from;
    while (i <= Len(t) && IsBlankOrBreak(t[i - 1])) ++i;
    return i <= Len(t) ? i : 0;
}

struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

int32_t XMLParserVB2008::NameLength(std::u16string_view text) {
    if (text.empty() || !IsNameStart(text[0])) return 0;
    int32_t n = 1;
    while (n < Len(text) && IsNameChar(text[n])) ++n;
    return n;
}

void XMLParserVB2008::ResetParts() {
    whole_ = XMLPart{};
    parts_.clear();
}

void XMLParserVB2008::AddPart(int32_t start, int32_t end, int32_t kind) {
    // A one-character expression is code too (<%=i%>), so a span may start and end together.
    if (start <= end) parts_.push_back(XMLPart{start, end, kind, false});
}

void XMLParserVB2008::ShiftParts(int32_t offset) {
    whole_.Start += offset;
    whole_.End += offset;
    for (auto& p : parts_) {
        p.Start += offset;
        p.End += offset;
    }
}

int32_t XMLParserVB2008::EndOfTag(std::u16string_view t, int32_t start) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return 0;
    int32_t e = FindUnquoted(start + 1, t, u">");
    if (e == 0) return 0;
    if (e >= start + 4) {
        int32_t x = FindUnquoted(start + 1, Left(t, e - 1), u"<%=");
        if (x > 0) {
            int32_t after = EndOfEmbedded(t, x);
            if (after <= 0) return 0;
            return EndOfTag(t, after);
        }
    }
    return e;
}

int32_t XMLParserVB2008::EndOfEmbedded(std::u16string_view t, int32_t start) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return 0;
    int32_t a = start + 3;
    int32_t b = 0;
    do {
        b = FindUnquoted(a, t, u"%>");
        if (b == 0) return 0;
        for (;;) {
            int32_t c = FindUnquoted(a, t, u"<");
            if (c < 1 || c >= b) break;
            std::u16string_view before = Mid(t, c - 2, c - 1);
            if (c > 2 && (before == u"@<" || before == u".<")) {
                int32_t e = EndOfTag(t, c);
                if (e > 0 && e < b) {
                    AddPart(c, e, 0);
                    a = e + 1;
                } else {
                    a = c + 1;
                }
            } else {
                int32_t e = EndOfItem(t, c, true);
                if (e != -1 && e != 0) {
                    AddPart(c, e, 0);
                    a = e + 1;
                } else {
                    a = c + 1;
                }
            }
        }
    } while (b < a);
    AddPart(start + 3, b - 1, 1);
    return b + 1;
}

int32_t XMLParserVB2008::EndOfElement(std::u16string_view t, int32_t start) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return 0;
    int32_t e = 0;
    std::u16string_view after = Left(From(t, start + 1), 1024);
    if (!StartTagName(after).empty()) {
        e = EndOfTag(t, start);
    } else if (Mid(t, start, start + 3) == u"<<%=") {
        int32_t x = EndOfEmbedded(t, start + 1);
        e = x > 0 ? EndOfTag(t, x) : 0;
    } else {
        return -1;
    }
    if (e <= 0) return 0;
    if (LastNonBlank(t, e, false) == u'/') return e;
    return EndOfContent(t, e + 1);
}

int32_t XMLParserVB2008::EndOfContent(std::u16string_view t, int32_t pos) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return 0;
    for (;;) {
        int32_t c = Find(t, u'<', pos);
        if (c == 0) return 0;
        std::u16string_view at = From(t, c);
        int32_t e = 0;
        if (at.starts_with(u"<!--")) {
            e = EndOfComment(t, c);
        } else if (at.starts_with(u"<![CDATA[")) {
            e = EndOfCData(t, c);
        } else if (at.starts_with(u"<%=")) {
            e = EndOfEmbedded(t, c);
        } else {
            int32_t n = FirstNonWhite(t, c + 1);
            if (n > 0 && t[n - 1] == u'/') return EndOfTag(t, c);
            e = EndOfElement(t, c);
        }
        if (e <= 0) return 0;
        pos = e + 1;
    }
}

int32_t XMLParserVB2008::EndOfItem(std::u16string_view t, int32_t start, bool top) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return 0;
    std::u16string_view at = From(t, start);
    if (top && at.starts_with(u"<?xml ")) {
        int32_t e = EndOfPI(t, start);
        if (e == 0) return 0;
        int32_t n = FirstNonWhite(t, e + 1);
        if (n > 0 && t[n - 1] == u'<') return EndOfItem(t, n, false);
        return n > 0 ? -1 : 0;
    }
    int32_t e = 0;
    if (at.starts_with(u"<?")) {
        e = EndOfPI(t, start);
    } else if (at.starts_with(u"<!--")) {
        e = EndOfComment(t, start);
    } else if (at.starts_with(u"<![CDATA[")) {
        e = EndOfCData(t, start);
    } else {
        return EndOfElement(t, start);
    }
    if (top || e <= 0) return e;
    int32_t next = Find(t, u'<', e + 1);
    return next ? EndOfItem(t, next, false) : 0;
}

namespace {

// Whether the "<" at p stands directly in the parameter list of a procedure's declaration
// ("Function TryRead(<Out> ByRef value As Integer) As Boolean"), where it opens a parameter's
// attribute: no literal can stand there, and a lone start tag such as <Out> read as one ran on
// to the end of the file, taking every procedure after it with it. The head before the list
// names the kind of procedure and holds no "=", as a lambda's assignment would; a generic
// procedure's type list may come before the parameters.
bool OpensParameterAttribute(std::u16string_view code, int32_t p) {
    const std::u16string_view before = Left(code, p - 1);
    const size_t open = before.find(u'(');
    if (open == std::u16string_view::npos) return false;
    const std::u16string_view head = before.substr(0, open);
    if (head.find(u'=') != std::u16string_view::npos) return false;
    bool declares = false;
    for (size_t at = 0; at < head.size() && !declares;) {
        size_t end = at;
        while (end < head.size() && VBParse::IsIdentifierChar(head[end], 11)) ++end;
        const std::u16string_view word = head.substr(at, end - at);
        for (const std::u16string_view kind :
             {u"sub", u"function", u"property", u"delegate", u"event", u"operator", u"declare"})
            if (EqualsNoCase(word, kind)) declares = true;
        at = end == at ? at + 1 : end;
    }
    if (!declares) return false;
    int32_t depth = 0;
    bool typeList = false;
    for (size_t i = open; i < before.size(); ++i) {
        const char16_t c = before[i];
        if (c == u'"') {
            // A string (an attribute's argument, a Declare's library) holds no parenthesis.
            const size_t close = before.find(u'"', i + 1);
            if (close == std::u16string_view::npos) return false;
            i = close;
        } else if (c == u'(') {
            if (depth == 0) typeList = VBParseShared::BeginsTypeList(before.substr(i + 1));
            ++depth;
        } else if (c == u')') {
            // The parameter list closed before the "<", or the type list was not followed by it.
            if (--depth < 0 || (depth == 0 && !typeList)) return false;
            if (depth == 0) typeList = false;
        } else if (depth == 0 && c != u' ' && c != u'\t') {
            return false;
        }
    }
    return depth == 1 && !typeList;
}

// How the text before the first "<" at p judges it: 0 no XML, 1 a literal starts, 2 an Imports
// tag.
int StartKind(std::u16string_view code, int32_t p, int vbVersion) {
    // What stands just before the "<" rules out most of them (comparisons, attributes, the tags
    // of documentation comments) without a look at the whole text before it.
    int kind = 0;
    const char16_t lnb = LastNonBlank(code, p, true);
    if (lnb == u'=' || lnb == u'{' || lnb == u',' || lnb == u'(') {
        if ((lnb == u',' || lnb == u'(') && OpensParameterAttribute(code, p)) return 0;
        kind = 1;
    } else {
        const std::u16string_view before = Trim(Left(code, p - 1));
        if (EqualsNoCase(before, u"return"))
            kind = 1;
        else if (EqualsNoCase(before, u"imports"))
            kind = 2;
        else if (before.size() >= 6 && EndsWithNoCase(before, u"select") &&
                 VBParseShared::IsSeparatorAt(before, Len(before) - 6))
            kind = 1;
    }
    if (kind == 0 || VBParseShared::IsInString(code, p) ||
        VBParseShared::FindCommentStart(Left(code, p - 1), vbVersion) != 0)
        return 0;
    return kind;
}

}  // namespace

bool XMLParserVB2008::MayOpenXML(std::u16string_view code, int vbVersion) {
    if (vbVersion < 11) return false;
    int32_t p = Find(code, u'<');
    return p > 0 && StartKind(code, p, vbVersion) != 0;
}

bool XMLParserVB2008::IsInXML(std::u16string_view code, int32_t codePos, int vbVersion, bool recursive) {
    if (!recursive) {
        code_ = code;
        ResetParts();
        depth_ = 0;
    }
    if (vbVersion < 11) return false;
    int32_t p = Find(code, u'<');
    int32_t l = 0;
    if (p > 0 && codePos >= p) {
        switch (StartKind(code, p, vbVersion)) {
            case 1:
                l = EndOfItem(code, p, true);
                if (l == 0) l = Len(code) + 1;
                break;
            case 2:
                l = EndOfTag(code, p);
                break;
            default:
                break;
        }
    }
    if (l == 0) return false;
    if (codePos >= p && codePos <= l) {
        whole_ = XMLPart{p, l, 0, false};
        return true;
    }
    if (l < 1 || l >= codePos) return false;
    ResetParts();
    if (IsInXML(From(code, l + 1), codePos - l, vbVersion, true)) {
        ShiftParts(l);
        return true;
    }
    return false;
}

bool XMLParserVB2008::HasXML(std::u16string_view code, int vbVersion) {
    ResetParts();
    if (vbVersion < 11) return false;
    for (int32_t p = Find(code, u'<'); p > 0; p = Find(code, u'<', p + 1))
        if (IsInXML(code, p, vbVersion, false)) return true;
    return false;
}

namespace {

// The last position (from 1) at or before pos where c stands; 0 when none. The marks of an axis
// are rare in a line: a search forward, sixteen units at a time, passes the text before pos
// sooner than a walk back from it one unit at a time.
int32_t LastUnitAtOrBefore(std::u16string_view t, char16_t c, int32_t pos) {
    int32_t found = 0;
    for (int32_t at = Find(t, c); at > 0 && at <= pos; at = Find(t, c, at + 1)) found = at;
    return found;
}

// The position of the dot of the last ".@" that begins at or before pos; 0 when none. Sought
// through its "@", which most lines do not hold.
int32_t LastAttributeAxis(std::u16string_view t, int32_t pos) {
    int32_t found = 0;
    for (int32_t at = Find(t, u'@', 2); at > 0 && at <= pos + 1; at = Find(t, u'@', at + 1))
        if (t[static_cast<size_t>(at - 2)] == u'.') found = at - 1;
    return found;
}

}  // namespace

bool XMLParserVB2008::IsInXMLAxis(std::u16string_view code, int32_t codePos, int vbVersion) {
    if (vbVersion < 11) return false;
    int32_t p = LastUnitAtOrBefore(code, u'<', codePos);
    if (p > 1) {
        int32_t q = Find(code, u'>', codePos);
        if (q > 0) {
            std::u16string_view name = Trim(Mid(code, p + 1, q - 1));
            if (NameLength(name) == Len(name) &&
                (PrecedingText(code, p, 1) == u"." || (p > 2 && PrecedingText(code, p, 2) == u".@"))) {
                axisRest_ = From(code, q + 1);
                return true;
            }
        }
    }
    int32_t s = LastAttributeAxis(code, codePos);
    if (s == 0 || p >= s) return false;
    int32_t t = s + 2 + NameLength(From(code, s + 2));
    if (codePos < t) {
        axisRest_ = From(code, t);
        return true;
    }
    return false;
}

void XMLParserVB2008::Normalize() {
    if (normalized_) return;
    normalized_ = true;
    auto before = [](const XMLPart& x, const XMLPart& y) {
        return x.Start < y.Start || (x.Start == y.Start && x.End < y.End);
    };
    auto sort = [&] {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            for (std::size_t j = i + 1; j < parts_.size(); ++j)
                if (before(parts_[j], parts_[i])) std::swap(parts_[i], parts_[j]);
    };
    sort();
    // Split overlapping spans until a pass changes nothing (bounded against hostile input).
    for (int pass = 0; pass < 1000; ++pass) {
        bool changed = false;
        const std::size_t pairs = parts_.size();
        for (std::size_t k = 0; k + 1 < pairs; ++k) {
            XMLPart& a = parts_[k];
            XMLPart b = parts_[k + 1];
            if (a.Start < b.Start && a.End >= b.End) {
                if (a.End > b.End) {
                    XMLPart rest{b.End + 1, a.End, a.Kind, false};
                    parts_[k].End = b.Start - 1;
                    parts_.push_back(rest);
                    changed = true;
                } else {
                    a.End = b.Start - 1;
                }
            } else if (a.Start < b.Start && a.End >= b.Start) {
                a.End = b.Start - 1;
                changed = true;
            } else if (a.Start == b.Start && a.End < b.End) {
                parts_[k + 1].Start = a.End + 1;
                changed = true;
            }
        }
        if (!changed) break;
        sort();
    }
    // Merge neighbours of one kind and drop spans that lie inside another.
    if (!parts_.empty()) {
        std::size_t k = 0;
        for (std::size_t j = 1; j < parts_.size(); ++j) {
            XMLPart& s = parts_[j];
            if (s.End <= parts_[k].End || s.Start > s.End) {
                s.Dropped = true;
            } else if (s.Start == parts_[k].End + 1 && s.Kind == parts_[k].Kind) {
                parts_[k].End = s.End;
                s.Dropped = true;
            } else {
                k = j;
            }
        }
    }
}

std::u16string_view XMLParserVB2008::JumpXML(int32_t& untilX) {
    Normalize();
    while (jumpCursor_ < PartCount()) {
        ++jumpCursor_;
        const XMLPart& p = parts_[jumpCursor_ - 1];
        if (!p.Dropped && p.Kind == 1) {
            untilX = p.End;
            return From(code_, p.Start);
        }
    }
    untilX = 0;
    return From(code_, whole_.End + 1);
}

}  // namespace codrovan
