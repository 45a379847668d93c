/*
 * Builds the what() text first, while both strings are still whole, then moves them.
 */
#include "platform/InternalFault.h"

namespace codrovan {

InternalFault::InternalFault(std::string source, std::string description)
    : std::logic_error(source + ": " + description),
      source_(std::move(source)),
      description_(std::move(description)) {}

}  // namespace codrovan
