#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vbruntime/UnitSearch.h"

namespace codrovan {
namespace {

using UnitSearch::FindAnyOf3;
constexpr size_t npos = std::u16string_view::npos;

// Every position of each of the three units, in texts shorter and longer than the blocks of eight
// and sixteen, from every start: the first match as a plain loop finds it, in units and in bytes. Units that
// share their low byte with a mark (and the widest units) are no match.
TEST(UnitSearch, FindAnyOf3FindsTheFirstOfThreeUnits) {
    using namespace std::string_view_literals;
    const std::u16string_view fillers[] = {u"a"sv, u"\u0122\uFF27\u013A\u00FF"sv, u"\uFFFF\u8000\u0000"sv};
    for (std::u16string_view filler : fillers)
        for (size_t length : {0u, 5u, 8u, 13u, 16u, 17u, 31u, 40u}) {
            for (size_t at = 0; at <= length; ++at) {
                for (char16_t mark : {u'"', u'\'', u':', u'x'}) {
                    std::u16string text(length, u'a');
                    for (size_t i = 0; i < length; ++i) text[i] = filler[i % filler.size()];
                    if (at < length) text[at] = mark;
                    for (size_t from = 0; from <= length + 1; from += 3) {
                        size_t expected = npos;
                        for (size_t i = from; i < length; ++i)
                            if (text[i] == u'"' || text[i] == u'\'' || text[i] == u':') {
                                expected = i;
                                break;
                            }
                        EXPECT_EQ(FindAnyOf3(text, from, u'"', u'\'', u':'), expected)
                            << length << " " << at << " " << from;
                        // The bytes of a text of units below 256 the same.
                        if (filler == u"a"sv) {
                            const std::string bytes(text.begin(), text.end());
                            EXPECT_EQ(FindAnyOf3(bytes, from, '"', '\'', ':'), expected)
                                << "bytes " << length << " " << at << " " << from;
                        }
                    }
                }
            }
        }
    EXPECT_EQ(FindAnyOf3(u"abcdefghij\u1234k", 0, u'\u1234', u'\u1234', u'\u1234'), 10u);
}

// Every match from every start, in order, in texts around the blocks of sixteen and eight; a visit
// that answers false ends the walk there. Units that share their low byte with a mark (and the
// widest units) are no match, and marks beyond the bytes are found as well.
TEST(UnitSearch, ForEachOf3VisitsEveryMatchInOrder) {
    using namespace std::string_view_literals;
    const std::u16string_view fillers[] = {u"a"sv, u"\u0122\uFF27\u013A\u00FF"sv, u"\uFFFF\u8000\u0000"sv};
    const std::u16string_view markSets[] = {u"\"':"sv, u" :\""sv, u"\u1234\u00FF\u0000"sv};
    for (std::u16string_view marks : markSets) {
        for (std::u16string_view filler : fillers) {
            for (size_t length : {0u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u, 32u, 40u}) {
                for (size_t pattern = 0; pattern < 6; ++pattern) {
                    std::u16string text(length, u'a');
                    for (size_t i = 0; i < length; ++i)
                        text[i] = (i * 7 + pattern) % (pattern + 2) == 0 ? marks[(i + pattern) % 3]
                                                                         : filler[i % filler.size()];
                    auto isMark = [&](char16_t u) { return u == marks[0] || u == marks[1] || u == marks[2]; };
                    for (size_t from = 0; from <= length + 1; ++from) {
                        std::vector<size_t> expected;
                        for (size_t i = from; i < length; ++i)
                            if (isMark(text[i])) expected.push_back(i);
                        std::vector<size_t> seen;
                        UnitSearch::ForEachOf3(text, from, marks[0], marks[1], marks[2], [&](size_t i) {
                            seen.push_back(i);
                            return true;
                        });
                        EXPECT_EQ(seen, expected) << length << " " << pattern << " " << from;
                        for (size_t stop = 0; stop < expected.size(); ++stop) {
                            std::vector<size_t> until;
                            UnitSearch::ForEachOf3(text, from, marks[0], marks[1], marks[2], [&](size_t i) {
                                until.push_back(i);
                                return until.size() <= stop;
                            });
                            EXPECT_EQ(until,
                                      std::vector<size_t>(expected.begin(), expected.begin() + stop + 1))
                                << length << " " << pattern << " " << from << " " << stop;
                        }
                    }
                }
            }
        }
    }
}

// The blocks of sixteen and eight and the units after them: the first match from every start.
TEST(UnitSearch, FindUnitFindsTheFirstMatch) {
    for (size_t length : {0u, 7u, 8u, 15u, 16u, 23u, 24u, 40u}) {
        for (size_t at = 0; at <= length; ++at) {
            std::u16string text(length, u'a');
            if (at < length) text[at] = u'\r';
            if (at + 3 < length) text[at + 3] = u'\r';
            for (size_t from = 0; from <= length + 1; ++from) {
                size_t expected = npos;
                for (size_t i = from; i < length; ++i)
                    if (text[i] == u'\r') {
                        expected = i;
                        break;
                    }
                EXPECT_EQ(UnitSearch::FindUnit(text, from, u'\r'), expected)
                    << length << " " << at << " " << from;
                EXPECT_EQ(UnitSearch::FindUnit(std::string(text.begin(), text.end()), from, '\r'), expected)
                    << "bytes " << length << " " << at << " " << from;
            }
        }
    }
    EXPECT_EQ(UnitSearch::FindUnit(u"abcdefghijklmnopqrs\uFFFF", 0, u'\uFFFF'), 19u);
}

// Blanks before a unit at every place, from every start: the first other unit as a plain loop
// finds it.
TEST(UnitSearch, SkipUnitFindsTheFirstOtherUnit) {
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 16u, 19u, 24u}) {
        for (size_t at = 0; at <= length; ++at) {
            std::u16string text(length, u' ');
            if (at < length) text[at] = at % 2 == 0 ? u'x' : u'\u2020';
            if (at + 2 < length) text[at + 2] = u'y';
            for (size_t from = 0; from <= length + 1; ++from) {
                size_t expected = npos;
                for (size_t i = from; i < length; ++i)
                    if (text[i] != u' ') {
                        expected = i;
                        break;
                    }
                EXPECT_EQ(UnitSearch::SkipUnit(text, from, u' '), expected)
                    << length << " " << at << " " << from;
            }
        }
    }
}

