// The screen report document: its lines and their formatting, its plain-text form, and copying.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "platform/Clipboard.h"
#include "platform/InternalFault.h"
#include "testsupport/ScopedServices.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

std::shared_ptr<XDisplay> NewDocument() {
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    return doc;
}

std::vector<std::u16string> Texts(const XDisplay& doc) {
    std::vector<std::u16string> lines;
    for (int32_t n = 1; n <= doc.LineCount(); ++n) lines.push_back(doc.LineText(n));
    return lines;
}

// A measuring surface whose monospaced fonts may grow in bold.
class FakeSurface final : public TextSurface {
  public:
    explicit FakeSurface(bool boldIsWider) : boldIsWider_(boldIsWider) {}
    // Only "Liberation Mono" counts as monospaced. Any other name, "Liberation Sans" among them,
    // is reported as variable pitch by the method below.
    bool SelectFont(std::u16string_view name, float, bool bold, bool, int32_t) override {
        monospaced_ = name == u"Liberation Mono";
        bold_ = bold;
        return true;
    }
    bool IsVariablePitch() const override { return !monospaced_; }
    // The bold width depends on the last SelectFont call, so a caller has to select a font before
    // measuring: 10 characters give 60, or 66 in wider bold.
    double TextWidth(std::u16string_view text) const override {
        return static_cast<double>(text.size()) * (bold_ && boldIsWider_ ? 6.6 : 6.0);
    }

  private:
    bool boldIsWider_;
    bool monospaced_ = false;
    bool bold_ = false;
};

TEST(XDisplayTest, ATitleIsAHeadingFollowedByARuleInTheAccentColour) {
    // The separator expected between title and subtitle is an en dash, a character that code page
    // 1252 contains.
    Symbols::InitSymbols(1252);
    auto doc = NewDocument();
    doc->Title(u"Sizes", u"Billing");
    ASSERT_EQ(doc->LineCount(), 2);
    EXPECT_EQ(doc->LineText(1), u"Sizes \u2013 Billing");
    const ReportLine& title = doc->LineFormat(1);
    EXPECT_EQ(title.HeadingLevel, 1);
    EXPECT_EQ(title.FontSize, 14);
    EXPECT_EQ(title.FontName, u"Arial");
    EXPECT_TRUE(title.Bold);
    EXPECT_EQ(title.Color, XDisplay::kTitleColor);
    // The number is pinned as well as the name, so that changing the constant itself also fails
    // the test.
    EXPECT_EQ(XDisplay::kTitleColor, 0x5D3617);
    const ReportLine& rule = doc->LineFormat(2);
    EXPECT_TRUE(rule.Rule);
    EXPECT_EQ(rule.Color, XDisplay::kAccentColor);
    // Zero means that the line carries no size of its own.
    EXPECT_EQ(rule.FontSize, 0);
    EXPECT_EQ(doc->DocTitle(), u"Sizes");
    EXPECT_EQ(doc->DocSubtitle(), u"Billing");
}

TEST(XDisplayTest, HeadingsAndTheLinesAroundThem) {
    auto doc = NewDocument();
    // The blanks at the end are dropped: the line is stored as "a".
    doc->PrintLine(u"a   ");
    doc->Heading(2, u"Part");
    doc->PrintLine(u"b");
    doc->Heading(3, u"Sub");
    doc->PrintLine(u"c");
    // The level 2 heading gets an empty line before and after it. The level 3 heading gets only
    // the one after it, so "Sub" follows "b" directly.
    EXPECT_EQ(Texts(*doc), (std::vector<std::u16string>{u"a", u"", u"Part", u"", u"b", u"Sub", u"", u"c"}));
    // The empty lines around a heading carry its formatting; body text returns to the fixed font.
    EXPECT_EQ(doc->LineFormat(2).Color, XDisplay::kHeading2Color);
    EXPECT_EQ(doc->LineFormat(3).HeadingLevel, 2);
    EXPECT_EQ(doc->LineFormat(3).FontSize, 12);
    // The empty line after the heading must also keep with the next one. Otherwise a page could
    // end between the heading and its first line of text.
    EXPECT_TRUE(doc->LineFormat(4).KeepWithNext);
    EXPECT_EQ(doc->LineFormat(4).HeadingLevel, 0);
    EXPECT_EQ(doc->LineFormat(6).Color, XDisplay::kAccentColor);
    EXPECT_EQ(doc->LineFormat(6).FontSize, 11);
    EXPECT_EQ(doc->LineFormat(8).FontName, u"Courier New");
    EXPECT_FALSE(doc->LineFormat(8).Bold);
    EXPECT_FALSE(doc->LineFormat(8).KeepWithNext);
    EXPECT_EQ(doc->LineFormat(8).Color, XDisplay::kDefaultColor);
}

