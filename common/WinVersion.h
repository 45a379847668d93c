#pragma once
// The Windows version the program behaves as.

namespace codrovan {

enum class WindowsVersion {
    Unknown = 0,
    Windows95 = 1,
    Windows98 = 2,
    WindowsMe = 3,
    NT3 = 4,
    NT4 = 5,
    Windows2000 = 6,
    XP = 7,
    Server2003 = 8,
    Vista = 9,
    Server2008 = 10,
    Windows7 = 11,
    Server2008R2 = 12,
    Windows8 = 13,
    Server2012 = 14,
    Later = 15,
};

namespace WinVersion {

// A current Linux desktop offers what the latest NT versions offer: Later (15).
WindowsVersion GetWindowsVersion();

}  // namespace WinVersion
}  // namespace codrovan
