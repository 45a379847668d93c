/*
 * Holds the process's one StartupState, built on the first Current() call.
 */
#include "startup/StartupState.h"

namespace codrovan {

StartupState& StartupState::Current() {
    static StartupState state;
    return state;
}

}  // namespace codrovan
