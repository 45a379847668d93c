#pragma once
// The physical module table (VBModule): one record per module declaration in one file, per
// library and per library type.
#include <cstdint>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::modPhysModule {

// Appends a record and returns its number. IsLibrary is set for the library kinds 1 to 3 and
// for modules of binary files; a namespace module is entered into the namespace table.
int32_t AddVBModule(std::u16string_view name, int32_t fileNr, int32_t parentNr, ModuleKind kind,
                    ScopeLevel declaredScope, ScopeLevel defaultScope, std::u16string_view guid,
                    std::u16string_view description);

// The first module of a classic source file or of a library file (0 for .NET files and for
// files without parsed code).
int32_t FindFirstVBModuleOfFile(int32_t fileNr);
// The module that represents a file: the first module of a classic or library file, else the
// first module of the file that is no namespace; 0 when none.
int32_t FindVBModuleOfFile(int32_t fileNr);
bool IsStandardModule(int32_t vbModuleNr);
bool IsClassLikeModule(int32_t vbModuleNr);
// A physical module of the logical module: vbModuleNr when it belongs to it, else its part in
// the file (when fileNr is given), else its main module.
int32_t GetVBModuleOfLogModule(int32_t logModuleNr, int32_t vbModuleNr, int32_t fileNr);
// The first physical module of the logical module in the file, or 0.
int32_t FindVBModuleInFile(int32_t logModuleNr, int32_t fileNr);
// The first physical module of the file whose qualified name equals name (ignoring case), or 0.
int32_t FindVBModuleByQualifiedName(std::u16string_view name, int32_t fileNr);
// How far a classic class is an interface for Implements: 0 not a class, 1 ordinary class,
// 2 mixed, 3 interface class (only Public members with empty bodies).
int32_t GetInterfaceClassLevel(int32_t vbModuleNr);
// Stores GetInterfaceClassLevel in every physical module of a classic class module.
void SetInterfaceClassLevels();
// The module lies inside a COM type library: it is one, or one of its parents is.
bool IsInLibraryModule(int32_t vbModuleNr);

}  // namespace codrovan::modPhysModule
