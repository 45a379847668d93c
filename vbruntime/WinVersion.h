#pragma once
// The Windows version code that version-dependent code asks for. On Linux the program behaves as
// on the latest Windows it knows: code 15. Tests may set another code.
#include <optional>

namespace codrovan::WinVersion {

// 0 unknown, 1 95, 2 98, 3 Me, 4 NT 3, 5 NT 4, 6 2000, 7 XP, 8 Server 2003, 9 Vista,
// 10 Server 2008, 11 7, 12 Server 2008 R2, 13 8, 14 Server 2012, 15 later.
inline constexpr int kLater = 15;
int GetWindowsVersion();
// Makes GetWindowsVersion answer the code; nullopt restores the real answer.
void SetWindowsVersion(std::optional<int> code);

}  // namespace codrovan::WinVersion
