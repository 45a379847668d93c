// libFuzzer target: arbitrary bytes as a super project data file (.sud files come from anywhere).
// Reading never holds more entries in a section than line 4 of the file announced, and a file
// refused at its header holds nothing. Merged into a super project twice (under two names, then
// the first again), the tables hold two projects at most, no more files than the file has lines,
// and no entry points at a file that does not exist.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "testsupport/FuzzSupport.h"
#include "windows/superproject/SudFile.h"
#include "windows/superproject/SuperCv.h"

namespace {

using namespace codrovan;

class QuietGauge final : public QuilGauge {
  public:
    void Add(std::int32_t amount) override { value_ += amount; }
    std::int32_t Value() const override { return value_; }
    void Value(std::int32_t value) override { value_ = value; }
    std::int32_t Max() const override { return max_; }
    void Max(std::int32_t max) override { max_ = max; }
    std::uint32_t ForeColor() const override { return 0; }
    void ForeColor(std::uint32_t) override {}
    std::u16string Caption() const override { return {}; }
    void Caption(const std::u16string&) override {}
    bool Working() const override { return false; }
    void Start() override { value_ = 0; }
    void Halt() override { value_ = 0; }

  private:
    std::int32_t value_ = 0, max_ = 1;
};

class QuietWindow final : public SuperCvWindow {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    const std::string_view bytes = fuzz::Input(data, size).Rest();
    const std::u16string path = fuzz::WriteScratch("input.sud", bytes);
    const SudData read = ReadSudFile(path);
    if (!read.accepted && (!read.files.empty() || !read.idents.empty() || !read.types.empty())) std::abort();
    size_t procs = 0;
    for (const SudData::File& file : read.files) procs += file.procs.size();
    if (read.counts) {
        const std::vector<int32_t>& counts = *read.counts;
        const size_t found[] = {read.files.size(), procs, read.idents.size(), read.types.size()};
        for (size_t i = 0; i < 4; ++i)
            if (found[i] > 0 && static_cast<int64_t>(found[i]) > counts[i]) std::abort();
    } else if (!read.files.empty() || !read.idents.empty() || !read.types.empty()) {
        std::abort();
    }

    QuietWindow window;
    SuperCv cv(window);
    const std::u16string copy = fuzz::WriteScratch("copy.sud", bytes);
    cv.StartProcessing();
    cv.LoadDazavaz(path);
    cv.LoadDazavaz(copy);
    cv.LoadDazavaz(path);
    cv.CalculateSuperDazavazData();
    cv.EndProcessing();
    const size_t lines = 1 + static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
                         static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
    if (cv.DazavazCount() > 2 || static_cast<size_t>(cv.FileCount()) > lines) std::abort();
    for (int32_t n = 1; n <= cv.ProcCount(); ++n)
        if (cv.ProcAt(n).file < 1 || cv.ProcAt(n).file > cv.FileCount()) std::abort();
    for (int32_t n = 1; n <= cv.IdentCount(); ++n)
        if (cv.IdentAt(n).file < 1 || cv.IdentAt(n).file > cv.FileCount()) std::abort();
    for (int32_t n = 1; n <= cv.TypeCount(); ++n)
        if (cv.TypeAt(n).file < 1 || cv.TypeAt(n).file > cv.FileCount()) std::abort();
    return 0;
}
