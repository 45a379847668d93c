#pragma once
// Opening files, folders and web addresses with the desktop's programs for them.
#include <string_view>

namespace codrovan::ShellAPI {

// Starts a file, folder or address: the verbs "" and "open" (and "explore" for a folder) open it with
// the desktop's program (xdg-open); with parameters the file is itself started as a program with
// them as one argument, in directory (empty: the current folder). "properties" opens the folder that
// holds the file in the desktop's file manager, where its properties (owner, permissions) are one
// click away: the desktop has no one command that shows a file's properties dialog. Other verbs
// have no counterpart on the desktop and fail. showCommand (a window state) is for the program
// started and not passed. True when started; on failure, with showError, a warning says
// "Cannot execute command or open file:" ("Cannot execute program:" for a "*.exe"), the file and
// the error.
bool ShellExecuteFile(std::u16string_view file, bool showError, std::u16string_view verb = {},
                      std::u16string_view parameters = {}, std::u16string_view directory = {},
                      int showCommand = 1);

}  // namespace codrovan::ShellAPI
