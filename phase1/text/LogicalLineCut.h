#pragma once
// A text cut into its logical lines ahead of the loop that reads them: a worker cuts the next
// file while one thread reads the current one (the phase-1 loop and the phase-2 walk), so that the
// loop only takes each line as ReadLogicalLine would have given it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "tables/FileModule.h"

namespace codrovan::VBParseShared {

// The logical lines of text from startPos on, as ReadLogicalLine reads them one after the other in
// JoinTrimmed mode, each with the comment start of the line trimmed (0 for a directive). Touches
// nothing but its arguments, so any thread may call it; nothing when the cut fails (the loop then
// reads the text itself and meets the failure).
std::optional<FileModule::PreparedLines> CutLogicalLines(std::u16string_view text, int vbVersion,
                                                         int32_t startPos);

}  // namespace codrovan::VBParseShared
