#pragma once
// SHA-1 digests (FIPS 180-4). Assemblies name their strong-name key by a token: the last eight
// bytes of the SHA-1 digest of the public key, in reverse order.
#include <array>
#include <cstdint>
#include <string_view>

namespace codrovan::SHA1 {

std::array<uint8_t, 20> Digest(std::string_view bytes);

}  // namespace codrovan::SHA1
