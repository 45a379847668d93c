#pragma once
// A compiled regular expression over UTF-16 text for the fixed literal patterns of this folder
// (anchors, classes, groups, alternation, quantifiers, backreferences). Compile once, keep it
// in a function-local static, match many times.
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class PatternMatch {
  public:
    // ignoreCase: letters match in either case.
    PatternMatch(std::string_view pattern, bool ignoreCase);
    ~PatternMatch();
    PatternMatch(const PatternMatch&) = delete;
    PatternMatch& operator=(const PatternMatch&) = delete;

    // Searches the text (patterns anchor themselves with "^" and "$"). On success groups[0] is
    // the whole match and groups[n] the n-th group (empty when it took no part).
    bool Match(std::u16string_view text, std::vector<std::u16string>* groups = nullptr) const;
    // Length of the match at the front of the text, or -1.
    int MatchLength(std::u16string_view text) const;

  private:
    struct Impl;
    Impl* impl_;
};

}  // namespace codrovan
