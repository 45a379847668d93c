// Speed of combining data files: 100 data files of a generated 2,000-file project merged into one
// super project, as a definition file listing them opens it. Prints the seconds; run it from a
// Release build to see real figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "windows/superproject/SuperCv.h"
#include "windows/superproject/tests/GeneratedData.h"

namespace codrovan {
namespace {

// A gauge that keeps its values only, as the window's does.
class QuietGauge : public QuilGauge {
  public:
    void Add(std::int32_t amount) override { value_ += amount; }
    std::int32_t Value() const override { return value_; }
    void Value(std::int32_t value) override { value_ = value; }
    std::int32_t Max() const override { return max_; }
    void Max(std::int32_t max) override { max_ = max; }
    std::uint32_t ForeColor() const override { return 0; }
    void ForeColor(std::uint32_t) override {}
    std::u16string Caption() const override { return caption_; }
    void Caption(const std::u16string& caption) override { caption_ = caption; }
    bool Working() const override { return false; }
    // Start and Halt both take the value back to 0 and leave the maximum and the caption alone.
    void Start() override { value_ = 0; }
    void Halt() override { value_ = 0; }

  private:
    std::int32_t value_ = 0, max_ = 1;
    std::u16string caption_;
};

// Apart from handing out the gauge, the callbacks do nothing, so the measured time holds no
// drawing.
class QuietWindow : public SuperCvWindow {
  public:
    QuilGauge& Gauge() override { return gauge; }
    void StopButton(bool) override {}
    void LoadingLabel(const std::u16string&) override {}
    void RefreshProjectList() override {}
    void ShowDazavazs() override {}
    void Caption(const std::u16string&) override {}
    void BusyPointer(bool) override {}
    void RecentFileToTop(const std::u16string&) override {}
    void RemoveRecentFile(const std::u16string&) override {}
    QuietGauge gauge;
};

TEST(SuperCvBenchmark, AHundredDataFilesOfTwoThousandFiles) {
    constexpr int32_t kProjects = 100, kFiles = 2000, kProcs = 10, kIdents = 5;
    const std::string folder = testing::TestTempPath("bench");
    std::filesystem::create_directories(folder);
    const std::string sup = folder + "/All.sup";
    {
        // The inner block closes the list before the merge opens it; lines still in the stream's
        // buffer would be missing otherwise.
        std::ofstream list(sup, std::ios::binary);
        for (int32_t p = 1; p <= kProjects; ++p) {
            const std::string path = folder + "/P" + std::to_string(p) + ".sud";
            testing::WriteGeneratedSud(path, p, kFiles, kProcs, kIdents);
            list << path << "\r\n";
        }
    }
    ScriptedPrompts prompts;
    // Declared before cv, which is built on it, and so destroyed after it.
    QuietWindow window;
    SuperCv cv(window);
    // Started after the data files are generated: the figure covers reading and merging, not
    // writing them.
    const auto start = testing::BenchmarkClock::now();
    ASSERT_TRUE(cv.LoadSuperDazavaz(FromUtf8(sup)));
    const double seconds = testing::SecondsSince(start);
    // The projects repeat the same names, so the totals are those of one project: 2,000 files,
    // 20,000 procedures, 10,000 identifiers. Proc6 stands twice in each file (n = 6 and 7), and
    // both overloads count.
    ASSERT_EQ(cv.DazavazCount(), kProjects);
    ASSERT_EQ(cv.FileCount(), kFiles);
    ASSERT_EQ(cv.ProcCount(), kFiles * kProcs);
    ASSERT_EQ(cv.IdentCount(), kFiles * kIdents);
    // Each file has its own line, its end marker, one type, 10 procedures and 5 identifiers: 18
    // lines, times 100 x 2,000 gives 3,600,000. The seven header and marker lines of each data
    // file are left out.
    const double lines = double(kProjects) * kFiles * (kProcs + kIdents + 3);
    // Only printed: no speed is demanded, so a slow machine does not fail the test.
    std::printf("merged %d data files of %d files (%.0f lines) in %.2f s: %.0f lines/s, %.1f lookups/line\n",
                kProjects, kFiles, lines, seconds, lines / seconds, double(cv.LookupSteps()) / lines);
}

}  // namespace
}  // namespace codrovan
