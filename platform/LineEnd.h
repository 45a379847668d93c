#pragma once
// The line end of the files and texts the system reads and writes for VB developers (projects,
// sources, reports, the clipboard): CR LF, written once for every layer. An array, so that it
// joins a std::u16string with + as a literal does.
namespace codrovan {

inline constexpr char16_t kCrLf[] = u"\r\n";
// The same in bytes, for the texts kept in UTF-8.
inline constexpr char kCrLfBytes[] = "\r\n";

}  // namespace codrovan
