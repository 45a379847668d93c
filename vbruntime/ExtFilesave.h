#pragma once
// Writing text files in a code page.
#include <string_view>

namespace codrovan::ExtFilesave {

// Writes the text to the file anew (an existing file goes to the Trash first) in a code page: 0 the system
// ANSI code page, 1200 UTF-16 LE and 1201 UTF-16 BE with byte-order mark, 65001 UTF-8 with EF BB BF; other
// code pages this system converts are written without mark. False for 12000/12001, an unknown code page, a
// folder, an existing file that cannot be moved to the Trash (it stays as it was), or when the
// file cannot be written (errno tells why). Without keepOldInTrash the old file is simply replaced
// (still only once the new one is complete).
bool SaveTextFile(std::u16string_view filename, std::u16string_view text, int codePage,
                  bool keepOldInTrash = true);

}  // namespace codrovan::ExtFilesave
