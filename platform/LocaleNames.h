#pragma once
// Language names of Windows locale identifiers (LCIDs), as the locale's language item gives them
// ("English (United States)"). Linux has no such table: the locales that type libraries and
// resource files commonly carry are listed here; others have no name.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::LocaleNames {

// The language name of the locale; empty when it is not listed.
std::u16string LanguageName(uint32_t lcid);

// The locale identifier of a POSIX locale name ("de_DE.UTF-8", "fr_FR@euro", "de"); a language
// without a listed territory takes its primary locale, an unknown name, "C" and "POSIX" give
// English (United States), 0x0409.
uint32_t LocaleIdOfName(std::string_view posixName);
// The locale identifier of the user's locale: LC_ALL, else LANG.
uint32_t SystemLocaleId();

}  // namespace codrovan::LocaleNames
