// The code view's model: which view a file gets, rebuilds only when something changed, and the row
// arithmetic with its row cache.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/CodeViewModel.h"

namespace codrovan {
namespace {

const std::string kHyper =
    CODROVAN_SOURCE_ROOT "/phase2/resolution/tests/fixtures/hypertext/Classic/Hyper.vbp";

// Writes the bytes as they are, binary mode keeping CR LF and zero bytes unchanged, and replaces a
// file of the same name. The temporary stream is closed before the path is returned, so the model
// can open the file at once.
std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TestTempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return FromUtf8(path);
}

class CodeViewModelTest : public ::testing::Test {
  protected:
    // The optional lets the analysis state begin in SetUp and end in TearDown, before the
    // fixture's other members go, so the tables filled by a test live exactly as long as the test.
    void SetUp() override { analysis_.emplace(); }
    void TearDown() override { analysis_.reset(); }
    // Puts a record into the file table and returns its number without running an analysis. The
    // flags are taken as given and not compared with the disk, so the caller has to make binary
    // and missing fit the file it wrote.
    int32_t AddFile(FileKind kind, const std::u16string& path, bool binary = false, bool missing = false) {
        FileRecord file;
        file.Path = path;
        file.Kind = kind;
        file.IsBinary = binary;
        file.Missing = missing;
        return Files().Append(std::move(file));
    }
    // Analyses the hypertext fixture; file is its modHyper.bas.
    static void AnalyseHyper(int32_t& file) {
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(kHyper), false, host), AnalysisStartResult::Completed);
        for (int32_t f = 1; f <= Files().Count(); ++f)
            if (TextView::EndsWithNoCase(Files()[f].Path, u"modHyper.bas")) file = f;
        ASSERT_NE(file, 0);
    }
    std::optional<FreshAnalysis> analysis_;
    HypertextLinkFormat format_;
};

struct ViewCase {
    const char* name;
    FileKind kind;
    std::string bytes;  // empty: the file is missing
    bool binary;
    int32_t phase;
    CodeViewKind expected;
    const char* textStart;  // the text begins with it (after the temporary folder's path, if any)
};

