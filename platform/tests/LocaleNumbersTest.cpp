// The locale's number separators as the program reads them, and their replacement in tests.
#include <gtest/gtest.h>

#include "platform/LocaleNumbers.h"

namespace codrovan {
namespace {

TEST(LocaleNumbers, SetDerivesTheListSeparatorAndUnsetRestores) {
    // Copied before the first Set, so the last two checks can compare against what was in force
    // without a replacement.
    const LocaleNumbers::Separators environment = LocaleNumbers::Current();
    EXPECT_FALSE(environment.Decimal.empty());
    // A comma decimal takes the semicolon, since a comma could not then also part the items of a
    // list.
    EXPECT_EQ(environment.List, environment.Decimal == u"," ? u";" : u",");

    // An empty third field has the list separator derived from the decimal: "," gives ";" here and
    // "." gives "," below.
    LocaleNumbers::Set(LocaleNumbers::Separators{u",", u".", u""});
    EXPECT_EQ(LocaleNumbers::Current().List, u";");
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u",", u""});
    EXPECT_EQ(LocaleNumbers::Current().List, u",");
    // A list separator that is given is kept, not derived.
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u",", u"|"});
    EXPECT_EQ(LocaleNumbers::Current().List, u"|");
    LocaleNumbers::Set(std::nullopt);
    EXPECT_EQ(LocaleNumbers::Current().Decimal, environment.Decimal);
    EXPECT_EQ(LocaleNumbers::Current().List, environment.List);
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(LocaleNumbers, PaperAndMeasureFromTheLocaleSheet) {
    struct Case {
        LocaleNumbers::LocalePaper locale;
        int32_t paper, measure;
    };
    // Width and height are matched in order: 216 x 279 gives paper 1, but 279 x 216 gives 9, as
    // the unreadable sheet does. Measurement 2 gives measure 1; 1 and 0 give 0.
    const Case cases[] = {
        {{216, 279, 2}, 1, 1},  // en_US
        {{216, 356, 2}, 5, 1}, {{297, 420, 1}, 8, 0},
        {{210, 297, 1}, 9, 0}, {{279, 216, 1}, 9, 0},  // only the table's sheets count
        {{0, 0, 0}, 9, 0},                             // unreadable
    };
    for (const Case& c : cases) {
        const auto result = LocaleNumbers::PaperFromLocale(c.locale);
        EXPECT_EQ(result.PaperSize, c.paper) << c.locale.WidthMM << "x" << c.locale.HeightMM;
        EXPECT_EQ(result.Measure, c.measure) << c.locale.Measurement;
    }
    LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{216, 279, 2});
    EXPECT_EQ(LocaleNumbers::Paper().PaperSize, 1);
    EXPECT_EQ(LocaleNumbers::Paper().Measure, 1);
    // Ends the replacement, which would otherwise outlast this test.
    LocaleNumbers::SetPaper(std::nullopt);
}

}  // namespace
}  // namespace codrovan
