#pragma once
// Saving a completed analysis as a super project data file (.sud; the format is SudFile.h): the
// files whose code was parsed with their line counts and procedures, and every module-level
// identifier and type of the analysis tables with whether it is live. The main window's command
// calls SaveDazavazData with no name and no choice; the probe passes both.
#include <optional>
#include <string_view>

#include "windows/superproject/SudFile.h"

namespace codrovan::SuperCvSave {

// Writes the data file of the analysis: asks for the name when it is empty ("Save super project
// data as"), and whether exposed unused code is written dead when `MarkExposedDead` is not given
// and some analysed project exposes code (Yes, No, Cancel). True when the file was written; a
// failed write keeps the file that was there before.
bool SaveDazavazData(std::u16string_view filename, std::optional<bool> MarkExposedDead = std::nullopt);

// Writes the lines of the data file in order; False as soon as a line cannot be written. A failed
// file section is still followed by the two end markers, a failed identifier section by its own.
// With `MarkExposedDead` exposed unused code is written dead, else it counts as live.
bool WriteDazavazData(SudOutput& out, bool MarkExposedDead);

}  // namespace codrovan::SuperCvSave
