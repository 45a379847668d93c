#include "database/CodeAtLine.h"

#include <algorithm>
#include <vector>

#include "database/Tables.h"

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

}  // namespace codrovan::DazavazMainModule
