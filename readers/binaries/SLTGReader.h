#pragma once
// Reader of the older SLTG type library format (the format of the first type library compilers,
// still found inside some system DLLs).
#include <string_view>

#include "readers/binaries/TypeLibrary.h"

namespace codrovan::SLTGReader {

// True when the bytes begin with the SLTG signature.
bool IsSLTG(std::string_view bytes);
// Fills `library` from the bytes; throws VBError as TypeLibrary::Read describes.
void Read(std::string_view bytes, TypeLibrary& library);

}  // namespace codrovan::SLTGReader
