// Widths a second of FontData.TextWidth on words as the paper device measures them: every word of
// a report line, one call each, the face loaded and its advances cached after the first word.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "devices/formats/FontData.h"

namespace codrovan {
namespace {

TEST(FontDataBenchmark, TextWidthsPerSecond) {
    FontData font;
    ASSERT_TRUE(font.SetFont2(u"Arial", 10));
    std::vector<std::u16string> words;
    const std::u16string sample =
        u"Private Sub cmdCompute_Click() Dim lngTotal As Long, strName As String: lngTotal = lngTotal + 1 ";
    std::u16string word;
    for (char16_t c : sample) {
        word += c;
        if (c == u' ') words.push_back(std::exchange(word, u""));
    }
    const int rounds = 20000;
    int64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const std::u16string& w : words) total += font.TextWidth(w);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double widths = static_cast<double>(rounds) * words.size();
    std::printf("FontData.TextWidth: %.0f widths in %.3f s, %.0f widths a second (checksum %lld)\n", widths,
                seconds, widths / seconds, static_cast<long long>(total));
    EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace codrovan
