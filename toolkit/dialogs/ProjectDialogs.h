#pragma once
// The program's general open, save and copy dialogs, which start in the project directory.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/logic/ProjectDirectory.h"

namespace codrovan::DazavazMainModule {

// The Open / Save As dialog starting in the project directory; the absolute path chosen (empty
// when cancelled), whose folder becomes the project directory.
std::u16string AskOpenFilename(std::u16string_view defaultExt, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view title, uint32_t flags = 0);
std::u16string AskSaveFilename(std::u16string_view defaultExt, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view title, uint32_t flags = 0);

// Asks for a target with the Save As dialog (filter "*.ext|*.ext", "*.*|*.*" without extension,
// asking before an overwrite) and copies source there byte for byte; a failure is shown with the
// title "Saving failed". True when copied.
bool SaveFileCopyAs(std::u16string_view source, std::u16string_view extension);

}  // namespace codrovan::DazavazMainModule