TEST_F(CodeViewModelTest, EachKindOfFileGetsItsView) {
    codrovan::testing::CaseContext caseContext;
    // The phase decides as much as the kind: the module at phase 0 gets a message instead of its
    // code. The bytes of Bin.frm are built with an explicit length because their zero byte would
    // otherwise end the string early.
    const std::vector<ViewCase> cases = {
        {"Old.bas", FileKind::Module, "Attribute VB_Name = \"Old\"\r\n", false, 0, CodeViewKind::Message,
         "Old.bas: Analysis phase 1/2 not completed"},
        {"Bin.frm", FileKind::Form, std::string("\xFF\xCC\x01\x00", 4) + "Form1", true, 1, CodeViewKind::Hex,
         ""},
        {"Gone.bas", FileKind::Module, "", false, 1, CodeViewKind::Message, "File not found - "},
        {"Api.dll", FileKind::LibraryDeclared, "MZ\x90\x00 not a real image", true, 1, CodeViewKind::Hex, ""},
        {"Main.frx", FileKind::BinaryPropertyFile, "lt\0\0", true, 1, CodeViewKind::Message, ""},
        {"Logo.bmp", FileKind::RelatedFile, "BM", true, 1, CodeViewKind::Message, ""},
        {"Shop.vbw", FileKind::DazavazWorkspace, "Shop = 0, 0, 0, 0, C\r\n", false, 1, CodeViewKind::Ini,
         "Shop = 0"},
        {"Shop.sln", FileKind::SolutionFile,
         "\r\nMicrosoft Visual Studio Solution File, Format Version 9.00\r\n"
         "Project(\"{F184B08F-C81C-45F6-A57F-5ABD9991F28F}\") = \"Shop\", \"Shop.vbproj\", "
         "\"{1}\"\r\nEndProject\r\n",
         false, 1, CodeViewKind::Sln, "\r\nMicrosoft"},
        {"Strings.resx", FileKind::ContentFile,
         "<?xml version=\"1.0\"?>\r\n<root><data name=\"a\"/></root>\r\n", false, 1, CodeViewKind::Tagged,
         "<?xml"},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        caseContext.Next();
        const std::u16string path =
            c.bytes.empty() ? FromUtf8(testing::TestTempPath(c.name)) : WriteFile(c.name, c.bytes);
        // The missing flag is set under the same condition under which no file was written, so the
        // record and the disk agree.
        const int32_t nr = AddFile(c.kind, path, c.binary, c.bytes.empty());
        AnalysisState().AnalysisPhase = c.phase;
        // A new model for each case: it has shown nothing before, so its view cannot be mistaken
        // for one that is already up to date.
        CodeViewModel view(format_);
        view.SetCurrentView(nr, 1, u"");
        EXPECT_EQ(view.Kind(), c.expected);
        EXPECT_TRUE(view.Text().starts_with(FromUtf8(c.textStart))) << ToUtf8(view.Text().substr(0, 80));
        EXPECT_EQ(view.IsHexView(), c.expected == CodeViewKind::Hex);
        // The dump stays in the view: the File record keeps no contents it would read as code.
        if (c.expected == CodeViewKind::Hex) {
            EXPECT_TRUE(Files()[nr].Contents.empty());
        }
        if (c.expected == CodeViewKind::Ini || c.expected == CodeViewKind::Sln ||
            c.expected == CodeViewKind::Tagged) {
            // These views are not analysed code but still store links, since coloured words are
            // kept as links too.
            EXPECT_GT(view.Links().Hyperlinks, 0);
        }
    }
    // The exact message texts.
    caseContext.Next();
    AnalysisState().AnalysisPhase = 1;
    const std::u16string gone = FromUtf8(testing::TestTempPath("Gone.bas"));
    const int32_t missing = AddFile(FileKind::Module, gone, false, true);
    const int32_t frx = AddFile(FileKind::BinaryPropertyFile, WriteFile("Main.frx", "lt"), true);
    const int32_t bmp = AddFile(FileKind::RelatedFile, WriteFile("Logo.bmp", "BM"), true);
    CodeViewModel view(format_);
    view.SetCurrentView(missing, 1, u"");
    EXPECT_EQ(view.Text(), u"File not found - " + gone);
    view.SetCurrentView(frx, 1, u"");
    EXPECT_TRUE(view.Text().ends_with(u" (double-click the file to view its contents)"));
    view.SetCurrentView(bmp, 1, u"");
    EXPECT_TRUE(view.Text().ends_with(u" (double-click the file to view the picture)"));
    AnalysisState().AnalysisPhase = 0;
    // At phase 0 the message depends on whether an analysis is running: "not completed" when none
    // is, as for Old.bas above, and "not complete yet" while one is. The flag is shared state and
    // is cleared again afterwards.
    AnalysisState().AnalysisRunning = true;
    const int32_t early = AddFile(FileKind::Module, WriteFile("Early.bas", "x\r\n"));
    view.SetCurrentView(early, 1, u"");
    EXPECT_EQ(view.Text(), u"Early.bas: Analysis phase 1/2 not complete yet");
    AnalysisState().AnalysisRunning = false;
}

TEST_F(CodeViewModelTest, SolutionProjectLinesAreColoured) {
    AnalysisState().AnalysisPhase = 1;
    const int32_t nr =
        AddFile(FileKind::SolutionFile, WriteFile("Colour.sln",
                                                  "Project(\"{F1}\") = \"Shop\", \"Shop.vbproj\", \"{1}\"\r\n"
                                                  "EndProject\r\n"));
    CodeViewModel view(format_);
    view.SetCurrentView(nr, 1, u"");
    ASSERT_EQ(view.Kind(), CodeViewKind::Sln);
    ASSERT_GT(view.Links().Hyperlinks, 0);
    // Links are numbered from 0 but rows from 1, so the first link stands on the first line.
    EXPECT_EQ(view.Links().HyperlinkRow(0), 1);
    EXPECT_TRUE(view.Links().LinkText(0).starts_with(u"Project("));
}

