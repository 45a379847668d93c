// libFuzzer target: arbitrary bytes as a binary file whose version resource and image data the
// file table reads. Seed it with readers/binaries/fuzz/make-version-seeds.py.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/binaries/VersionResource.h"
#include "tables/Tables.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FileRecord file;
    VersionResource::ReadBinaryInfo(bytes, file);
    // The same bytes as a resource of their own.
    (void)VersionResource::ReadVersionTexts(bytes);
    return 0;
}
