/*
 * Runs the VB source scanning functions of VBParseShared, and the unit search of ViewText, on
 * small texts and compares the answers with fixed tables or with plain loops that walk the text
 * one unit at a time. The functions build on one another: comment and string searches come first,
 * then physical lines, logical lines and the continuation rules that join them, and last the
 * cutting of labels, groups and attributes from the front of a view. Positions count from 1 and 0
 * stands for "not found" or "no more text", except where a test compares with a plain index. The
 * version number passed along selects the language rules, so the same text can have different
 * right answers. Cases share no state between tests, but inside a test a position or view often
 * carries over from one call to the next, so the order of those lines matters.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "phase1/text/VBParseShared.h"
#include "phase1/text/ViewText.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

using namespace VBParseShared;

// One row for the comment search: the line, the language version it is read under, and the answer.
// The same text appears under several versions where the rules differ, so a new rule needs a row
// on both sides of the version where it starts.
struct CommentCase {
    std::u16string text;
    int version;
    // Position of the comment's first unit, counted from 1, or 0 for no comment. In "x = 1 ' note"
    // six units stand before the apostrophe, which gives 7.
    int32_t expected;
};

// Apostrophes and Rem are both comment starts, but Rem has to be a word of its own: "a = Remark"
// gives 0. In the classic rows Rem also counts after a line number, after an indent and after a
// colon, which is why "10 Rem note" gives 4.
TEST(VBParseShared, FindCommentStart) {
    const CommentCase cases[] = {
        {u"x = 1 ' note", 6, 7},
        {u"x = 1 ' note", 9, 7},
        {u"x = 1 ' note", 12, 7},
        {u"x = \"it's\"", 6, 0},
        {u"x = \"it's\"", 12, 0},
        {u"10 Rem note", 6, 4},
        {u"a = 1: Rem x", 6, 8},
        {u"a = 1: rem", 6, 8},
        {u"   Rem x", 6, 4},
        {u"a = 1:", 6, 0},
        {u"a = Remark", 6, 0},
        {u"a = Remark", 9, 0},
        {u"!x = \"'\"", 6, 7},       // a "!" line takes the first apostrophe, even in quotes
        {u"a = 1 ' x Rem y", 6, 7},  // the earlier of the two wins
        {u"a = 1: Rem x ' y", 6, 8},
        {u"a = \"x'\" : Rem y ' z", 6, 12},    // apostrophe in a string: the Rem after it
        {u"a = \"x\" : b ' c: Rem d", 6, 13},  // a Rem inside the comment is no statement
        {u"Dim x = 1 Rem c", 9, 11},           // VB.NET: Rem anywhere as a word
        {u"Dim x = 1 Rem c", 6, 0},            // classic: only at a statement start
        {u"x.Remove(1)", 9, 0},
        {u"x = <a>it's</a>", 11, 0},   // apostrophe inside an XML literal
        {u"x = <a>it's</a>", 10, 10},  // no XML before VB 2008
        {u"", 9, 0},
    };
    // The failure message narrows each unit to a char, which is readable because the texts in this
    // table are ASCII. Texts beyond ASCII need ToUtf8, as the later tests use.
    for (const auto& c : cases)
        EXPECT_EQ(FindCommentStart(c.text, c.version), c.expected)
            << std::string(c.text.begin(), c.text.end()) << " v" << c.version;
}

// The classic reader takes a line whose comment search saw no colon for one statement without a
// drive or a label: the search answers the same start, and says "no colon" only where none stands
// before it, in a literal or not (a colon in the comment does not count).
TEST(VBParseShared, ClassicCommentStartTellsTheColonsBeforeIt) {
    // The colon field holds whether a colon stands before the comment, or anywhere in the line
    // when there is no comment.
    struct Case {
        std::u16string_view text;
        int32_t start;
        bool colon;
    };
    // The rows come in pairs that move one mark. "x = 1 ' a: b" has its colon after the comment
    // start at 7 and reports false, while "Done: x = 1 ' c" has it before the start at 13 and
    // reports true. The colon in the literal "C:\Temp" also counts, since the flag only promises
    // that no colon is there when it is false.
    const Case cases[] = {
        {u"x = 1", 0, false},
        {u"x = 1: y = 2", 0, true},
        {u"x = \"C:\\Temp\"", 0, true},
        {u"x = 1 ' a: b", 7, false},
        {u"' a: b", 1, false},
        {u"Done: x = 1 ' c", 13, true},
        {u"a = 1: Rem x", 8, true},
        {u"!x = 1 ' a: b", 8, false},
        {u"!x: y ' z", 7, true},
        {u"x = \"it's: a\" ' b", 15, true},
        {u"LongNameOfAVariable = OtherLongName + 1 ' note: later", 41, false},
        {u"LongNameOfAVariable = OtherLongName + 1: y = 2 ' note", 48, true},
        {u"Rem x", 1, false},  // lines without a quote, apostrophe or colon: only a Rem at the start
        {u"10 Rem x", 4, false},
        {u"  rem x", 3, false},
        {u"Remark = 1", 0, false},
        {u"10 x = 1", 0, false},
        {u"LongNameOfAVariable = OtherLongName + 1 Rem no", 0, false},
        {u"", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a search that returns early without
        // writing the flag fails here instead of passing by luck.
        bool colon = !c.colon;
        EXPECT_EQ(FindCommentStartClassic(c.text, colon), c.start) << ToUtf8(c.text);
        EXPECT_EQ(colon, c.colon) << ToUtf8(c.text);
        // The form without the flag must give the same start, because callers may use either one.
        EXPECT_EQ(FindCommentStartClassic(c.text), c.start) << ToUtf8(c.text);
    }
}

// The scanners pass over blocks of units without quotes, apostrophes or colons at once: every
// placement of those marks in lines longer than a block must answer what a search unit by unit
// answers.
TEST(VBParseShared, LongLinesAnswerAsUnitByUnit) {
    // The reference for classic lines: a quote flips the state before the apostrophe is tested. A
    // doubled quote flips it twice and so leaves the scan inside the literal. It knows nothing of
    // Rem or of a leading "!", so the base text must contain neither.
    auto firstApostrophe = [](std::u16string_view text) {
        bool inside = false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'"') inside = !inside;
            if (!inside && text[i] == u'\'') return static_cast<int32_t>(i) + 1;
        }
        return 0;
    };
    // Walks from the first unit even when the search starts later, because the quotes before the
    // start decide whether the start lies inside a literal. Matches before the start are passed
    // over, but their quotes are still counted.
    auto firstColon = [](std::u16string_view text, size_t from) {
        bool inside = false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'"') inside = !inside;
            if (!inside && i >= from && text[i] == u':') return static_cast<int32_t>(i) + 1;
        }
        return 0;
    };
    // 41 units without a quote, apostrophe or colon, so the marks placed below are the only ones
    // in the line and the text is long enough to cover several blocks.
    const std::u16string base = u"total = total + counter * 2 - offsetValue";
    int checked = 0;
    for (size_t a = 0; a < base.size(); a += 3) {
        for (size_t b = a; b < base.size(); b += 5) {
            std::u16string text = base;
            text[a] = u'"';
            // With b equal to a there is a single mark, and it becomes an apostrophe so that the
            // line has no open literal. Otherwise the two quotes enclose a literal of at least
            // four units, because b moves on from a in steps of five.
            text[b] = b == a ? u'\'' : u'"';
            for (size_t c = 0; c < text.size(); c += 7) {
                std::u16string line = text;
                // A quote is left as it is, since overwriting it would change the parity and turn
                // the rest of the line into a string. With a = 0, b = 5 and c = 0 the line
                // therefore has no apostrophe, and the expected answer is 0.
                if (line[c] != u'"') line[c] = u'\'';
                EXPECT_EQ(FindCommentStart(line, 6), firstApostrophe(line)) << a << " " << b << " " << c;
                std::u16string colons = text;
                if (colons[c] != u'"') colons[c] = u':';
                // Starts at the first unit, after eight units and after sixteen. The later two can
                // fall inside the literal, where a search that looked only at the text from its
                // start would take the closing quote for an opening one.
                for (int32_t start : {1, 9, 17})
                    EXPECT_EQ(InStrOutsideStrings(start, colons, u":", 6),
                              firstColon(colons, static_cast<size_t>(start - 1)))
                        << a << " " << b << " " << c << " " << start;
                ++checked;
            }
        }
    }
    // Guards against loops that no longer run, which would let the test pass without a comparison.
    // The steps above give 66 pairs of a and b with 6 values of c, so 396 lines.
    EXPECT_GT(checked, 100);
    // A Rem after a colon beyond the first block.
    EXPECT_EQ(FindCommentStart(u"counter = counter + 1: total = total + 2: Rem done", 6), 43);
}

// The VB.NET search for a comment passes over the units between quotes, apostrophes and the r of
// Rem: it finds what a walk over every unit finds, for lines shorter and longer than its blocks,
// with a Rem in either case, inside strings, inside a word and after a comment.
TEST(VBParseShared, NetCommentStartAsEveryUnitIsWalked) {
    // The reference walk for the VB.NET rules: outside quotes, the first apostrophe or the first
    // whole word Rem wins. std::isalnum is defined only for values that fit an unsigned char, so
    // the pieces below have to stay ASCII.
    auto walked = [](std::u16string_view text) {
        bool inside = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            // The quote is handled in its own branch, so it can end or open a literal but is never
            // itself tested as a comment start.
            if (c == u'"') {
                inside = !inside;
            } else if (!inside) {
                if (c == u'\'') return static_cast<int32_t>(i) + 1;
                // Rem needs a non-word unit or the line's start before it, and the same after it.
                // This keeps "carRem" and " remark" from counting, while "Rem" as the last three
                // units of a line does.
                const bool wordStart = i == 0 || !(std::isalnum(text[i - 1]) || text[i - 1] == u'_');
                const std::u16string_view rest = text.substr(i);
                // Setting bit 0x20 lowers an ASCII capital: "R" is 0x52 and becomes 0x72, which is
                // "r". The size test comes first so that the three reads stay within the view.
                const bool rem = rest.size() >= 3 && (rest[0] | 0x20) == u'r' && (rest[1] | 0x20) == u'e' &&
                                 (rest[2] | 0x20) == u'm' &&
                                 (rest.size() == 3 || !(std::isalnum(rest[3]) || rest[3] == u'_'));
                if (wordStart && rem) return static_cast<int32_t>(i) + 1;
            }
        }
        return 0;
    };
    // The pieces are joined without separators, so their meaning depends on their neighbours. The
    // lone quote turns what follows into a string until the next quote, and "r" directly before
    // "REM" makes a longer word that is no comment.
    const std::u16string pieces[] = {u"x = y", u" Rem a",   u"\"rem\"", u" ' c", u"REM",   u" remark",
                                     u"r",     u"Return r", u" : ",     u"\"",   u"carRem"};
    int checked = 0;
    for (size_t a = 0; a < std::size(pieces); ++a)
        for (size_t b = 0; b < std::size(pieces); ++b)
            for (size_t c = 0; c < std::size(pieces); ++c)
                // Pads that put the pieces across the ends of the search's blocks of sixteen.
                for (const std::u16string& pad : {std::u16string(), std::u16string(13, u'q'),
                                                  std::u16string(16, u'q'), std::u16string(17, u'q')}) {
                    // The pad stands before the first and the third piece, so both are shifted.
                    // With 13 units of padding, the first piece " Rem a" has its R at index 14 and
                    // its m at index 16, which splits the word across the end of the first block.
                    const std::u16string line = pad + pieces[a] + pieces[b] + pad + pieces[c];
                    EXPECT_EQ(FindCommentStart(line, 12), walked(line)) << ToUtf8(line);
                    ++checked;
                }
    // Four pads and three choices out of eleven pieces make 5324 lines. The exact count has to be
    // changed together with the lists of pads or pieces.
    EXPECT_EQ(checked, 4 * 11 * 11 * 11);
}

// A keyword counts as a whole word outside strings and comments. The ")" in "if(a)then" does not
// serve as the separator before the word, so that text gives 0, while the text's own start and end
// do serve in "end".
TEST(VBParseShared, FindKeyword) {
    EXPECT_EQ(FindKeyword(1, u"if a then b", u"then", 6), 6);
    EXPECT_EQ(FindKeyword(1, u"if a thenx", u"then", 6), 0);
    EXPECT_EQ(FindKeyword(1, u"if(a)then", u"then", 6), 0);
    EXPECT_EQ(FindKeyword(1, u"end", u"end", 6), 1);
    EXPECT_EQ(FindKeyword(1, u"x = \"then\" then", u"then", 6), 12);
    EXPECT_EQ(FindKeyword(1, u"a ' then", u"then", 6), 0);
    EXPECT_EQ(FindKeyword(1, u"case 1: then", u"case", 6), 1);
    // The last argument is the highest position at which the match may begin, not where it must
    // end. The word starts at 6 and ends at 9, so a limit of 5 gives 0 and a limit of 6 still
    // finds it.
    EXPECT_EQ(FindKeyword(1, u"if a then b", u"then", 6, 5), 0);
    EXPECT_EQ(FindKeyword(1, u"if a then b", u"then", 6, 6), 6);
    // The quote parity carried past earlier literals, and XML asked only after its marks.
    EXPECT_EQ(FindKeyword(1, u"if a = \"x\" or b = \"then\" then", u"then", 11), 26);
    // The first "then" at 9 is content of the XML literal and is passed over; the one at 19
    // follows the closing tag. The next row shows that "<>" opens no literal.
    EXPECT_EQ(FindKeyword(1, u"x = <a> then </a> then", u"then", 11), 19);
    EXPECT_EQ(FindKeyword(1, u"if a <> b then", u"then", 11), 11);
    // The answer is the place in the list of words, counted from 1, not a position in the text:
    // "as" stands at 7 but the result is 1.
    EXPECT_EQ(FindAnyKeyword(1, u"dim a as new b", 9, {u"as", u"new"}), 1);
    EXPECT_EQ(FindAnyKeyword(1, u"dim a as new b", 9, {u"xx", u"new"}), 2);
    EXPECT_EQ(FindAnyKeyword(1, u"dim a as new b", 9, {u"", u"new"}), 0);
}

TEST(VBParseShared, SearchOutsideStringsAndComment) {
    // The colon at 7 lies in the literal, so the one at 11 is the first in code. From 12 on,
    // InStrCode gives 0 because the comment begins at 15, while InStrOutsideStrings does not stop
    // at comments and finds the colon at 18.
    EXPECT_EQ(InStrCode(1, u"a = \"x:y\" : b ' c:d", u":", 6), 11);
    EXPECT_EQ(InStrCode(12, u"a = \"x:y\" : b ' c:d", u":", 6), 0);
    EXPECT_EQ(InStrOutsideStrings(12, u"a = \"x:y\" : b ' c:d", u":", 6), 18);
    // The quotes before the start count for whether a match is inside a string.
    EXPECT_EQ(InStrOutsideStrings(6, u"a'\"'\"'", u"'", 6), 6);
    // Starting at 3, on the opening quote, the apostrophe at 4 lies between the quotes at 3 and 5,
    // so the answer is 6. Started at 1, the same text gives the apostrophe at 2.
    EXPECT_EQ(InStrOutsideStrings(3, u"a'\"'\"'", u"'", 6), 6);
    EXPECT_EQ(InStrOutsideStrings(1, u"a'\"'\"'", u"'", 6), 2);
    // The quote that opens a literal is not yet inside it, so a search for a quote can find it.
    EXPECT_EQ(InStrOutsideStrings(1, u"a\"b", u"\"", 6), 2);
    EXPECT_EQ(InStrOutsideStrings(1, u"a\"b:\"c:d", u"c:", 6), 6);
    EXPECT_EQ(InStrOutsideStrings(1, u"a\"c:\"", u"c:", 6), 0);
    // From version 11 on, the colon at 7 belongs to the tag "a:b" and is passed over, which leaves
    // the one at 12.
    EXPECT_EQ(InStrCode(1, u"x = <a:b/> : y", u":", 11), 12);
    // The word comes first and the text second, and case is ignored. A text shorter than the word
    // gives false.
    EXPECT_TRUE(BeginsWith(u"dim", u"DIM x"));
    EXPECT_FALSE(BeginsWith(u"dim", u"di"));
}

// The end of a name from every start, in names shorter and longer than a block of eight units,
// with every kind of unit that can end one: where the unit-by-unit test ends it.
TEST(VBParseShared, IdentifierEndStopsWhereTheNameDoes) {
    // The units are chosen to sit close to the limits of a range test: "@", "[" and the backquote
    // stand next to the ASCII letters, and the others lie beyond ASCII, where the version can
    // matter.
    const std::u16string names[] = {
        u"counter_2 = 1",     u"averyLongName_With9Digits+x", u"abcdefgh",          u"abcdefg@hij",
        u"abcdefghijklmn(1)", u"ab\u00e9cdefghij.k",          u"abcdefgh\u00d7ij",  u"Zz09_[]`{",
        u"abcdefghi\u3042jk", u"abcdefghijklmno\uff01",       u"a\u00a3bcdefghijk", u"",
    };
    for (const std::u16string& text : names) {
        for (int version : {6, 9}) {
            // Goes one past the text's length on purpose. The walk below then does not move, so
            // IdentifierEnd has to hand back a start beyond the text unchanged and not clamp it to
            // the length.
            for (size_t from = 0; from <= text.size() + 1; ++from) {
                // Plain indexes from 0 here, unlike the positions from 1 in most other tests. The
                // end is the index of the first unit that is no part of the name, or the text's
                // length.
                size_t expected = from;
                while (expected < text.size() && IsIdentifierContinuation(text[expected], version))
                    ++expected;
                EXPECT_EQ(IdentifierEnd(text, from, version), expected)
                    << std::string(text.begin(), text.end()) << " " << version << " " << from;
            }
        }
    }
}

TEST(VBParseShared, WordsAndSeparators) {
    // Returns the position where the word starts. The word must end the text and have a separator
    // or nothing before it, so "xmod" gives 0 and "mod" alone gives 1.
    EXPECT_EQ(EndsWithAnyWord(u"x mod", {u"mod"}), 3);
    EXPECT_EQ(EndsWithAnyWord(u"xmod", {u"mod"}), 0);
    EXPECT_EQ(EndsWithAnyWord(u"mod", {u"mod"}), 1);
    EXPECT_EQ(EndsWithAnyWord(u"a_mod", {u"x", u"mod"}), 3);  // "_" counts as a separator here
    // Position 0, before the text, counts as a separator. This lets a caller test the unit before
    // a word without a special case for a word at the start.
    EXPECT_TRUE(IsSeparatorAt(u"ab", 0));
    EXPECT_TRUE(IsSeparatorAt(u"a_b", 2));
    EXPECT_FALSE(IsSeparatorAt(u"ab", 2));
    EXPECT_FALSE(IsSeparatorAt(u"a\u00e9", 2));
    // Returns the position after the name, so a name that runs to the end of a text of three units
    // gives 4. Position 0 comes back as 0.
    EXPECT_EQ(SkipIdentifier(u"abc+d", 1, 9), 4);
    EXPECT_EQ(SkipIdentifier(u"abc", 1, 9), 4);
    EXPECT_EQ(SkipIdentifier(u"a\u00a3b", 1, 6), 4);  // classic code pages: 163 is a letter
    EXPECT_EQ(SkipIdentifier(u"a\u00a3b", 1, 9), 2);
    EXPECT_EQ(SkipIdentifier(u"abc", 0, 9), 0);
    // Blanks between the given position and the word are passed over, and the answer is where the
    // word itself stands: from 3 it moves on to 5.
    EXPECT_EQ(FindRemAt(u"a:  rem x", 3, 6), 5);
    EXPECT_EQ(FindRemAt(u"a:  remark", 3, 6), 0);
    EXPECT_EQ(GetLineNumberLength(u"120 x"), 3);
    EXPECT_EQ(GetLineNumberLength(u"x"), 0);
}

TEST(VBParseShared, StringLiterals) {
    // The answer is the position after the closing quote. The quotes at 3 and 4 are a doubled
    // quote inside the literal, so the literal closes at 6 and the result is 7. Without a closing
    // quote the literal runs to the end, and "abc with its opening quote gives 5.
    EXPECT_EQ(SkipStringLiteral(u"\"a\"\"b\" c", 1), 7);
    EXPECT_EQ(SkipStringLiteral(u"\"abc", 1), 5);
    // The position has to be on the opening quote. Another unit there, or a position beyond the
    // text, gives 0.
    EXPECT_EQ(SkipStringLiteral(u"x\"abc\"", 1), 0);
    EXPECT_EQ(SkipStringLiteral(u"\"a\"", 9), 0);
    // What counts is the quotes before the position. The opening quote at 1 has none before it and
    // is outside, while the closing quote at 3 has one and is still inside.
    EXPECT_FALSE(IsInString(u"\"a\"", 1));
    EXPECT_TRUE(IsInString(u"\"a\"", 2));
    EXPECT_TRUE(IsInString(u"\"a\"", 3));
    EXPECT_FALSE(IsInString(u"\"a\" b", 4));
    // The b at 8 is content of an XML literal under version 11. Under version 10 the same marks
    // are plain operators, and nothing encloses it.
    EXPECT_TRUE(IsInStringOrXML(u"x = <a>b</a>", 8, 11));
    EXPECT_FALSE(IsInStringOrXML(u"x = <a>b</a>", 8, 10));
}

TEST(VBParseShared, PhysicalLines) {
    std::u16string text = u"a\r\nb";
    // The position is both input and output: it enters as the start of a line and leaves as the
    // start of the next. In this text the break takes units 2 and 3, so the second line starts at
    // 4. After the last line it becomes 0.
    int32_t pos = 1;
    EXPECT_EQ(ReadPhysicalLine(pos, text), u"a");
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(ReadPhysicalLine(pos, text), u"b");
    EXPECT_EQ(pos, 0);

    std::u16string line;
    pos = 4;
    EXPECT_EQ(ReadLogicalLine(pos, text, line, 6, LogicalLineMode::JoinTrimmed), 1);
    EXPECT_EQ(line, u"b");
    EXPECT_EQ(pos, 0);
    // A position of 0 reads nothing and returns a count of 0, so a caller that goes on after the
    // end gets no further line.
    EXPECT_EQ(ReadLogicalLine(pos, text, line, 6, LogicalLineMode::JoinTrimmed), 0);
}

// One row for the logical line reader: the source text, the version, how the parts are put
// together, the joined text, and how many physical lines went into it.
struct LogicalCase {
    std::u16string text;
    int version;
    LogicalLineMode mode;
    std::u16string expected;
    int32_t lines;
};

TEST(VBParseShared, ReadLogicalLine) {
    // The first four rows run one text through the four modes. JoinTrimmed leaves one blank
    // between the parts, KeepLines drops the " _" but keeps the break and the indent, KeepRaw
    // changes nothing, and Join removes the mark and the break, so the blank before the "_" and
    // the four of the indent leave five. In the XML rows, JoinTrimmed puts a blank after the
    // literal's later lines, so those results end with one.
    const LogicalCase cases[] = {
        {u"a = 1 + _\r\n    2", 6, LogicalLineMode::JoinTrimmed, u"a = 1 + 2", 2},
        {u"a = 1 + _\r\n    2", 6, LogicalLineMode::KeepLines, u"a = 1 +\r\n    2", 2},
        {u"a = 1 + _\r\n    2", 6, LogicalLineMode::KeepRaw, u"a = 1 + _\r\n    2", 2},
        {u"a = 1 + _\r\n    2", 6, LogicalLineMode::Join, u"a = 1 +     2", 2},
        {u"x = a. _\r\nb", 6, LogicalLineMode::JoinTrimmed, u"x = a.b", 2},
        // A " _" in a VB.NET comment continues nothing; a classic comment line goes on.
        {u"x = 1 ' note _\r\ny = 2", 9, LogicalLineMode::JoinTrimmed, u"x = 1 ' note _", 1},
        {u"x = 1 ' note _\r\ny = 2", 6, LogicalLineMode::JoinTrimmed, u"x = 1 ' note y = 2", 2},
        // Implicit continuation from VB 2010.
        {u"Dim x = a +\r\nb", 12, LogicalLineMode::JoinTrimmed, u"Dim x = a + b", 2},
        {u"Dim x = a +\r\nb", 11, LogicalLineMode::JoinTrimmed, u"Dim x = a +", 1},
        {u"Dim x = a\r\n.b", 12, LogicalLineMode::JoinTrimmed, u"Dim x = a", 1},
        {u"Call f(a,\r\n  b)", 12, LogicalLineMode::KeepLines, u"Call f(a,\r\n  b)", 2},
        {u"<Serializable()>\r\nClass C", 12, LogicalLineMode::JoinTrimmed, u"<Serializable()> Class C", 2},
        {u"<Assembly: X()>\r\nClass C", 12, LogicalLineMode::JoinTrimmed, u"<Assembly: X()>", 1},
        {u"<Module: X()>\r\nClass C", 12, LogicalLineMode::JoinTrimmed, u"<Module: X()>", 1},
        {u"Dim q = From c In list\r\nWhere c > 1", 12, LogicalLineMode::JoinTrimmed,
         u"Dim q = From c In list Where c > 1", 2},
        {u"Dim From\r\nWhere", 12, LogicalLineMode::JoinTrimmed, u"Dim From", 1},
        {u"y = x&\r\nz", 12, LogicalLineMode::JoinTrimmed, u"y = x&", 1},
        {u"y = x &\r\nz", 12, LogicalLineMode::JoinTrimmed, u"y = x & z", 2},
        {u"If a AndAlso\r\nb Then", 12, LogicalLineMode::JoinTrimmed, u"If a AndAlso b Then", 2},
        {u"For Each x In\r\nlist", 12, LogicalLineMode::JoinTrimmed, u"For Each x In list", 2},
        {u"For Each x\r\nIn list", 12, LogicalLineMode::JoinTrimmed, u"For Each x In list", 2},
        {u"Dim p = New P With\r\n{.A = 1}", 12, LogicalLineMode::JoinTrimmed, u"Dim p = New P With {.A = 1}",
         2},
        {u"End With\r\nx", 12, LogicalLineMode::JoinTrimmed, u"End With", 1},
        {u"f(a\r\n)", 12, LogicalLineMode::JoinTrimmed, u"f(a )", 2},
        {u"x = a + ' c\r\nb", 12, LogicalLineMode::JoinTrimmed, u"x = a + ' c", 1},
        // A comment line goes on in no other line, and a tag in it opens no XML literal.
        {u"  ' a,\r\nb", 12, LogicalLineMode::JoinTrimmed, u"' a,", 1},
        {u"''' x = <a>\r\n</a>", 12, LogicalLineMode::JoinTrimmed, u"''' x = <a>", 1},
        {u"''' x = <a>\r\n</a>", 12, LogicalLineMode::KeepRaw, u"''' x = <a>", 1},
        {u"#If A Or\r\nB", 12, LogicalLineMode::JoinTrimmed, u"#If A Or", 1},
        // XML literals spanning lines (VB 2008 on).
        {u"Dim x = <a>\r\n  <b/>\r\n</a>\r\nDim y = 1", 11, LogicalLineMode::JoinTrimmed,
         u"Dim x = <a><b/> </a> ", 3},
        {u"Dim x = <a>\r\n  <b/>\r\n</a>\r\nDim y = 1", 11, LogicalLineMode::KeepRaw,
         u"Dim x = <a>\r\n  <b/>\r\n</a>", 3},
        {u"Dim x = <a>\r\n  <b/>\r\n</a>\r\nDim y = 1", 11, LogicalLineMode::Join, u"Dim x = <a>  <b/></a>",
         3},
        {u"Dim x = <a>\r\n  <b/>\r\n</a>\r\nDim y = 1", 10, LogicalLineMode::JoinTrimmed, u"Dim x = <a>", 1},
        {u"If a < b Then\r\nx = 1", 11, LogicalLineMode::JoinTrimmed, u"If a < b Then", 1},
        {u"Dim x = <a>\r\n</a>", 11, LogicalLineMode::JoinTrimmed, u"Dim x = <a></a> ", 2},
        {u"Dim x = <a>", 11, LogicalLineMode::JoinTrimmed, u"Dim x = <a>", 1},
    };
    for (const auto& c : cases) {
        // Each row reads one logical line from the first unit. The text after it, such as "Dim y =
        // 1" in the XML rows, has to stay out of both the result and the count.
        int32_t pos = 1;
        std::u16string line;
        EXPECT_EQ(ReadLogicalLine(pos, c.text, line, c.version, c.mode), c.lines)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(line, c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(VBParseShared, ReadLogicalLineWalksAFile) {
    std::u16string text = u"Sub A()\r\n    x = 1 + _\r\n        2\r\nEnd Sub\r\n";
    int32_t pos = 1;
    std::u16string line;
    std::vector<std::u16string> lines;
    std::vector<int32_t> counts;
    // The loop ends when the reader sets the position to 0, so each call must move it forward.
    // Because the text ends with a line break, an empty last line is read before that happens:
    // four logical lines made of five physical ones.
    while (pos != 0) {
        // The call has to come before the line is stored, since it is the call that fills it.
        counts.push_back(ReadLogicalLine(pos, text, line, 6, LogicalLineMode::JoinTrimmed));
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Sub A()", u"x = 1 + 2", u"End Sub", u""}));
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 1, 1}));
}

TEST(VBParseShared, LongXMLLiteralsAreOneLogicalLine) {
    std::u16string text = u"Dim doc = <root>\r\n";
    // Each item has an embedded expression in an attribute and another in its content, so the
    // reader must carry the state of the open root element across a hundred lines whose own tags
    // balance.
    for (int i = 0; i < 100; ++i) text += u"    <item n=\"<%= i %>\"><%= f(i) %></item>\r\n";
    text += u"</root>\r\nDim y = 1\r\n";
    int32_t pos = 1;
    std::u16string line;
    // The opening line, a hundred items and the closing tag make 102 physical lines.
    EXPECT_EQ(VBParseShared::ReadLogicalLine(pos, text, line, 11, LogicalLineMode::KeepRaw), 102);
    // KeepRaw keeps the breaks inside the literal but leaves off the one that ends it. With that
    // break added back, the result has to equal the source up to the next statement, unit for
    // unit.
    EXPECT_EQ(line + u"\r\n", text.substr(0, text.find(u"Dim y")));
    // Goes on from the position the first call left, which shows that it points at the statement
    // after the literal.
    EXPECT_EQ(VBParseShared::ReadLogicalLine(pos, text, line, 11, LogicalLineMode::KeepRaw), 1);
    EXPECT_EQ(line, u"Dim y = 1");

    // A literal that never closes takes the rest of the file.
    std::u16string open = u"x = <a>\r\n<b>\r\nc\r\nd";
    pos = 1;
    EXPECT_EQ(VBParseShared::ReadLogicalLine(pos, open, line, 12, LogicalLineMode::JoinTrimmed), 4);
    EXPECT_EQ(pos, 0);
}

TEST(VBParseShared, ImplicitContinuationRules) {
    // Each row holds two neighbouring lines and whether the second goes on the first. Either side
    // can decide: a trailing comma does it from the first line, and a leading ")" or ">" does it
    // from the second.
    struct Case {
        std::u16string line, next;
        bool expected;
    } cases[] = {
        {u"x = a,", u"b", true},
        {u"x = a", u")", true},
        {u"x = a", u"}", true},
        {u"x = a", u"> b", true},
        {u"x = a", u"b", false},
        {u"x = a Mod", u"b", true},
        {u"x = aMod", u"b", false},
        {u"x = a.@", u"b", true},
        {u"x = a >", u"b", true},
        {u"x = a <", u"b", true},
        {u"x = a IsNot", u"b", true},
        {u"Dim q = From c In l", u"Select c", true},
        {u"Dim q = From c In l Where", u"c", true},
        {u"Dim q = From c In l", u"Order By c", true},
        {u"Dim q = From c In l", u"Group By c", true},
        {u"Dim q = From c In l", u"Order c", false},
        // The keywords at the start, after the blanks of an indent and beyond a block of sixteen
        // units; after a tab they do not count.
        {u"For Each item In", u"list", true},
        {u"        For Each someLongItemName", u"In list", true},
        {u"Dim total = Aggregate c In l", u"Into Sum(c)", true},
        {u"x =\tFrom c In l", u"Select c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsImplicitContinuation(c.line, c.next, 12), c.expected)
            << std::string(c.line.begin(), c.line.end());
}

// Lines whose continuation turns on literals, comments, XML, operators, query words, For Each and
// With, and on the first words of the next line, with the answers of the rules before the
// keywords of a line were sought only where its end or the next line's start asks for them (for
// versions 11, 12 and 14). The next line may be given with the rest of the text after it: only its
// first words are read.
TEST(VBParseShared, ImplicitContinuationOfTrickyLines) {
    // The expected array runs in parallel with the versions array below: 11, 12 and 14. Rows here
    // answer alike for the three versions, although ReadLogicalLine leaves "Dim x = a +" unjoined
    // at 11, so the version limit on joining does not show in this function's answers.
    struct Case {
        std::u16string_view line, next;
        bool expected[3];
    };
    // Query words at the start of the next line count only if the first line holds a query, so
    // "Select c" goes on "Dim q = From c In l" but not "x = 1 Rem From c In l". An explicit " _"
    // is not judged here: "x = a _" gives false before "b", and true before ")" because of the
    // parenthesis.
    static const Case kCases[] = {
        {u"x = \"a, b\"", u"c", {false, false, false}},
        {u"x = \"a,\" & b,", u"c", {true, true, true}},
        {u"Dim q = \"From c In l\"", u"Select c", {false, false, false}},
        {u"Dim q = \"From c In\" & l", u"Where c", {false, false, false}},
        {u"Dim q = From c In l ' comment", u"Select c", {true, true, true}},
        {u"Dim q = From c In l Rem note", u"Select c", {true, true, true}},
        {u"x = 1 Rem From c In l", u"Select c", {false, false, false}},
        {u"If x Then ' From c In", u"Select c", {false, false, false}},
        {u"Dim x = <a>", u"</a>", {false, false, false}},
        {u"Dim x = <a b=\"'\">", u"text", {false, false, false}},
        {u"Dim x = <a/>", u")", {false, false, false}},
        {u"<Serializable()>", u"Public Class C", {true, true, true}},
        {u"<Assembly: AssemblyTitle(\"x\")>", u"<Assembly: AssemblyVersion(\"1.0\")>", {false, false, false}},
        {u"Dim s = x.@name", u"y", {false, false, false}},
        {u"x = a _", u"b", {false, false, false}},
        {u"x = a _", u")", {true, true, true}},
        {u"For Each item In", u"list", {true, true, true}},
        {u"For Each item", u"In list", {true, true, true}},
        {u"For Each item", u"Into", {false, false, false}},
        {u"for each x in y", u"next", {false, false, false}},
        {u"For Each a In b_in", u"c", {true, true, true}},
        {u"For i = 1 To 10", u"In", {false, false, false}},
        {u"Dim o = New Foo With", u"{.A = 1}", {true, true, true}},
        {u"Dim o = New Foo With", u"    {.A = 1}", {true, true, true}},
        {u"End With", u"{", {false, false, false}},
        {u"x = New Foo With", u".A", {true, true, true}},
        {u"With", u"{", {true, true, true}},
        {u"Dim q = From c In l", u"Group Join d In m On c Equals d", {true, true, true}},
        {u"Dim q = From c In l", u"Group", {false, false, false}},
        {u"Dim q = From c In l", u"Order", {false, false, false}},
        {u"Dim q = From c In l", u"order  by c", {true, true, true}},
        {u"Dim q = From c In l", u"Order\tBy c", {false, false, false}},
        {u"Dim q = From c In l", u"\tSelect c", {false, false, false}},
        {u"Dim q = From c In l", u"   Distinct", {true, true, true}},
        {u"Dim q = From c In l", u"Ascending", {true, true, true}},
        {u"Dim q = From c In l", u"Selected", {false, false, false}},
        {u"Dim q = From c In l", u"", {false, false, false}},
        {u"Dim q = From c In l", u"    ", {false, false, false}},
        {u"Dim q = from c in l", u"select c", {true, true, true}},
        {u"Dim q = FROM c IN l", u"SELECT c", {true, true, true}},
        {u"Dim r = xFrom c In l", u"Select c", {false, false, false}},
        {u"Dim r = x.From c In l", u"Select c", {false, false, false}},
        {u"Dim q = From c In l Order By", u"c", {true, true, true}},
        {u"Dim q = From c In l Group By", u"c", {true, true, true}},
        {u"Dim q = From c In l Skip While", u"c", {true, true, true}},
        {u"Dim q = From c In l Take", u"3", {true, true, true}},
        {u"Dim q = From c In l Join", u"d", {true, true, true}},
        {u"Dim q = From c In l Let", u"d = 1", {true, true, true}},
        {u"Dim q = From c In l Into", u"g", {true, true, true}},
        {u"Dim q = From c In l Where c On", u"d", {true, true, true}},
        {u"Dim q = From c In l Join d In m On c Equals", u"d", {true, true, true}},
        {u"Return From c In l", u"Where c > 1", {false, false, false}},
        {u"Dim total = Aggregate c In l", u"Into Sum(c)", {true, true, true}},
        {u"Dim total = (Aggregate c In l", u"Into Sum(c))", {false, false, false}},
        {u"x = y.Where(Function(c) c)", u".Select(Function(c) c)", {false, false, false}},
        {u"x = y.Where(Function(c) c)", u")", {true, true, true}},
        {u"Dim x = a Mod", u"b", {true, true, true}},
        {u"Dim x = aMod", u"b", {false, false, false}},
        {u"Dim x = a_Mod", u"b", {true, true, true}},
        {u"Dim x = \u00e9and", u"b", {false, false, false}},
        {u"Dim x = 1and", u"b", {false, false, false}},
        {u"If a AndAlso", u"b Then", {true, true, true}},
        {u"If a OrElse", u"b Then", {true, true, true}},
        {u"x = a Like", u"b", {true, true, true}},
        {u"x = a IsNot", u"b", {true, true, true}},
        {u"x = a Is", u"b", {true, true, true}},
        {u"x = a Xor", u"b", {true, true, true}},
        {u"x = a &", u"b", {true, true, true}},
        {u"x = a&", u"b", {false, false, false}},
        {u"x = a >>", u"b", {true, true, true}},
        {u"x = a <<", u"b", {true, true, true}},
        {u"x = a <>", u"b", {true, true, true}},
        {u"x = a", u"> b", {true, true, true}},
        {u"x = a", u"}", {true, true, true}},
        {u"x = a", u"b", {false, false, false}},
        {u"    Dim averyveryverylongname = From someverylongname In anotherlonglist",
         u"Select someverylongname",
         {true, true, true}},
        {u"    Dim averyveryverylongname = someverylongname In anotherlonglist",
         u"Select someverylongname",
         {false, false, false}},
        {u"        For Each someLongItemNameThatRunsOnAndOn", u"In list", {true, true, true}},
        {u"x =\tFrom c In l", u"Select c", {false, false, false}},
        {u"Dim q = From c In l Where c = \"From\"", u"Select c", {true, true, true}},
        {u"Dim q = \"a\" & From c In l", u"Select c", {true, true, true}},
        {u"Dim q = Function(x) From c In x", u"Select c", {true, true, true}},
        {u"Dim q = From c In l Select c", u"Order By c", {true, true, true}},
        {u"Dim s = $\"{From}\"", u"Select c", {false, false, false}},
        {u"Dim x = <a><%= From c In l", u"Select c %></a>", {false, false, false}},
        {u"REM From c In l", u"Select c", {false, false, false}},
        {u"Dim f = Sub() Console.WriteLine(\"x\") ' with", u"{", {true, true, true}},
        {u"Dim n = New With", u"{.A = 1}", {true, true, true}},
        {u"Dim n = New List(Of Integer) From", u"{1, 2}", {true, true, true}},
        {u"Dim n = New Foo() With", u"{", {true, true, true}},
        {u"x = \"New\" With", u"{", {true, true, true}},
        {u"in", u"x", {false, false, false}},
        {u"x", u"in", {false, false, false}},
        {u"", u"Select", {false, false, false}},
        {u"   ", u"Select", {false, false, false}},
        {u"Dim q = From c In l", u"Group By c Into g = Group", {true, true, true}},
        {u"Dim q = From c In l", u"GroupJoin", {false, false, false}},
        {u"Dim q = From c In l", u"Order_By", {false, false, false}},
        {u"Dim q = From c In l", u"Take While c", {true, true, true}},
        {u"Dim q = Aggregate", u"c In l", {true, true, true}},
        {u"Dim q = From", u"c In l", {true, true, true}},
        {u"x = a Or", u"b", {true, true, true}},
        {u"x = a And", u"b", {true, true, true}},
        {u"x = a Mod", u"b", {true, true, true}},
        {u"Dim q = From c In l Select", u"c", {true, true, true}},
        {u"Dim q = From c In l Skip", u"2", {true, true, true}},
        {u"Dim q = From c In l Take While", u"c", {true, true, true}},
        {u"Dim q = From c In l Order By c Descending", u"Select c", {true, true, true}},
        {u"Dim q = From c In l Where c > 1", u"  group By c Into g = Group", {true, true, true}},
        {u"x = y Is", u"Nothing", {true, true, true}},
        {u"x = y", u"  ascending", {false, false, false}},
        {u"x = yWith", u"{", {false, false, false}},
        // The end is lowered only where it ends with a letter: words in capitals, and lines that
        // end with a letter beyond ASCII or another unit.
        {u"x = a ANDALSO", u"b", {true, true, true}},
        {u"Dim q = FROM c IN l WHERE", u"c", {true, true, true}},
        {u"Dim n = NEW Foo() WITH", u"{", {true, true, true}},
        {u"x = a \uFF2D\uFF2F\uFF24", u"b", {false, false, false}},
        {u"x = caf\u00C9", u"b", {false, false, false}},
        {u"For Each \u00D1", u"In l", {true, true, true}},
        {u"For Each x IN", u"l", {true, true, true}},
        {u"x = y.@", u"b", {true, true, true}},
        {u"x = y\u00C9.@", u"b", {true, true, true}},
        {u"x = y\"", u"b", {false, false, false}},
    };
    const int versions[] = {11, 12, 14};
    for (const Case& c : kCases) {
        // Adds the pair of lines to any failure in this round, which the inner loops need because
        // their own messages hold just the version or the text that follows.
        SCOPED_TRACE(ToUtf8(c.line) + " / " + ToUtf8(c.next));
        for (size_t v = 0; v < std::size(versions); ++v)
            EXPECT_EQ(IsImplicitContinuation(c.line, c.next, versions[v]), c.expected[v]) << versions[v];
        // Appends a further line that could complete a keyword pair. When the next line is only
        // "Order" and "By c" follows on the line after it, the answer must stay false, so the
        // words read have to end at the line break.
        for (std::u16string_view after : {u"", u"Select c", u"By c", u"Join d", u"{", u")", u"  In x"}) {
            const std::u16string rest = std::u16string(c.next) + u"\r\n" + std::u16string(after);
            // These texts run under version 12, whose answer is the second of the three.
            EXPECT_EQ(IsImplicitContinuation(c.line, rest, 12), c.expected[1]) << ToUtf8(after);
        }
    }
}

// Where a "<" or "@" stands before, inside or after the comment (also one that only blanks
// precede), in a string, in an XML literal or an axis property, the comment starts where it did
// when every such line was searched by the literals' rules (versions 10, 11 and 12).
TEST(VBParseShared, NetCommentStartBesideXMLMarks) {
    // One answer for each of the versions 10, 11 and 12. They differ where an apostrophe or Rem is
    // the content of an XML literal, which exists from 11 on.
    struct Case {
        std::u16string_view line;
        int32_t expected[3];
    };
    // In "x = <a>'</a> ' note" version 10 takes the apostrophe at 8, while 11 and 12 see it as
    // element content and take the one at 14. With the apostrophe in a quoted attribute the three
    // versions agree on 16, because the quotes already hide it.
    static const Case kCases[] = {
        {u"x = a < b ' note", {11, 11, 11}},
        {u"x = a ' note < b", {7, 7, 7}},
        {u"x = a ' note @ b", {7, 7, 7}},
        {u"x = \"<\" ' note", {9, 9, 9}},
        {u"x = <a>'</a> ' note", {8, 14, 14}},
        {u"x = <a b=\"'\"/> ' note", {16, 16, 16}},
        {u"x = <a>Rem</a> Rem note", {8, 16, 16}},
        {u"x = y.@attr ' note", {13, 13, 13}},
        {u"x = y.@attr Rem note", {13, 13, 13}},
        {u"x = 1 Rem a < b", {7, 7, 7}},
        {u"x = 1 REM <a>", {7, 7, 7}},
        {u"x = \"'\" & <a/> ' c", {16, 16, 16}},
        {u"Dim someLongName = otherLongName ' <tag>", {34, 34, 34}},
        {u"Dim someLongName = otherLongName < 3 ' comment", {38, 38, 38}},
        {u"Dim someLongName = otherLongName Rem < 3", {34, 34, 34}},
        {u"Dim someLongName = \"a'b\" & <x>'</x>", {31, 31, 31}},
        {u"<Serializable()> Class C ' rem", {26, 26, 26}},
        {u"x = a<b", {0, 0, 0}},
        {u"x = a@b ' c", {9, 9, 9}},
        {u"If a < b Then ' x > y", {15, 15, 15}},
        {u"Dim s = \"Rem\" & x ' <a>", {19, 19, 19}},
        {u"x = y 'rem\"end\" <end", {7, 7, 7}},
        {u"aaaaaaaaaaaaaaaaa ' <", {19, 19, 19}},
        {u"aaaaaaaaaaaaaaaa rem <", {18, 18, 18}},
        {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa < ' rem", {38, 38, 38}},
        {u"' <summary>", {1, 1, 1}},
        {u"''' <summary>", {1, 1, 1}},
        {u"    ''' <param name=\"x\">The x.</param>", {5, 5, 5}},
        {u"Rem <a>", {1, 1, 1}},
        {u"   REM x < y ' z", {4, 4, 4}},
        {u" ' a @ b", {2, 2, 2}},
        {u"        'x.@y", {9, 9, 9}},
        {u"  rem", {3, 3, 3}},
        {u"  remark < b ' c", {14, 14, 14}},
        {u"  \"'\" < 1", {0, 0, 0}},
    };
    const int versions[] = {10, 11, 12};
    for (const Case& c : kCases)
        for (size_t v = 0; v < std::size(versions); ++v)
            EXPECT_EQ(FindCommentStartNet(c.line, versions[v]), c.expected[v])
                << ToUtf8(c.line) << " " << versions[v];
}

// A unit is found at the first place at or after the start, in texts shorter and longer than the
// search's blocks, whatever the start (before the text, inside it or beyond its end).
TEST(ViewText, FindsAUnitAsTheTextIsWalked) {
    int checked = 0;
    // Lengths from 0 to 40 cover the empty text, texts shorter than a block and texts with a
    // remainder after full blocks. A mark equal to the length means that no mark is placed.
    for (size_t n = 0; n <= 40; ++n)
        for (size_t mark = 0; mark <= n; ++mark) {
            std::u16string text(n, u'a');
            if (mark < n) text[mark] = u'<';
            // A second mark 17 units on lies beyond a block of sixteen from the first. With n = 40
            // and mark = 0, a start of 1 gives 1 and a start of 2 has to pass the first mark and
            // give 18.
            if (mark + 17 < n) text[mark + 17] = u'<';
            for (int start = -1; start <= static_cast<int>(n) + 2; ++start) {
                int expected = 0;
                // A start below 1 is taken as the first unit. The test comes before the conversion
                // because a negative number cast to size_t would become huge and skip the whole
                // text. A start beyond the end leaves the answer at 0.
                for (size_t i = start < 1 ? 0 : static_cast<size_t>(start - 1); i < n && expected == 0; ++i)
                    if (text[i] == u'<') expected = static_cast<int>(i) + 1;
                EXPECT_EQ(ViewText::Find(text, u'<', start), expected) << n << " " << mark << " " << start;
                ++checked;
            }
        }
    EXPECT_GT(checked, 1000);
}

TEST(VBParseShared, PopLineLabel) {
    // The view is passed by reference and loses the label from its front, while the label comes
    // back with its colon. Under version 6 a line number and a name are taken together as one
    // label.
    std::u16string_view t = u"10 Foo: x = 1";
    EXPECT_EQ(PopLineLabel(t, 6), u"10 Foo:");
    EXPECT_EQ(t, u" x = 1");
    // Else is a keyword, so its colon separates statements and makes no label. The result is empty
    // and the view stays as it was.
    t = u"Else: x = 1";
    EXPECT_EQ(PopLineLabel(t, 6), u"");
    EXPECT_EQ(t, u"Else: x = 1");
    t = u"Foo: x";
    EXPECT_EQ(PopLineLabel(t, 9), u"Foo:");
    t = u"10 x = 1";
    // Under version 9 a number needs its colon, so nothing is taken and the view is unchanged. The
    // next call relies on that: it reads the same text under version 6 and takes the number with
    // the blank after it.
    EXPECT_EQ(PopLineLabel(t, 9), u"");
    EXPECT_EQ(PopLineLabel(t, 6), u"10 ");
    EXPECT_EQ(t, u"x = 1");
    t = u"x = \"a:b\"";
    EXPECT_EQ(PopLineLabel(t, 6), u"");
    t = u"Err_Handler:";
    EXPECT_EQ(PopLineLabel(t, 6), u"Err_Handler:");
    EXPECT_EQ(t, u"");
}

// A type list opens with "(" and the word Of; its entries are counted at its own level, unbound
// ones too, and a text that opens none counts 0.
TEST(VBParseShared, TypeLists) {
    // Commas inside nested parentheses, or in the braces of a constraint, belong to an inner
    // level, so "(Of String, Dictionary(Of Integer, Byte))" counts 2. With unbound entries the
    // commas decide: one comma makes 2. A list that is not closed still counts what it holds.
    const std::vector<std::pair<std::u16string_view, int32_t>> cases = {
        {u"(Of String)(10)", 1},
        {u"( of K, V) = Nothing", 2},
        {u"(Of\tT As {Class, New}, U)", 2},
        {u"(Of String, Dictionary(Of Integer, Byte))", 2},
        {u"(Of ,)", 2},
        {u"(Of T", 1},
        {u"(Offset)", 0},
        {u"(of)", 0},
        {u"(10)", 0},
        {u"Of T", 0},
        {u"", 0},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(TypeListCount(text), count) << ToUtf8(text);
        // The cheaper question must agree with the count, so that a caller may ask it first.
        EXPECT_EQ(OpensTypeList(text), count > 0) << ToUtf8(text);
    }
}

TEST(VBParseShared, Groups) {
    std::u16string_view t = u"(a, (b), \")\") rest";
    // The group ends where its own level closes: the inner pair is counted, and the parenthesis
    // between quotes is not.
    EXPECT_EQ(PopParenthesized(t), u"(a, (b), \")\")");
    EXPECT_EQ(t, u" rest");
    t = u"(a";
    // Without a closing parenthesis nothing is taken and the view keeps its text, so an empty
    // result also tells the caller that the view did not move.
    EXPECT_EQ(PopParenthesized(t), u"");
    EXPECT_EQ(t, u"(a");
    t = u"([)]) x";
    // A ")" in square brackets is part of a name and closes nothing, so the group ends at the
    // second one.
    EXPECT_EQ(PopParenthesized(t), u"([)])");
    EXPECT_EQ(SkipLeadingParentheses(u"(1) x"), u" x");
    EXPECT_EQ(SkipLeadingParentheses(u"x"), u"x");
    // Differs from PopParenthesized on a group that is not closed: here the whole rest is skipped
    // and the result is empty.
    EXPECT_EQ(SkipLeadingParentheses(u"(1"), u"");
    t = u"Foo(a, b) c";
    // The text before the parenthesis is dropped along with the group, so "Foo" is gone from the
    // view as well. The flag chooses whether the parentheses are left off the result. Without a
    // group the view keeps its text.
    EXPECT_EQ(GetParenthesizedPart(t, true), u"a, b");
    EXPECT_EQ(t, u" c");
    t = u"Foo(a, b) c";
    EXPECT_EQ(GetParenthesizedPart(t, false), u"(a, b)");
    t = u"Foo";
    EXPECT_EQ(GetParenthesizedPart(t, true), u"");
    EXPECT_EQ(t, u"Foo");
    // The text begins inside a group that is already open. The quoted ")" at 5 is passed over, the
    // one at 11 closes the inner pair, and the one at 12 closes the outer group.
    EXPECT_EQ(FindClosingParenthesis(u"a, \")\", (b)) c", 1), 12);
    EXPECT_EQ(FindClosingParenthesis(u"a", 1), 0);
    t = u"[a b]c";
    EXPECT_EQ(PopBracketed(t), u"[a b]");
    EXPECT_EQ(t, u"c");
    t = u"<A(\">\")> Sub";
    // The ">" between quotes does not end the attribute block.
    EXPECT_EQ(PopAngleGroup(t), u"<A(\">\")>");
    EXPECT_EQ(t, u" Sub");
    t = u"  Dim2 x";
    // Leading blanks are dropped, and the word ends at the first unit that is no letter, so the
    // digit stays in the view.
    EXPECT_EQ(PopLetters(t), u"Dim");
    EXPECT_EQ(t, u"2 x");
}

TEST(VBParseShared, Attributes) {
    std::u16string_view t = u"<A(1)> <B> Sub X";
    // Neighbouring blocks are taken in one call and joined with a comma, the form that
    // SplitAttributes reads. The blank after the last block goes too. A block that is not closed
    // leaves the view untouched.
    EXPECT_EQ(PopAttributes(t), u"A(1),B");
    EXPECT_EQ(t, u"Sub X");
    t = u"<A(";
    EXPECT_EQ(PopAttributes(t), u"");
    EXPECT_EQ(t, u"<A(");

    // The two lists run in parallel, with an empty argument entry for a name without parentheses.
    // Later calls reuse them and expect just the new entries, so SplitAttributes has to replace
    // their content and not append to it. The views own no text, which works here because string
    // literals outlive them.
    std::vector<std::u16string_view> names, args;
    // The ending "Attribute" is cut from the name, so both spellings of an attribute compare
    // equal. The arguments come without their parentheses but with their quotes.
    EXPECT_EQ(SplitAttributes(u"ObsoleteAttribute(\"x\"), Serializable", names, args), 2);
    EXPECT_EQ(names, (std::vector<std::u16string_view>{u"Obsolete", u"Serializable"}));
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"\"x\"", u""}));
    // The comma between 1 and 2 lies inside the parentheses and separates arguments, so there are
    // two attributes and not three.
    EXPECT_EQ(SplitAttributes(u"A(1, 2), B(3)", names, args), 2);
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"1, 2", u"3"}));
    // The target before the colon stays in the name, so a caller that looks for "ComVisible" alone
    // has to allow for it.
    EXPECT_EQ(SplitAttributes(u"Assembly: ComVisible(False)", names, args), 1);
    EXPECT_EQ(names[0], u"Assembly: ComVisible");
    // Names without arguments before and after the first parenthesis, and one in a literal.
    EXPECT_EQ(SplitAttributes(u"A, B, C(1), D(\"(\"), E, F(\")\", 2)", names, args), 6);
    EXPECT_EQ(names, (std::vector<std::u16string_view>{u"A", u"B", u"C", u"D", u"E", u"F"}));
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"", u"", u"1", u"\"(\"", u"", u"\")\", 2"}));
    EXPECT_EQ(SplitAttributes(u"A(\"(,\"), B", names, args), 2);
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"\"(,\"", u""}));
}

TEST(VBParseShared, JoinAndLambdas) {
    std::u16string s = u"a  ";
    // Reduces the blanks at the end to a single one, so that joined words stay apart. After a dot
    // no blank is added, because a member name follows directly.
    TrimForJoin(s);
    EXPECT_EQ(s, u"a ");
    s = u"a.";
    TrimForJoin(s);
    EXPECT_EQ(s, u"a.");
    // Traced line by line: "a" becomes "a ", "  b." loses its indent and gets no blank after the
    // dot, and "c" becomes "c ". The result therefore ends with a blank.
    EXPECT_EQ(JoinLinesForCode(u"a\r\n  b.\r\nc"), u"a b.c ");
    // With 2 or 3 as the second argument, an expression or statement after the parameter list
    // means that the lambda ends on its line. A bare list means that a body follows, and so does
    // one with a return type in the row for 2.
    EXPECT_FALSE(IsMultiLineLambda(u"(x) x + 1", 2, 12));
    EXPECT_TRUE(IsMultiLineLambda(u"(x)", 2, 12));
    EXPECT_TRUE(IsMultiLineLambda(u"(x) As Integer", 2, 12));
    EXPECT_TRUE(IsMultiLineLambda(u"(x)", 3, 12));
    EXPECT_FALSE(IsMultiLineLambda(u"(x) Console.Write(x)", 3, 12));
    // With 1 as the second argument, the text after the parameter list does not make it a lambda
    // of one line.
    EXPECT_TRUE(IsMultiLineLambda(u"(x) x", 1, 12));
    // Under version 11 even a bare parameter list gives false, while version 12 gives true for the
    // same text.
    EXPECT_FALSE(IsMultiLineLambda(u"(x)", 2, 11));
}

}  // namespace
}  // namespace codrovan
