// Throughput of the tagged scanner over a large VB.NET project file: 10 MB of items, references
// whose attributes go on over lines, and comments over lines, coloured as the code view does. A
// text twice as large takes about twice the time (linear time); prints megabytes and runs per
// second. Run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "devices/formats/Formatter.h"
#include "devices/formats/tests/ThreadClock.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

class CountingOwner final : public FormatterEvents {
  public:
    void Format(std::u16string_view text, int32_t, int32_t, int32_t) override {
        ++runs;
        chars += text.size();
    }
    int64_t runs = 0;
    int64_t chars = 0;
};

// A project file of at least `bytes` bytes (all ASCII: one byte a character).
std::u16string LargeProject(size_t bytes) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<Project ToolsVersion=\"15.0\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n";
    for (int n = 0; text.size() < bytes; ++n) {
        const std::string i = std::to_string(n);
        text += "  <!-- Group " + i +
                ": generated forms and their designers,\r\n"
                "       kept in the order of the menu. -->\r\n"
                "  <ItemGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \">\r\n"
                "    <Compile Include=\"Forms\\Form" +
                i +
                ".vb\">\r\n"
                "      <SubType>Form</SubType>\r\n"
                "    </Compile>\r\n"
                "    <Compile Include=\"Forms\\Form" +
                i +
                ".Designer.vb\">\r\n"
                "      <DependentUpon>Form" +
                i +
                ".vb</DependentUpon>\r\n"
                "    </Compile>\r\n"
                "    <Reference Include=\"Vendor.Grid" +
                i +
                ", Version=4.2.0.0, Culture=neutral,\r\n"
                "               PublicKeyToken=0123456789abcdef\">\r\n"
                "      <HintPath>..\\lib\\Vendor.Grid" +
                i +
                ".dll</HintPath><Private>False</Private>\r\n"
                "    </Reference>\r\n"
                "  </ItemGroup>\r\n";
    }
    text += "</Project>\r\n";
    return FromUtf8(text);
}

struct Measure {
    double seconds = 0;
    int64_t runs = 0;
};

Measure Colour(const std::u16string& text) {
    CountingOwner owner;
    Formatter formatter(owner);
    const double start = testing::ThreadSeconds();
    formatter.AnalyzeTagged(text);
    const double seconds = testing::ThreadSeconds() - start;
    EXPECT_GT(owner.runs, 0);
    return {seconds, owner.runs};
}

TEST(FormatterBenchmark, TaggedScannerOverLargeProjectFile) {
    constexpr size_t kBytes = 10u << 20;
    const std::u16string one = LargeProject(kBytes);
    const std::u16string two = LargeProject(2 * kBytes);
    const Measure m1 = Colour(one);
    const Measure m2 = Colour(two);
    for (const auto& [text, m] : {std::pair{&one, m1}, std::pair{&two, m2}}) {
        const double mb = static_cast<double>(text->size()) / (1 << 20);
        std::printf("[ tagged   ] %.1f MB in %.3f s: %.1f MB/s, %lld runs (%.0f runs/s)\n", mb, m.seconds,
                    m.seconds > 0 ? mb / m.seconds : 0.0, static_cast<long long>(m.runs),
                    m.seconds > 0 ? static_cast<double>(m.runs) / m.seconds : 0.0);
    }
    // Twice the text gives about twice the runs and takes about twice the time; a pass over the
    // rest of the text per line or per tag would take four times as long.
    EXPECT_GT(m2.runs, m1.runs + m1.runs / 2);
    EXPECT_LT(m2.seconds, 3.0 * m1.seconds);
}

}  // namespace
}  // namespace codrovan
