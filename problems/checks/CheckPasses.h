#pragma once
// The check families of the post-analysis detection and the one table that orders their passes.
// Each family sits in a file of its own; the passes read the analysis tables and add problems to
// the live problem store.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/IdentInfo.h"
#include "platform/QuilGauge.h"
#include "problems/store/Problems.h"

namespace codrovan::CheckPasses {

// Whether a release call of the release kind frees a handle of the handle kind.
using ReleaseFitsHandleHook = std::function<bool(int32_t releaseKind, int32_t handleKind)>;

// Passes and answers that other subsystems provide.
struct CheckHooks {
    // Rule 311 over the analysis' conditional-compilation constants.
    std::function<void()> CompCondGenerateProblems;
    // The naming-standard pass (rule 56).
    std::function<void(QuilGauge* gauge)> NamewardenCheckDazavaz;
    // A text when the form's tab order looks twisted; "" else.
    std::function<std::u16string(int32_t fileNr)> CheckTabOrder;
    // The build configuration chosen for the analysis; "" when none.
    std::function<std::u16string()> BuildConfiguration;
    // The names of the projects that include the file without using it (ProjectsNotUsingFile
    // over the file dependencies of the analysis).
    std::function<std::u16string(int32_t fileNr)> ProjectsNotUsingFile;
    // The API-handle analysis' release table.
    ReleaseFitsHandleHook ReleaseFitsHandle;
};

// The passes in the order they run; every hook must be set.
std::vector<DetectionPass> Table(CheckHooks hooks);

// ---- Projects and files
void CheckDazavazs(std::u16string_view buildConfiguration);
void CheckMissingFiles();
// The projects that include the file without using it, joined by ", "; "" when none.
std::u16string ProjectsNotUsingFile(int32_t fileNr);
void CheckFiles(
    const std::function<std::u16string(int32_t fileNr)>& checkTabOrder,
    const std::function<std::u16string(int32_t fileNr)>& projectsNotUsingFile = ProjectsNotUsingFile);
void CheckSeveralModulesPerFile();

// ---- Controls, menus and access keys
void CheckControls(QuilGauge* gauge);
// Walks the menu items from startIndex; returns the number of submenu levels checked.
int32_t CheckMenuHotkeys(int32_t startIndex);
void CheckControlHotkeys();
// controlList: Ctrl numbers in file order.
void ReportHotkeyConflicts(const std::vector<int32_t>& controlList, bool isMenuLevel);
// Whether a font is a TrueType or OpenType font a VB.NET form can use.
bool IsTrueTypeFont(std::u16string_view fontName);

// ---- Variables, constants and parameters
// Ident, then LocalIdent; advances the gauge by 256 per 256 entries and the rest per table.
void CheckVariables(QuilGauge* gauge);
// Whether rule 16 (short name) is raised for the local or parameter, by the current filter's
// limit and flag (the flag exempts one-letter For index variables).
bool IsShortNamedLocalIdent(int32_t localIdentNr);
// Rule 282 when a constant's decimal value is a cut-off copy of a well-known constant.
void CheckConstantValue(ConstInfo& constant);

// ---- Types and Enums
void CheckStructs();

// ---- Metric limits and clearing
void CheckMetricLimits();
void CheckResourceRelease(const ReleaseFitsHandleHook& releaseFitsHandle);

// ---- References
void CheckReferences();
ProblemRefType RefTypeOfTargetKind(int32_t targetKind);

}  // namespace codrovan::CheckPasses
