#include "platform/HeapPages.h"

#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ProgramPath.h"

namespace codrovan::HeapPages {
namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
// Holds "=" and the caller's GLIBC_TUNABLES, or is empty when the caller had none; its presence
// also says that this is the second start, so the program never starts itself twice.
constexpr const char* kMarker = "CODROVAN_CALLER_TUNABLES";
constexpr std::string_view kHugeHeap = "glibc.malloc.hugetlb=1";
// The feature bit of a virtio balloon that reports free pages to the host.
constexpr size_t kFreePageReporting = 5;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether a balloon device of this machine reports the memory the system frees.
[[maybe_unused]] bool BalloonReportsFreePages() {
    std::error_code error;
    for (const auto& device :
         std::filesystem::directory_iterator("/sys/bus/virtio/drivers/virtio_balloon", error))
        if (ReportsFreePages(ReadAll(device.path() / "features"))) return true;
    return false;
}

// GLIBC_TUNABLES as the caller had it (nullopt: not set), and no marker. Sanitizer builds never
// start again and so never call it.
[[maybe_unused]] void PutBack(const std::optional<std::string>& callerTunables) {
    if (callerTunables)
        ::setenv(kTunables, callerTunables->c_str(), 1);
    else
        ::unsetenv(kTunables);
    ::unsetenv(kMarker);
}

}  // namespace

bool ReportsFreePages(std::string_view features) {
    return features.size() > kFreePageReporting && features[kFreePageReporting] == '1';
}

Plan Decide(const char* tunables, const char* marker, std::string_view thpSetting, bool freePagesReported) {
    Plan plan;
    if (marker) {
        plan.restore = true;
        if (marker[0] == '=') plan.callerTunables = std::string(marker + 1);
        return plan;
    }
    // Only "madvise" needs the advice: "always" gives huge pages without it, "never" refuses them.
    if (thpSetting.find("[madvise]") == std::string_view::npos || freePagesReported) return plan;
    std::string_view caller = tunables ? tunables : "";
    // A caller who chose a heap page setting (or profiles with one) keeps it.
    if (caller.find("glibc.malloc.hugetlb") != std::string_view::npos) return plan;
    plan.restart = true;
    plan.tunables =
        caller.empty() ? std::string(kHugeHeap) : std::string(caller) + ":" + std::string(kHugeHeap);
    plan.marker = tunables ? "=" + std::string(caller) : std::string();
    return plan;
}

void Use(char** argv) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's allocator ignores the setting: a second start would only cost time.
    (void)argv;
    return;
#else
    // One heap for every thread: the C library gives each thread that allocates a heap of its
    // own, and the phase-1 workers' heaps keep the pages of the texts they read (with huge pages,
    // at least 2 MiB each) resident after the texts are freed, about 5 MiB on a 100,000-line
    // project. The workers allocate a few large blocks a file, so they rarely wait for the lock.
    // Made on each start: a setting does not outlive the second start.
    ::mallopt(M_ARENA_MAX, 1);
    std::string thp;
    bool reported = false;
    if (!::getenv(kMarker)) {
        thp = ReadAll("/sys/kernel/mm/transparent_hugepage/enabled");
        reported = BalloonReportsFreePages();
    }
    Plan plan = Decide(::getenv(kTunables), ::getenv(kMarker), thp, reported);
    if (plan.restore) {
        // The programs this one starts get the environment the caller gave.
        PutBack(plan.callerTunables);
        // Started again through /proc/self/exe, the kernel named the process "exe": ps, top,
        // pgrep and killall would not find it by its program's name, which a first start has.
        const std::string path = ProgramPath::FullPath();
        if (const size_t slash = path.rfind('/'); slash != std::string::npos && slash + 1 < path.size())
            ::prctl(PR_SET_NAME, path.substr(slash + 1).c_str(), 0, 0, 0);
        return;
    }
    if (!plan.restart || !argv || !argv[0]) return;
    // Under valgrind the second start would run outside it.
    if (const char* preload = ::getenv("LD_PRELOAD");
        preload && std::string_view(preload).find("vgpreload") != std::string_view::npos)
        return;
    const char* before = ::getenv(kTunables);
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv(kMarker, plan.marker.c_str(), 1);
    ::setenv(kTunables, plan.tunables.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // Not started again (no /proc, say): go on as we are, with the environment as it was.
    PutBack(saved);
#endif
}

void GiveBackFreePages() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ::malloc_trim(0);
#endif
}

}  // namespace codrovan::HeapPages
