#pragma once
// Base64 text of bytes in the published alphabet (A-Z a-z 0-9 + /, "=" padding), one unbroken
// line: callers that need lines of a fixed width break it themselves.
#include <string>
#include <string_view>

namespace codrovan::base64 {

std::string EncodeBytes(std::string_view Bytes);

}  // namespace codrovan::base64
