/*
 * Computes checksums a byte at a time from 256-entry tables. Choosing an algorithm rebuilds the
 * tables and resets the registers; adding bytes then advances one register, and Value derives the
 * result without changing it, so adding can go on afterwards. CRC-32 has its own table and
 * register, while the 16- and 24-bit kinds share the other pair.
 */
#include "toolkit/drawing/clsCRC.h"

#include "vbruntime/WideChar.h"

namespace codrovan {

namespace {

struct Variant {
    int width;
    uint32_t polynomial;
    bool reflected;
    uint32_t initial;
};

// The index is the algorithm number, so the order must match the cases in AddBytes and Value.
constexpr Variant kVariants[8] = {
    {16, 0x1021, false, 0xFFFF},     {16, 0x1021, true, 0xFFFF},
    {16, 0x8005, true, 0},           {16, 0x1021, false, 0},
    {16, 0x1021, true, 0},           {16, 0x8408, true, 0},
    {24, 0x864CFB, false, 0xB704CE}, {32, 0x04C11DB7, true, 0xFFFFFFFF},
};

// Mirrors the lowest bits: 0x06 over 8 bits becomes 0x60.
uint32_t Reverse(uint32_t value, int bits) {
    uint32_t out = 0;
    for (int i = 0; i < bits; ++i) {
        out = (out << 1) | (value & 1);
        value >>= 1;
    }
    return out;
}

}  // namespace

clsCRC::clsCRC() {
    BuildTables();
}

void clsCRC::BuildTables() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table32_[i] = c;
    }
    // An unknown number keeps the earlier settings and registers; AddBytes then ignores its input
    // and Value gives 0.
    if (algorithm_ < 0 || algorithm_ > 7) return;
    const Variant& v = kVariants[algorithm_];
    reflected_ = v.reflected;
    initial_ = v.initial;
    if (v.width == 16 || v.width == 24) {
        const int top = v.width - 1;
        const uint32_t mask = v.width == 16 ? 0xFFFFu : 0xFFFFFFu;
        for (uint32_t i = 0; i < 256; ++i) {
            // Reflected variants mirror the index and the result around the same high-bit-first
            // loop. With polynomial 0x1021, entry 1 is 0x1021 plain and 0x1189 reflected.
            uint32_t c = (v.reflected ? Reverse(i, 8) : i) << (v.width - 8);
            uint32_t d = 0;
            for (int k = 0; k < 8; ++k) {
                d = ((d ^ c) >> top & 1) ? (d << 1) ^ v.polynomial : d << 1;
                c <<= 1;
            }
            d &= mask;
            table16_[i] = v.reflected ? Reverse(d, v.width) : d;
        }
    }
    Clear();
}

void clsCRC::SetAlgorithm(int algorithm) {
    // Choosing the current algorithm again does not restart a check in progress.
    if (algorithm == algorithm_) return;
    algorithm_ = algorithm;
    BuildTables();
}

void clsCRC::Clear() {
    register16_ = initial_;
    register32_ = initial_;
}

uint32_t clsCRC::AddBytes(std::span<const uint8_t> ByteArray) {
    if (algorithm_ < 0 || algorithm_ > 7) return Value();
    if (algorithm_ == kCRC32) {
        uint32_t r = register32_;
        for (uint8_t b : ByteArray) r = (r >> 8) ^ table32_[(b ^ r) & 0xFF];
        register32_ = r;
    } else if (algorithm_ == 6) {
        uint32_t r = register16_;
        // The 24-bit register is indexed by its top byte; masking to 16 bits first keeps the shift
        // within 24.
        for (uint8_t b : ByteArray) r = ((r & 0xFFFF) << 8) ^ table16_[(b ^ (r >> 16)) & 0xFF];
        register16_ = r & 0xFFFFFF;
    } else if (reflected_) {
        uint32_t r = register16_;
        for (uint8_t b : ByteArray) r = (r >> 8) ^ table16_[(b ^ r) & 0xFF];
        register16_ = r & 0xFFFF;
    } else {
        uint32_t r = register16_;
        for (uint8_t b : ByteArray) r = ((r & 0xFF) << 8) ^ table16_[(b ^ (r >> 8)) & 0xFF];
        register16_ = r & 0xFFFF;
    }
    return Value();
}

uint32_t clsCRC::AddString(std::u16string_view text) {
    return AddBytes(WideChar::StringToBytes(0, text));
}

uint32_t clsCRC::CalculateBytes(std::span<const uint8_t> ByteArray) {
    Clear();
    return AddBytes(ByteArray);
}

uint32_t clsCRC::CalculateString(std::u16string_view text) {
    Clear();
    return AddString(text);
}

uint32_t clsCRC::Value() const {
    switch (algorithm_) {
        case 0:
        case 2:
        case 3:
        case 4:
        case 5:
            return register16_ & 0xFFFF;
        case 1:
            return ~register16_ & 0xFFFF;
        case 6:
            return register16_ & 0xFFFFFF;
        case 7:
            return ~register32_;
        default:
            return 0;
    }
}

// To resume a CRC-32 from a result of Value, pass its complement: 0 is resumed with 0xFFFFFFFF.
void clsCRC::SetValue(uint32_t value) {
    if (algorithm_ == kCRC32) {
        register32_ = value;
    } else {
        register16_ = value;
    }
}

}  // namespace codrovan
