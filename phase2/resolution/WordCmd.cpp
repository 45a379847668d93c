/*
 * Loads the list of command names once per object and marks the procedures of Word projects that
 * bear one of them. CheckWordCommands walks the procedure table and asks Find, which leaves the
 * name in sought_ for BinarySearch_Compare to read at each probe. The constructor does not sort,
 * so the search depends on the stored order.
 */
#include "phase2/resolution/WordCmd.h"

#include "phase2/resolution/VBARoutines.h"
#include "platform/CodePage.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "vbruntime/BinarySearcher.h"
#include "vbruntime/TextView.h"

namespace codrovan {

WordCmd::WordCmd() {
    const std::u16string text = TextView::Lower(CodePage::Decode(Resource(), CodePage::SystemAnsiCodePage()));
    size_t start = 0;
    // A last line without CR LF runs to the text's end, and a closing CR LF adds no empty entry.
    // For ab, CR LF, cd (6 characters) start goes 0, 4, 8 and two entries result.
    while (start < text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        commands_.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
}

int WordCmd::BinarySearch_Compare(int32_t index) const {
    const int result = commands_[static_cast<size_t>(index) - 1].compare(sought_);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// The caller must lower the name first, since entries compare by code unit and a capital letter
// would miss.
int32_t WordCmd::Find(std::u16string_view lowerName) {
    sought_ = lowerName;
    const BinarySearcher searcher([this](int32_t index) { return BinarySearch_Compare(index); });
    return searcher.BinarySearch(static_cast<int32_t>(commands_.size()));
}

void WordCmd::CheckWordCommands() {
    const FileTable& files = Files();
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (!files.IsValid(proc.FileNr) || !files[proc.FileNr].CodeParsed) continue;
        const int32_t projNr = files[proc.FileNr].ProjNr;
        const bool inWordProject =
            Projs().IsValid(projNr) && Projs()[projNr].VBA.Host == HostApplication::Word;
        // Macros live in standard modules and in the document's own module.
        const bool inMacroModule =
            modPhysModule::IsStandardModule(proc.VBModuleNr) || files[proc.FileNr].Kind == FileKind::Object;
        if (!inWordProject || !inMacroModule) continue;
        const std::u16string name = TextView::Lower(proc.Name);
        // Neither the scope nor the kind of procedure is asked here, unlike for Word's auto
        // macros.
        if (Find(name) != 0) {
            VBARoutines::MarkHostEntryPoint(procNr);
        } else if (name == u"main" && VBModules().IsValid(proc.VBModuleNr) &&
                   Find(TextView::Lower(VBModules()[proc.VBModuleNr].Name)) != 0) {
            // Main of a module named after a command runs that command.
            VBARoutines::MarkHostEntryPoint(procNr);
        }
    }
}

}  // namespace codrovan