TEST_F(CodeViewModelTest, SameViewDoesNotRebuildButAPendingHighlightDoes) {
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    int32_t file = 0;
    ASSERT_NO_FATAL_FAILURE(AnalyseHyper(file));
    // Collects each file the model reports as selected. It must still hold a single entry after
    // the second build, because building the same file again is not a new selection.
    std::vector<int32_t> selected;
    CodeViewModel::Host viewHost;
    viewHost.VisibleRows = [] { return 20; };
    viewHost.FileSelected = [&](int32_t nr) { selected.push_back(nr); };
    CodeViewModel view(format_, viewHost);
    view.SetCurrentView(file, 1, u"");
    EXPECT_EQ(view.Kind(), CodeViewKind::Hypertext);
    EXPECT_EQ(view.Builds(), 1);
    EXPECT_EQ(selected, std::vector<int32_t>{file});
    EXPECT_GT(view.Links().Hyperlinks, 0);
    // Only words with a colour are stored: no link of the plain class.
    for (int32_t k = 0; k < view.Links().Hyperlinks; ++k) {
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        view.Links().GetLinkFormatData(k, type, color, underline, strike);
        EXPECT_NE(type, LinkType::Normal);
    }
    view.SetCurrentView(file, 1, u"");
    EXPECT_EQ(view.Builds(), 1);
    // The highlight waits in the model until the next SetCurrentView. That call has the same
    // arguments as the last one, yet it builds again because the stored words need their highlight
    // colour.
    view.SetHighlight(LinkTarget::GlobalIdent, 1, u"");
    view.SetCurrentView(file, 1, u"");
    EXPECT_EQ(view.Builds(), 2);
    int32_t highlighted = 0;
    for (int32_t k = 0; k < view.Links().Hyperlinks; ++k) {
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        view.Links().GetLinkFormatData(k, type, color, underline, strike);
        highlighted += type == LinkType::Highlight;
    }
    EXPECT_GT(highlighted, 0);
    EXPECT_EQ(selected.size(), 1u);
    // While busy nothing happens.
    view.SetBusy(true);
    view.SetCurrentView(file, 1, u"Main");
    view.SetBusy(false);
    EXPECT_EQ(view.Builds(), 2);
    // Row 0 does not scroll but still marks the margin and selects.
    view.SetCurrentView(file, 1, u"", 0, 2, true);
    EXPECT_EQ(view.Builds(), 2);
    EXPECT_EQ(view.HighlightRow(), 0);
    EXPECT_EQ(view.SelectedRowCount(), 2);
    // Builds again although nothing has changed, which takes the count from 2 to 3, and leaves the
    // scroll position at the given 0.
    view.GeneralUpdate(true, 0);
    EXPECT_EQ(view.Builds(), 3);
    EXPECT_EQ(view.TakePendingScroll(), 0);
    // A requested row is brought into sight three rows below the top.
    view.SetCurrentView(file, 1, u"Main", 30);
    EXPECT_TRUE(view.PendingScrollSet());
    // 30 - 3 = 27, unless the text is so short that the scroll range ends earlier; the expected
    // value allows for both.
    EXPECT_EQ(view.TakePendingScroll(), std::min(27, view.VScrollMax()));
}

// A row asked for in the view shown already, as the Find window's Show asks for one hit after
// another in the same module, is brought into sight although the view is not built again.
TEST_F(CodeViewModelTest, ARowOfTheViewShownIsBroughtIntoSight) {
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    int32_t file = 0;
    ASSERT_NO_FATAL_FAILURE(AnalyseHyper(file));
    CodeViewModel::Host viewHost;
    viewHost.VisibleRows = [] { return 20; };
    CodeViewModel view(format_, viewHost);
    view.SetCurrentView(file, 1, u"");
    EXPECT_EQ(view.TakePendingScroll(), 0);
    // Makes sure that row 30 can really be scrolled to 27; in a shorter text the value would be
    // cut off and the checks below would say nothing about the three rows of distance.
    ASSERT_GE(view.VScrollMax(), 27);
    view.SetCurrentView(file, 1, u"", 30, 1, false);
    EXPECT_EQ(view.Builds(), 1);
    EXPECT_TRUE(view.PendingScrollSet());
    EXPECT_EQ(view.TakePendingScroll(), 27);
    EXPECT_EQ(view.SelectedFirstRow(), 30);
    EXPECT_EQ(view.SelectedRowCount(), 1);
    // Back up the module: the next hit above.
    view.SetCurrentView(file, 1, u"", 12, 1, false);
    EXPECT_EQ(view.Builds(), 1);
    // Row 12 gives 12 - 3 = 9. The position is worked out from the row asked for and not from
    // where the code stood before.
    EXPECT_EQ(view.TakePendingScroll(), 9);
    // Row 0 asks for no row: the code stays where it is.
    view.SetCurrentView(file, 1, u"", 0, 0, false);
    // The position for row 12 was taken just above, so anything pending now could come only from
    // this call.
    EXPECT_FALSE(view.PendingScrollSet());
}

