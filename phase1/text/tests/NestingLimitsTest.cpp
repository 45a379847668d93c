#include <gtest/gtest.h>

#include <string>

#include "phase1/text/NestingLimits.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

std::u16string Repeat(char16_t c, int32_t count) {
    return std::u16string(static_cast<size_t>(count), c);
}

// The depth counts the parentheses outside string literals; a closer ends a level, a stray closer
// none, and only a line deeper than the limit is refused.
TEST(NestingLimits, ParenthesesDeeperThanTheLimitAreRefused) {
    const int32_t limit = NestingLimits::kMaxParentheses;
    const std::u16string atLimit = u"x = " + Repeat(u'(', limit) + u"a" + Repeat(u')', limit);
    EXPECT_NO_THROW(NestingLimits::CheckParentheses(atLimit, "Test.Line"));
    const std::u16string beyond = u"x = " + Repeat(u'(', limit + 1) + u"a";
    try {
        NestingLimits::CheckParentheses(beyond, "Test.Line");
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 16);
    }
    // Brackets in a string literal, and levels closed before more open, do not count.
    const std::u16string quoted = u"x = \"" + Repeat(u'(', limit + 1) + u"\" & (a)";
    EXPECT_NO_THROW(NestingLimits::CheckParentheses(quoted, "Test.Line"));
    std::u16string closed;
    for (int32_t i = 0; i <= limit; ++i) closed += u"f(a) + ";
    EXPECT_NO_THROW(NestingLimits::CheckParentheses(closed, "Test.Line"));
    const std::u16string stray = Repeat(u')', 5) + Repeat(u'(', limit);
    EXPECT_NO_THROW(NestingLimits::CheckParentheses(stray, "Test.Line"));
}

}  // namespace
}  // namespace codrovan
