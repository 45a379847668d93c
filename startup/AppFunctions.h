#pragma once
// The version text of a program, as captions, reports and saved files name it.
#include <string>

namespace codrovan::AppFunctions {

// "v" + major + "." + minor; with the revision "." and the revision's last two digits follow,
// zero-padded (revision 5 gives "05", 123 gives "23").
std::u16string GetVersionText(int major, int minor, int revision, bool withRevision);
// The version text of this program (ProgramInfo).
std::u16string GetVersionText(bool withRevision);

}  // namespace codrovan::AppFunctions
