// Metric value texts by display-format code and how the codes relate.
#include <gtest/gtest.h>

#include <string>

#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/MetricsRoutines.h"

namespace codrovan {
namespace {

// One table row: the display-format code, the value and the expected text in UTF-8.
struct Case {
    int32_t code;
    double value;
    const char* text;
};

TEST(FormatMetric, CompactTexts) {
    // Code 1 scales only large values: 999999 stays whole, 1234567 becomes 1234.567 thousands and
    // so "1,235k", and 1.5e12 is 1500 times 1e9, "1,500kM". Unscaled values are cut, not rounded
    // (12.9 gives "12"). Exact halves go to the even digit here: 2.25 gives "2.2" and 2.125 gives
    // "2.12".
    const Case cases[] = {{0, 42, "42"},          {0, 42.5, "42.50"},
                          {1, 999999, "999,999"}, {1, 1234567, "1,235k"},
                          {1, 1.5e12, "1,500kM"}, {1, 12.9, "12"},
                          {1, -12, "-12"},        {2, 999, "999"},
                          {4, 0.1, "+10%"},       {4, 0, "0%"},
                          {5, 0.001, "0.10%"},    {3, 0.25, "25%"},
                          {10, 0.5, "0.50"},      {10, 5, "5.00"},
                          {10, 50, "50"},         {10, 0.00012, "0.000120"},
                          {10, 0.05, "0.0500"},   {10, 0.0000012, "0.000001"},
                          {6, 0.5, "0.50"},       {7, 2.25, "2.2"},
                          {11, 2.125, "2.12"}};
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(FormatMetric::FormatShortValue(c.code, c.value)), c.text)
            << c.code << " " << c.value;
    // A value that never leaves the scaling by thousands is written as it is.
    EXPECT_FALSE(FormatMetric::FormatShortValue(1, 1.0 / 0.0).empty());
}

TEST(FormatMetric, FullTextsInTheLocalesSeparator) {
    // Rounding differs from the compact texts and between codes: code 1 takes halves to the even
    // number (2.5 to 2, 3.5 to 4), code 6 takes them away from zero (2.125 to 2.13). 1.005 gives
    // 1.01 although its nearest double lies just below it. A negative value that rounds to zero
    // loses its sign. Code 10 shows fewer decimals as the value grows: 0.0012, 2.00, 20.
    const Case cases[] = {{1, 2.5, "2"},
                          {1, 3.5, "4"},
                          {6, 2.125, "2.13"},
                          {3, 0.001, "0.10%"},
                          {3, 0.25, "25%"},
                          {0, 3, "3"},
                          {0, 0.5, "0.50"},
                          {10, 0.1, "0.10"},
                          {10, 0.0012, "0.0012"},
                          {10, 2, "2.00"},
                          {10, 20, "20"},
                          {7, 0.25, "0.3"},
                          {1, -0.4, "0"},
                          {12, 0.5, "0.5"},
                          {6, 1.005, "1.01"},
                          {6, -2.125, "-2.13"},
                          {6, -0.001, "0.00"},
                          {8, 99.995, "100.00"},
                          {6, 1e20, "100000000000000000000.00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(FormatMetric::FormatValue(c.code, c.value)), c.text) << c.code << " " << c.value;
    // The first separator is the decimal one. The setting holds beyond this object, so it acts on
    // the calls that follow.
    LocaleNumbers::Set(LocaleNumbers::Separators{u",", u".", u""});
    EXPECT_EQ(FormatMetric::FormatValue(6, 2.125), u"2,13");
    EXPECT_EQ(FormatMetric::FormatValue(3, 0.001), u"0,10%");
    EXPECT_EQ(FormatMetric::FormatShortValue(6, 2.25), u"2.25");  // the compact text keeps "."
    // Takes the override back, or tests running later in the same process would see the comma.
    LocaleNumbers::Set(std::nullopt);
}

// The power of ten of the leading digit, whatever the sign: 0.00012 is 1.2e-4 and gives -4. Zero
// has no such power and gives 0.
TEST(FormatMetric, DecimalExponent) {
    EXPECT_EQ(FormatMetric::DecimalExponent(0), 0);
    EXPECT_EQ(FormatMetric::DecimalExponent(5), 0);
    EXPECT_EQ(FormatMetric::DecimalExponent(-50), 1);
    EXPECT_EQ(FormatMetric::DecimalExponent(0.5), -1);
    EXPECT_EQ(FormatMetric::DecimalExponent(0.00012), -4);
}

TEST(MetricsRoutines, CommonFormats) {
    struct Pair {
        int32_t a, b, common;
    };
    // The common format may be a third code: 3 and 6 meet in 10, 7 and 6 in 8. It may also be one
    // of the pair, as with 5 and 3, which meet in 3.
    for (const Pair& p : {Pair{1, 9, 1}, Pair{3, 6, 10}, Pair{7, 6, 8}, Pair{2, 6, 0}, Pair{5, 3, 3},
                          Pair{5, 8, 8}, Pair{9, 9, 9}, Pair{0, 4, 0}, Pair{9, 2, 2}})
        EXPECT_EQ(MetricsRoutines::CommonFormat(p.a, p.b), p.common) << p.a << " " << p.b;
    // The flag alone changes the parent of code 5, from 6 to 3.
    EXPECT_EQ(MetricsRoutines::ParentFormat(5, false), 6);
    EXPECT_EQ(MetricsRoutines::ParentFormat(5, true), 3);
    EXPECT_EQ(MetricsRoutines::ParentFormat(10, false), 0);
    EXPECT_TRUE(MetricsRoutines::IsFormatWithin(5, 4));
    EXPECT_TRUE(MetricsRoutines::IsFormatWithin(9, 2));
    EXPECT_FALSE(MetricsRoutines::IsFormatWithin(0, 1));
    EXPECT_FALSE(MetricsRoutines::IsFormatWithin(2, 1));
}

}  // namespace
}  // namespace codrovan
