/*
 * Holds EmptyStringUse::Classify to the answers of five regular expressions that tell whether a
 * line compares with an empty string literal, assigns one or does neither. ByPatterns is the
 * reference. Recorded lines check both it and Classify, so a drift in either shows, and generated
 * lines then compare the two directly. The last test checks the case folding that the scan relies
 * on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "phase1/vbnet/EmptyStringUse.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "vbruntime/RegEx.h"

namespace codrovan {
namespace {

using EmptyStringUse::Use;

// The patterns the statement check asked before the scan took their place: the scan must give
// their answers on every line.
Use ByPatterns(std::u16string_view lc) {
    // Needed because callers pass lines as written, not lowered: "WHILE S =  \"\"" must still
    // match kWhile.
    const int options = static_cast<int>(RegExOptions::IgnoreCase);
    static const RegExpression kCompare(u"<>\\s*\"\"(\\s|$)", options);
    // The "$" right after the quotes makes trailing text matter: "while s = \"\"  " fails here and
    // ends as an assignment through kAssign. No blank is needed before the keyword, so "swhile x =
    // \"\"" is a comparison.
    static const RegExpression kWhile(u"^.*while .*= *\"\"$", options);
    // Exactly one blank must part the quotes from "then"; "if s = \"\"then" matches no pattern at
    // all.
    static const RegExpression kIf(u"^.*if .*= *\"\" then.*$", options);
    static const RegExpression kUntil(u"^.*until .*= *\"\"$", options);
    static const RegExpression kAssign(u"=\\s*\"\"(\\s|$)", options);
    RegExpression::Match match;
    if (kCompare.Search(lc, 0, match) || kWhile.Search(lc, 0, match) || kIf.Search(lc, 0, match) ||
        kUntil.Search(lc, 0, match))
        return Use::Comparison;
    // Has to come after the comparisons, since "if s = \"\" then" matches kAssign too.
    if (kAssign.Search(lc, 0, match)) return Use::Assignment;
    return Use::None;
}

struct Case {
    const char* line;
    Use use;
};

// Answers recorded from the patterns.
constexpr Case kCases[] = {
    {"if s = \"\" then", Use::Comparison},
    {"if s <> \"\" then", Use::Comparison},
    {"x = y <> \"\"", Use::Comparison},
    {"x <>\"\"", Use::Comparison},
    {"x <>\t\"\"\tor y", Use::Comparison},
    {"do while s = \"\"", Use::Comparison},
    {"loop until s=\"\"", Use::Comparison},
    {"until = \"\"", Use::Comparison},
    {"if = \"\" then", Use::Comparison},
    {"elseif s = \"\" then t = 1", Use::Comparison},
    {"swhile x = \"\"", Use::Comparison},
    {"If S = \"\" Then", Use::Comparison},
    {"WHILE S =  \"\"", Use::Comparison},
    {"s = \"\"", Use::Assignment},
    {"s =\"\"", Use::Assignment},
    {"s = \"\"\t", Use::Assignment},
    {"x = \"\" & y", Use::Assignment},
    {"while s = \"\" and t", Use::Assignment},
    {"while s = \"\"  ", Use::Assignment},
    {"while= \"\"", Use::Assignment},
    {"while x = \"\" \"\"", Use::Assignment},
    {"s = \"\" then if", Use::Assignment},
    {"while x\r\n = \"\"", Use::Assignment},
    {"if x\n = \"\" then", Use::Assignment},
    {"\xC4\xB0"
     "f s = \"\" then",
     Use::Assignment},
    {"while s = \"\"x", Use::None},
    {"s = \"\"\"\"", Use::None},
    {"s = \"a\"\"b\"", Use::None},
    {"s = \"", Use::None},
    {"s = \"\"x", Use::None},
    {"if s = \"\"then", Use::None},
    {"s <> \"\"\"", Use::None},
    {"\"\"", Use::None},
    {"", Use::None},
};

TEST(EmptyStringUseTest, AnswersAsThePatterns) {
    for (const Case& c : kCases) {
        const std::u16string line = FromUtf8(c.line);
        EXPECT_EQ(EmptyStringUse::Classify(line), c.use) << c.line;
        EXPECT_EQ(ByPatterns(line), c.use) << c.line;
    }
}

// Lines put together from the pieces the patterns turn on, in a fixed pseudo-random order.
TEST(EmptyStringUseTest, AnswersAsThePatternsOnMadeUpLines) {
    // A lone quote is among the pieces so that neighbours can join into runs of two, three or more
    // quotes.
    static constexpr std::u16string_view kPieces[] = {
        u"if ", u"while ",  u"until ",  u" then", u"=",     u"<>",     u"\"\"", u"\"",
        u" ",   u"\t",      u"x",       u"\n",    u"If ",   u"WHILE ", u"Then", u"<",
        u">",   u" = \"\"", u"<> \"\"", u"=\"\"", u" then", u"UnTil "};
    constexpr uint32_t kCount = sizeof kPieces / sizeof kPieces[0];
    uint32_t seed = 186;
    auto next = [&] {
        // Unsigned arithmetic wraps, so the sequence is the same on every run and a failing line
        // comes back.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, which the remainders taken
        // below would expose.
        return (seed >> 16) & 0x7FFF;
    };
    int comparisons = 0, assignments = 0;
    for (int n = 0; n < 20000; ++n) {
        std::u16string line;
        const uint32_t pieces = 1 + next() % 8;
        for (uint32_t k = 0; k < pieces; ++k) line += kPieces[next() % kCount];
        const Use expected = ByPatterns(line);
        comparisons += expected == Use::Comparison;
        assignments += expected == Use::Assignment;
        ASSERT_EQ(EmptyStringUse::Classify(line), expected) << ToUtf8(line);
    }
    // The lines reach every answer often.
    EXPECT_GT(comparisons, 500);
    EXPECT_GT(assignments, 500);
}

// The scan seeks the first letter of a keyword and its capital alone: no other unit may lower to
// a small ASCII letter or a blank.
TEST(EmptyStringUseTest, OnlyALetterAndItsCapitalLowerToIt) {
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const char16_t c = static_cast<char16_t>(unit);
        const char16_t lower = CaseFold::Lower(c);
        if (lower != u' ' && (lower < u'a' || lower > u'z')) continue;
        EXPECT_TRUE(c == lower || c == CaseFold::Upper(lower)) << unit;
    }
}

}  // namespace
}  // namespace codrovan
