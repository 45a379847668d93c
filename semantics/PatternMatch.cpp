#include "semantics/PatternMatch.h"

#include <regex>

namespace codrovan {

// Matching without regard to case is done by upper-casing the ASCII letters of the pattern
// (outside escapes such as \d) and of the text, which keeps the regex engine away from its slow
// locale-aware case folding. The patterns of this folder are ASCII.
struct PatternMatch::Impl {
    std::wregex regex;
    bool ignoreCase = false;
};

namespace {
wchar_t UpperAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? c - 32 : c;
}

std::wstring Prepared(std::u16string_view text, bool ignoreCase) {
    std::wstring w(text.begin(), text.end());
    if (ignoreCase)
        for (auto& c : w) c = UpperAscii(c);
    return w;
}
}  // namespace

PatternMatch::PatternMatch(std::string_view pattern, bool ignoreCase) : impl_(new Impl) {
    std::wstring p;
    bool escaped = false;
    for (char c : pattern) {
        wchar_t w = static_cast<unsigned char>(c);
        p += (ignoreCase && !escaped) ? UpperAscii(w) : w;
        escaped = !escaped && c == '\\';
    }
    impl_->ignoreCase = ignoreCase;
    impl_->regex.assign(p, std::regex::ECMAScript | std::regex::optimize);
}

PatternMatch::~PatternMatch() {
    delete impl_;
}

bool PatternMatch::Match(std::u16string_view text, std::vector<std::u16string>* groups) const {
    std::wstring w = Prepared(text, impl_->ignoreCase);
    std::wsmatch m;
    if (!std::regex_search(w, m, impl_->regex)) return false;
    if (groups) {
        groups->clear();
        for (size_t i = 0; i < m.size(); ++i) {
            if (m[i].matched)
                groups->emplace_back(
                    text.substr(static_cast<size_t>(m.position(i)), static_cast<size_t>(m.length(i))));
            else
                groups->emplace_back();
        }
    }
    return true;
}

int PatternMatch::MatchLength(std::u16string_view text) const {
    std::wstring w = Prepared(text, impl_->ignoreCase);
    std::wsmatch m;
    if (!std::regex_search(w, m, impl_->regex, std::regex_constants::match_continuous)) return -1;
    return static_cast<int>(m.length(0));
}

}  // namespace codrovan
