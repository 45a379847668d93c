/*
 * Checks the text scanning helpers of TextView on UTF-16 views: trimming, case folding, number and
 * character tests, and searches that know string literals, brackets and comments. Tables of
 * literal cases pin down the exact result, including the edge answers (npos, the text length, -1)
 * that callers have to tell apart. The block-wise routines are then held against a slower path to
 * the same answer: LowerInto against Lower, the finders against a ScanCode walk, and SplitTopLevel
 * and CountTopLevel against repeated FindTopLevel calls. A change to a rule in ScanCode or
 * FindTopLevel therefore shows up in the literal tables, while a change to one fast path alone
 * shows up in the comparisons.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using namespace TextView;

// Turns UTF-16 into UTF-8 so that a failed case can be streamed into the test message as readable
// text.
std::string N(std::u16string_view text) {
    return ToUtf8(text);
}

TEST(TextViewTest, TrimTakesTabsOnlyWhenAsked) {
    struct Case {
        std::u16string_view text;
        Blanks blanks;
        // The left and right columns each keep the blanks of the other end, so a trim that touches
        // both ends fails. The last row shows that a no-break space, CR and LF are not blanks even
        // with SpaceTab.
        std::u16string_view trimmed, left, right;
    } cases[] = {
        {u"  a b  ", Blanks::Space, u"a b", u"a b  ", u"  a b"},
        {u"\t a \t", Blanks::Space, u"\t a \t", u"\t a \t", u"\t a \t"},
        {u"\t a \t", Blanks::SpaceTab, u"a", u"a \t", u"\t a"},
        {u" \t ", Blanks::Space, u"\t", u"\t ", u" \t"},
        {u" \t ", Blanks::SpaceTab, u"", u"", u""},
        {u"", Blanks::SpaceTab, u"", u"", u""},
        {u"\u00A0a\r\n", Blanks::SpaceTab, u"\u00A0a\r\n", u"\u00A0a\r\n", u"\u00A0a\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text, c.blanks), c.trimmed) << N(c.text);
        EXPECT_EQ(LTrim(c.text, c.blanks), c.left) << N(c.text);
        EXPECT_EQ(RTrim(c.text, c.blanks), c.right) << N(c.text);
        // A text is blank exactly when trimming with the same set leaves nothing: " \t " is blank
        // for SpaceTab but not for Space, where the tab remains.
        EXPECT_EQ(IsBlankText(c.text, c.blanks), c.trimmed.empty()) << N(c.text);
        // The in-place forms change their argument, so they need an owned copy; one after the
        // other they must leave what Trim returns.
        std::u16string inPlace(c.text);
        LTrimInPlace(inPlace, c.blanks);
        RTrimInPlace(inPlace, c.blanks);
        EXPECT_EQ(inPlace, c.trimmed) << N(c.text);
    }
    // The result is the index of the first unit that is not a blank. From 1 the space is skipped
    // and the tab at 2 stops the default set; with SpaceTab the skip runs on to the "b" at 4.
    EXPECT_EQ(SkipBlanks(u"a \t b", 1), 2u);
    EXPECT_EQ(SkipBlanks(u"a \t b", 1, Blanks::SpaceTab), 4u);
    // Without another unit the answer is the text length, not npos, and a start already past the
    // end comes back unchanged.
    EXPECT_EQ(SkipBlanks(u"a  ", 1), 3u);
    EXPECT_EQ(SkipBlanks(u"a", 5), 5u);
}

TEST(TextViewTest, CaseFoldingBeyondAsciiOnlyWhereAsked) {
    // Lower and the NoCase comparisons fold Latin-1, Greek and Cyrillic letters; the Ascii forms
    // leave everything but A-Z alone.
    EXPECT_EQ(Lower(u"ÉCOLE Ωμέγα ПРИВЕТ"), u"école ωμέγα привет");
    EXPECT_EQ(LowerAscii(u"ÉCOLE Ω"), u"École Ω");
    EXPECT_EQ(Upper(u"école ÿ"), u"ÉCOLE Ÿ");
    EXPECT_EQ(UpperAscii(u"école"), u"éCOLE");
    // The buffer starts out longer than the result, so this fails if LowerInto appends or leaves
    // the old tail behind.
    std::u16string buffer = u"left over from before";
    LowerInto(u"AbC", buffer);
    EXPECT_EQ(buffer, u"abc");
    // Every length up to past two blocks of eight units, with a letter beyond ASCII at each place
    // or none: as Lower gives it.
    const std::u16string mixed = u"Dim Counter_9 As Long, ZZ";
    for (size_t length = 0; length <= mixed.size(); ++length) {
        // The step where at equals length changes nothing and covers the pure ASCII text.
        for (size_t at = 0; at <= length; ++at) {
            std::u16string text = mixed.substr(0, length);
            if (at < length) text[at] = u'\u00C9';
            LowerInto(text, buffer);
            EXPECT_EQ(buffer, Lower(text)) << length << " " << at;
        }
    }
    // Every unit among capitals, in texts lowered four, eight and sixteen units together: the
    // groups lower ASCII alone and leave every other unit to the table.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // The odd unit sits at index 2, 6 and 18: within the first four units, within the first
        // eight, and in the second group of sixteen.
        for (const size_t length : {5u, 12u, 37u}) {
            std::u16string text(length, u'Q');
            text[length / 2] = static_cast<char16_t>(unit);
            LowerInto(text, buffer);
            // Stops at the first difference, since a broken group could otherwise report a failure
            // for each of many thousand texts.
            ASSERT_EQ(buffer, Lower(text)) << static_cast<uint32_t>(unit) << " " << length;
        }
    }

    struct Case {
        std::u16string_view a, b;
        bool equal;
    } cases[] = {
        {u"Attribute", u"attribute", true}, {u"École", u"éCOLE", true},
        {u"Привет", u"пРИВЕТ", true},       {u"abc", u"abd", false},
        {u"abc", u"abcd", false},           {u"", u"", true},
        {u"I", u"\u0131", false},  // dotless i stays apart
    };
    // Equality and a comparison result of 0 must agree, or sorted lookups and direct tests would
    // treat different names as the same.
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << N(c.a) << " / " << N(c.b);
        EXPECT_EQ(CompareNoCase(c.a, c.b) == 0, c.equal) << N(c.a) << " / " << N(c.b);
    }
    // By plain unit values "B" (0x42) sorts before "a" (0x61), so this order holds only if both
    // sides are folded first.
    EXPECT_TRUE(LessNoCase(u"apple", u"BANANA"));
    EXPECT_FALSE(LessNoCase(u"BANANA", u"apple"));
    EXPECT_TRUE(StartsWithNoCase(u"Option Explicit", u"OPTION "));
    // A text shorter than the prefix or suffix is no match, even when it equals the beginning or
    // end of it.
    EXPECT_FALSE(StartsWithNoCase(u"Opt", u"option"));
    EXPECT_TRUE(EndsWithNoCase(u"Form1.FRM", u".frm"));
    EXPECT_FALSE(EndsWithNoCase(u"frm", u".frm"));
    EXPECT_EQ(FindNoCase(u"x = 1 TO 10", u" to "), 5u);
    // From 6 the only blank left is at 8, with "10" behind it, so nothing matches.
    EXPECT_EQ(FindNoCase(u"x = 1 TO 10", u" to ", 6), npos);
    // An empty search text is found at the start position, as long as that lies within the text; 4
    // is beyond the length 3.
    EXPECT_EQ(FindNoCase(u"abc", u""), 0u);
    EXPECT_EQ(FindNoCase(u"abc", u"", 4), npos);
}

TEST(TextViewTest, NumbersAndCharacterClasses) {
    EXPECT_EQ(Number(0), u"0");
    EXPECT_EQ(Number(-42), u"-42");
    // The magnitude of this value does not fit into int64_t, so a conversion that simply negates
    // first would overflow.
    EXPECT_EQ(Number(INT64_MIN), u"-9223372036854775808");
    EXPECT_TRUE(IsDigits(u"0123"));
    EXPECT_FALSE(IsDigits(u""));
    EXPECT_FALSE(IsDigits(u"12a"));
    EXPECT_TRUE(IsHexDigit(u'f') && IsHexDigit(u'F') && !IsHexDigit(u'g'));
    EXPECT_EQ(HexDigitValue(u'7'), 7);
    EXPECT_EQ(HexDigitValue(u'b'), 11);
    EXPECT_EQ(HexDigitValue(u'F'), 15);
    EXPECT_EQ(HexDigitValue(u'g'), -1);
    EXPECT_TRUE(IsAsciiLetter(u'z') && !IsAsciiLetter(u'é'));
    // The two classes differ: a vertical tab is an ASCII space but neither blank nor break.
    EXPECT_TRUE(IsBlankOrBreak(u'\n') && !IsBlankOrBreak(u'\v'));
    EXPECT_TRUE(IsAsciiSpace(u'\v') && IsAsciiSpace(u'\f') && !IsAsciiSpace(u'\u00A0'));
}

TEST(TextViewTest, StringLiteralsEndAtTheirFirstSingleQuote) {
    struct Case {
        std::u16string_view text;
        // Index just behind the closing quote. An unclosed literal gives the text length, which is
        // also what a literal closed by the last unit gives, so the index alone does not tell them
        // apart.
        size_t end;
    } cases[] = {
        {u"\"ab\"c", 4},   {u"\"a\"\"b\"", 6},  // a doubled quote stays inside
        {u"\"a\"\"\"", 5},                      // ... also right before the closing one
        {u"\"\"", 2},      {u"\"abc", 4},       // unclosed: to the end
        {u"\"ab\"\"", 5},                       // ends in a doubled quote: still open
    };
    for (const auto& c : cases) EXPECT_EQ(StringEnd(c.text, 0), c.end) << N(c.text);
}

TEST(TextViewTest, TopLevelScansFollowTheirBrackets) {
    // With stray closers counted, a closer without an opener takes the depth below zero. In "a),
    // b, (c, d" the depth is -1 after "a)", so the first comma does not cut; "(" brings it back to
    // 0 and the comma behind "c" does.
    const Brackets stray{u"(", u")", NameRule::Plain, true};
    const Brackets braces{u"({", u")}"};
    struct Case {
        std::u16string_view text;
        const Brackets& brackets;
        // The parts are views into the text and keep their blanks. There is one part more than
        // there are cuts, so an empty text still gives one empty part.
        std::vector<std::u16string_view> parts;
    } cases[] = {
        {u"a, f(b, c), \"d, e\"", kParentheses, {u"a", u" f(b, c)", u" \"d, e\""}},
        {u"a, \"x\"\", y\", b", kParentheses, {u"a", u" \"x\"\", y\"", u" b"}},
        {u"a(\"(\"), b", kParentheses, {u"a(\"(\")", u" b"}},
        {u"a[1, 2], b", kParentheses, {u"a[1", u" 2]", u" b"}},
        {u"a[1, 2], b", kAllBrackets, {u"a[1, 2]", u" b"}},
        {u"a{1, 2}, b", braces, {u"a{1, 2}", u" b"}},
        {u"a), b, c", kParentheses, {u"a)", u" b", u" c"}},
        {u"a), b, (c, d", stray, {u"a), b, (c", u" d"}},
        {u"", kParentheses, {u""}},
        {u",", kNoBrackets, {u"", u""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTopLevel(c.text, u',', c.brackets), c.parts) << N(c.text);

    EXPECT_EQ(FindTopLevel(u"x(a = 1) = 2", u'=', 0, kParentheses), 9u);
    // The group never closes, so everything behind its "(" stays below the top level.
    EXPECT_EQ(FindTopLevel(u"x(a = 1", u'=', 0, kParentheses), npos);
    EXPECT_EQ(FindTopLevel(u"<a, b>, c", u',', 0, Brackets{u"<", u">"}), 6u);
    EXPECT_EQ(DepthAtEnd(u"f(a, (b", kParentheses), 2);
    EXPECT_EQ(DepthAtEnd(u"f(a, \")\"", kParentheses), 1);
    // Without stray closers the depth stops at 0: both closers are dropped and the "(" makes 1.
    // The same text with them counts -1, -2 and then -1.
    EXPECT_EQ(DepthAtEnd(u"a)) (", kParentheses), 1);
    EXPECT_EQ(DepthAtEnd(u"a)) (", stray), -1);
}

TEST(TextViewTest, GroupsAndBracketedNames) {
    const Brackets toEnd{u"(", u")", NameRule::SkipToEnd};
    struct Case {
        std::u16string_view text;
        const Brackets& brackets;
        // Index just behind the closer that matches the opener at the start, or npos when the
        // group stays open.
        size_t end;
    } cases[] = {
        {u"(a, (b), \")\") c", kParentheses, 13},
        {u"(a[)]b) c", kParentheses, 4},
        {u"(a[)]b) c", kParenthesesAndNames, 7},
        {u"(a[b) c", kParenthesesAndNames, 5},  // "[" that never closes is plain
        {u"(a[b) c", toEnd, npos},              // ... or hides the rest
        {u"(a, [b], {c)", kAllBrackets, npos},
        {u"(a, [b], {c}) d", kAllBrackets, 13},
        {u"(a, \"(\"", kParentheses, npos},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupEnd(c.text, 0, c.brackets), c.end) << N(c.text);
    // The search starts inside the group, so "(b)" is stepped over and the next closer is the
    // answer. This is the index of the closer itself, where GroupEnd gives the one behind it.
    EXPECT_EQ(FindCloser(u"a, (b)) c", 0, kParentheses), 6u);
}

// The scans pass over the units between the marks they act on, many at a time: they answer as a
// walk over every unit does, also where the marks lie across the blocks they are sought in and
// where the sought unit lies outside ASCII.
TEST(TextViewTest, ScansAnswerAsAWalkOverEveryUnit) {
    const Brackets stray{u"(", u")", NameRule::Plain, true};
    const Brackets toEnd{u"(", u")", NameRule::SkipToEnd};
    const Brackets* sets[] = {&kNoBrackets,  &kParentheses, &kParenthesesAndNames,
                              &kAllBrackets, &stray,        &toEnd};
    const std::u16string texts[] = {
        u"Call Proc(a, \"(,)\", b(c, d), [e, f]) , g = h(1, 2) , \"x\"\"y, z\" , last",
        u"x = Array(1, 2, 3)) , (4, \"\"\"(\", 5), [a(b, c] , {d, e} , f(g, [h)], i) , j",
        u"Dim aValueOfAVeryLongName As String, anotherOne(1 To 10, 2) As Long = \"a,b\" ' c, d",
        u"\u00e9t\u00e9 = f(\u00e0, b) \u00b7 g(c \u00b7 d), \"\u00b7\" \u00b7 e",
        u"(((((((((a, b)))))))))), ((c",
    };
    const char16_t targets[] = {u',', u'=', u'(', u')', u'"', u'[', u'\u00b7'};
    for (const std::u16string& text : texts) {
        for (const Brackets* brackets : sets) {
            for (char16_t target : targets) {
                // The later starts fall in the middle of things: 17 is the closing quote of "(,)"
                // in the first text. Both sides must read the text from there alike, without
                // knowing what came before.
                for (size_t from : {size_t{0}, size_t{3}, size_t{17}}) {
                    // ScanCode stops at the first unit for which the callback answers true and
                    // returns its index.
                    const size_t walk = ScanCode(text, from, *brackets, [&](size_t i, int depth) {
                        return depth == 0 && text[i] == target;
                    });
                    EXPECT_EQ(FindTopLevel(text, target, from, *brackets), walk) << N(text);
                }
            }
            const size_t closer = ScanCode(text, 1, *brackets, [&](size_t i, int depth) {
                return depth == 0 && brackets->IsCloser(text[i]);
            });
            EXPECT_EQ(FindCloser(text, 1, *brackets), closer) << N(text);
            int depth = 0;
            ScanCode(text, 0, *brackets, [&](size_t i, int at) {
                // An opener is reported with the depth it has just raised, a closer with the depth
                // before it is lowered. The depth behind a closer is thus one less, held at 0
                // unless stray closers count.
                if (brackets->IsOpener(text[i]))
                    depth = at;
                else if (brackets->IsCloser(text[i]))
                    depth = (at > 0 || brackets->StrayClosers) ? at - 1 : 0;
                return false;
            });
            EXPECT_EQ(DepthAtEnd(text, *brackets), depth) << N(text);
        }
        for (std::u16string_view what : {u",", u"b", u"\"", u"'", u"e,", u"\u00b7"}) {
            // Without brackets only the string rule is left, so the walk finds the first match
            // that begins outside a literal. Near the end substr gives a shorter piece, which
            // cannot equal the longer search text.
            const size_t outside = ScanCode(
                text, 0, kNoBrackets, [&](size_t i, int) { return text.substr(i, what.size()) == what; });
            EXPECT_EQ(FindOutsideStrings(text, what), outside) << N(text) << " " << N(what);
        }
    }
}

// The one walk of a split or a count cuts where searches restarted behind each separator found
// cut: generated texts of the units the scans treat apart, for every kind of bracket set.
TEST(TextViewTest, SplitsAndCountsCutWhereRestartedSearchesCut) {
    const Brackets list{u"({", u")}", NameRule::Plain, true};
    const Brackets stray{u"(", u")", NameRule::Plain, true};
    const Brackets toEnd{u"(", u")", NameRule::SkipToEnd};
    const Brackets wide{u"(\u00ab", u")\u00bb"};
    const Brackets* sets[] = {
        &kNoBrackets, &kParentheses, &kParenthesesAndNames, &kAllBrackets, &list, &stray, &toEnd, &wide};
    // Comma and quote stand twice so that they are drawn more often, which makes separators and
    // doubled quotes frequent in short texts.
    const std::u16string_view units = u"a ,,()[]{}\"\"\u00b7\u00ab\u00bb";
    // A fixed seed gives the same texts on each run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the upper half is used because the low bits of such a
    // generator repeat after few steps.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int n = 0; n < 3000; ++n) {
        std::u16string text;
        // The length is drawn once, from 0 to 23, so empty texts occur too.
        for (uint32_t length = next() % 24; length > 0; --length)
            text.push_back(units[next() % units.size()]);
        for (const Brackets* brackets : sets) {
            for (const char16_t separator : {u',', u'\u00b7'}) {
                std::vector<std::u16string_view> parts;
                size_t start = 0;
                // A separator found here lies outside strings and at depth 0, so a new search
                // behind it starts in the same state that a single walk has reached there.
                for (size_t at = FindTopLevel(text, separator, 0, *brackets); at != npos;
                     at = FindTopLevel(text, separator, start, *brackets)) {
                    parts.push_back(std::u16string_view(text).substr(start, at - start));
                    start = at + 1;
                }
                // The rest is added even when empty, so parts is never empty and its size less one
                // is the number of separators.
                parts.push_back(std::u16string_view(text).substr(start));
                EXPECT_EQ(SplitTopLevel(text, separator, *brackets), parts) << N(text);
                EXPECT_EQ(CountTopLevel(text, separator, *brackets), parts.size() - 1) << N(text);
            }
        }
    }
}

TEST(TextViewTest, SearchesOutsideStrings) {
    EXPECT_EQ(FindOutsideStrings(u"x = \"a:b\" : y", u":"), 10u);
    EXPECT_EQ(FindOutsideStrings(u"s = \"\"\"\" & \"\"", u"\"\""), 4u);  // at an opening quote
    EXPECT_EQ(FindOutsideStrings(u"s = \"a\"\"b\" & b", u"\"b"), npos);  // a doubled quote is inside
    // An empty search text is never found here, unlike in FindNoCase, which finds it at the start.
    EXPECT_EQ(FindOutsideStrings(u"a = 1", u""), npos);
    EXPECT_EQ(FindInCode(u"a = \",\" & b, c", u","), 11u);
    // The apostrophe inside the literal starts no comment; the one behind "b" does.
    EXPECT_EQ(FindInCode(u"a = \"'\" & b ' c, d", u","), npos);  // the comment hides it
    EXPECT_EQ(FindInCode(u"a, b, c", u",", 2), 4u);
    EXPECT_EQ(CountOutsideStrings(u"f(a, \"(\", (b))", u'('), 2);
    // The literal never closes, so both brackets count as inside it.
    EXPECT_EQ(CountOutsideStrings(u"\"((", u'('), 0);
}

}  // namespace
}  // namespace codrovan
