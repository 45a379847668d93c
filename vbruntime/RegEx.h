#pragma once
// The program's own regular-expression engine. Dialect: literals; "." (no line break unless
// option 2); classes "[...]" and "[^...]" with ranges and \d \w \s inside; "^" and "$" (at the
// ends of the text, or also at line breaks with option 4); \d \D \w \W \s \S \b \B; groups
// "(...)", "(?:...)", lookahead "(?=...)" and "(?!...)"; alternation "|"; greedy quantifiers
// * + ? {n} {n,} {n,m} and their lazy forms with a trailing "?"; backreferences \1..\9;
// \t \n \r \f \v \xHH \uHHHH; "\Q...\E" quotes a text literally; a backslash before any other
// character stands for that character. Option 1 ignores case.
//
// The matcher backtracks, with a bound on its work: a pattern that would take exponential time
// on a text (such as "(a+)+b" on a long run of "a") answers "no match" once the bound is spent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

enum class RegExOptions : int {
    None = 0,
    IgnoreCase = 1,
    SingleLine = 2,  // "." also matches line breaks
    MultiLine = 4,   // "^" and "$" also match at line breaks
};

// A compiled pattern; usable from several threads at once.
class RegExpression {
  public:
    // Throws VBError 93 "Invalid pattern string" for a pattern it cannot read, VBError 5 for
    // options 2 and 4 together.
    RegExpression(std::u16string_view pattern, int options);
    ~RegExpression();
    RegExpression(RegExpression&&) noexcept;
    RegExpression& operator=(RegExpression&&) noexcept;

    // Number of capturing groups.
    int GroupCount() const;

    struct Match {
        // 0-based [start, end) of the whole match (group 0) and of each group; -1 for a group that
        // took no part.
        std::vector<std::int32_t> starts, ends;
        bool boundExceeded = false;  // the work bound ran out: "no match" was answered for it
        std::int64_t steps = 0;      // instructions the matcher ran: its work, linear or bounded
    };
    // Leftmost match starting at or after `from` (0-based).
    bool Search(std::u16string_view text, std::size_t from, Match& match) const;

  private:
    struct Program;
    std::unique_ptr<Program> program_;
};

namespace RegEx {

// True when the pattern matches somewhere in the text; options: 1 ignore case, 2 single line,
// 4 multi-line. The match (and its groups) is remembered by this thread for the calls below.
bool RegExpr(std::u16string_view text, std::u16string_view pattern, int options = 0);

// Part of the last match: -2 the text before it, -3 the match, -1 the text after it, n >= 1 the
// text of group n (empty when the group took no part). Throws VBError 5 "No match on last call
// to RegExpr, or RegExpr not called at all" when the last call found no match.
std::u16string RegExprResult(int resultType);
// 1-based start and length of a part of the last match; 0 and 0 for a group that took no part.
void RegExprIndex(int resultType, std::int32_t& start, std::int32_t& length);
// The whole text of the last match with the selected part replaced by newText.
std::u16string RegExprReplace(std::u16string_view newText, int resultType);
// True when the last RegExpr answered "no match" because its work bound ran out.
bool LastMatchExceededBound();

}  // namespace RegEx
}  // namespace codrovan
