#include "tables/Declarator.h"

#include "vbruntime/TextView.h"

namespace codrovan::Declarator {

using namespace TextView;

namespace {

bool IsIdentifierChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c >= 0x80;
}

bool IsTypeCharacter(char16_t c) {
    return c == u'!' || c == u'#' || c == u'$' || c == u'%' || c == u'&' || c == u'@' || c == u'^';
}

// The units at which a scan for a top-level "=" may no longer read the units ahead as they stand:
// the "=" itself, a string's quote and an opener of any bracket.
constexpr bool IsPlainStop(char16_t c) {
    return c == u'=' || c == u'"' || c == u'(' || c == u'[' || c == u'{';
}

// Index just behind the bracket group that opens at index open; text.size() when unbalanced.
size_t SkipGroup(std::u16string_view text, size_t open) {
    const size_t end = GroupEnd(text, open, kAllBrackets);
    return end == npos ? text.size() : end;
}

// Index of a top-level whole word (letter case ignored) at or after from; npos when none.
size_t FindTopLevelWord(std::u16string_view text, std::u16string_view word, size_t from = 0) {
    return ScanCode(text, from, kAllBrackets, [&](size_t i, int depth) {
        return depth == 0 && (i == 0 || !IsIdentifierChar(text[i - 1])) &&
               StartsWithNoCase(text.substr(i), word) &&
               (i + word.size() == text.size() || !IsIdentifierChar(text[i + word.size()]));
    });
}

}  // namespace

int32_t FindEnd(std::u16string_view text, int32_t start) {
    if (start < 1) start = 1;
    size_t from = static_cast<size_t>(start) - 1;
    if (from >= text.size()) return static_cast<int32_t>(text.size());
    size_t comma = FindTopLevel(text, u',', from, kAllBrackets);
    return static_cast<int32_t>(comma == npos ? text.size() : comma);
}

std::vector<std::u16string> SplitTopLevel(std::u16string_view text) {
    std::vector<std::u16string> parts;
    if (IsBlankText(text, Blanks::SpaceTab)) return parts;
    for (std::u16string_view part : TextView::SplitTopLevel(text, u',', kAllBrackets))
        parts.emplace_back(Trim(part, Blanks::SpaceTab));
    return parts;
}

Parts Parse(std::u16string_view declarator) {
    Parts parts;
    ParseInto(declarator, parts);
    return parts;
}

namespace {

// Strings keep their room; views are set to nothing.
void Clear(std::u16string& text) {
    text.clear();
}
void Clear(std::u16string_view& text) {
    text = {};
}

template <class Text>
void ParseParts(std::u16string_view declarator, BasicParts<Text>& parts) {
    Clear(parts.TypeChar);
    Clear(parts.Bounds);
    Clear(parts.TypeText);
    parts.IsNew = parts.HasAs = false;
    Clear(parts.ValueText);
    std::u16string_view t = Trim(declarator, Blanks::SpaceTab);
    size_t i = 0;
    if (!t.empty() && t[0] == u'[') {
        size_t close = t.find(u']');
        if (close == std::u16string_view::npos) close = t.size() - 1;
        parts.Name = t.substr(1, close - 1);
        i = close + 1;
    } else {
        while (i < t.size() && IsIdentifierChar(t[i])) ++i;
        parts.Name = t.substr(0, i);
    }
    const size_t typeChar = i;
    if (i < t.size() && IsTypeCharacter(t[i])) ++i;
    if (i < t.size() && t[i] == u'?') ++i;
    if (i > typeChar) parts.TypeChar = t.substr(typeChar, i - typeChar);
    while (i < t.size() && t[i] == u' ') ++i;
    if (i < t.size() && t[i] == u'(') {
        size_t end = SkipGroup(t, i);
        parts.Bounds = t.substr(i, end - i);
        i = end;
    }
    std::u16string_view rest = t.substr(i);
    // Nearly every rest is a plain " As Type" or " As Type = value": up to its first quote or
    // opener every unit stands at the top level, so an "=" met before one is the top-level search's
    // answer, as is none met at all; only a rest with a quote or group before it is walked again.
    size_t eq = 0;
    while (eq < rest.size() && !IsPlainStop(rest[eq])) ++eq;
    if (eq == rest.size())
        eq = std::u16string_view::npos;
    else if (rest[eq] != u'=')
        eq = FindTopLevel(rest, u'=', eq, kAllBrackets);
    std::u16string_view head = rest.substr(0, eq);
    if (eq != std::u16string_view::npos) parts.ValueText = Trim(rest.substr(eq + 1), Blanks::SpaceTab);
    // Nearly every declarator with a type has its "As" first: the units before it are blanks, at
    // which the search finds nothing, so it is the search's answer without a walk of the head.
    const size_t lead = head.find_first_not_of(u" \t");
    size_t as = lead != std::u16string_view::npos && StartsWithNoCase(head.substr(lead), u"As") &&
                        (lead + 2 == head.size() || !IsIdentifierChar(head[lead + 2]))
                    ? lead
                    : FindTopLevelWord(head, u"As");
    if (as != std::u16string_view::npos) {
        parts.HasAs = true;
        std::u16string_view type = Trim(head.substr(as + 2), Blanks::SpaceTab);
        if (StartsWithNoCase(type, u"New ")) {
            parts.IsNew = true;
            type = Trim(type.substr(4), Blanks::SpaceTab);
        }
        parts.TypeText = type;
    } else if (parts.TypeChar.empty() || parts.TypeChar == u"?") {
        // A "?" written after the bounds: x()?
        if (Trim(head, Blanks::SpaceTab) == u"?")
            parts.TypeChar = parts.TypeChar.empty() ? std::u16string_view(u"?") : std::u16string_view(u"??");
    }
}

}  // namespace

void ParseInto(std::u16string_view declarator, Parts& parts) {
    ParseParts(declarator, parts);
}

void ParseInto(std::u16string_view declarator, PartViews& parts) {
    ParseParts(declarator, parts);
}

bool NamesMember(std::u16string_view declarator) {
    const std::u16string_view t = Trim(declarator, Blanks::SpaceTab);
    size_t i = 0;
    if (!t.empty() && t[0] == u'[') {
        i = t.find(u']');
        i = i == std::u16string_view::npos ? t.size() : i + 1;
    } else {
        while (i < t.size() && IsIdentifierChar(t[i])) ++i;
    }
    if (i == 0 || i >= t.size()) return false;
    // "!" followed by a name is a bang access, not the Single type character.
    if (t[i] == u'!' && i + 1 < t.size() && IsIdentifierChar(t[i + 1])) return true;
    if (IsTypeCharacter(t[i])) ++i;
    while (i < t.size() && t[i] == u' ') ++i;
    return i < t.size() && (t[i] == u'.' || t[i] == u'!');
}

std::u16string_view FirstGroup(std::u16string_view text) {
    size_t open = text.find(u'(');
    if (open == std::u16string_view::npos) return {};
    size_t end = SkipGroup(text, open);
    size_t close = (end > open + 1 && end <= text.size() && text[end - 1] == u')') ? end - 1 : text.size();
    return text.substr(open + 1, close - open - 1);
}

}  // namespace codrovan::Declarator
