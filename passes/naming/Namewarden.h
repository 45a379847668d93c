#pragma once
// The naming module: the check pass that tests every name of a finished analysis against the
// selected naming standard (each failing name becomes a problem whose text lists its valid
// forms), the naming command of the main window, which stored standard is selected, deleting a
// stored standard, and the note that a standard was saved. Stored standards live in the settings
// below "Options\Namewarden\Standards", one section per standard.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "passes/naming/Standards.h"
#include "tables/Tables.h"

namespace codrovan {

class ProblemStore;
class QuilGauge;

// What the naming command needs of the program around it: the standard selector, the problem
// panel and problem detection. The main window implements it; tests script it.
class NamewardenHost {
  public:
    virtual ~NamewardenHost() = default;
    // Shows the selector with the selected standard; the chosen standard's name, or empty when the
    // user closed it without choosing.
    virtual std::u16string SelectStandard(std::u16string_view selected) = 0;
    virtual bool ProblemStoreExists() = 0;
    // Whether the naming rule is enabled in the current problem filter.
    virtual bool NamewardenEnabled() = 0;
    // Opens the problem options of the problem panel.
    virtual void ShowProblemOptions() = 0;
    // Whether an analysis is complete.
    virtual bool AnalysisComplete() = 0;
    virtual void ShowHourglass() = 0;
    virtual void RestoreMousePointer() = 0;
    // Runs problem detection again and applies the filter again.
    virtual void ReGenerate() = 0;
    // Refills the problem panel.
    virtual void PopulateProblems() = 0;
    // Refreshes the code view's links.
    virtual void UpdateHypertext() = 0;
};

namespace Namewarden {

// The name of the selected standard; "Default" when none was chosen.
std::u16string GetSelectedStandard();
void SetSelectedStandard(std::u16string_view name);

// The settings section of the stored standard of that name; empty for an empty name. A name is
// one key below "Standards" whatever it holds: a "\" in it does not address another section.
std::u16string StandardSection(std::u16string_view name);

// Removes exactly that stored standard (its sections and its entry in the list of stored
// standards); errors are ignored, and an empty name removes nothing.
void DeleteStandard(std::u16string_view name);

// Told by SaveToRegistry that a standard was saved: the naming command notes an edit of the
// standard selected when it started. The hook lets a test watch the saves; the program sets none.
void NoteStandardSaved(const Standards& standard);
void SetStandardSavedHook(std::function<void(const Standards&)> hook);

// ---- The check pass
// True while CheckDazavaz runs; the main window refuses the naming command meanwhile.
bool IsRunning();
// Tests every name of the analysis against the selected standard and adds the failures to the
// problem store. The gauge (or none) advances by the procedure, control, identifier, local
// identifier, file and struct counts. An error ends the sub-pass it happened in; the next runs.
void CheckDazavaz(ProblemStore& problems, QuilGauge* gauge);
NameScope GetNameScope(ScopeLevel scopeLevel, int32_t vbModuleNr);
// Refines the kind and type name of a variable from its type reference: a .NET Structure, a Type,
// an Enum or an alias.
void GetIdentTypeKind(int32_t typeRefKind, int32_t typeRefNr, std::u16string& typeName, NameKind& kind);
// The sub-passes over a prepared standard.
void CheckProcNames(const Standards& standard, ProblemStore& problems, QuilGauge* gauge);
void CheckControlNames(const Standards& standard, ProblemStore& problems, QuilGauge* gauge);
void CheckIdents(const Standards& standard, ProblemStore& problems, QuilGauge* gauge);
void CheckLocalIdents(const Standards& standard, ProblemStore& problems, QuilGauge* gauge);
void CheckModuleNames(const Standards& standard, ProblemStore& problems);
void CheckStructNames(const Standards& standard, ProblemStore& problems);

// ---- The naming command
// Lets the user pick a standard and runs problem detection again after a change; True when the
// user chose a standard. With askEnable, offers to enable the naming rule when it is off.
bool ShowNamewarden(NamewardenHost& host, bool askEnable);
// The selected standard's name when the command began; the selector's Rename keeps it current.
std::u16string SelectedAtStart();
void SetSelectedAtStart(std::u16string_view name);

// The texts of the feature's about box.
inline constexpr std::u16string_view kAboutTitle = u"Namewarden";
inline constexpr std::u16string_view kAboutDescription =
    u"Namewarden controls that all names in a project adhere to your naming standards. It works with the "
    u"problem detection feature in Codrovan. You can enable it from Problem Options.";

}  // namespace Namewarden
}  // namespace codrovan
