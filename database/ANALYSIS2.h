#pragma once
// The adders of the procedure table.
#include <cstdint>
#include <string_view>

#include "database/Tables.h"

namespace codrovan::ANALYSIS2 {

// Appends one empty procedure record and returns its number.
int32_t AddProc();

// Appends a procedure of the physical module: the name without its type character, the scope
// from the letters (defaultScope when they name none), the parameters parsed from declText (the
// header from the opening parenthesis of the parameter list on) with lineNr, and the return
// type written after "As" behind the parameter list. Returns the new number.
int32_t AddProcedure(std::u16string_view declText, std::u16string_view name, ScopeLevel defaultScope,
                     bool isFunction, int32_t vbModuleNr, std::u16string_view modifiers, int32_t lineNr,
                     bool isEvent, bool isDeclare, bool isDllImport);

// Enters the DLL that a Declare statement or DllImport attribute names as a declared library of
// the file table (once per name) and returns its file number; 0 for an empty name.
int32_t AddDeclareLibrary(std::u16string_view dllName, int32_t dazavazNr, int32_t fileNr, int32_t procNr,
                          int32_t lineNr);

}  // namespace codrovan::ANALYSIS2
