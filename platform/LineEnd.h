#pragma once
// The line end of the files and texts the system reads and writes for VB developers (projects,
// sources, reports, the clipboard): CR LF, written once for every layer. A string, so that it
// joins a literal with + as the texts around it do.
#include <string>

namespace codrovan {

inline const std::u16string kCrLf = u"\r\n";
// The same in bytes, for the texts kept in UTF-8.
inline constexpr char kCrLfBytes[] = "\r\n";

}  // namespace codrovan
