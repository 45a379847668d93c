// Project-level rules and missing code files, found before the filter is known.
#include <string>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

// The names VB gives new projects, "Project1" to "Project9", compared as Like does: with case.
bool IsDefaultDazavazName(std::u16string_view name) {
    return name.size() == 8 && name.starts_with(u"Project") && name[7] >= u'1' && name[7] <= u'9';
}

}  // namespace

void CheckDazavazs(std::u16string_view buildConfiguration) {
    const std::u16string cfg =
        buildConfiguration.empty() ? u"" : u"Config=" + std::u16string(buildConfiguration);
    const ProjTable& projs = Projs();
    for (int32_t projNr = 1; projNr <= projs.Count(); ++projNr) {
        const ProjRecord& proj = projs[projNr];
        auto add = [&](int32_t kind, std::u16string_view text) {
            AddProblem(kind, proj.ProjFileNr, 0, 0, projNr, ProblemRefType::Project, 0, text);
        };
        if (IsClassicVersion(proj.VBVersion)) {
            if (proj.IsAddIn) add(Rules::AddInModelChanged, u"");
            if (proj.VBVersion == VBVersionCode::VB3 || proj.VBVersion == VBVersionCode::VB4)
                add(Rules::OldVBProject, u"");
            else if (proj.VBVersion == VBVersionCode::VB5)
                add(Rules::VB5Project, u"");
            const bool defaultName =
                proj.VBA.IsVBA ? proj.Name == u"VBAProject" : IsDefaultDazavazName(proj.Name);
            if (defaultName) RaiseDefaultName({proj.ProjFileNr, 0, 0, projNr, ProblemRefType::Project, 0});
        }
        if (ProjModule::IsLibraryDazavaz(projNr) &&
            (proj.BaseAddress == 0 || proj.BaseAddress == ProjModule::DefaultBaseAddress(projNr)))
            add(Rules::BaseAddressUnoptimal, cfg);
        // The two low bits: p-code, or native code without optimisation.
        if ((proj.Optimization & 3) != 0) add(Rules::CompilationUnoptimized, cfg);
    }
}

void CheckMissingFiles() {
    const FileTable& files = Files();
    for (int32_t fileNr = 1; fileNr <= files.Count(); ++fileNr) {
        const FileRecord& file = files[fileNr];
        if (!file.Missing || !FileModule::IsCodeKind(file.Kind)) continue;
        // A generated file that is missing comes back when the project is built.
        const bool generated = file.IsGenerated && TextView::EndsWithNoCase(file.Path, u".g.vb");
        AddFileProblem(generated ? Rules::FileNotFoundRebuild : Rules::FileNotFound, fileNr, 0);
    }
}

}  // namespace codrovan::CheckPasses
