// libFuzzer target: arbitrary bytes as a project file (the first byte chooses the extension)
// through the project file reader, silently and with file-level data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "readers/projects/ProjFileReader.h"
#include "testsupport/FuzzSupport.h"

namespace {

class Sink : public codrovan::ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string&, codrovan::FileKind, const std::u16string&, const std::u16string&,
                   const std::u16string&, bool, const std::u16string&, const std::u16string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const char* const extensions[] = {"vbp", "mak", "vbproj", "vbdproj", "ebp"};
    fuzz::Input input(data, size);
    const std::string name = std::string("Project.") + extensions[input.Byte() % 5];
    const std::u16string path = fuzz::WriteScratch(name, input.Rest());
    Sink sink;
    DefaultLibraryServices libraries;
    ProjFileReader reader(sink, libraries);
    reader.Read(path, true, false);
    return 0;
}
