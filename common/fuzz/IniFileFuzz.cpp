// libFuzzer target: arbitrary bytes as an INI file (a problem filter file from anywhere). Every
// key a section lists must read back with the value listed, and the file written from it must
// list the same keys again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/IniFile.h"
#include "common/TextView.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    const std::u16string path = fuzz::WriteScratch("input.ini", fuzz::Input(data, size).Rest());
    IniFile ini = IniFile::Load(path);
    const auto values = ini.Section(u"Filter");
    for (const auto& [key, value] : values)
        if (ini.Get(u"filter", key) != value) std::abort();
    ini.Get(u"Codrovan problem filter", u"Version");
    try {
        ini.Save(path);
    } catch (...) {
        return 0;
    }
    const auto reread = IniFile::Load(path).Section(u"Filter");
    if (reread.size() != values.size()) std::abort();
    for (size_t i = 0; i < values.size(); ++i)
        if (TextView::CompareNoCase(reread[i].first, values[i].first) != 0) std::abort();
    return 0;
}
