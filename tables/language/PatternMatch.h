#pragma once
// A fixed literal pattern of this folder compiled once by the program's regular-expression engine
// (vbruntime/RegEx), with its matches handed out as texts. Keep it in a function-local static and
// match many times.
#include <string>
#include <string_view>
#include <vector>

#include "vbruntime/RegEx.h"

namespace codrovan {

class PatternMatch {
  public:
    // ignoreCase: letters match in either case. The pattern is ASCII.
    PatternMatch(std::string_view pattern, bool ignoreCase);

    // Searches the text (patterns anchor themselves with "^" and "$"). On success groups[0] is
    // the whole match and groups[n] the n-th group (empty when it took no part).
    bool Match(std::u16string_view text, std::vector<std::u16string>* groups = nullptr) const;
    // Length of the match at the front of the text, or -1.
    int MatchLength(std::u16string_view text) const;

  private:
    RegExpression regex_;
};

}  // namespace codrovan
