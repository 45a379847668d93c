// The loaded texts of an analysis hold one byte a unit once the analysis is done: a generated
// classic project (Windows-1252, as the IDE writes it) of two sizes, the bytes counted per line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "driver/tests/AnalysedFixture.h"
#include "tables/Tables.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

class TextMemoryTest : public testing::AnalysedFixture {
  protected:
    struct Held {
        int64_t bytes = 0, units = 0, lines = 0;
    };
    // Generates and analyses a project of about `lines` lines; the bytes its texts hold after.
    Held AnalyzeGenerated(const testing::ScratchDir& dir, int lines) {
        const std::string folder = dir.Native("p" + std::to_string(lines));
        EXPECT_EQ(testing::GenerateLargeProject(folder, lines), 0);
        Analyze(folder + "/Bench.vbp");
        Held held;
        for (const FileRecord& file : Files()) {
            if (!file.ContentsLoaded) continue;
            held.bytes += static_cast<int64_t>(file.Contents.HeldBytes());
            held.units += static_cast<int64_t>(file.Contents.size());
            held.lines += file.LineCount;
        }
        return held;
    }
};

TEST_F(TextMemoryTest, TextsHoldOneByteAUnitAtTwoSizes) {
    testing::ScratchDir dir;
    const Held small = AnalyzeGenerated(dir, 4000);
    // The second analysis starts in a context of its own.
    const Held large = AnalyzeGenerated(dir, 16000);
    ASSERT_GT(small.lines, 3000);
    ASSERT_GT(large.lines, 3 * small.lines);
    for (const Held& held : {small, large}) {
        // Two bytes a unit (or three, the wide copies kept beside the compact bytes) would fail.
        EXPECT_LT(held.bytes, held.units + held.units / 8);
        EXPECT_GE(held.bytes, held.units);
    }
    // Bytes per line do not grow with the project.
    const double smallPerLine = static_cast<double>(small.bytes) / static_cast<double>(small.lines);
    const double largePerLine = static_cast<double>(large.bytes) / static_cast<double>(large.lines);
    EXPECT_LT(largePerLine, smallPerLine * 1.15);
}

}  // namespace
}  // namespace codrovan