// The widget reads the options and the shown file's record through the model only.
TEST_F(CodeViewModelTest, WhatTheViewReadsOfTheOptionsAndOfTheShownFile) {
    // A reference to the shared options, with a full copy beside it that is put back below.
    // Between the first change and that point there are only EXPECT checks: an ASSERT would leave
    // the test early and the changed options would reach other tests.
    HypertextSettings& options = OptionsModule::Options().Hypertext;
    const HypertextSettings saved = options;
    const struct {
        bool lineNums, copyLineNums;
        int32_t background;
    } table[] = {{true, false, 0x123456}, {false, true, 0xABCDEF}};
    for (const auto& row : table) {
        options.LineNums = row.lineNums;
        options.CopyLineNums = row.copyLineNums;
        // Index -1 is the background. BackgroundColor returns the low 24 bits of the stored value,
        // so the expected value is masked in the same way.
        options.Color(-1) = row.background;
        EXPECT_EQ(CodeViewModel::LineNumbers(), row.lineNums);
        EXPECT_EQ(CodeViewModel::CopyLineNumbers(), row.copyLineNums);
        EXPECT_EQ(CodeViewModel::BackgroundColor(), static_cast<uint32_t>(row.background) & 0xFFFFFFu);
        // Compares addresses: the model hands out the options themselves and not a copy, so a
        // later change is seen without asking again.
        EXPECT_EQ(&CodeViewModel::Options(), &options);
    }
    // The plain code's colour of changed options reaches the model's link format when applied.
    options.Color(0) = 0x0000FF;
    CodeViewModel view(format_);
    // A model keeps the link format it was built with. OptionsLinkFormat already gives the new
    // colour, but the model takes it over only when ApplyOptionsLinkFormat is called.
    EXPECT_EQ(view.LinkFormat().Colors[0], format_.Colors[0]);
    EXPECT_EQ(CodeViewModel::OptionsLinkFormat().Colors[0], 0x0000FFu);
    view.ApplyOptionsLinkFormat();
    EXPECT_EQ(view.LinkFormat().Colors[0], 0x0000FFu);
    options = saved;

    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    int32_t file = 0;
    ASSERT_NO_FATAL_FAILURE(AnalyseHyper(file));
    // tm counts years from 1900 and months from 0, so month 11 here is the 12 in the expected
    // DateTimeParts. The -1 leaves daylight saving to mktime, which reads the fields as local
    // time. Noon is far enough from midnight that an hour more or less cannot change the day.
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = 11;
    noon.tm_mday = 19;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    Files()[file].Date = std::chrono::sys_seconds(std::chrono::seconds(std::mktime(&noon)));
    view.SetCurrentView(file, 1, u"");
    EXPECT_TRUE(view.ViewFileIsParsedCode());
    EXPECT_EQ(ToUtf8(view.ViewFileName()), "modHyper.bas");
    EXPECT_EQ(view.ViewFileDateText(),
              u"(" + FormatNum::FormatShortDate(DateTimeParts{2026, 12, 19, 0, 0, 0}) + u")");
    // No view is set between these changes and the checks: the model reads the file's record at
    // each call, and a file without a date gives an empty text.
    Files()[file].Date.reset();
    EXPECT_EQ(view.ViewFileDateText(), u"");
    Files()[file].IsBinary = true;
    EXPECT_FALSE(view.ViewFileIsParsedCode());
}

