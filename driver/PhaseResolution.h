#pragma once
// The resolution steps between the phases (dependencies of partial classes and property pages,
// Imports, Implements, Inherits with descendant lists, overloads and overrides) and the start-up
// objects and add-in flags of the projects.
#include <cstdint>
#include <string_view>
#include <vector>

namespace codrovan::ANALYSIS2 {

void AddImplementsName(int32_t vbModuleNr, std::u16string_view name);
void AddPartialClassDependencies();
void SetImports();
void SetImplements();
void SetInherits();
void BuildDescendantLists();
// Removes the base and interface links of logical module m that close a cycle; True when m lies
// on the walk's current path. marks: 0 unvisited, 1 on the current path, 2 finished.
bool BreakInheritanceCycle(int32_t m);
void SetOverloads2();
void SetOverridden();
bool IsOverriddenCandidate(int32_t procNr);

// Start-up objects.
void ResolveStartupObjects();
void FindDefaultStartup(int32_t projNr, int32_t& fileNr, int32_t& vbModuleNr, int32_t& procNr);
void FindClassicStartup(int32_t projNr, std::u16string_view startUpObject, int32_t& fileNr,
                        int32_t& vbModuleNr, int32_t& procNr);
// subMains: the procedures that may be a project's Sub Main, in table order.
void FindNetStartup(int32_t projNr, std::u16string_view startUpObject, const std::vector<int32_t>& subMains,
                    int32_t& fileNr, int32_t& logModuleNr, int32_t& procNr);
bool IsAddInDazavaz(int32_t projNr);

}  // namespace codrovan::ANALYSIS2
