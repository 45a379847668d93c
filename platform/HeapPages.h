#pragma once
// Backing the heap with transparent huge pages. An analysis builds tables of hundreds of megabytes
// that are touched once and kept: with 4 KiB pages every page costs a fault and a TLB entry, and a
// million-line project spends about a sixth of its time there. The C library advises huge pages
// for its heap only when told so by GLIBC_TUNABLES, which it reads once as the process starts;
// a program that wants them therefore starts itself again with the setting added.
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
// thpSetting: the text of /sys/kernel/mm/transparent_hugepage/enabled ("always [madvise] never").
Plan Decide(const char* tunables, const char* marker, std::string_view thpSetting);

// Called first thing in main: keeps the allocations of every thread in one heap, starts the
// program again when that gains huge pages, or, on the second start, puts GLIBC_TUNABLES back as
// the caller had it. Returns when this process should go on (always, where starting again is not
// possible).
void Use(char** argv);

}  // namespace codrovan::HeapPages
