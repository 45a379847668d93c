// Throughput of reading a large Windows-1252 source file and splitting it into lines. Prints
// MB/s; run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "testsupport/ScratchDir.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/Text.h"

namespace codrovan {
namespace {

double MegabytesPerSecond(size_t bytes, std::chrono::steady_clock::duration elapsed) {
    double seconds = std::chrono::duration<double>(elapsed).count();
    return seconds > 0 ? bytes / 1048576.0 / seconds : 0;
}

TEST(FilereadBenchmark, ReadTextFileAndLineSplitting) {
    testing::ScratchDir dir;
    const std::string line =
        "    If Caf\xE9(i) > 0 Then Debug.Print \"Pr\xEF"
        "f \x80 \x93quoted\x94\" ' comment\r\n";
    std::string bytes;
    const size_t size = 10u * 1024 * 1024;
    bytes.reserve(size + line.size());
    size_t lines = 0;
    while (bytes.size() < size) {
        bytes += line;
        ++lines;
    }
    dir.Write("Big.bas", bytes);

    // Best of a few rounds, so that first-touch effects of the machine do not dominate.
    using Clock = std::chrono::steady_clock;
    Clock::duration readTime = Clock::duration::max(), splitTime = readTime, countTime = readTime;
    std::u16string text;
    size_t count = 0, characters = 0;
    int32_t counted = 0;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        int encoding = -1;
        text = ExtFileread::ReadTextFile(dir.U16("Big.bas"), 0, 0, encoding);
        auto read = Clock::now();
        count = 0;
        characters = 0;
        int32_t pos = 1;
        while (pos > 0) {
            std::u16string_view current = Fileread::ReadLineView(pos, text);
            characters += current.size();
            ++count;
        }
        auto split = Clock::now();
        counted = Text::CountLines(text);
        auto countedAt = Clock::now();
        readTime = std::min(readTime, read - start);
        splitTime = std::min(splitTime, split - read);
        countTime = std::min(countTime, countedAt - split);
    }

    ASSERT_EQ(text.size(), bytes.size());
    EXPECT_EQ(text[10], u'\u00e9');
    EXPECT_EQ(count, lines + 1);  // the empty text after the last CR LF
    EXPECT_EQ(counted, static_cast<int32_t>(lines));
    EXPECT_EQ(characters, bytes.size() - 2 * lines);
    std::printf("ReadTextFile of %.1f MB (Windows-1252): %.0f MB/s\n", bytes.size() / 1048576.0,
                MegabytesPerSecond(bytes.size(), readTime));
    std::printf("Line splitting with ReadLineView: %.0f MB/s\n", MegabytesPerSecond(bytes.size(), splitTime));
    std::printf("Text.CountLines: %.0f MB/s\n", MegabytesPerSecond(bytes.size(), countTime));
}

}  // namespace
}  // namespace codrovan
