#include "tables/CodeAtLine.h"

#include <algorithm>
#include <vector>

#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan::DazavazMainModule {

void FindCodeAtLine(int32_t fileNr, int32_t lineNr, int32_t& kind, int32_t& number, int32_t startProcNr) {
    kind = 1;
    number = fileNr;
    if (!Files().IsValid(fileNr) || Files()[fileNr].IsBinary) return;
    const auto& procs = Procs();
    // Only the file's own procedures: the problem list and the report ask once per problem, and a
    // walk over the whole table each time made large analyses crawl.
    const std::vector<int32_t>& ofFile = procs.ProcsOfFile(fileNr);
    for (auto it = std::lower_bound(ofFile.begin(), ofFile.end(), std::max(startProcNr, 1));
         it != ofFile.end(); ++it) {
        const int32_t p = *it;
        const ProcRecord& proc = procs[p];
        if (proc.FileNr != fileNr || lineNr < proc.FirstLine || lineNr > proc.LastLine) continue;
        kind = 3;
        number = p;
        // A declarations section spans the module's head; a procedure inside it is the better answer.
        if (!proc.IsDeclarations) return;
    }
    if (kind == 3) return;
    const auto found = VBModules().ModulesOfFile.find(fileNr);
    if (found == VBModules().ModulesOfFile.end()) return;
    for (const int32_t m : found->second) {
        const VBModuleRecord& module = VBModules()[m];
        if (lineNr >= module.FirstLine && lineNr <= module.LastLine) {
            kind = 2;
            number = m;
        }
    }
}

int32_t RelativeLineNr(int32_t lineNr, int32_t viewType, int32_t number) {
    switch (viewType) {
        case 1:
            return lineNr;
        case 2:
            if (!VBModules().IsValid(number)) return 0;
            return lineNr - VBModules()[number].FirstLine + 1;
        case 3: {
            if (!Procs().IsValid(number)) return 0;
            const ProcRecord& proc = Procs()[number];
            if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) return 0;
            return lineNr - proc.FirstLine + 1;
        }
        default:
            return 0;
    }
}

std::u16string GetLocationText(int32_t number, int32_t viewType) {
    switch (viewType) {
        case 1: {
            if (!Files().IsValid(number)) return {};
            std::u16string text = Filename::GetName(Files()[number].Path);
            const std::u16string display = FileModule::GetDisplayName(number);
            if (!TextView::EqualsNoCase(text, display)) text += u'\t' + display;
            return text;
        }
        case 2:
            if (!VBModules().IsValid(number)) return {};
            return modVBModule::VBModuleQualifiedName(number) + u'\t' +
                   FileModule::GetDisplayName(VBModules()[number].File);
        case 3: {
            if (!Procs().IsValid(number)) return {};
            const ProcRecord& proc = Procs()[number];
            return ProcModule::GetDisplayName(number, false, false) + u'\t' +
                   modVBModule::ModuleDisplayName(proc.FileNr, proc.VBModuleNr);
        }
        default:
            return {};
    }
}

}  // namespace codrovan::DazavazMainModule
