// libFuzzer target: arbitrary bytes as an INI file (a problem filter or naming standard from
// anywhere). The first of equal keys a section lists must read back with the value listed, and
// the file written from it must list the same keys again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "testsupport/FuzzSupport.h"
#include "vbruntime/Profile32INI.h"
#include "vbruntime/TextView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::u16string path = fuzz::WriteScratch("input.ini", fuzz::Input(data, size).Rest());
    Profile32INI::IniDocument ini = Profile32INI::IniDocument::Load(path);
    const auto values = ini.Section(u"Filter");
    for (size_t i = 0; i < values.size(); ++i) {
        bool first = true;
        for (size_t j = 0; j < i && first; ++j)
            first = !TextView::EqualsNoCase(values[j].first, values[i].first);
        const std::u16string* found = ini.Find(u"filter", values[i].first);
        if (first && (found == nullptr || *found != values[i].second)) std::abort();
    }
    ini.Find(u"Codrovan problem filter", u"Version");
    try {
        ini.Save(path);
    } catch (...) {
        return 0;
    }
    const auto reread = Profile32INI::IniDocument::Load(path).Section(u"Filter");
    if (reread.size() != values.size()) std::abort();
    for (size_t i = 0; i < values.size(); ++i)
        if (TextView::CompareNoCase(reread[i].first, values[i].first) != 0) std::abort();
    return 0;
}
