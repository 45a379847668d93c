#pragma once
// A scratch folder for a test that also holds the user's Trash ($XDG_DATA_HOME/Trash) while it
// lives, so that tests never touch the real one.
#include <string>

#include "testsupport/ScratchDir.h"

namespace codrovan {

class TempFolder : public testing::ScratchDir {
  public:
    std::u16string File(std::string_view name) const { return U16(name); }
    // Where a trashed file of that name lies.
    static std::string Trashed(std::string_view name) { return "data/Trash/files/" + std::string(name); }

  private:
    testing::ScopedEnv dataHome_{"XDG_DATA_HOME", Native("data")};
};

}  // namespace codrovan
