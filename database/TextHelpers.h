#pragma once
// The three text helpers the analysis pass of the database still calls by these names, in the
// shapes it expects; the toolkit itself is common/TextView.h.
#include <string>
#include <string_view>

#include "common/TextView.h"

namespace codrovan::dbtext {

using TextView::StartsWithNoCase;

inline std::u16string Trim(std::u16string_view text) {
    return std::u16string(TextView::Trim(text, TextView::Blanks::SpaceTab));
}

// The text after its leading parenthesised groups (leading blanks before each group skipped); an
// unclosed group takes the rest.
inline std::u16string_view SkipLeadingParentheses(std::u16string_view text) {
    for (;;) {
        const size_t i = TextView::SkipBlanks(text, 0);
        if (i >= text.size() || text[i] != u'(') return text;
        const size_t end = TextView::GroupEnd(text, i, TextView::kParentheses);
        text = text.substr(end == TextView::npos ? text.size() : end);
    }
}

}  // namespace codrovan::dbtext
