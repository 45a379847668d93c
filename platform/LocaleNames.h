#pragma once
// Language names of Windows locale identifiers (LCIDs), as the locale's language item gives them
// ("English (United States)"). Linux has no such table: the locales that type libraries and
// resource files commonly carry are listed here; others have no name.
#include <cstdint>
#include <string>

namespace codrovan::LocaleNames {

// The language name of the locale; empty when it is not listed.
std::u16string LanguageName(uint32_t lcid);

}  // namespace codrovan::LocaleNames
