#pragma once
// What both phase-1 source readers share of the driver module: the adders of the procedure
// table (the one procedure-record builder), the name of a procedure header, Declare statements
// and the declared libraries of Declare statements and DllImport attributes.
#include <cstdint>
#include <string_view>

#include "phase1/Phase1Services.h"
#include "tables/Tables.h"

namespace codrovan::ANALYSIS2 {

// Appends one empty procedure record and returns its number.
int32_t AddProc();

// The one builder of procedure records. Appends a procedure of the physical module: the name
// (trimmed, without its type character; a VB.NET name also without its brackets), the scope from
// the letters (defaultScope when they name none), the flags, the module's file and procedure
// count, and from declText (the header text after the name) the parameter list, the return type
// after "As" and, in VB.NET, the type parameters "(Of ...)", a Handles or Implements clause and
// the Default letter's default member. The language is that of the module's file. The caller
// sets lines, positions and the fields of its kind. Returns the new number.
int32_t AddProcedure(std::u16string_view declText, std::u16string_view name, ScopeLevel defaultScope,
                     bool isFunction, int32_t vbModuleNr, std::u16string_view modifiers, int32_t lineNr,
                     bool isEvent, bool isDeclare, bool isDllImport);

// Splits a procedure header after its Sub, Function, Property or Event keyword into the name and
// the text after it: the name ends before the first "(", before the keyword As (any letter case,
// outside strings) or, when stopAtEquals is set (the initializer of an auto-implemented
// property), before "="; without any of them the name is the header's first word. The name is
// trimmed; rest starts at the character that ended it.
std::u16string_view SplitProcedureName(std::u16string_view header, int vbVersion, bool stopAtEquals,
                                       std::u16string_view& rest);

// Adds a problem that names a language feature (a keyword or an operator): by its index in the
// feature-name table with reference type 7, or by its text where the table has no such name.
void AddFeatureProblem(Phase1Services& services, int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr,
                       std::u16string_view feature);

// Reads a line that begins a Declare statement: modifiers, Sub or Function, the name (with its
// type character), the library and the alias. Adds a Declare procedure of the physical module
// with its lines (lastLine 0: the statement has one line), positions and Declare fields and
// records the library. False when the line is no Declare of the accepted form; nothing is added
// then.
bool ParseDeclare(Phase1Services& services, std::u16string_view lineText, int32_t fileNr, int32_t vbModuleNr,
                  int32_t lineNr, int32_t pos, int32_t endPos, int32_t lastLine);

// Finds the library that a Declare statement or a DllImport attribute of file fileNr names, adds
// it to the File table as a declared library when it is not there yet, makes it a member of every
// project of the declaring file and a dependency of that file. A library path with a folder part
// but no drive adds problem 205 "Hard-coded path found" at procNr and lineNr. Returns the
// library's file number, 0 for an empty name.
int32_t AddDeclareLibrary(Phase1Services& services, std::u16string_view libName, int32_t projNr,
                          int32_t fileNr, int32_t procNr, int32_t lineNr);

}  // namespace codrovan::ANALYSIS2
