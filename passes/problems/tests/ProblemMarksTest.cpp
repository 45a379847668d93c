// The problem marks beside code: icons in a code view's margin, and problem lines under a listed
// source line written through the real report facade to a recording device.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "tables/tests/TableBuilder.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

// Records each drawn icon as (image, x, y).
class RecordingMargin : public ProblemMarginPainter {
  public:
    double LineHeight() const override { return 16; }
    double IconHeight() const override { return 10; }
    void DrawImage(int32_t image, int32_t x, int32_t y) override { drawn.push_back({image, x, y}); }
    std::vector<std::vector<int32_t>> drawn;
};

class ProblemMarksTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        proj = tables.Project(u"App", u"/src/App.vbp");
        main = tables.File(u"/src/Main.bas", FileKind::Module, proj);
        tables.Module(u"Main", main);
        other = tables.File(u"/src/Other.bas", FileKind::Module, proj);
        tables.Module(u"Other", other);
    }
    int32_t RuleOfSeverity(int32_t severity) const {
        for (int32_t kind = 1; kind <= problems.pkMaxProblem; ++kind)
            if (problems.GetSeverity(kind) == severity) return kind;
        return 0;
    }
    void Add(int32_t severity, int32_t fileNr, int32_t lineNr) {
        problems.Add(RuleOfSeverity(severity), fileNr, 0, lineNr, 0, ProblemRefType::None, 0, u"", 0, 0);
    }
    void ShowAll() {
        for (int32_t n = 1; n <= problems.CountStored(); ++n) problems.Record(n).Visible = true;
        problems.SortVisibleFirst();
    }
    std::vector<std::string> Listing(int32_t fileNr, int32_t lineNr, int32_t indentation) {
        StdOutModule::StartReport(0, 0);
        calls.clear();
        problems.ReportProblemsInLine(fileNr, lineNr, indentation);
        std::vector<std::string> out = calls;
        StdOutModule::EndReport(0);
        return out;
    }

    TableBuilder tables;
    Problems problems;
    int32_t proj = 0, main = 0, other = 0;
};

TEST_F(ProblemMarksTest, MarginDrawsTheMostSevereIconOncePerShownLine) {
    for (int32_t line = 1; line <= 300; ++line) Add(0, main, line);  // an earlier file's problems
    Add(1, other, 40);
    Add(2, other, 40);
    Add(0, other, 0);   // no line: shows on line 1
    Add(1, other, 99);  // above the view when it starts at 100
    Add(0, other, 100);
    Add(1, other, 500);  // below the view
    ShowAll();
    RecordingMargin fromTop;
    problems.ShowProblemIcons(fromTop, other, 1, 60);
    // c = 16 / 2 - 10 / 2 = 3; line 40 is 39 lines down.
    EXPECT_EQ(fromTop.drawn, (std::vector<std::vector<int32_t>>{{1, 4, 3}, {3, 4, 39 * 16 + 3}}));

    RecordingMargin lower;
    const int64_t readsBefore = problems.FindFileStartReads();
    problems.ShowProblemIcons(lower, other, 100, 200);
    EXPECT_EQ(lower.drawn, (std::vector<std::vector<int32_t>>{{1, 4, 3}}));
    // The file's records are found by halving, not by reading the 300 records before them.
    EXPECT_LE(problems.FindFileStartReads() - readsBefore, 12);

    RecordingMargin none;
    problems.ShowProblemIcons(none, tables.File(u"/src/Clean.bas", FileKind::Module, proj), 1, 1000);
    EXPECT_TRUE(none.drawn.empty());
}

TEST_F(ProblemMarksTest, ListingWritesTheLineProblemsUnderTheLine) {
    Symbols::InitSymbols(1252);
    Add(0, main, 7);
    Add(2, main, 7);
    Add(1, main, 8);
    ShowAll();
    EXPECT_TRUE(Listing(other, 7, 2).empty());  // no visible problems: not even the empty line
    EXPECT_TRUE(Listing(main, 9, 2).empty());

    const std::string indent = "\u00A0\u00A0";
    const std::vector<std::string> two = Listing(main, 7, 2);
    // The facade keeps the pieces of a line and hands the device the finished line.
    auto problemLine = [&](int32_t n, const std::string& lead, int32_t picture, const std::string& mark,
                           int32_t color) {
        return std::vector<std::string>{"Color(" + std::to_string(color) + ")",
                                        "InsertPicture(" + std::to_string(picture) + "|" + mark + ")",
                                        "Color",
                                        "Color(128)",
                                        "Italics(1)",
                                        "Italics(0)",
                                        "Color",
                                        "PrintLine(" + lead + " " + ToUtf8(problems.Description(n, 4)) + ")"};
    };
    // The Critical problem sorts first on its line.
    std::vector<std::string> expected{"PrintLine()"};
    for (const auto& call : problemLine(1, indent, 103, "\u00D7", 0xFF)) expected.push_back(call);
    for (const auto& call : problemLine(2, indent, 101, "\u2022", 0xFF0000)) expected.push_back(call);
    EXPECT_EQ(two, expected);

    std::vector<std::string> flush{"PrintLine()"};
    for (const auto& call : problemLine(3, "", 102, "!", 0x5EAEFF)) flush.push_back(call);
    EXPECT_EQ(Listing(main, 8, 0), flush);
}

}  // namespace
}  // namespace codrovan
