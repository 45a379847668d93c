/*
 * Gets memory figures by reading the kernel's text afresh on each query and picking one field from
 * it. The parser takes the text as an argument, so it works without the file, and an override can
 * replace the available figure but not the total.
 */
#include "toolkit/logic/Memory.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace codrovan::Memory {

namespace {

std::optional<int64_t>& AvailableOverride() {
    static std::optional<int64_t> bytes;
    return bytes;
}

// Reads to the end of the stream instead of asking for a size, since files under /proc report a
// size of 0.
int64_t ReadField(std::string_view field) {
    std::ifstream in("/proc/meminfo");
    if (!in) return 0;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadMemInfoField(text, field);
}

}  // namespace

int64_t ReadMemInfoField(std::string_view memInfo, std::string_view field) {
    size_t lineStart = 0;
    while (lineStart < memInfo.size()) {
        size_t lineEnd = memInfo.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = memInfo.size();
        const std::string_view line = memInfo.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // The size test makes the index of the colon valid, and the colon rejects longer names:
        // "Mem" does not match "MemTotal:".
        if (line.size() <= field.size() || line.substr(0, field.size()) != field || line[field.size()] != ':')
            continue;
        size_t pos = field.size() + 1;
        while (pos < line.size() && line[pos] == ' ') ++pos;
        int64_t value = 0;
        bool digits = false;
        constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1024 / 10;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9') {
            if (value > limit) return 0;
            value = value * 10 + (line[pos] - '0');
            digits = true;
            ++pos;
        }
        // A matching line without a number ends the search with 0; later lines are not tried.
        if (!digits) return 0;
        const std::string_view unit = line.substr(pos);
        // The kernel gives kilobytes (of 1024 bytes) for these fields.
        return unit.find("kB") != std::string_view::npos ? value * 1024 : value;
    }
    return 0;
}

int64_t GetAvailableMemory() {
    // An override of 0 bytes counts too; only an empty optional leads to the file.
    if (AvailableOverride()) return *AvailableOverride();
    return ReadField("MemAvailable");
}

void SetAvailableMemory(std::optional<int64_t> bytes) {
    AvailableOverride() = bytes;
}

int64_t GetTotalMemory() {
    return ReadField("MemTotal");
}

}  // namespace codrovan::Memory
