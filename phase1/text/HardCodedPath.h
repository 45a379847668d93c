#pragma once
// "Hard-coded path found": the one detector of paths written into the code, for every place that
// looks for them. The readers of both dialects scan whole code lines, the Declare statement names
// its library, and phase 2 sees the path argument of file and folder statements; each place has its
// own idea of what a hard-coded path is there, but they are decided and raised here only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan {
class ProblemStore;
}

namespace codrovan::HardCodedPath {

enum class Site {
    ClassicLine,      // a code line of classic VB (comment removed): a quoted drive path "C:\..."
    NetLine,          // a code line of VB.NET: the same, read as string literals
    DeclareLibrary,   // the library of a Declare: a relative path with a folder part
    FileStatement,    // the leading literal of a file statement (Open, Kill...): a relative path
    FolderStatement,  // the leading literal of a folder statement (MkDir, ChDir, RmDir)
};

// The path the text hard-codes at that site (the problem's text; it may be empty where the line
// holds a quoted drive but no literal begins with it), or nothing.
std::optional<std::u16string> Find(std::u16string_view text, Site site);

// Raises the problem when the text hard-codes a path; returns whether it did.
bool Check(ProblemStore& problems, Site site, std::u16string_view text, int32_t fileNr, int32_t procNr,
           int32_t lineNr);

}  // namespace codrovan::HardCodedPath
