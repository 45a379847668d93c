#pragma once
// Default types of classic files: the DefInt, DefStr ... statements.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::DefType {

// For a Def statement with a known type keyword records its letter ranges as the file's default
// types and returns the keyword as written in the table ("DefInt"); empty otherwise.
std::u16string ParseDefStatement(std::u16string_view statement, int32_t fileNr);
// True when a Def statement of the file covers the first letter of the name.
bool HasDefType(std::u16string_view name, int32_t fileNr);
// The type that the file's Def statements give the name's first letter, else "Variant" in
// classic VB and "Object" in VB.NET.
std::u16string GetDefaultType(std::u16string_view name, int32_t fileNr);

}  // namespace codrovan::DefType
