#pragma once
// Writing whole files with the rules for output files: only absolute paths are accepted, an
// existing file goes to the Trash first, and every failure is shown to the user in a warning box
// before the function returns False. Each returns True only when the data was written.
#include <string>
#include <string_view>

namespace codrovan::SaveFileModule {

// The text as the whole content of the file, in the system's ANSI code page, no line break added;
// written to a temporary file beside the target and renamed when complete.
[[nodiscard]] bool SaveTextFile(std::u16string_view Path, std::u16string_view Text);
// Text files a person reads on this system (text and CSV reports) end their lines with LF, as
// this system's programs do, unless the setting "Options" "ReportCRLF" asks for CR LF (files
// for readers on Windows).
bool ReadableTextUsesCrLf();
// The text (lines ended by CR LF) with those line ends.
std::u16string WithReadableLineEnds(std::u16string_view Text);
// As SaveTextFile, for such a file: UTF-8, the locale's encoding here, with the byte-order mark
// when asked (spreadsheets read a CSV file as UTF-8 only with it), and the readable line ends.
[[nodiscard]] bool SaveReadableTextFile(std::u16string_view Path, std::u16string_view Text,
                                        bool ByteOrderMark);
[[nodiscard]] bool SaveBinaryFile(std::u16string_view Path, std::string_view Bytes);
// Adds the bytes at the end of an existing file; a missing file is created with just them.
[[nodiscard]] bool AppendBinaryFile(std::u16string_view Path, std::string_view Bytes);

}  // namespace codrovan::SaveFileModule
