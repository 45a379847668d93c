#pragma once
// The part of the main module that reads the analysis tables: what holds a line of a file. The
// rest of the module, which needs no tables, is in vbruntime/ProgramVersions.h.
#include <cstdint>
#include <string>

namespace codrovan::DazavazMainModule {

// What holds line `lineNr` of file `fileNr`: kind 3 and the procedure number when a procedure,
// searched from `startProcNr` on, spans the line (a real procedure wins over a declarations
// section that covers the line too); else kind 2 and the physical module that spans it (the last
// such module when several do); else kind 1 and the file number. A binary file is always kind 1.
void FindCodeAtLine(int32_t fileNr, int32_t lineNr, int32_t& kind, int32_t& number, int32_t startProcNr);

// Says that the lines of the procedures are final for this analysis (phase 1 has ended): from now
// until the tables are emptied, FindCodeAtLine answers from an index of each file's lines, made on
// the first question about the file and again after procedures were added. Before, it walks the
// file's procedures, since phase 1 still moves their last lines.
void ProcedureLinesFinal();

// The procedures and index entries FindCodeAtLine looked at in this analysis: a growth test counts
// them.
int64_t CodeAtLineSteps();

// The line counted within a view: viewType 1 the line itself; 2 the line from the module's start
// line as 1 (a library module can give 0); 3 the line from the procedure's first line as 1, or 0 when
// the procedure's file is binary; 0 for any other view type or a number outside its table.
int32_t RelativeLineNr(int32_t lineNr, int32_t viewType, int32_t number);

// The text that names a place in the history and bookmark menus: for viewType 1 the file's name,
// followed by a tab and its display name when that differs beyond letter case; for 2 the module's
// qualified name, a tab and its file's display name; for 3 the procedure's display name, a tab and
// its module's display name. Empty for other kinds and for numbers outside their table.
std::u16string GetLocationText(int32_t number, int32_t viewType);

}  // namespace codrovan::DazavazMainModule
