#include "semantics/PatternMatch.h"

#include <regex>

namespace codrovan {

struct PatternMatch::Impl {
    std::wregex regex;
};

PatternMatch::PatternMatch(std::string_view pattern, bool ignoreCase) : impl_(new Impl) {
    auto flags = std::regex::ECMAScript | std::regex::optimize;
    if (ignoreCase) flags |= std::regex::icase;
    impl_->regex.assign(std::wstring(pattern.begin(), pattern.end()), flags);
}

PatternMatch::~PatternMatch() {
    delete impl_;
}

namespace {
std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}
}  // namespace

bool PatternMatch::Match(std::u16string_view text, std::vector<std::u16string>* groups) const {
    std::wstring w = Wide(text);
    std::wsmatch m;
    if (!std::regex_search(w, m, impl_->regex)) return false;
    if (groups) {
        groups->clear();
        for (size_t i = 0; i < m.size(); ++i) {
            std::wstring g = m[i].matched ? m[i].str() : std::wstring();
            groups->emplace_back(g.begin(), g.end());
        }
    }
    return true;
}

int PatternMatch::MatchLength(std::u16string_view text) const {
    std::wstring w = Wide(text);
    std::wsmatch m;
    if (!std::regex_search(w, m, impl_->regex, std::regex_constants::match_continuous)) return -1;
    return static_cast<int>(m.length(0));
}

}  // namespace codrovan
