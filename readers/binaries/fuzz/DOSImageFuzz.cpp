// libFuzzer target: arbitrary bytes as an executable file. Everything the header reader offers is
// asked of them, and the file table's reader of binaries fills a record from them. Seeded with
// the crafted headers of readers/binaries/tests/fixtures/exe and a PE image.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/binaries/DOSImage.h"
#include "readers/binaries/VersionResource.h"
#include "tables/Tables.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DOSImage image;
    image.LoadBytes(bytes);
    (void)image.Typename();
    (void)image.MachineName();
    (void)image.SubSystemWithVersion();
    (void)image.ImageVer();
    (void)image.ImageBaseHex();
    (void)image.TimeStamp();
    std::vector<std::array<std::u16string, 3>> functions;
    int32_t count = 0;
    image.EnumerateExportedFunctions(functions, count);
    int32_t position = 0;
    image.GetWin16ResourceInfo(position);
    FileRecord file;
    VersionResource::ReadBinaryInfo(bytes, file);
    return 0;
}
