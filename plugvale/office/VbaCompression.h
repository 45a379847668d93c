#pragma once
// The compressed container of VBA projects: the dir stream and every module's source are stored
// as 4096-byte chunks of literals and back references into the same chunk.
#include <cstddef>
#include <string>
#include <string_view>

namespace codrovan::VbaCompression {

// A module of a real project is far below this; a hostile container could otherwise grow 1365
// times its size.
inline constexpr std::size_t kDefaultLimit = 32u << 20;

// The bytes of a container. A container that is cut, has a bad signature, points before its
// chunk raises 321 "Invalid file format (compressed container)"; one that would grow past `limit`
// "Invalid file format (compressed container too large)".
std::string Decompress(std::string_view container, std::size_t limit = kDefaultLimit);

}  // namespace codrovan::VbaCompression
