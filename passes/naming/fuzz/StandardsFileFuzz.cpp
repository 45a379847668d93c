// libFuzzer target: arbitrary bytes as a ".std" file. The standard is loaded (without warnings),
// prepared and asked about a few names; then it is exported and loaded again, which must give the
// same records and switches whenever its keys are ANSI text (and the defaults when it has none).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "passes/naming/Standards.h"
#include "platform/CodePage.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes = fuzz::Input(data, size).Rest();
    const std::u16string file = fuzz::WriteScratch("input.std", bytes);
    Standards standard;
    standard.Load(file, true, false);
    standard.Prepare();
    std::u16string valid;
    for (NameKind kind : {NameKind::Variable, NameKind::ObjectVariable, NameKind::Constant, NameKind::Control,
                          NameKind::Module, NameKind::TypeFieldOfEnum, NameKind::DeclareParameter})
        standard.CheckValid(kind, u"gCount%", NameScope::Global, true, u"String * 20", VBVersionCode::VB6,
                            valid);
    standard.GetValidMenuNames(u"mnuSave", u"mnuFile");

    bool ansi = true;
    for (int32_t nr = 1; nr <= standard.RecordCount(); ++nr) {
        const NamingRecord& record = standard.Record(nr);
        ansi = ansi && CodePage::CanEncode(record.Key + record.Prefixes + record.Suffixes, CodePage::kAnsi);
    }
    // Removed first, so that the export does not fill the Trash.
    const std::u16string exported = fuzz::Scratch().U16("exported.std");
    std::filesystem::remove(fuzz::Scratch().Native("exported.std"));
    standard.Save(exported, true);
    Standards again;
    again.Load(exported, true, false);
    // A standard without records is stored as none, and a "Rec" section without values loads the
    // defaults: what a file of damaged records only, or a standard whose records were all deleted,
    // comes back as.
    if (standard.RecordCount() == 0) {
        if (again.RecordCount() != Standards().RecordCount()) std::abort();
        return 0;
    }
    if (!ansi) return 0;
    bool same = again.RecordCount() == standard.RecordCount() && again.Switches == standard.Switches;
    for (int32_t nr = 1; same && nr <= standard.RecordCount(); ++nr) {
        const NamingRecord& a = standard.Record(nr);
        const NamingRecord& b = again.Record(nr);
        same = a.Key == b.Key && a.Kind == b.Kind && a.Prefixes == b.Prefixes && a.Suffixes == b.Suffixes &&
               a.BuiltIn == b.BuiltIn;
    }
    if (!same) std::abort();
    return 0;
}
