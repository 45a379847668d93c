#pragma once
// Backing the heap with transparent huge pages. An analysis builds tables of hundreds of megabytes
// that are touched once and kept: with 4 KiB pages every page costs a fault and a TLB entry, and a
// million-line project spends about a sixth of its time there. The C library advises huge pages
// for its heap only when told so by GLIBC_TUNABLES, which it reads once as the process starts;
// a program that wants them therefore starts itself again with the setting added.
// Not in a virtual machine whose balloon device reports free memory to the host: the host takes
// back each free block of a huge page's size a moment after it is freed, so after a pause every
// huge page the heap gets is memory the host must fault in again, 4 KiB at a time, while small
// pages mostly come from fragments the host still backs. An 800,000-line analysis spent 0.35-0.46 s
// in the kernel with huge pages (most of it zeroing them), 0.15-0.21 s with small ones, more than
// the page table saves.
#include <optional>
#include <string>
#include <string_view>

namespace codrovan::HeapPages {

// What a start of the program should do, decided from its environment alone.
struct Plan {
    // Start again through /proc/self/exe with GLIBC_TUNABLES set to tunables and the marker
    // variable set to marker (the caller's own setting, kept for the programs this one starts).
    bool restart = false;
    std::string tunables;
    std::string marker;
    // On the second start: GLIBC_TUNABLES as the caller had it (nullopt: it was not set).
    bool restore = false;
    std::optional<std::string> callerTunables;
};

// tunables and marker: the values of GLIBC_TUNABLES and of the marker variable, null when unset;
// thpSetting: the text of /sys/kernel/mm/transparent_hugepage/enabled ("always [madvise] never");
// freePagesReported: a balloon device gives the host the memory the system frees.
Plan Decide(const char* tunables, const char* marker, std::string_view thpSetting, bool freePagesReported);

// features: the text of a virtio device's features file, one '0' or '1' a feature bit from bit 0.
// True when the bit of a balloon's free page reporting is set.
bool ReportsFreePages(std::string_view features);

// Called first thing in main: keeps the allocations of every thread in one heap, starts the
// program again when that gains huge pages, or, on the second start, puts GLIBC_TUNABLES back as
// the caller had it. Returns when this process should go on (always, where starting again is not
// possible).
void Use(char** argv);

// Gives the system back the pages of the heap's free blocks. For a step after which the heap
// stays smaller than it was: a freed block keeps its pages resident until a later allocation
// reuses it, and the pages the program's code and data take in the steps after it add to them.
void GiveBackFreePages();

}  // namespace codrovan::HeapPages
