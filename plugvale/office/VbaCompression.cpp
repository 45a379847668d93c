#include "plugvale/office/VbaCompression.h"

#include <cstdint>

#include "platform/VBError.h"

namespace codrovan::VbaCompression {
namespace {

[[noreturn]] void Damaged(const char* what = "compressed container") {
    throw VBError(321, "VbaCompression.Decompress", std::string("Invalid file format (") + what + ")");
}

std::uint16_t Word(std::string_view data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

}  // namespace

std::string Decompress(std::string_view container, std::size_t limit) {
    if (container.empty() || container[0] != 1) Damaged();
    std::string out;
    std::size_t pos = 1;
    while (pos < container.size()) {
        if (pos + 2 > container.size()) Damaged();
        const std::uint16_t header = Word(container, pos);
        if (((header >> 12) & 7) != 3) Damaged();
        const std::size_t chunkEnd = pos + (header & 0x0FFF) + 3;
        if (chunkEnd > container.size() && (header & 0x8000) != 0) Damaged();
        pos += 2;
        const std::size_t chunkStart = out.size();
        if (out.size() + 4096 > limit) Damaged("compressed container too large");
        if ((header & 0x8000) == 0) {
            // A chunk stored raw holds exactly 4096 bytes; the last one of a stream may be cut by
            // writers that pad nothing, so take what is there.
            const std::size_t n = std::min<std::size_t>(4096, container.size() - pos);
            out.append(container.substr(pos, n));
            pos += n;
            continue;
        }
        while (pos < chunkEnd) {
            const unsigned flags = static_cast<unsigned char>(container[pos++]);
            for (int bit = 0; bit < 8 && pos < chunkEnd; ++bit) {
                if ((flags & (1u << bit)) == 0) {
                    if (out.size() - chunkStart >= 4096) Damaged();
                    out.push_back(container[pos++]);
                    continue;
                }
                if (pos + 2 > chunkEnd) Damaged();
                const std::uint16_t token = Word(container, pos);
                pos += 2;
                const std::size_t difference = out.size() - chunkStart;
                int bitCount = 4;
                while ((std::size_t{1} << bitCount) < difference) ++bitCount;
                if (bitCount > 12) Damaged();
                const std::size_t length = (token & (0xFFFFu >> bitCount)) + 3;
                const std::size_t offset = (static_cast<std::size_t>(token) >> (16 - bitCount)) + 1;
                if (offset > difference || difference + length > 4096) Damaged();
                // The source may overlap the bytes being written (a run), so copy byte by byte.
                for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - offset]);
            }
        }
    }
    return out;
}

}  // namespace codrovan::VbaCompression
