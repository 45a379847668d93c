// Throughput of the per-line hot path: cutting a generated source into logical lines and taking
// every word off each line. Runs a small size by default; set CODROVAN_BENCH_LINES (for example
// 1000000 in a Release build) for the real figure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"

namespace codrovan {
namespace {

// Text that is not a number makes strtol return 0, so it falls back to 20000 like a missing
// variable, a zero or a negative number.
int32_t BenchmarkLines() {
    const char* env = std::getenv("CODROVAN_BENCH_LINES");
    long n = env ? std::strtol(env, nullptr, 10) : 0;
    return n > 0 ? static_cast<int32_t>(n) : 20000;
}

// Repeats the eight lines in order and replaces the % of the first with the line index, so the
// procedures get different names: Proc0, Proc8, Proc16.
std::u16string Classic(int32_t lines) {
    static const char16_t* const kBlock[] = {
        u"Private Sub Proc%(ByVal a As Long, b As String)",
        u"    Dim x As Long, y As String ' a comment",
        u"    x = a * 2 + &H1F: y = \"text \"\"quoted\"\" \" & b",
        u"    If x > 10 Then Call Foo(x, y) Else rs!Field = #1/2/2000#",
        u"    s = \"a long line\" & _",
        u"        \"continued\"",
        u"    .Caption = Me.Name",
        u"End Sub",
    };
    std::u16string text;
    text.reserve(static_cast<std::size_t>(lines) * 44);
    for (int32_t i = 0; i < lines; ++i) {
        std::u16string_view l = kBlock[i % 8];
        auto pct = l.find(u'%');
        if (pct != std::u16string_view::npos) {
            text.append(l.substr(0, pct));
            std::string n = std::to_string(i);
            // The digits are ASCII, so widening them one by one gives the right UTF-16 text.
            text.append(n.begin(), n.end());
            text.append(l.substr(pct + 1));
        } else {
            text.append(l);
        }
        text.append(u"\r\n");
    }
    return text;
}

std::u16string Net(int32_t lines) {
    static const char16_t* const kBlock[] = {
        u"    Public Function F(ByVal a As Integer, b As String) As Integer",
        u"        Dim x = a * 2 + &H1F ' a comment",
        u"        Dim q = From c In list",
        u"                Where c > 1",
        u"        If x < 10 AndAlso",
        u"           y IsNot Nothing Then Return x",
        u"        Dim s = $\"v\" & <a><%= x %></a>.Value",
        u"    End Function",
    };
    std::u16string text;
    text.reserve(static_cast<std::size_t>(lines) * 44);
    for (int32_t i = 0; i < lines; ++i) {
        // Lines are appended as they stand, since the % signs here belong to the embedded
        // expression and are no placeholder.
        text.append(kBlock[i % 8]);
        text.append(u"\r\n");
    }
    return text;
}

// Returns the elapsed seconds and hands both counts back by reference. Reading lines and taking
// words are timed together.
double Scan(const std::u16string& text, int version, int32_t& physical, int64_t& words) {
    auto t0 = std::chrono::steady_clock::now();
    // Both buffers live outside the loops, so their memory can be reused from line to line.
    std::u16string line, joined;
    int32_t pos = 1;
    physical = 0;
    words = 0;
    while (pos != 0) {
        // The call moves pos to the next logical line, or to 0 after the last, and returns how
        // many physical lines it joined. The sum is therefore comparable with the number of
        // generated lines.
        physical += VBParseShared::ReadLogicalLine(pos, text, line, version, LogicalLineMode::JoinTrimmed);
        // The view points into line, so all words have to be taken before line is filled again.
        std::u16string_view rest = line;
        for (;;) {
            int32_t start = 0;
            if (VBParse::GetNextWord(rest, version, 1, start, true, joined).empty()) break;
            ++words;
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST(VBTextBenchmark, ReadLogicalLineAndGetNextWord) {
    const int32_t lines = BenchmarkLines();
    const struct {
        const char* name;
        int version;
        std::u16string text;
    } runs[] = {{"classic VB6", 6, Classic(lines)}, {"VB 2010", 12, Net(lines)}};
    for (const auto& r : runs) {
        int32_t physical = 0;
        int64_t words = 0;
        double seconds = Scan(r.text, r.version, physical, words);
        EXPECT_EQ(physical, lines + 1);  // the text ends with CR LF: one empty last line
        // Guards against a scan that ends early: both samples average more than one word a line.
        EXPECT_GT(words, lines);
        // The speed is only printed, not checked, so a slow machine does not fail the test. The
        // division is skipped if the clock shows no elapsed time.
        std::printf("[ BENCH    ] %s: %d lines, %lld words in %.3f s: %.0f lines/s\n", r.name, physical,
                    static_cast<long long>(words), seconds, seconds > 0 ? physical / seconds : 0.0);
    }
}

}  // namespace
}  // namespace codrovan
