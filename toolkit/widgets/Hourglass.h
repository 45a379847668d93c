#pragma once
// The hourglass for the length of a long action: shown on the pointer window when made, the
// default pointer again when it ends (VISUALFX::ShowHourglass, VISUALFX::RestoreMousePointer).
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

class Hourglass {
  public:
    Hourglass() { VISUALFX::ShowHourglass(); }
    ~Hourglass() { VISUALFX::RestoreMousePointer(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace codrovan
