#pragma once
// The global name lookup table that phase 2 asks for every word, and the keywords and built-in
// names it holds: a word is a keyword when the table has it in scope 1 at location 0 with the
// keyword result type; the entry's number is the keyword number.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "phase2/resolution/NameLookUp.h"
#include "tables/Tables.h"

namespace codrovan {

namespace modPhase2LookUp {

// The result type of keywords and built-in names, and the scope that holds them (location 0).
constexpr int16_t kKeywordResultType = 256;
constexpr int16_t kKeywordScope = 1;

// The location in the names other projects expose (scope 3) that every project also reads: the
// namespaces outside any other are entered there once, not at each project. Number 0 names no
// project.
constexpr int32_t kEveryProjectLocation = 0;

// The global table; nullptr before the first build and after the analysis is emptied.
NameLookUp* GlobalNameLookUp();
// A new, empty table replaces the global one (the replaced table deletes its run files).
NameLookUp& NewGlobalNameLookUp();
void ReleaseGlobalNameLookUp();
// The global table becomes a new, empty and sorted one: what phase 2 may ask after a build that
// was stopped half-way.
void ResetNameLookUp();

// The keyword table in its fixed order, then "activeform", "forms" and, in .NET projects,
// "ctype", "directcast" and "trycast" at every project (scope 3). Adds to the global table.
void AddKeywords();
// AddName(name, 0, 1, 256, number) on the global table.
void AddKeyword(std::u16string_view name, int32_t number);
// AddKeyword for every name, in order.
void AddKeywordGroup(int32_t number, std::span<const std::u16string_view> names);

// What a build of the table needs of the analysis around it.
struct Phase2LookUpOptions {
    // The setting "IgnoreLateBound" of section "Options": no late-bound member names.
    bool IgnoreLateBound = false;
    // The analysis' stop request, asked between the steps of a build; none: never stop.
    std::function<bool()> StopRequested;
    // Ask every project about every file, instead of only those that hold the file or reference
    // a project holding it: the same table, built the long way, which tests compare.
    bool AskEveryProject = false;
    // Whether a name of a library member (one without parsed source) is written in the analysed
    // files; none: every library member is named. Only a word of those files is looked up, and
    // inherited, overridden and implemented members are found in their modules' lists, so a
    // library member (procedure or variable) no file names enters no name of the table: not its
    // module's, nor the late-bound names once per project that sees its library.
    std::function<bool(std::u16string_view)> LibraryNameWritten;
};

// The late-bound member names (scope 2, in the final build only) stand once for each member, not
// once for each project that reaches it: the location of such an entry is the number of a group of
// the projects that reach the member, and the table's location set of a project (LocationSet)
// marks the groups it is in. The candidates of the table's current name that code of the project
// reaches, of a required type (as LookUpAll's), go to candidates in the order the final build adds
// them: procedures, then variables, then controls, each by number, then the built-in names.
void LateBoundCandidates(NameLookUp& table, int32_t projNr, int32_t requiredResultType,
                         std::vector<LookUpResult>& candidates);

// Builds the global table from the analysis tables: a new table with every element under the
// names, places and kinds of visibility by which phase 2 can reach it, then sorted. Only the final
// build holds late-bound member names. A stop request ends the build between steps and leaves the
// table unsorted: False, and the caller replaces it.
bool SetPhase2LookUp(bool isFinal, const Phase2LookUpOptions& options = {});
// The visibility questions (may a project see a file, a module's member) the builds of the
// current analysis asked: the work that tests bound.
int64_t VisibilitySteps();
// A member declared directly in the physical module with that scope is visible without
// qualification in the project's code.
bool IsVisibleInDazavaz(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope);
// The logical module itself can be named by its bare name from the project: required level 3 for
// a module of the project itself, 5 for one seen from another project.
bool IsTypeVisibleInDazavaz(int32_t logModuleNr, int32_t projNr, ScopeLevel requiredLevel);

}  // namespace modPhase2LookUp
}  // namespace codrovan
