#pragma once
// Where the running program lives (what App.Path and App.EXEName give a VB program): read from
// /proc/self/exe, so it is right however the program was started.
#include <string>

namespace codrovan::ProgramPath {

// The absolute path of the program file, links resolved; empty when the system cannot tell.
std::string FullPath();
// The folder of the program file without a trailing "/" ("/" for a program in the root).
std::string Folder();

}  // namespace codrovan::ProgramPath
