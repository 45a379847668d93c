// libFuzzer target: arbitrary bytes as a problem filter file (".flt") imported into the settings,
// then made the current filter, which reads the stored filter back. The settings of the import
// live in the scratch folder and are emptied before every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "passes/problems/Problems.h"
#include "platform/SettingsStore.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const bool installed = [] {
        // Before the settings store opens: imports write into settings, never into the user's.
        fuzz::Scratch().MakeDir("config");
        ::setenv("XDG_CONFIG_HOME", fuzz::Scratch().Native("config").c_str(), 1);
        return true;
    }();
    (void)installed;
    const std::u16string path = fuzz::WriteScratch("Input.flt", fuzz::Input(data, size).Rest());
    SettingsStore::Instance().DeleteSection(u"Options\\Problems");
    Problems problems;
    const int32_t imported = problems.FilterImport(path);
    if (imported <= 0) return 0;
    if (imported > problems.FilterCount()) std::abort();
    problems.CurFilter(imported);
    return 0;
}
