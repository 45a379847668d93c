#pragma once
// The check families of the post-analysis detection and the one table that orders their passes.
// Each family sits in a file of its own; the passes read the analysis tables and add problems to
// the live problem store.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "platform/QuilGauge.h"
#include "tables/IdentInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"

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
    // A procedure named like an event handler of an object that is no longer there.
    std::function<bool(int32_t procNr)> IsOrphanedEventHandler;
    // The API table says the function a Declare names returns a value.
    std::function<bool(int32_t procNr)> APIDeclareIsFunction;
    // The user chose to analyse the libraries that Declare statements name.
    std::function<bool()> AnalyzeDeclaredDLLs;
    // Builds the call graph and its cycles (once per problem store).
    std::function<std::unique_ptr<RecursionTrigger>()> CreateRecursionAnalyzer;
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
// ---- Modules and classes
// ignoreCommented: rule 3's flag, a module holding comments is not empty.
void CheckModules(bool ignoreCommented);
void CheckClasses();
// The member's declared scope reaches beyond what its container lets through, and the member
// names its scope itself.
bool IsScopeBeyondContainer(ScopeLevel containerScope, ScopeLevel memberScope,
                            std::u16string_view modifierLetters);

// ---- Procedures
// The current filter's flags that the procedure checks follow.
struct ProcedureCheckFlags {
    // Rule 1's flag: a classic property accessor is dead only when all its accessors are.
    bool WholePropertyDead = false;
    // Rule 3's flag: a procedure holding comments is not empty.
    bool IgnoreCommented = false;
};
void CheckProcedures(QuilGauge* gauge, const CheckHooks& hooks, ProcedureCheckFlags flags);
// Rules 1, 2 and 130 of one procedure.
void CheckDeadProcedure(int32_t procNr, int32_t lineNr, bool wholePropertyDead);
class ExposedScopes;
// accessors, when given, answers the property accessors of the checks' procedures.
void CheckProcedureRules(int32_t procNr, const CheckHooks& hooks, ProcedureCheckFlags flags,
                         std::vector<bool>& propertyHandled, ExposedScopes& exposed,
                         ProcModule::PropertyAccessorMemo* accessors = nullptr);
void CheckDeclares(const std::function<bool(int32_t procNr)>& apiIsFunction);
void CheckSharedExpected();

// ---- Excess scope (classic code only)
void CheckProcedureScope();
void CheckVariableScope();
void CheckStructScope();

// ---- References
void CheckReferences();
ProblemRefType RefTypeOfTargetKind(int32_t targetKind);

}  // namespace codrovan::CheckPasses
