#pragma once
// English words for counts in report texts ("1 file", "3 classes", "2 libraries").
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::English {

// The noun's plural: "es" after a final "o", "s", "ch" or "sh"; "ies" for a final "y" after a
// consonant; else "s". The ending is compared without case and the suffix written in small letters.
std::u16string Plural(std::u16string_view noun);

// The count, a blank and the noun, plural unless the count is 1 ("1 year", "0 years", "5 boxes").
std::u16string CountNoun(int64_t count, std::u16string_view noun);

// The verb (or phrase ending in one) for a singular subject: "have" "has", a final "s" takes "es",
// a final "y" after a consonant becomes "ies", any other verb takes "s"; empty stays empty.
std::u16string VerbThirdPerson(std::u16string_view verb);

}  // namespace codrovan::English
