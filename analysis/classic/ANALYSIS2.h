#pragma once
// Declare statements of the source readers: the Declare procedure and the library it names.
#include <cstdint>
#include <string_view>

#include "analysis/classic/Phase1Services.h"

namespace codrovan::ANALYSIS2 {

// Reads a line that begins a Declare statement: modifiers, Sub or Function, the name (with its
// type character), the library and the alias. Adds a Declare procedure of the physical module
// with its lines (lastLine 0: the statement has one line), positions and Declare fields and
// records the library. False when the line is no Declare of the accepted form; nothing is added
// then.
bool ParseDeclare(Phase1Services& services, std::u16string_view lineText, int32_t fileNr, int32_t vbModuleNr,
                  int32_t lineNr, int32_t pos, int32_t endPos, int32_t lastLine);

// Finds the library that a Declare (or a DllImport) of file fileNr names, adds it to the File
// table as a declared library when it is not there yet, makes it a member of every project of
// the declaring file and a dependency of that file. A library path with a folder part but no
// drive adds problem 205 "Hard-coded path found" at procNr and lineNr. Returns the library's
// file number, 0 for an empty name.
int32_t AddDeclareLibrary(Phase1Services& services, std::u16string_view libName, int32_t projNr,
                          int32_t fileNr, int32_t procNr, int32_t lineNr);

}  // namespace codrovan::ANALYSIS2
