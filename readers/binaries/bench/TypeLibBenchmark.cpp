// Benchmark (not a test): opens every file of a folder (default: wine's folder of Windows DLLs)
// with the type library reader and walks each library that opens, counting the events. Prints
// the libraries read and the libraries per second.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "readers/binaries/LibInfo.h"

namespace {

// Adds one for each event and ignores its arguments, so the walk is measured with next to no work
// on the receiving side. The total also shows whether two builds walked the same content.
class CountingEvents : public codrovan::LibInfoEvents {
  public:
    long events = 0;
    void OnProcedure(const std::u16string&, const std::u16string&, const std::u16string&, int32_t, int16_t,
                     int16_t, bool, uint8_t, const std::u16string&, const std::u16string&, int32_t) override {
        ++events;
    }
    void OnConstant(const std::u16string&, const std::u16string&, const std::u16string&,
                    const std::u16string&) override {
        ++events;
    }
    void OnEnumConstant(const std::u16string&, const std::u16string&, const std::u16string&) override {
        ++events;
    }
    void OnModule(const std::u16string&, int32_t, bool, bool, const std::u16string&, const std::u16string&,
                  const std::u16string&) override {
        ++events;
    }
    void OnEnum(const std::u16string&, const std::u16string&) override { ++events; }
    void OnVariable(const std::u16string&, const std::u16string&, const std::u16string&, bool,
                    const std::u16string&) override {
        ++events;
    }
    void OnAlias(const std::u16string&, const std::u16string&, const std::u16string&) override { ++events; }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows";
    // At least one run takes place, so best is always measured: "0" or a word that is no number
    // gives 1, and no argument gives 3.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<std::string> files;
    // With an error code, a folder that cannot be opened gives an empty listing instead of an
    // exception and ends in the message below.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    if (files.empty()) {
        std::printf("no files in %s\n", folder.c_str());
        return 1;
    }
    double best = 0;
    long libraries = 0, events = 0;
    for (int run = 0; run < runs; ++run) {
        // Both counts start again in each run, so the printed ones belong to the last run and are
        // not sums.
        libraries = 0;
        CountingEvents counter;
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) {
            // A new LibInfo for each file, reporting to the run's counter. Files that fail to open
            // still take part in the measured time.
            codrovan::LibInfo info(&counter);
            if (!info.InitLibInfo(codrovan::FromUtf8(file), true)) continue;
            ++libraries;
            info.ProcessLib();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Run 0 sets the first value, since no time could be below the initial 0. The shortest run
        // is the one least disturbed by other load.
        if (run == 0 || seconds < best) best = seconds;
        events = counter.events;
    }
    // Both rates use the best time: 200 libraries in 0.5 s print as 400.0 libraries/s.
    std::printf(
        "files %zu, libraries %ld, events %ld, best of %d runs %.3f s, %.1f libraries/s, %.1f files/s\n",
        files.size(), libraries, events, runs, best, libraries / best, files.size() / best);
    return 0;
}
