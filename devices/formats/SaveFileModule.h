#pragma once
// Writing whole files with the rules for output files: only absolute paths are accepted, an
// existing file goes to the Trash first, and every failure is shown to the user in a warning box
// before the function returns False. Each returns True only when the data was written.
#include <string_view>

namespace codrovan::SaveFileModule {

// The text as the whole content of the file, in the system's ANSI code page, no line break added;
// written to a temporary file beside the target and renamed when complete.
[[nodiscard]] bool SaveTextFile(std::u16string_view Path, std::u16string_view Text);
[[nodiscard]] bool SaveBinaryFile(std::u16string_view Path, std::string_view Bytes);
// Adds the bytes at the end of an existing file; a missing file is created with just them.
[[nodiscard]] bool AppendBinaryFile(std::u16string_view Path, std::string_view Bytes);

}  // namespace codrovan::SaveFileModule
