/*
 * Recognises the SLTG signature but decodes nothing behind it: `Read` throws error 321 whatever
 * the bytes, without touching the library passed in.
 */
#include "readers/binaries/SLTGReader.h"

#include "readers/binaries/ByteView.h"

namespace codrovan::SLTGReader {

namespace {
constexpr uint32_t kMagic = 0x47544C53;  // "SLTG"
}

bool IsSLTG(std::string_view bytes) {
    ByteView file(bytes);
    return file.Contains(0, 8) && file.U32(0) == kMagic;
}

void Read(std::string_view, TypeLibrary&) {
    throw VBError(321, "TypeLibrary.Read", "Invalid file format: SLTG type libraries are not read");
}

}  // namespace codrovan::SLTGReader
