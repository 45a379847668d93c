#include "tables/language/CodeScan.h"

#include "vbruntime/TextView.h"

namespace codrovan::CodeScan {

using TextView::Blanks;

namespace {

// A ")" that closes nothing hides the commas after it: the list is malformed from there on. The
// commas between the braces of an array or collection written in an argument (VB.NET's
// "New Integer() {1, 2}" and "{1, 2}") separate its elements, not the arguments.
constexpr TextView::Brackets kArgumentBrackets{u"({", u")}", TextView::NameRule::Plain, true};

// Tabs count as blanks: not every text reaches these scans through the source reader, which
// expands them.
constexpr Blanks kBlanks = Blanks::SpaceTab;

// End (exclusive) of the group that opens at `start`; the text's end when it never closes.
size_t GroupEnd(std::u16string_view text, size_t start) {
    const size_t end = TextView::GroupEnd(text, start, TextView::kParenthesesAndNames);
    return end == TextView::npos ? text.size() : end;
}

}  // namespace

std::u16string PopStringLiteral(std::u16string& text) {
    if (text.empty() || text[0] != u'"') return {};
    size_t end = TextView::StringEnd(text, 0);
    std::u16string literal = text.substr(0, end);
    text.erase(0, end);
    return literal;
}

std::u16string_view PopStringLiteral(std::u16string_view& text) {
    if (text.empty() || text[0] != u'"') return {};
    const std::u16string_view literal = text.substr(0, TextView::StringEnd(text, 0));
    text.remove_prefix(literal.size());
    return literal;
}

bool IsStringLiteral(std::u16string_view text) {
    if (text.size() < 2 || text[0] != u'"') return false;
    return TextView::StringEnd(text, 0) == text.size() && text.back() == u'"';
}

bool IsCharLiteral(std::u16string_view text) {
    if (text.size() < 3 || (text.back() != u'c' && text.back() != u'C')) return false;
    return IsStringLiteral(text.substr(0, text.size() - 1));
}

std::u16string PopParenthesized(std::u16string& text) {
    size_t b = TextView::SkipBlanks(text, 0, kBlanks);
    if (b >= text.size() || text[b] != u'(') return {};
    size_t end = GroupEnd(text, b);
    std::u16string group = text.substr(b, end - b);
    text.erase(0, end);
    return group;
}

std::u16string_view PopParenthesized(std::u16string_view& text) {
    size_t b = TextView::SkipBlanks(text, 0, kBlanks);
    if (b >= text.size() || text[b] != u'(') return {};
    size_t end = GroupEnd(text, b);
    const std::u16string_view group = text.substr(b, end - b);
    text.remove_prefix(end);
    return group;
}

std::u16string GetParenthesizedPart(std::u16string& text, bool withParentheses) {
    size_t open = InStrCode(1, text, u"(");
    if (open == 0) return {};
    size_t end = GroupEnd(text, open - 1);
    std::u16string group = text.substr(open - 1, end - (open - 1));
    text.erase(0, end);
    if (!withParentheses) {
        if (!group.empty() && group.front() == u'(') group.erase(0, 1);
        if (!group.empty() && group.back() == u')') group.pop_back();
    }
    return std::u16string(TextView::Trim(group, kBlanks));
}

size_t InStrCode(size_t start, std::u16string_view text, std::u16string_view what) {
    if (start == 0) return 0;
    const size_t at = TextView::FindInCode(text, what, start - 1);
    return at == TextView::npos ? 0 : at + 1;
}

std::vector<std::u16string> ParseArgumentList(std::u16string_view text) {
    std::vector<std::u16string> args;
    for (const std::u16string_view part : ArgumentViews(text)) args.emplace_back(part);
    return args;
}

std::vector<std::u16string_view> ArgumentViews(std::u16string_view text) {
    if (TextView::IsBlankText(text, kBlanks)) return {};
    std::vector<std::u16string_view> args = TextView::SplitTopLevel(text, u',', kArgumentBrackets);
    for (std::u16string_view& part : args) part = TextView::Trim(part, kBlanks);
    return args;
}

int CountOutsideStrings(std::u16string_view text, char16_t what) {
    return TextView::CountOutsideStrings(text, what);
}

}  // namespace codrovan::CodeScan
