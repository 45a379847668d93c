#include "tables/language/PatternMatch.h"

namespace codrovan {

namespace {
std::u16string Widened(std::string_view pattern) {
    std::u16string out;
    out.reserve(pattern.size());
    for (char c : pattern) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}
}  // namespace

PatternMatch::PatternMatch(std::string_view pattern, bool ignoreCase)
    : regex_(Widened(pattern), ignoreCase ? static_cast<int>(RegExOptions::IgnoreCase) : 0) {}

bool PatternMatch::Match(std::u16string_view text, std::vector<std::u16string>* groups) const {
    RegExpression::Match m;
    if (!regex_.Search(text, 0, m)) return false;
    if (groups) {
        // Assigned in place: a caller that matches again with the same list keeps its room.
        groups->resize(m.starts.size());
        for (size_t i = 0; i < m.starts.size(); ++i) {
            if (m.starts[i] >= 0)
                (*groups)[i].assign(text.substr(static_cast<size_t>(m.starts[i]),
                                                static_cast<size_t>(m.ends[i] - m.starts[i])));
            else
                (*groups)[i].clear();
        }
    }
    return true;
}

int PatternMatch::MatchLength(std::u16string_view text) const {
    // The leftmost match starts at the front whenever one starts there.
    RegExpression::Match m;
    if (!regex_.Search(text, 0, m) || m.starts[0] != 0) return -1;
    return m.ends[0];
}

}  // namespace codrovan
