#include <gtest/gtest.h>

#include "common/FormatNum.h"

namespace codrovan {
namespace {

TEST(FormatNum, FormatFixed) {
    struct Case {
        double number;
        int32_t decimals;
        const char16_t* text;
    };
    for (const Case& c :
         {Case{(10 + 1) * 0.7, 1, u"7.7"}, Case{(9 + 1) * 0.7, 1, u"7.0"}, Case{5.5454, 1, u"5.5"},
          Case{0.05, 2, u"0.05"}, Case{-3.25, 3, u"-3.250"}, Case{2.5, 0, u"2"}, Case{3.5, 0, u"4"},
          Case{1234567.0, 0, u"1234567"}, Case{0, 1, u"0.0"}}) {
        EXPECT_EQ(FormatNum::FormatFixed(c.number, c.decimals), c.text) << c.number << " " << c.decimals;
    }
}

}  // namespace
}  // namespace codrovan
