#pragma once
// The last system error of the program, as code that calls the system reports it: errno and its
// strerror text stand for the platform's last-error code and message table.
#include <string>
#include <string_view>

namespace codrovan::DLLError {

// The code of the last failed system call (errno; 0 when none failed).
int LastDllError();
// The system's text for that code, at most 2000 characters; empty for 0.
std::u16string LastDllErrorText();
// The text of a given code, as LastDllErrorText reads it.
std::u16string ErrorText(int code);
// When the last system error is not 0: a warning box "Error #" + code (or "0x" + hexadecimal for
// negative codes and codes from 1024) + ": " + its text, then CR LF + the context when one is given.
void ShowLastDllError(std::u16string_view context);

}  // namespace codrovan::DLLError
