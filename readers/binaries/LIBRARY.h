#pragma once
// Finding the files behind the library names that analysed projects mention: the DLL that a
// Declare names, as Windows would load it, and the file registered for a type library.
//
// Linux has neither system folders nor a registration database. The system and Windows folders
// are those of WINDIR (Windows paths that exist only through a drive mapping); the PATH of the
// search is the setting "SearchPath" of the section "Libraries" (folders separated by ";",
// empty by default); registrations come from the classes-root store. A library name from
// analysed code becomes a path only inside the folders searched, and only a regular file is
// ever found.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ClassesRoot.h"

namespace codrovan::LIBRARY {

// The folders a search looks through after its first folder, in order.
struct SearchFolders {
    std::u16string SystemDir32, SystemDir64, WindowsDir;
    // The PATH of the search: folders separated by ";". An empty element ends the search.
    std::u16string SearchPath;
};
// The folders as configured now.
SearchFolders ConfiguredFolders();

// The full path of the DLL that Windows would load for name (a bare name, a name with extension,
// a full path), searched from folder; exeName is the file name of the program that loads it (may
// be empty) and platformBits 64 for a 64-bit program. Empty when not found.
std::u16string FindDLL(std::u16string_view name, std::u16string_view folder, std::u16string_view exeName,
                       int32_t platformBits, const SearchFolders& folders = ConfiguredFolders());

// The existing file registered for a type library (LIBID in braces): the exact version, else the
// newest newer minor version of the same major version, else with anyVersion the newest version
// at or above the one asked for. Only the given LCID is looked up. Empty when none.
std::u16string FindTypeLibFile(std::u16string_view libid, int32_t major, int32_t minor, int32_t lcid,
                               bool anyVersion, bool win64,
                               const ClassesRoot& root = ClassesRoot::Instance());

// The default value of key\versionKey\<lcid in hexadecimal>\platform, or empty.
std::u16string GetTypeLibPath(const ClassesRoot& root, std::u16string_view key,
                              std::u16string_view versionKey, int32_t lcid, std::u16string_view platform);

// Registry version key names ("1.a") compare as two hexadecimal numbers; a name of another form
// counts as 0.0. Negative when a is older than b, 0 when equal, positive when newer.
int CompareVersionKeys(std::u16string_view a, std::u16string_view b);

}  // namespace codrovan::LIBRARY
