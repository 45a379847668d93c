#pragma once
// Accessibility and exposure of declared scopes over the analysis tables. Accessibility: may code
// in one physical module use a member or a logical module declared elsewhere? Exposure: can
// programs outside the analysed project see it at all (a member that is exposed counts as used
// from outside)? Nothing here changes a table.
#include <cstdint>

#include "tables/Tables.h"

namespace codrovan::Scope {

// Code in the accessing physical module may use a member of that scope declared in the declaring
// physical module. A file number 0 is taken from its module.
bool IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr, ScopeLevel scope,
                      int32_t declaringFileNr = 0, int32_t accessingFileNr = 0);
// The logical module, and every module that contains it, may be named from the accessing physical
// module (0: from the project's code at large); project 0 is the accessing module's file's project.
bool IsModuleAccessible(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr);
// The logical module may be named by code of the project, with no accessing module given.
bool IsModuleAccessibleInDazavaz(int32_t logModuleNr, int32_t projNr);
// The file's code is visible to the project through a reference rather than by membership.
bool IsFileVisibleInDazavaz(int32_t fileNr, int32_t projNr);
// Project b granted project a friend access (InternalsVisibleTo naming a's assembly).
bool IsFriendDazavaz(int32_t projA, int32_t projB);
// The project grants InternalsVisibleTo to an assembly that no analysed project carries.
bool HasFriendOutsideAnalysis(int32_t projNr);
// Some analysed project exposes code to other programs.
bool AnyDazavazExposes();
// A member of that scope can be seen from outside the project at all.
bool IsScopeExposed(ScopeLevel scope, int32_t projNr);
// A member of that scope declared in the physical module is exposed outside the project
// (project 0: some project that holds the module's file).
bool IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope);
// A member of that scope declared at file level is exposed.
bool IsFileScopeExposed(int32_t projNr, int32_t fileNr, ScopeLevel scope);
// The record or enum is exposed outside the project (project 0: any project).
bool IsStructExposed(int32_t projNr, int32_t structNr);

}  // namespace codrovan::Scope
