#pragma once
// A walk over every command of a program's main window for the tests that drive the real
// program: each item of the menu bar and of the window's pop-up menus, and each toolbar button,
// in turn, through the window's own wiring. What each opens (windows, message boxes, their
// texts) is written down and closed again, so that a test can check every command without
// driving X events for each.
//
// It runs only when the environment asks for it:
//   CODROVAN_COMMAND_WALK        the file the walk writes, one line per event (tab-separated)
//   CODROVAN_COMMAND_WALK_AFTER  the caption (a regular expression) of the main window at which
//                                the walk starts, say once an analysis has finished
//   CODROVAN_COMMAND_WALK_FIRST  commands (object names, comma-separated) run before the walk,
//                                say the report device
//   CODROVAN_COMMAND_WALK_SKIP   commands left out (object names, comma-separated; a trailing "*"
//                                names a prefix): those that end the program, start another
//                                one or replace what the walk works on
//   CODROVAN_COMMAND_WALK_FILES  the folder the reports go to: the files a command added are named
// The lines: "RUN name caption", "OPEN name title text icon" for a window or box it opened,
// "FILE name path" for a file it wrote, "GONE name title" for a window that went before the walk
// closed it, "KEY name title key" for a key from the display that reached one, "DONE name", "SKIP name
// caption", "OFF name caption" for a command that is disabled when its turn comes, and "END" when the walk is
// over. The log is appended to: a helper of the test may add lines of its own.

namespace codrovan::CommandWalk {

// Starts the walk when CODROVAN_COMMAND_WALK is set; nothing otherwise.
void StartIfAsked();

}  // namespace codrovan::CommandWalk
