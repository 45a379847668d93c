#pragma once
// Failures that a component catches without a user to tell: a handler that must go on (a
// destructor, a clipboard copy, the settings of a closing dialog, a line of a code view) logs the
// error it caught as an internal error instead of dropping it, so that a fault of the program is
// never silent. Failures of the user's code are never logged here: they are analysis errors or
// problems of their own.
#include <string_view>

namespace codrovan::InternalError {

// Logs the exception being handled (call it inside a catch block) as an internal error of where
// ("Module.Operation") on standard error: the VB number and description of a VBError, the text of
// any other exception.
void LogCurrent(std::string_view where);

// The number of internal errors logged since the program started.
int Count();

}  // namespace codrovan::InternalError
