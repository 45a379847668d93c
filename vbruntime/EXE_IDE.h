#pragma once
// Where the running program is.
#include <string>

namespace codrovan::EXE_IDE {

// True when the program runs inside its development environment; a built program on Linux
// never does.
bool IsInIDE();
// The full path of the running program file (empty when it cannot be told).
std::u16string GetProgramFile();
// The same path: the program's own executable.
std::u16string GetProgramPath();

}  // namespace codrovan::EXE_IDE
