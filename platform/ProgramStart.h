#pragma once
// What each program of the product settles before Qt starts: a runtime folder when the session
// has none, and whether a window can open at all. Qt-free, so the programs without windows use it
// too.
#include <string>

namespace codrovan::ProgramStart {

// Without XDG_RUNTIME_DIR (a root shell, su without a login, a cron job) Qt warns at every start,
// and the local link's socket would lie in the shared temporary folder: the program then takes
// the private temporary folder of its user (TempFiles::PrivateFolder, mode 0700, accepted only as
// a real folder of this user) as its runtime folder and sets XDG_RUNTIME_DIR to it, for itself and
// the programs it starts. Returns the runtime folder in force; empty when none could be had.
std::string UseRuntimeFolder();

// Whether a window can open: a display named (DISPLAY, WAYLAND_DISPLAY) or a Qt platform chosen
// (QT_QPA_PLATFORM, for example offscreen).
bool HasDisplay();

// Why no window can open, empty when one can: no display named (see HasDisplay), or an X display
// named in DISPLAY that does not answer (its server stopped, an ssh forwarding gone). Qt's platform
// plugin aborts the process with a core dump in both cases, so the programs ask first. A Wayland
// display or a chosen Qt platform is taken as it stands: Qt then reports for itself.
std::string NoDisplayReason();

// When no window can open, says so on standard error in one line, "PROGRAM: no display to open a
// window on (REASON)" followed by ADVICE when given, and returns false for the caller to exit 1.
bool DisplayOrSay(const char* program, const char* advice);

}  // namespace codrovan::ProgramStart
