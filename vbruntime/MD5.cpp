/*
 * Computes MD5 digests of byte runs, files and texts. Digest takes bytes through Update in pieces
 * of any size, mixes each full 64-byte block into its four state words and holds the remainder in
 * a buffer; Finish pads the message, appends its length and reads the digest out of the state. The
 * DigestBytesToHexStr overloads and DigestFileToHexStr each run a fresh Digest and pass the result
 * to ToHex. Finish sends its padding through Update as well, so it may be called once, after the
 * last data.
 */
#include "vbruntime/MD5.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "vbruntime/Filename.h"

namespace codrovan::MD5 {
namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The count must lie between 1 and 31, since a shift by 32 is undefined; the values in kShift run
// from 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int c) {
    return (x << c) | (x >> (32 - c));
}

}  // namespace

Digest::Digest() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Digest::Block(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Assembled low byte first, whatever the byte order of the machine: 01 02 03 04 gives
        // 0x04030201.
        m[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps uses its own mixing function and reads all 16 words once in its
        // own order: step 17 takes word (5 * 17 + 1) % 16 = 6.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d is set aside because d is overwritten before a takes its value.
        uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Digest::Update(const void* data, size_t size) {
    // An empty span or view may have a null pointer, which must not reach memcpy.
    if (size == 0) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    length_ += size;
    // Bytes held from earlier calls come first in the message, so they are completed to a block
    // before new data is processed directly. With 60 held and 10 arriving, 4 fill the block and 6
    // are left for the buffer.
    if (buffered_ > 0) {
        size_t take = std::min(size, 64 - buffered_);
        std::memcpy(buffer_ + buffered_, bytes, take);
        buffered_ += take;
        bytes += take;
        size -= take;
        if (buffered_ < 64) return;
        Block(buffer_);
        buffered_ = 0;
    }
    for (; size >= 64; bytes += 64, size -= 64) Block(bytes);
    // Fewer than 64 bytes remain here, so buffered_ is below 64 between calls; Finish relies on
    // that.
    std::memcpy(buffer_, bytes, size);
    buffered_ = size;
}

std::array<uint8_t, 16> Digest::Finish() {
    // Taken before the padding, because Update adds the padding to length_ too.
    const uint64_t bits = length_ * 8;
    static const uint8_t kPadding[64] = {0x80};
    // Fills up to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes held it
    // adds 53; with 60 held it adds 60, running into a further block. At least one byte is added,
    // the 0x80 mark, and at most 64, the size of kPadding.
    Update(kPadding, buffered_ < 56 ? 56 - buffered_ : 120 - buffered_);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(lengthBytes, 8);
    std::array<uint8_t, 16> result;
    for (int i = 0; i < 16; ++i) result[i] = static_cast<uint8_t>(state_[i / 4] >> (8 * (i % 4)));
    return result;
}

std::u16string ToHex(const std::array<uint8_t, 16>& digest) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(32);
    for (uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

std::u16string DigestBytesToHexStr(std::span<const uint8_t> bytes) {
    Digest digest;
    digest.Update(bytes.data(), bytes.size());
    return ToHex(digest.Finish());
}

std::u16string DigestBytesToHexStr(std::string_view bytes) {
    Digest digest;
    digest.Update(bytes.data(), bytes.size());
    return ToHex(digest.Finish());
}

// An empty file still gives 32 digits, so an empty result means failure alone. The file is read in
// pieces of up to 64 KB, which keeps memory use independent of its size.
std::u16string DigestFileToHexStr(std::u16string_view filename) {
    const std::string native = Filename::ToNativePath(filename);
    if (native.empty()) return {};
    struct stat st;
    const int fd = RegularFile::Open(native, st);
    if (fd < 0) return {};
    Digest digest;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0) break;
        digest.Update(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ToHex(digest.Finish());
}

std::u16string DigestStrToHexStr(std::u16string_view text) {
    return DigestBytesToHexStr(std::string_view(CodePage::Encode(text, CodePage::kAnsi)));
}

}  // namespace codrovan::MD5
