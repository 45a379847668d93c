#pragma once
// Reader of the MSFT type library format (the format of current type library compilers): a
// header, the offsets of the type infos, a directory of fifteen segments (type infos, imports,
// references, GUIDs, names, strings, type and array descriptors, custom data) and, at the end,
// the member records of each type info.
#include <string_view>

#include "readers/binaries/TypeLibrary.h"

namespace codrovan::MSFTReader {

// True when the bytes begin with the MSFT signature.
bool IsMSFT(std::string_view bytes);
// Fills `library` from the bytes; throws VBError as TypeLibrary::Read describes. A member whose
// record cannot be read is left out and counted in SkippedMembers.
void Read(std::string_view bytes, TypeLibrary& library);

}  // namespace codrovan::MSFTReader
