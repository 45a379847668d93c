#include "toolkit/widgets/User.h"

#include <unistd.h>

namespace codrovan::User {

bool IsAdmin() {
    return geteuid() == 0;
}

bool NeedsElevation() {
    return false;
}

}  // namespace codrovan::User
