#include "database/ANALYSIS2.h"

#include "database/FileModule.h"
#include "database/LocalIdentMod.h"
#include "database/TextHelpers.h"
#include "database/Types.h"

namespace codrovan::ANALYSIS2 {

int32_t AddProc() {
    return Procs().Append();
}

int32_t AddProcedure(std::u16string_view declText, std::u16string_view name, ScopeLevel defaultScope,
                     bool isFunction, int32_t vbModuleNr, std::u16string_view modifiers, int32_t lineNr,
                     bool isEvent, bool isDeclare, bool isDllImport) {
    int32_t nr = AddProc();
    {
        ProcRecord& rec = Procs()[nr];
        std::u16string trimmed = dbtext::Trim(name);
        if (!trimmed.empty() &&
            std::u16string_view(u"!#$%&@^").find(trimmed.back()) != std::u16string_view::npos) {
            rec.TypeChar = std::u16string(1, trimmed.back());
            trimmed.pop_back();
        }
        rec.Name = std::move(trimmed);
        rec.Scope = Types::GetScope(modifiers, defaultScope);
        rec.IsEvent = isEvent;
        rec.IsFunction = isFunction;
        rec.IsDeclare = isDeclare;
        rec.IsDllImport = isDllImport;
        rec.VBModuleNr = vbModuleNr;
        if (VBModules().IsValid(vbModuleNr)) {
            VBModuleRecord& module = VBModules()[vbModuleNr];
            ++module.ProcEntryCount;
            rec.FileNr = module.File;
        }
        rec.Modifiers = std::u16string(modifiers);
    }
    LocalIdentMod::ParseParameterList(declText, nr, lineNr, false);
    std::u16string_view rest = dbtext::SkipLeadingParentheses(declText);
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    if (rest.size() >= 3 && dbtext::StartsWithNoCase(rest, u"as ")) {
        size_t b = 3;
        while (b < rest.size() && rest[b] == u' ') ++b;
        Procs()[nr].ReturnType = std::u16string(rest.substr(b));
    }
    return nr;
}

int32_t AddDeclareLibrary(std::u16string_view dllName, int32_t, int32_t, int32_t, int32_t) {
    const std::u16string name = dbtext::Trim(dllName);
    if (name.empty()) return 0;
    // Libraries are not looked for on disk here: the name as written identifies the entry.
    if (const int32_t known = FileModule::FindFile(name, true); known != 0) return known;
    return FileModule::AddFile(name, FileKind::LibraryDeclared);
}

}  // namespace codrovan::ANALYSIS2
