#pragma once
// The physical memory of the machine, as the kernel reports it in /proc/meminfo.
#include <cstdint>
#include <optional>
#include <string_view>

namespace codrovan::Memory {

// Free physical memory in bytes (MemAvailable: what programs can still get without swapping);
// 0 when it cannot be read.
int64_t GetAvailableMemory();
// Makes GetAvailableMemory answer the bytes given (tests of what depends on the free memory);
// nullopt restores the kernel's answer.
void SetAvailableMemory(std::optional<int64_t> bytes);
// Total physical memory in bytes (MemTotal); 0 when it cannot be read.
int64_t GetTotalMemory();

// The value of one field of /proc/meminfo text ("MemTotal:     16318412 kB") in bytes; 0 when
// the field is missing or malformed.
int64_t ReadMemInfoField(std::string_view memInfo, std::string_view field);

}  // namespace codrovan::Memory
