#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vbruntime/TextArena.h"

namespace codrovan {
namespace {

// Texts short and long, empty among them, kept in a small arena: every view keeps its units while
// blocks fill and long texts take blocks of their own, and an empty text still has a place.
TEST(TextArena, KeptTextsStayWhereTheyAre) {
    TextArena arena(64);
    std::vector<std::u16string> texts;
    std::vector<std::u16string_view> kept;
    for (size_t i = 0; i < 200; ++i) {
        const size_t length = i % 7 == 0 ? 0 : i % 11 == 0 ? 40 : i % 5;
        texts.push_back(std::u16string(length, static_cast<char16_t>(u'a' + i % 26)));
        kept.push_back(arena.Keep(texts.back()));
        EXPECT_NE(kept.back().data(), nullptr);
        EXPECT_NE(kept.back().data(), texts.back().data());
    }
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(kept[i], texts[i]) << i;
    arena.Clear();
    EXPECT_EQ(arena.Keep(u"again"), u"again");
}

}  // namespace
}  // namespace codrovan
