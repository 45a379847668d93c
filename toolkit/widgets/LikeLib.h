#pragma once
// Checks a user's filter pattern before it is used with Like.
#include <string_view>

namespace codrovan::LikeLib {

// False when Like rejects the pattern (a "[" without its "]", a range whose first character sorts
// after its last); true otherwise.
bool IsValidLikePattern(std::u16string_view pattern);

}  // namespace codrovan::LikeLib
