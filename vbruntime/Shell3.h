#pragma once
// Opening a document, folder or web address with the desktop's program for it, telling the user
// when that fails.
#include <string_view>

namespace codrovan::Shell3 {

// True when the program for the target started; otherwise the user was told why.
bool ShellOpen(std::u16string_view target);

}  // namespace codrovan::Shell3