// Two quotes in a row at every place, with lone quotes around them, from every start: the first
// pair as a plain loop finds it; a pair that begins before the start is no match.
TEST(UnitSearch, FindPairFindsTheFirstDoubledUnit) {
    for (size_t length : {0u, 1u, 2u, 8u, 9u, 10u, 16u, 17u, 18u, 25u, 33u}) {
        for (size_t at = 0; at <= length; ++at) {
            for (size_t lone = 0; lone < 4; ++lone) {
                std::u16string text(length, u'a');
                for (size_t i = lone; i < length; i += 3) text[i] = u'"';
                if (at + 1 < length) text[at] = text[at + 1] = u'"';
                for (size_t from = 0; from <= length + 1; ++from) {
                    size_t expected = npos;
                    for (size_t i = from; i + 1 < length; ++i)
                        if (text[i] == u'"' && text[i + 1] == u'"') {
                            expected = i;
                            break;
                        }
                    EXPECT_EQ(UnitSearch::FindPair(text, from, u'"'), expected)
                        << length << " " << at << " " << lone << " " << from;
                }
            }
        }
    }
}

TEST(UnitSearch, FindNonPrintableAsciiStopsAtControlsAndBeyondAscii) {
    for (char16_t mark :
         {u'\t', u'\r', u'\x1F', u'\x7F', u'\x80', u'\u00E9', u'\u3000', u'\uFFFF', u' ', u'~'}) {
        for (size_t length : {1u, 8u, 9u, 20u}) {
            for (size_t at = 0; at < length; ++at) {
                std::u16string text(length, u'x');
                text[at] = mark;
                const bool stops = mark < 0x20 || mark >= 0x80;
                EXPECT_EQ(UnitSearch::FindNonPrintableAscii(text, 0), stops ? at : npos)
                    << int(mark) << " " << length << " " << at;
                EXPECT_EQ(UnitSearch::FindNonPrintableAscii(text, at + 1), npos);
            }
        }
    }
    EXPECT_EQ(UnitSearch::FindNonPrintableAscii(u"", 0), npos);
}

// Every byte value at every place of texts up to three steps of thirty-two bytes long, from every
// start: the first byte from 0x80 on, as a plain loop finds it.
TEST(UnitSearch, FindNonAsciiFindsTheFirstByteBeyondAscii) {
    for (size_t length = 0; length <= 100; ++length) {
        for (int value = 0; value < 256; ++value) {
            for (size_t at = 0; at < std::max<size_t>(length, 1); ++at) {
                std::string text(length, 'x');
                for (size_t k = 0; k < length; ++k) text[k] = static_cast<char>(k % 128);
                if (at < length) text[at] = static_cast<char>(value);
                for (const size_t from : {size_t{0}, at, at + 1}) {
                    size_t expected = npos;
                    for (size_t k = from; k < length && expected == npos; ++k)
                        if (static_cast<unsigned char>(text[k]) >= 0x80) expected = k;
                    if (UnitSearch::FindNonAscii(text, from) != expected) {
                        ADD_FAILURE()
                            << "length " << length << ", byte " << value << " at " << at << " from " << from;
                        return;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace codrovan
