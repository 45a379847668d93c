#pragma once
// Names for new files that do not exist yet.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::FilenameMaker {

// A full path in folder that does not exist yet: baseName made valid for a file name (characters
// Windows refuses become "_", so the name also survives a copy to such a disk) and cut so that the
// path stays under 260 characters, then "." and extension (none when empty). With digits 0 the plain
// name is tried first, then the name with 2, 3, ... appended; with digits above 0 the numbers 1, 2,
// ... are appended with at least that many digits. At most 10000 tries; empty when none is free.
std::u16string GetUniqueFilename(std::u16string_view folder, std::u16string_view baseName,
                                 std::u16string_view extension, int32_t digits);

// Any text as a valid file name that still reads like the text: control characters removed, a
// blank "_", "<" "{", ">" "}", ":" "=", a double quote "'", "/" and "\" "-", "|" "!", "*" and "?"
// "+", "#" after a reserved device name (CON, AUX, COM1 ...), "." and ".." as "-" and "--".
std::u16string MakeValidFilename(std::u16string_view text);

}  // namespace codrovan::FilenameMaker
