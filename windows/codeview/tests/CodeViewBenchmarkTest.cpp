// Opening a 100,000-line module in the code view, and scrolling through it: one hypertext pass,
// only coloured words stored, and each screen read from the row cache.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/CodeViewModel.h"

namespace codrovan {
namespace {

using Clock = std::chrono::steady_clock;
// The clock is a steady one, so a change of the system time during the run cannot distort the
// result.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

TEST(CodeViewBenchmark, HundredThousandLineModule) {
    FreshAnalysis analysis;
    const std::string dir = testing::TestTempPath("bigview");
    std::string code = "Attribute VB_Name = \"modBig\"\r\nOption Explicit\r\n";
    int32_t lines = 2;
    // Each pass adds exactly ten lines, the blank one included, to the two header lines. The loop
    // stops at 2 + 9999 * 10 = 99992 lines, the last count that stays within 100000. Changing the
    // template means changing the step of ten as well.
    for (int32_t p = 0; lines + 10 <= 100000; ++p) {
        code += "Public Function F" + std::to_string(p) + "(ByVal n As Long) As Long\r\n";
        code += "    Dim total As Long\r\n    ' adds the counter\r\n    total = n + 1\r\n";
        code += "    If total > 10 Then\r\n        total = total - 1\r\n    End If\r\n";
        code += "    F" + std::to_string(p) + " = total\r\n\r\nEnd Function\r\n";
        lines += 10;
    }
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/modBig.bas", std::ios::binary) << code;
    std::ofstream(dir + "/Big.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=modBig; modBig.bas\r\nName=\"Big\"\r\n";
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    UnattendedAnalysisHost host;
    Clock::time_point start = Clock::now();
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(dir + "/Big.vbp"), false, host),
              AnalysisStartResult::Completed);
    const double analysed = Seconds(start);
    // The file table counts from 1, so 0 can stand for "not found" and is checked before the
    // number is used.
    int32_t file = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (TextView::EndsWithNoCase(Files()[f].Path, u"modBig.bas")) file = f;
    ASSERT_NE(file, 0);

    HypertextLinkFormat format;
    CodeViewModel::Host viewHost;
    // No widget is involved, so the host callback supplies the height of the window in rows.
    viewHost.VisibleRows = [] { return 50; };
    CodeViewModel view(format, viewHost);
    start = Clock::now();
    view.SetCurrentView(file, 1, u"");
    const double opened = Seconds(start);
    // Opening must build the view once; a second build would double the time measured above.
    EXPECT_EQ(view.Builds(), 1);
    EXPECT_EQ(view.Kind(), CodeViewKind::Hypertext);
    EXPECT_GE(view.VScrollMax(), 99990);

    // Scrolling: 2,000 screens of 51 rows at scattered places.
    std::vector<std::u16string_view> rows;
    start = Clock::now();
    int64_t linksVisited = 0;
    // Opening has read rows already. Taking the count here lets the check below measure scrolling
    // alone.
    const int64_t readBefore = view.RowsRead();
    for (int32_t s = 0; s < 2000; ++s) {
        // The step spreads the screens over the module: tops run 1, 7920, 15839 and so on,
        // wrapping at 99900. It shares no factor with 99900, so no top comes twice, and the last
        // row asked for, 99950 at most, still lies inside the text.
        const int32_t top = 1 + static_cast<int32_t>((static_cast<int64_t>(s) * 7919) % 99900);
        view.GetRows(top, 51, rows);
        // The walk starts at the first link of the top row and stops at the first one below the
        // screen. This relies on the links being ordered by row.
        for (int32_t k = view.FirstLinkOfRow(top);
             k < view.Links().Hyperlinks && view.Links().HyperlinkRow(k) < top + 51; ++k)
            ++linksVisited;
    }
    const double scrolled = Seconds(start);
    // Each screen may read its 51 rows and at most 16 more to reach its start, 134,000 rows in
    // all. Reading from the top of the module each time would cost about 50,000 rows per screen.
    EXPECT_LE(view.RowsRead() - readBefore, 2000 * (51 + 16));
    // Times depend on the machine, so they are printed and not checked; the row count is the fixed
    // limit.
    std::printf(
        "100,000-line module: analysis %.2f s, view opened %.3f s (%d links), 2000 screens %.3f s "
        "(%lld rows read, %lld links visited)\n",
        analysed, opened, view.Links().Hyperlinks, scrolled,
        static_cast<long long>(view.RowsRead() - readBefore), static_cast<long long>(linksVisited));
}

}  // namespace
}  // namespace codrovan
