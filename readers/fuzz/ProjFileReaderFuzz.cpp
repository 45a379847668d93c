// libFuzzer target: arbitrary bytes as a project file (the first byte chooses the extension)
// through the project file reader, silently and with file-level data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Utf.h"
#include "readers/ProjFileReader.h"

namespace {

class Sink : public codrovan::ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string&, codrovan::FileKind, const std::u16string&, const std::u16string&,
                   const std::u16string&, bool, const std::u16string&, const std::u16string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    static const char* const extensions[] = {"vbp", "mak", "vbproj", "vbdproj", "ebp"};
    static const std::string folder = [] {
        char pattern[] = "/tmp/projfuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    const std::string path = folder + "/Project." + extensions[size > 0 ? data[0] % 5 : 0];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (size > 1)
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    Sink sink;
    DefaultLibraryServices libraries;
    ProjFileReader reader(sink, libraries);
    reader.Read(FromUtf8(path), true, false);
    return 0;
}