TEST(XDisplayTest, SizesFollowTheBaseSize) {
    auto doc = NewDocument();
    doc->InitializeFont(10, u"", 0, u"", 0, u"", 0);
    // Size 0 is one point below the base and size 3 one point above it: with base 10 they give 9
    // and 11.
    doc->FontSize(0);
    doc->PrintLine(u"small");
    // The reset writes the base size into the next line only. The line after that has no explicit
    // size again.
    doc->FontSizeReset();
    doc->PrintLine(u"normal");
    doc->PrintLine(u"next");
    doc->FontSize(3);
    doc->PrintLine(u"large");
    EXPECT_EQ(doc->LineFormat(1).FontSize, 9);
    EXPECT_EQ(doc->LineFormat(2).FontSize, 10);
    EXPECT_EQ(doc->LineFormat(3).FontSize, 0);  // no explicit size: the size in force
    EXPECT_EQ(doc->LineFormat(4).FontSize, 11);
    // Sizes are whole points, halves to the even number.
    doc->InitializeFont(10.5f, u"", 0, u"", 0, u"", 0);
    doc->FontSize(0);
    doc->PrintLine(u"9.5");
    doc->FontSize(3);
    doc->PrintLine(u"11.5");
    // 10.5 - 1 = 9.5 goes to 10 and 10.5 + 1 = 11.5 goes to 12, the even neighbour in both cases.
    EXPECT_EQ(doc->LineFormat(5).FontSize, 10);
    EXPECT_EQ(doc->LineFormat(6).FontSize, 12);
}

TEST(XDisplayTest, PlainText) {
    auto doc = NewDocument();
    doc->Title(u"Sizes", u"");
    doc->PrintLine(u"body");
    doc->NewPage();
    doc->Heading(2, u"Part");
    doc->Heading(4, u"Minor");
    // A title of up to 80 characters gets bars of this length, and a page break is written as one
    // such bar.
    const std::u16string bar(80, u'_');
    // The title keeps its case between two bars. Headings become upper case, and level 2 is
    // underlined with one tilde more than it has letters: 4 for "PART" and 1 more. Level 4 has no
    // underline and no empty line of its own before it.
    EXPECT_EQ(doc->GetPlainText().Value(), bar + u"\r\n\r\nSizes\r\n" + bar +
                                               u"\r\n"
                                               u"\r\n"  // the rule under the title
                                               u"body\r\n" +
                                               bar + u"\r\n" +  // the page break
                                               u"\r\n"          // the empty line before the heading
                                               u"\r\nPART\r\n~~~~~\r\n"
                                               u"\r\n"
                                               u"MINOR\r\n"
                                               u"\r\n");
    // A title longer than 80 characters gets bars as long as itself.
    auto longDoc = NewDocument();
    const std::u16string title(90, u'T');
    longDoc->Title(title, u"");
    // The text of a single line comes without a line end after its last bar; GetPlainText adds
    // that when it joins the lines.
    EXPECT_EQ(longDoc->PlainTextLine(1),
              std::u16string(90, u'_') + u"\r\n\r\n" + title + u"\r\n" + std::u16string(90, u'_'));
}

