#pragma once
// The Windows folders that projects refer to.
//
// Paths in projects name system files in these folders ("C:\WINDOWS\system32\stdole2.tlb"). The
// folders are Windows paths ("C:\Windows", "C:\Windows\System32", "C:\Windows\SysWOW64" by
// default) and reach the file system through the drive mapping of their drive, like every other
// Windows path; each can be set to another folder (a native one too).
#include <string>
#include <string_view>

namespace codrovan::WINDIR {

// The Windows folder.
std::u16string GetWindowsDir();
// The folder of 32-bit system files (SysWOW64 on 64-bit Windows).
std::u16string GetSystemDir32();
// The folder of 64-bit system files.
std::u16string GetSystemDir64();

// The shell folder of a CSIDL number; only the user's documents folder (kCsidlPersonal, the XDG
// documents folder) stands for one here, every other number gives an empty text.
inline constexpr int kCsidlPersonal = 5;
std::u16string GetSpecialFolder(int folderId);

// Adds a file or folder to the desktop's list of recently used documents, as the shell's list of
// recent documents is on Windows: an entry of the freedesktop.org recently-used.xbel in
// $XDG_DATA_HOME, made anew or brought up to date (its time and this program's count). A path
// that does not exist, a list file that cannot be read as one, and every write failure leave the
// list as it was; nothing is reported.
void AddToRecentDocs(std::u16string_view path);

// Set a folder; an empty text restores the default.
void SetWindowsDir(std::u16string_view folder);
void SetSystemDir32(std::u16string_view folder);
void SetSystemDir64(std::u16string_view folder);

}  // namespace codrovan::WINDIR