TEST_F(CodeViewModelTest, ScrollPositionForARow) {
    int32_t rows = 0;
    CodeViewModel::Host host;
    // The lambda reads rows at the time of the call, so one model serves all cases with different
    // window heights.
    host.VisibleRows = [&] { return rows; };
    CodeViewModel view(format_, host);
    struct Case {
        int32_t visible, row;
        bool centre;
        int32_t expected;
    };
    // Without centring the row goes three rows below the top: 30 - 3 = 27, and row 2 stops at 0
    // instead of -1. Centred among 20 rows, row 30 gives 21. With two visible rows or fewer there
    // is no room for a distance, and the row itself is returned.
    for (const Case& c : std::vector<Case>{{20, 30, false, 27},
                                           {20, 30, true, 21},
                                           {2, 30, false, 30},
                                           {1, 5, true, 5},
                                           {20, 2, false, 0},
                                           {0, 4, true, 4}}) {
        rows = c.visible;
        EXPECT_EQ(view.ScrollPosForRow(c.row, c.centre), c.expected) << c.visible << " " << c.row;
    }
}

TEST_F(CodeViewModelTest, LargeTextsKeepEveryRowAndColumnReachable) {
    AnalysisState().AnalysisPhase = 1;
    std::string text;
    const int32_t lines = 100000;
    for (int32_t n = 1; n <= lines; ++n)
        text += "line " + std::to_string(n) + (n == 7 ? std::string(600, '.') : "") + "\r\n";
    const int32_t nr = AddFile(FileKind::RelatedFile, WriteFile("Big.txt", text));
    CodeViewModel view(format_);
    view.SetCurrentView(nr, 1, u"");
    ASSERT_EQ(view.Kind(), CodeViewKind::Hypertext);
    EXPECT_EQ(view.VScrollMax(), lines - 1);  // far past 32767
    EXPECT_EQ(view.HScrollMax(), 606);
    view.SetVScrollValue(99000);
    EXPECT_EQ(view.VScrollValue(), 99000);
    view.SetVScrollValue(200000);  // clamped
    EXPECT_EQ(view.VScrollValue(), view.VScrollMax());
    // The row cache: once a row is reached, any row before it costs at most 16 rows.
    std::u16string_view row;
    // This first call walks down to row 90001 and fills the cache on the way. The loop below then
    // stays at or above that row, which is the condition for the limit of 16.
    ASSERT_TRUE(view.GetRowText(90001, row));
    EXPECT_EQ(row, u"line 90001");
    for (const int32_t r : {5, 40000, 40016, 90001, 77777}) {
        // RowsRead only grows, so the cost of one call is the difference before and after it.
        const int64_t before = view.RowsRead();
        ASSERT_TRUE(view.GetRowText(r, row));
        EXPECT_EQ(row, u"line " + FromUtf8(std::to_string(r)));
        EXPECT_LE(view.RowsRead() - before, 16);
    }
    // The text ends with CR LF, after which an empty row could still be counted; lines + 2 is past
    // that one as well.
    EXPECT_FALSE(view.GetRowText(lines + 2, row));
    int32_t top = 0, last = 0;
    // Ten rows are scrolled away, so row 11 is at the top and 25 visible rows end at 11 + 24 = 35.
    // At 15 units a row, y 45 is three full rows down: 11 + 3 = 14.
    view.SetVScrollValue(10);
    view.GetVisibleLineRange(25, top, last);
    EXPECT_EQ(top, 11);
    EXPECT_EQ(last, 35);
    EXPECT_EQ(view.LineNrAtY(45, 15), 14);
}

TEST_F(CodeViewModelTest, FirstLinkOfARowByBinarySearch) {
    AnalysisState().AnalysisPhase = 1;
    // Row 2 is left empty so that one row inside the text has no link. The loop also asks for row
    // 0, before the text, and for row 6, after it.
    const int32_t nr =
        AddFile(FileKind::DazavazWorkspace, WriteFile("Rows.vbw", "a=1\r\n\r\nb=2\r\nc=3\r\n"));
    CodeViewModel view(format_);
    view.SetCurrentView(nr, 1, u"");
    const HypertextFX& links = view.Links();
    ASSERT_GT(links.Hyperlinks, 0);
    for (int32_t row = 0; row <= 6; ++row) {
        // A plain walk gives the expected answer: the first link on the row or on a later one. The
        // empty row 2 thus gives the first link of row 3, and a row past the last link gives the
        // number of links, which is not a valid index.
        int32_t walked = 0;
        while (walked < links.Hyperlinks && links.HyperlinkRow(walked) < row) ++walked;
        EXPECT_EQ(view.FirstLinkOfRow(row), walked) << row;
    }
}

}  // namespace
}  // namespace codrovan