TEST_F(ReportTest, TableHeadingRowsAreBoldOnlyWhereBoldKeepsTheColumns) {
    for (bool boldIsWider : {true, false}) {
        SCOPED_TRACE(boldIsWider ? "bold is wider" : "bold keeps widths");
        FakeSurface surface(boldIsWider);
        // The surface has to be in place before the report starts, because the weight of the
        // heading row depends on its measurements.
        screen.surface = &surface;
        StdOutModule::StartReport(0);
        StdOutModule::TableStart({8});
        StdOutModule::TablePrint(true, {u"Name"});
        StdOutModule::TablePrint(false, {u"x"});
        StdOutModule::TableEnd();
        auto doc = Document();
        ASSERT_EQ(doc->LineCount(), 2);
        EXPECT_EQ(doc->LineFormat(1).Color, XDisplay::kAccentColor);
        EXPECT_EQ(doc->LineFormat(1).Bold, !boldIsWider);
        EXPECT_EQ(doc->LineFormat(1).FontName, u"Liberation Mono");
        EXPECT_FALSE(doc->LineFormat(2).Bold);
        EXPECT_EQ(doc->LineFormat(2).Color, XDisplay::kDefaultColor);
        // The surface is local to this pass of the loop, so the fixture must not keep its address
        // beyond it.
        screen.surface = nullptr;
    }
    // A proportional font, and a font without metrics, count as keeping widths.
    FakeSurface surface(true);
    // This surface does have wider bold. The answer is still true because columns in a
    // proportional font do not rely on equal character widths.
    EXPECT_TRUE(XDisplay::BoldKeepsWidth(&surface, u"Liberation Sans", 10, false, 0));
    EXPECT_TRUE(XDisplay::BoldKeepsWidth(nullptr, u"Liberation Mono", 10, false, 0));
}

