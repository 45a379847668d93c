#pragma once
// A hook that every analysis needs. One that nobody installed means the program assembled its
// analysis wrongly: that is an internal fault (InternalFault) that the caller's error handling shows, never
// a silent no-op that leaves the analysis quietly wrong.
#include <string>
#include <string_view>

#include "platform/InternalFault.h"

namespace codrovan {

template <class Hook>
const Hook& RequiredHook(const Hook& hook, std::string_view source, std::string_view name) {
    if (!hook)
        throw InternalFault(std::string(source), std::string(name) + " is not installed for the analysis");
    return hook;
}

}  // namespace codrovan
