/*
 * Checks which typographic symbols are used for a given code page and what plain text replaces
 * those it lacks. InitSymbols selects the set that Current then returns. That selection is shared
 * by the whole program, so each test that reads symbols first selects a page, and the order of
 * these calls matters. CanShow takes the code page as an argument and answers for a single
 * character.
 */
#include <gtest/gtest.h>

#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

TEST(Symbols, WesternCodePageShowsEverySymbol) {
    Symbols::InitSymbols(1252);
    const auto& s = Symbols::Current();
    EXPECT_EQ(s.Bullet, u"\u2022");
    EXPECT_EQ(s.EnDash, u"\u2013");
    // The static function must agree with the field of the current set.
    EXPECT_EQ(Symbols::EnDash(), u"\u2013");
    EXPECT_EQ(s.Dagger, u"\u2020");
    EXPECT_EQ(s.RightAngleQuote, u"\u203A");
    EXPECT_EQ(s.LeftAngleQuote, u"\u2039");
    EXPECT_EQ(s.LeftDoubleAngleQuote, u"\u00AB");
    EXPECT_EQ(s.RightDoubleAngleQuote, u"\u00BB");
    EXPECT_EQ(s.Multiplication, u"\u00D7");
    // All three multiplication fields hold the same sign where the page has it. They differ in
    // their replacements, which are "*", "x" and "X".
    EXPECT_EQ(s.MultiplicationX, u"\u00D7");
    EXPECT_EQ(s.MultiplicationCapitalX, u"\u00D7");
    EXPECT_EQ(s.MiddleDot, u"\u00B7");
}

TEST(Symbols, OtherCodePagesFallBackWhereTheyLackASymbol) {
    Symbols::InitSymbols(1251);  // Cyrillic: has the dash, bullet, dagger and quotes, no multiplication sign
    EXPECT_EQ(Symbols::Current().EnDash, u"\u2013");
    EXPECT_EQ(Symbols::Current().Dagger, u"\u2020");
    EXPECT_EQ(Symbols::Current().RightDoubleAngleQuote, u"\u00BB");
    EXPECT_EQ(Symbols::Current().Multiplication, u"*");
    EXPECT_EQ(Symbols::Current().MultiplicationX, u"x");
    EXPECT_EQ(Symbols::Current().MultiplicationCapitalX, u"X");

    Symbols::InitSymbols(437);  // the old OEM page: no dashes, daggers or bullets of this kind
    // The reference is taken after page 437 was selected; the checks after later selections ask
    // Current() again.
    const auto& s = Symbols::Current();
    EXPECT_EQ(s.EnDash, u"-");
    EXPECT_EQ(s.Dagger, u"+");
    EXPECT_EQ(s.Bullet, u"*");
    EXPECT_EQ(s.RightAngleQuote, u">");
    EXPECT_EQ(s.LeftDoubleAngleQuote, u"\u00AB");  // 437 has the double angle quotes
    EXPECT_EQ(s.MiddleDot, u"\u00B7");

    Symbols::InitSymbols(12345);  // unknown: plain fallbacks
    // The replacement can be longer than the symbol, here two characters for one, so text widths
    // may depend on the code page.
    EXPECT_EQ(Symbols::Current().LeftDoubleAngleQuote, u"<<");
    EXPECT_EQ(Symbols::Current().RightDoubleAngleQuote, u">>");
    EXPECT_EQ(Symbols::Current().Multiplication, u"*");
    Symbols::InitSymbols(65001);
    EXPECT_EQ(Symbols::Current().Bullet, u"\u2022");
    // Without an argument a default page is chosen. This also ends the selection of 65001 for
    // tests that run later in the same process.
    Symbols::InitSymbols();
    EXPECT_EQ(Symbols::Current().Bullet, u"\u2022");
}

TEST(Symbols, CanShow) {
    // An ASCII letter can be shown even when the code page is given as 0.
    EXPECT_TRUE(Symbols::CanShow(u'A', 0));
    EXPECT_TRUE(Symbols::CanShow(u'\u20AC', 1252));
    EXPECT_FALSE(Symbols::CanShow(u'\u20AC', 437));
    // The Japanese page 932 has the multiplication sign among its two-byte characters.
    EXPECT_TRUE(Symbols::CanShow(u'\u00D7', 932));
    EXPECT_FALSE(Symbols::CanShow(u'\u0416', 1252));
}

}  // namespace
}  // namespace codrovan