TEST_F(ReportTest, TheFirstFiveRowsOfATableKeepWithTheNext) {
    StdOutModule::StartReport(0);
    StdOutModule::TableStart({4});
    for (int i = 0; i < 7; ++i) StdOutModule::TablePrint(false, {u"r"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"after");
    auto doc = Document();
    ASSERT_EQ(doc->LineCount(), 8);
    // Rows 6 and 7 are free to be parted from what follows, so a long table can still break across
    // pages.
    for (int32_t n = 1; n <= 7; ++n) EXPECT_EQ(doc->LineFormat(n).KeepWithNext, n <= 5) << n;
    EXPECT_FALSE(doc->LineFormat(8).KeepWithNext);
}

TEST_F(ReportTest, AScreenReportClosesTheEarlierWindowAndIsShownAtTheEnd) {
    StdOutModule::StartReport(0);
    EXPECT_EQ(screen.closed, 1);
    StdOutModule::InsertPicture(7, u"[chart]");
    StdOutModule::PrintPart(u" of sizes");
    StdOutModule::PrintPart();
    StdOutModule::EndReport();
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(screen.shown[0]->LineText(1), u"[chart] of sizes");
    EXPECT_TRUE(StdOutModule::ReopenReport(true));
    EXPECT_TRUE(StdOutModule::ReopenReport(false));
    // Two calls to ReopenReport add only one window to the list, so one of them shows nothing.
    EXPECT_EQ(screen.shown.size(), 2u);
    MemoryClipboard clipboard;
    ScopedClipboard useClipboard(clipboard);
    EXPECT_EQ(screen.shown[0]->CopyClip(), u"");
    const std::vector<ClipboardItem> items = clipboard.Items();
    // One copy puts both forms on the clipboard together, RTF first and plain text second.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].mimeType, "text/rtf");
    EXPECT_EQ(items[1], (ClipboardItem{"text/plain;charset=utf-8", "[chart] of sizes\r\n\r\n\r\n"}));
}

TEST_F(ReportTest, AClosedLargeReportLeavesMemoryAndReopensAsItWas) {
    StdOutModule::StartReport(0);
    StdOutModule::Heading(1, u"Procedure call tree");
    // Enough text to park: lines of 600 characters, bold and coloured in turns.
    const size_t count = XDisplay::kParkChars / 600 + 2;
    for (size_t n = 0; n < count; ++n) {
        StdOutModule::Bold(n % 3 == 0);
        StdOutModule::Color(n % 2 == 0 ? std::optional<int32_t>(0x0000FF) : std::nullopt);
        // The two characters at the end are outside ASCII, so a parking file that lost its
        // encoding would show up in the comparison of texts.
        StdOutModule::PrintLine(std::u16string(600, static_cast<char16_t>(u'a' + n % 26)) + u"é€");
    }
    StdOutModule::EndReport();
    ASSERT_EQ(screen.shown.size(), 1u);
    std::shared_ptr<XDisplay> doc = screen.shown[0];
    const std::vector<std::u16string> texts = Texts(*doc);
    // Formats are copied by value before parking, since Park empties the document and references
    // to its lines would be of no use afterwards.
    std::vector<ReportLine> formats;
    for (int32_t n = 1; n <= doc->LineCount(); ++n) formats.push_back(doc->LineFormat(n));
    const std::string folder = ToUtf8(TempFile::GetTempDirectory());
    // Counts by name prefix in the shared temporary folder. The test compares with an earlier
    // count and not with zero, so parked files of other documents do not disturb it.
    const auto parkFiles = [&folder] {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files += entry.path().filename().string().starts_with("parked-");
        return files;
    };
    const int before = parkFiles();
    // The window closes: the lines leave memory for a file of the private folder.
    ASSERT_TRUE(doc->Park());
    EXPECT_TRUE(doc->Parked());
    EXPECT_EQ(doc->LineCount(), 0);
    EXPECT_EQ(parkFiles(), before + 1);
    // A parked document has no lines left to write, so a second call returns false and creates no
    // further file.
    EXPECT_FALSE(doc->Park());
    // Reopen previous report reads it back, line for line, and the file goes.
    EXPECT_TRUE(StdOutModule::ReopenReport(true));
    EXPECT_TRUE(StdOutModule::ReopenReport(false));
    ASSERT_EQ(screen.shown.size(), 2u);
    EXPECT_FALSE(doc->Parked());
    // Reading the lines back must also delete the file.
    EXPECT_EQ(parkFiles(), before);
    EXPECT_EQ(Texts(*doc), texts);
    ASSERT_EQ(doc->LineCount(), static_cast<int32_t>(formats.size()));
    for (int32_t n = 1; n <= doc->LineCount(); ++n) {
        const ReportLine& f = doc->LineFormat(n);
        const ReportLine& g = formats[static_cast<size_t>(n - 1)];
        // The two lists have to name the same fields in the same order. A field added to
        // ReportLine is compared only when it is added to both.
        EXPECT_EQ(std::tie(f.Bold, f.Italic, f.FontSize, f.FontName, f.Charset, f.Color, f.Rule,
                           f.HeadingLevel, f.KeepWithNext, f.PageNumber, f.ScreenBold),
                  std::tie(g.Bold, g.Italic, g.FontSize, g.FontName, g.Charset, g.Color, g.Rule,
                           g.HeadingLevel, g.KeepWithNext, g.PageNumber, g.ScreenBold))
            << n;
    }
    // A small report stays in memory; a parked document takes its file along when it goes.
    ASSERT_TRUE(doc->Park());
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"small");
    StdOutModule::EndReport();
    const std::shared_ptr<XDisplay> small = screen.shown.back();
    // Park returns false for a text below the limit and leaves the lines where they are.
    EXPECT_FALSE(small->Park());
    EXPECT_FALSE(small->Parked());
    // The list of shown windows and doc both own the parked document. Both have to let go before
    // it is destroyed and its file deleted.
    screen.shown.clear();
    doc.reset();
    EXPECT_EQ(parkFiles(), before);
}

// Uses plain TEST and not the ReportTest fixture, whose screen would receive the report.
TEST(XDisplayTest, WithoutAReportWindowShowingIsAnInternalError) {
    auto doc = NewDocument();
    EXPECT_THROW(doc->DisplayDoc(), InternalFault);
}

}  // namespace
}  // namespace codrovan
