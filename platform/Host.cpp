#include "platform/Host.h"

#include <string>

#include "platform/VBError.h"

namespace codrovan {
namespace {

// The one host of the process; set only by HostBinding.
Host* bound = nullptr;

}  // namespace

Host& TheHost() {
    if (bound == nullptr) throw VBError(51, "Host.TheHost", "Internal error: the program bound no host");
    return *bound;
}

HostBinding::HostBinding(Host& host) : previous_(bound) {
    bound = &host;
}

HostBinding::~HostBinding() {
    bound = previous_;
}

void NotProvided(std::string_view service) {
    throw VBError(51, "Host." + std::string(service),
                  "Internal error: this program provides no " + std::string(service));
}

}  // namespace codrovan
