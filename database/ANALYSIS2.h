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

}  // namespace codrovan::ANALYSIS2
