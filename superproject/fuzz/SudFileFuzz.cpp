// libFuzzer target: arbitrary bytes as a super project data file (.sud files come from anywhere).
// Reading never holds more entries in a section than line 4 of the file announced, and a file
// refused at its header holds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "superproject/SudFile.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    fuzz::InstallSilentPrompts();
    const std::u16string path = fuzz::WriteScratch("input.sud", fuzz::Input(data, size).Rest());
    const SudData read = ReadSudFile(path);
    if (!read.accepted && (!read.files.empty() || !read.idents.empty() || !read.types.empty())) std::abort();
    if (!read.counts) {
        if (!read.files.empty() || !read.idents.empty() || !read.types.empty()) std::abort();
        return 0;
    }
    const std::vector<int32_t>& counts = *read.counts;
    size_t procs = 0;
    for (const SudData::File& file : read.files) procs += file.procs.size();
    const size_t found[] = {read.files.size(), procs, read.idents.size(), read.types.size()};
    for (size_t i = 0; i < 4; ++i)
        if (found[i] > 0 && static_cast<int64_t>(found[i]) > counts[i]) std::abort();
    return 0;
}
