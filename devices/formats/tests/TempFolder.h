#pragma once
// A scratch folder for a test that also holds the user's Trash ($XDG_DATA_HOME/Trash) while it
// lives, so that tests never touch the real one.
#include <stdlib.h>

#include <string>

#include "platform/tests/ScratchDir.h"

namespace codrovan {

class TempFolder : public testing::ScratchDir {
  public:
    TempFolder() {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome_ = old != nullptr;
        if (old) oldDataHome_ = old;
        ::setenv("XDG_DATA_HOME", Native("data").c_str(), 1);
    }
    ~TempFolder() {
        if (hadDataHome_)
            ::setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    std::u16string File(std::string_view name) const { return U16(name); }
    // Where a trashed file of that name lies.
    static std::string Trashed(std::string_view name) { return "data/Trash/files/" + std::string(name); }

  private:
    std::string oldDataHome_;
    bool hadDataHome_ = false;
};

}  // namespace codrovan
