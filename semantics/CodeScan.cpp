/*
 * Scans Visual Basic source text without being misled by delimiters inside string literals.
 * StringEnd and GroupEnd find where a literal or a parenthesised group stops, and the other
 * functions use them to skip, test or cut out such parts. The Pop functions and
 * GetParenthesizedPart shorten the text passed in, so a caller can work through a line piece by
 * piece.
 */
#include "semantics/CodeScan.h"

namespace codrovan::CodeScan {

namespace {
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// End (exclusive) of the string literal that starts at `start`.
size_t StringEnd(std::u16string_view text, size_t start) {
    // `start` must be on the opening quote. For "a""b"x the doubled quote is stepped over and the
    // result is 6, the index of the x. An unclosed literal reaches to the end of the text.
    size_t i = start + 1;
    while (i < text.size()) {
        if (text[i] == u'"') {
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

// End (exclusive) of the group that opens at `start`, or npos when it never closes.
size_t GroupEnd(std::u16string_view text, size_t start) {
    // `start` must be on the opening parenthesis. For (a(b))c depth goes 1, 2, 1, 0 and the result
    // is 6.
    int depth = 0;
    for (size_t i = start; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            // One less than the end, because the loop adds 1 again.
            i = StringEnd(text, i) - 1;
        } else if (c == u'[') {
            size_t close = text.find(u']', i + 1);
            // Parentheses within a bracketed name do not count. Without a closing bracket, "[" is
            // an ordinary character.
            if (close != std::u16string_view::npos) i = close;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::u16string_view::npos;
}
}  // namespace

std::u16string Trim(std::u16string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return std::u16string(text.substr(b, e - b));
}

std::u16string ToLowerAscii(std::u16string_view text) {
    std::u16string out(text);
    // Only A to Z change and the length stays the same, so positions found in the result also fit
    // the original.
    for (auto& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

std::u16string PopStringLiteral(std::u16string& text) {
    // Leading blanks are not skipped: the quote must be the first character, or the text stays
    // untouched.
    if (text.empty() || text[0] != u'"') return {};
    size_t end = StringEnd(text, 0);
    std::u16string literal = text.substr(0, end);
    text.erase(0, end);
    return literal;
}

bool IsStringLiteral(std::u16string_view text) {
    if (text.size() < 2 || text[0] != u'"') return false;
    // The first literal must fill the whole text: "a" & "b" ends its first literal at 3 and is
    // refused.
    return StringEnd(text, 0) == text.size() && text.back() == u'"';
}

bool IsCharLiteral(std::u16string_view text) {
    // Three characters is the least possible: two quotes and the c.
    if (text.size() < 3 || (text.back() != u'c' && text.back() != u'C')) return false;
    return IsStringLiteral(text.substr(0, text.size() - 1));
}

std::u16string PopParenthesized(std::u16string& text) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    if (b >= text.size() || text[b] != u'(') return {};
    size_t end = GroupEnd(text, b);
    // A group that never closes takes the rest of the text.
    if (end == std::u16string::npos) end = text.size();
    std::u16string group = text.substr(b, end - b);
    text.erase(0, end);
    return group;
}

std::u16string GetParenthesizedPart(std::u16string& text, bool withParentheses) {
    size_t open = InStrCode(1, text, u"(");
    if (open == 0) return {};
    // InStrCode counts from 1, GroupEnd from 0.
    size_t end = GroupEnd(text, open - 1);
    if (end == std::u16string::npos) end = text.size();
    std::u16string group = text.substr(open - 1, end - (open - 1));
    // What stood before the group is dropped as well: Foo(1, 2) As X returns "1, 2" without
    // parentheses and leaves " As X".
    text.erase(0, end);
    if (!withParentheses) {
        if (!group.empty() && group.front() == u'(') group.erase(0, 1);
        if (!group.empty() && group.back() == u')') group.pop_back();
    }
    return Trim(group);
}

size_t InStrCode(size_t start, std::u16string_view text, std::u16string_view what, bool ignoreCase) {
    // Positions count from 1, and 0 means not found. `start` must lie outside a literal, since the
    // next quote met is taken as an opening one.
    if (what.empty() || start == 0) return 0;
    auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = start - 1; i < text.size(); ++i) {
        // Compared before quotes and apostrophes are handled, so `what` may itself begin with one
        // of them.
        if (text.size() - i >= what.size()) {
            bool equal = true;
            for (size_t k = 0; k < what.size() && equal; ++k)
                equal = ignoreCase ? lower(text[i + k]) == lower(what[k]) : text[i + k] == what[k];
            if (equal) return i + 1;
        }
        if (text[i] == u'"')
            i = StringEnd(text, i) - 1;
        else if (text[i] == u'\'')
            return 0;
    }
    return 0;
}

std::vector<std::u16string> ParseArgumentList(std::u16string_view text) {
    std::vector<std::u16string> args;
    // Blank text means no arguments; otherwise an omitted one is kept as an empty entry, so "a,,b"
    // gives three.
    if (Trim(text).empty()) return args;
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"')
            i = StringEnd(text, i) - 1;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (c == u',' && depth == 0) {
            args.push_back(Trim(text.substr(from, i - from)));
            from = i + 1;
        }
    }
    args.push_back(Trim(text.substr(from)));
    return args;
}

int CountOutsideStrings(std::u16string_view text, char16_t what) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested first, so a quote passed as `what` is never counted.
        if (text[i] == u'"')
            i = StringEnd(text, i) - 1;
        else if (text[i] == what)
            ++count;
    }
    return count;
}

}  // namespace codrovan::CodeScan
