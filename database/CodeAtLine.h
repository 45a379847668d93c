#pragma once
// The part of the main module that reads the analysis tables: what holds a line of a file. The
// rest of the module, which needs no tables, is in common/DazavazMainModule.h.
#include <cstdint>

namespace codrovan::DazavazMainModule {

// What holds line `lineNr` of file `fileNr`: kind 3 and the procedure number when a procedure,
// searched from `startProcNr` on, spans the line (a real procedure wins over a declarations
// section that covers the line too); else kind 2 and the physical module that spans it (the last
// such module when several do); else kind 1 and the file number. A binary file is always kind 1.
void FindCodeAtLine(int32_t fileNr, int32_t lineNr, int32_t& kind, int32_t& number, int32_t startProcNr);

}  // namespace codrovan::DazavazMainModule
