// The locale's number separators as the program reads them, and their replacement in tests.
#include <gtest/gtest.h>

#include "platform/LocaleNumbers.h"

namespace codrovan {
namespace {

TEST(LocaleNumbers, SetDerivesTheListSeparatorAndUnsetRestores) {
    const LocaleNumbers::Separators environment = LocaleNumbers::Current();
    EXPECT_FALSE(environment.Decimal.empty());
    EXPECT_EQ(environment.List, environment.Decimal == u"," ? u";" : u",");

    LocaleNumbers::Set(LocaleNumbers::Separators{u",", u".", u""});
    EXPECT_EQ(LocaleNumbers::Current().List, u";");
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u",", u""});
    EXPECT_EQ(LocaleNumbers::Current().List, u",");
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u",", u"|"});
    EXPECT_EQ(LocaleNumbers::Current().List, u"|");
    LocaleNumbers::Set(std::nullopt);
    EXPECT_EQ(LocaleNumbers::Current().Decimal, environment.Decimal);
    EXPECT_EQ(LocaleNumbers::Current().List, environment.List);
}

}  // namespace
}  // namespace codrovan
