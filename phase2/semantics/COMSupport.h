#pragma once
// Rules about COM type libraries and class registration: type library version numbers as the
// registry writes them (major.minor, each in hexadecimal), locale names, the library class a
// source module is built on, the Basic run-time library a library module belongs to, and the
// analysed class a CreateObject/GetObject programmatic identifier names.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::COMSupport {

// Major and minor of "1.a" are 1 and 10; any text that is no version gives 0 and 0.
void ParseTypeLibVersion(std::u16string_view text, int16_t& major, int16_t& minor);
// -1, 0 or 1; two texts that are no version are equal.
int32_t CompareTypeLibVersions(std::u16string_view a, std::u16string_view b);
// (1, 10) gives "1.A".
std::u16string FormatTypeLibVersion(int16_t major, int16_t minor);
// "Neutral" for 0; the language name of the locale; empty when the locale cannot be named.
std::u16string GetLocaleName(int32_t lcid);
// The logical module of the class of that name in a type library with that identifier whose file
// belongs to the project; 0 when none.
int32_t FindLibraryClassModule(int32_t projNr, std::u16string_view libId, std::u16string_view className);
// The Basic run-time version of the outermost library module of the physical module, 0 for any
// other library.
int32_t GetVBRuntimeLibVersion(int32_t vbModuleNr);
// The physical module of the analysed class that the programmatic identifier names, or 0.
int32_t ResolveProgID(std::u16string_view progId);

}  // namespace codrovan::COMSupport
