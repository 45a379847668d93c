#pragma once
// MD5 digests (RFC 1321) as 32 upper-case hexadecimal digits.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace codrovan::MD5 {

// Incremental digest.
class Digest {
  public:
    Digest();
    void Update(const void* data, size_t size);
    std::array<uint8_t, 16> Finish();

  private:
    void Block(const uint8_t* block);
    uint32_t state_[4];
    uint64_t length_ = 0;
    uint8_t buffer_[64];
    size_t buffered_ = 0;
};

std::u16string ToHex(const std::array<uint8_t, 16>& digest);

// The digest of bytes.
std::u16string DigestBytesToHexStr(std::span<const uint8_t> bytes);
std::u16string DigestBytesToHexStr(std::string_view bytes);
// The digest of a file's bytes; empty when the file cannot be read.
std::u16string DigestFileToHexStr(std::u16string_view filename);
// The digest of the text's bytes in the system ANSI code page.
std::u16string DigestStrToHexStr(std::u16string_view text);

}  // namespace codrovan::MD5
