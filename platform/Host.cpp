#include "platform/Host.h"

#include <string>

#include "platform/InternalFault.h"

namespace codrovan {
namespace {

// The one host of the process; set only by HostBinding.
Host* bound = nullptr;

}  // namespace

Host& TheHost() {
    if (bound == nullptr) throw InternalFault("Host.TheHost", "the program bound no host");
    return *bound;
}

HostBinding::HostBinding(Host& host) : previous_(bound) {
    bound = &host;
}

HostBinding::~HostBinding() {
    bound = previous_;
}

void NotProvided(std::string_view service) {
    throw InternalFault("Host." + std::string(service), "this program provides no " + std::string(service));
}

}  // namespace codrovan
