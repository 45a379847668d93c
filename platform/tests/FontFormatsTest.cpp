#include <gtest/gtest.h>

#include "platform/FontFormats.h"

namespace codrovan {
namespace {

TEST(FontFormats, InstalledFamiliesAnswerByTheirFormat) {
    // The Liberation fonts, installed with the build tools, are TrueType.
    EXPECT_EQ(FontFormats::IsTrueTypeFamily(u"Liberation Sans"), true);
    EXPECT_EQ(FontFormats::IsTrueTypeFamily(u"liberation sans"), true);
    // A family that is not installed gets no answer, never one of its substitute.
    EXPECT_EQ(FontFormats::IsTrueTypeFamily(u"MS Sans Serif"), std::nullopt);
    EXPECT_EQ(FontFormats::IsTrueTypeFamily(u""), std::nullopt);
}

}  // namespace
}  // namespace codrovan
