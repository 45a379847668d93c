#include <gtest/gtest.h>

#include <string>

#include "common/UnitSearch.h"

namespace codrovan {
namespace {

using UnitSearch::FindAnyOf3;
constexpr size_t npos = std::u16string_view::npos;

// Every position of each of the three units, in texts shorter and longer than a block of eight,
// from every start: the first match as a plain loop finds it.
TEST(UnitSearch, FindAnyOf3FindsTheFirstOfThreeUnits) {
    for (size_t length : {0u, 5u, 8u, 13u, 16u, 31u}) {
        for (size_t at = 0; at <= length; ++at) {
            for (char16_t mark : {u'"', u'\'', u':', u'x'}) {
                std::u16string text(length, u'a');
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
                }
            }
        }
    }
    EXPECT_EQ(FindAnyOf3(u"abcdefghij\u1234k", 0, u'\u1234', u'\u1234', u'\u1234'), 10u);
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
            }
        }
    }
    EXPECT_EQ(UnitSearch::FindUnit(u"abcdefghijklmnopqrs\uFFFF", 0, u'\uFFFF'), 19u);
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

}  // namespace
}  // namespace codrovan
