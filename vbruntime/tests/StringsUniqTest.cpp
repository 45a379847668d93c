/*
 * Checks a set of strings that numbers each one from 1 when it is first stored and by default
 * ignores case. The case setting belongs to each set and can change while strings are held, which
 * alters what Find answers but not the numbers. Join adds the strings of another set under the
 * receiver's own rule.
 */
#include <gtest/gtest.h>

#include "vbruntime/StringsUniq.h"

namespace codrovan {
namespace {

TEST(StringsUniq, StoresEachStringOnceWithoutRegardToCase) {
    StringsUniq s;
    EXPECT_FALSE(s.CaseSensitive());
    EXPECT_EQ(s.Store(u"Form1"), 1);
    EXPECT_EQ(s.Store(u"Module1"), 2);
    EXPECT_EQ(s.Store(u"FORM1"), 1);
    EXPECT_EQ(s.Store(u"\u00c4nderung"), 3);
    // Case is ignored beyond ASCII as well: the capital and small a with two dots count as the
    // same letter.
    EXPECT_EQ(s.Store(u"\u00e4NDERUNG"), 3);
    EXPECT_EQ(s.Store(u""), 4);
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Find(u"module1"), 2);
    EXPECT_EQ(s.Find(u"Module"), 0);
    EXPECT_EQ(s.Item(1), u"Form1");  // the first stored form
    // A number past the end is answered without an exception, unlike StringList::Item, which
    // throws.
    EXPECT_EQ(s.Item(9), u"");
    EXPECT_EQ(s.GetUnsortedList(),
              (std::vector<std::u16string>{u"Form1", u"Module1", u"\u00c4nderung", u""}));
}

TEST(StringsUniq, CaseSensitiveSetsKeepEveryForm) {
    StringsUniq s;
    s.SetCaseSensitive(true);
    EXPECT_EQ(s.Store(u"a"), 1);
    EXPECT_EQ(s.Store(u"A"), 2);
    EXPECT_EQ(s.Find(u"A"), 2);
    EXPECT_EQ(s.GetSortedList(), (std::vector<std::u16string>{u"A", u"a"}));
    StringsUniq copy = s;  // copies keep working on their own
    s.SetCaseSensitive(false);
    // With case ignored again, "a" and "A" are the same text, and the one stored first, number 1,
    // is found.
    EXPECT_EQ(s.Find(u"A"), 1);
    // The copy keeps its own setting and strings, so it still tells "A" from "a" and gives "b" the
    // number 3.
    EXPECT_EQ(copy.Find(u"A"), 2);
    EXPECT_EQ(copy.Store(u"b"), 3);
}

TEST(StringsUniq, JoinsAndSorts) {
    StringsUniq a, b;
    for (auto t : {u"delta", u"Alpha", u"charlie"}) a.Store(t);
    for (auto t : {u"ALPHA", u"bravo", u"Echo"}) b.Store(t);
    // "ALPHA" is already present as "Alpha", so just "bravo" and "Echo" are new and get the
    // numbers 4 and 5.
    a.Join(b);
    EXPECT_EQ(a.Count(), 5);
    EXPECT_EQ(a.Find(u"bravo"), 4);
    EXPECT_EQ(a.GetSortedList(),
              (std::vector<std::u16string>{u"Alpha", u"bravo", u"charlie", u"delta", u"Echo"}));
    a.Join(a);
    EXPECT_EQ(a.Count(), 5);
}

TEST(StringsUniq, ManyStrings) {
    StringsUniq s;
    // 26 letters times 50 tail lengths make 1300 different strings, after which the sequence
    // repeats; the remaining stores must add nothing.
    for (int i = 0; i < 100000; ++i)
        s.Store(u"Ident" + std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(i / 26 % 50, u'x'));
    EXPECT_EQ(s.Count(), 26 * 50);
    // The second string stored has the letter b and an empty tail, "Identb", so it holds number 2.
    EXPECT_EQ(s.Find(u"IDENTB"), 2);
}

}  // namespace
}  // namespace codrovan
