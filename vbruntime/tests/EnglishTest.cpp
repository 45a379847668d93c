/*
 * Checks the spelling rules that build English plurals, counted nouns and third person verbs from
 * a base word. The rules look at the end of the text, so a phrase gets the ending on its last
 * word, and empty text stays empty.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "vbruntime/English.h"

namespace codrovan {
namespace {

TEST(English, Plural) {
    struct Case {
        const char16_t* noun;
        const char16_t* plural;
    };
    // A y after a consonant becomes ies, as in Libraries, but after a vowel it just takes an s, as
    // in days. The ending is recognised in either letter case, while the added letters are lower
    // case: CLASS gives CLASSes.
    for (const Case& c :
         {Case{u"file", u"files"}, Case{u"class", u"classes"}, Case{u"hero", u"heroes"},
          Case{u"match", u"matches"}, Case{u"dish", u"dishes"}, Case{u"Library", u"Libraries"},
          Case{u"day", u"days"}, Case{u"key", u"keys"}, Case{u"Namespace", u"Namespaces"},
          Case{u"box", u"boxs"}, Case{u"CLASS", u"CLASSes"}, Case{u"standard module", u"standard modules"},
          Case{u"", u""}, Case{u"month", u"months"}}) {
        EXPECT_EQ(English::Plural(c.noun), c.plural);
    }
}

TEST(English, CountNoun) {
    EXPECT_EQ(English::CountNoun(1, u"year"), u"1 year");
    // The singular is used for exactly 1, so both 0 and -1 take the plural.
    EXPECT_EQ(English::CountNoun(0, u"year"), u"0 years");
    EXPECT_EQ(English::CountNoun(12, u"class"), u"12 classes");
    EXPECT_EQ(English::CountNoun(-1, u"day"), u"-1 days");
    EXPECT_EQ(English::CountNoun(2, u"source file"), u"2 source files");
}

TEST(English, VerbThirdPerson) {
    // have is irregular; the others follow their ending, so carry changes its y and obey keeps it.
    for (const auto& [verb, singular] :
         std::initializer_list<std::pair<const char16_t*, const char16_t*>>{{u"have", u"has"},
                                                                            {u"declare", u"declares"},
                                                                            {u"pass", u"passes"},
                                                                            {u"carry", u"carries"},
                                                                            {u"obey", u"obeys"},
                                                                            {u"that exceed", u"that exceeds"},
                                                                            {u"", u""}}) {
        EXPECT_EQ(English::VerbThirdPerson(verb), singular);
    }
}

}  // namespace
}  // namespace codrovan
