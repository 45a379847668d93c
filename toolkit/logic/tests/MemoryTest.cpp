/*
 * Checks how Memory reads one field out of meminfo text and what it reports for the running
 * machine. The parser gets literal strings, so its results are exact, while the machine's own
 * figures can just be compared with zero and with one another.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/logic/Memory.h"

namespace codrovan {
namespace {

TEST(Memory, ReadsFieldsOfMemInfo) {
    const std::string text =
        "MemTotal:       16318412 kB\nMemFree:         1000 kB\nMemAvailable:    8000000 "
        "kB\nHugePages_Total:       0\n";
    // Results are bytes, the kB figure times 1024. "Mem" begins three of the names yet gives 0, so
    // a name has to match whole.
    const std::pair<const char*, int64_t> cases[] = {
        {"MemTotal", 16318412LL * 1024},
        {"MemAvailable", 8000000LL * 1024},
        {"MemFree", 1000 * 1024},
        {"HugePages_Total", 0},
        {"Mem", 0},
        {"SwapTotal", 0},
    };
    for (const auto& [field, expected] : cases)
        EXPECT_EQ(Memory::ReadMemInfoField(text, field), expected) << field;
    EXPECT_EQ(Memory::ReadMemInfoField("MemTotal: x kB\n", "MemTotal"), 0);
    // Too many digits for 64 bits gives 0, not a clamped maximum.
    EXPECT_EQ(Memory::ReadMemInfoField("MemTotal: 99999999999999999999999 kB", "MemTotal"), 0);
    EXPECT_EQ(Memory::ReadMemInfoField("", "MemTotal"), 0);
}

TEST(Memory, TheMachineHasMemory) {
    EXPECT_GT(Memory::GetTotalMemory(), 0);
    EXPECT_GT(Memory::GetAvailableMemory(), 0);
    EXPECT_LE(Memory::GetAvailableMemory(), Memory::GetTotalMemory());
}

TEST(Memory, TestsSetTheFreeMemory) {
    const int64_t real = Memory::GetAvailableMemory();
    Memory::SetAvailableMemory(12345);
    EXPECT_EQ(Memory::GetAvailableMemory(), 12345);
    EXPECT_GT(Memory::GetTotalMemory(), 0);
    // The override lives in static state, so it has to be taken back or later tests would read
    // 12345.
    Memory::SetAvailableMemory(std::nullopt);
    EXPECT_GT(Memory::GetAvailableMemory(), 0);
    EXPECT_NE(real, 0);
}

}  // namespace
}  // namespace codrovan
