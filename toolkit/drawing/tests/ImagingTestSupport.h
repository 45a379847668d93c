#pragma once
// What the imaging tests share: one QGuiApplication (fonts need it), running a reader program and
// taking its output, and a small reader of metafile records that hands each record's 32-bit values
// back, so that tests see exactly what was recorded.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QThreadPool>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/EnhMetafile.h"

namespace codrovan::imaging_test {

class GuiEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        threadsBefore = ThreadsOfThisProgram();
        static int argc = 1;
        static char name[] = "imaging_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Qt's image operations run on its thread pools, whose idle threads live on for half a minute:
    // they are let go while the application still stands (the application's end lets go of those
    // of Qt's own pool for pictures), so that none is left to end in the program's exit, where the
    // sanitizer build's leak check caught an object of Qt's own still held by one. A pool's wait
    // returns once each thread's work is over, while the thread, detached, still runs its own end
    // a moment later, and only there does Qt let go of that thread's data: on a loaded machine the
    // program reached its exit first now and again and the check reported the data as lost. So
    // the program waits until the threads Qt started are gone; for at most 5,000 looks a
    // millisecond apart, as a thread that lives on beyond that is no pool's and is left for the
    // check to see.
    void TearDown() override {
        if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
        app.reset();
        using namespace std::chrono_literals;
        for (int look = 0; look < 5000 && ThreadsOfThisProgram() > threadsBefore; ++look)
            std::this_thread::sleep_for(1ms);
    }
    std::unique_ptr<QGuiApplication> app;

  private:
    static int ThreadsOfThisProgram() {
        std::error_code error;
        int count = 0;
        for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
             it.increment(error))
            ++count;
        return count;
    }
    int threadsBefore = 1;
};
inline ::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Standard output of a program (with its standard error where asked) and its exit status.
struct RunResult {
    int status = -1;
    std::string out;
};

inline RunResult RunCommand(const std::vector<std::string>& args, bool withErrors = false) {
    const testing::ProgramRun run =
        testing::RunProgram(args, {.errors = withErrors ? testing::RunOptions::Errors::WithOutput
                                                        : testing::RunOptions::Errors::Inherit});
    return {run.status, run.output};
}

// libwmf's converter reads a Windows metafile file we wrote; machines without it (it is not
// installed everywhere) leave the check out.
inline void ExpectWmf2svgReads(const std::string& file) {
    if (RunCommand({"/bin/sh", "-c", "command -v wmf2svg"}).status != 0) return;
    RunResult r = RunCommand({"wmf2svg", "-o", file + ".svg", file}, true);
    EXPECT_EQ(r.status, 0) << file << ": " << r.out;
}

// emf2svg-conv, an independent reader, converts an EMF file we wrote to `svg` (FILE.svg when
// empty); its messages in `out`.
inline RunResult EmfToSvg(const std::string& emf, const std::string& svg = {}) {
    return RunCommand({"emf2svg-conv", "-i", emf, "-o", svg.empty() ? emf + ".svg" : svg}, true);
}

// A Python program with its arguments (sys.argv[1:]); what it writes, errors included.
inline std::string Python(const std::string& code, const std::vector<std::string>& args = {}) {
    std::vector<std::string> all{"/usr/bin/python3", "-c", code};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand(all, true).out;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Record {
    uint32_t type = 0;
    std::vector<uint8_t> bytes;
    int32_t I32(size_t at) const {
        if (at + 4 > bytes.size()) return 0;
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<uint32_t>(bytes[at + 3]) << 24);
    }
    // The points of a Polygon, Polyline or PolyBezier record.
    std::vector<std::pair<int32_t, int32_t>> Points() const {
        std::vector<std::pair<int32_t, int32_t>> p;
        int32_t n = I32(24);
        for (int32_t i = 0; i < n; ++i) p.emplace_back(I32(28 + 8 * i), I32(32 + 8 * i));
        return p;
    }
};

inline std::vector<Record> Records(const std::vector<uint8_t>& bytes) {
    std::vector<Record> records;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        Record r;
        r.bytes.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 8));
        uint32_t size = static_cast<uint32_t>(r.I32(4));
        if (size < 8 || at + size > bytes.size()) break;
        r.bytes.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
        r.type = static_cast<uint32_t>(r.I32(0));
        records.push_back(std::move(r));
        at += size;
    }
    return records;
}

inline std::vector<Record> OfType(const std::vector<Record>& records, uint32_t type) {
    std::vector<Record> out;
    for (const Record& r : records) {
        if (r.type == type) out.push_back(r);
    }
    return out;
}

inline std::string Fixture(const std::string& name) {
    return std::string(CODROVAN_FIXTURES) + "/" + name;
}

}  // namespace codrovan::imaging_test
