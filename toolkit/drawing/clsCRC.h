#pragma once
// Cyclic redundancy checks of byte strings: the CRC-32 of PNG chunks and the common 16- and 24-bit
// variants, chosen by number. Tables are built when the algorithm changes; bytes may be added in
// pieces.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace codrovan {

class clsCRC {
  public:
    // 0 CRC-16/IBM-3740, 1 CRC-16/IBM-SDLC, 2 CRC-16/ARC, 3 CRC-16/XMODEM, 4 CRC-16/KERMIT,
    // 5 16 bits over the polynomial 0x8408 taken as it stands, 6 CRC-24/OPENPGP, 7 CRC-32.
    static constexpr int kCRC32 = 7;

    clsCRC();

    // Continues the check over the bytes and answers Value().
    uint32_t AddBytes(std::span<const uint8_t> ByteArray);
    // The text as bytes of the system ANSI code page, then AddBytes.
    uint32_t AddString(std::u16string_view text);
    int algorithm() const { return algorithm_; }
    // A new algorithm starts from its initial value.
    void SetAlgorithm(int algorithm);
    uint32_t CalculateBytes(std::span<const uint8_t> ByteArray);
    uint32_t CalculateString(std::u16string_view text);
    // The check with the algorithm's final XOR applied; 0 for an algorithm above 7.
    uint32_t Value() const;
    // Sets the register without final XOR.
    void SetValue(uint32_t value);
    void Clear();

  private:
    void BuildTables();

    int algorithm_ = kCRC32;
    bool reflected_ = true;
    uint32_t initial_ = 0;
    uint32_t register16_ = 0;  // also the 24-bit register
    uint32_t register32_ = 0;
    std::array<uint32_t, 256> table16_{};
    std::array<uint32_t, 256> table32_{};
};

}  // namespace codrovan
