// The screen report document on a recording page printer (page header, wrapping, bookmarks, the
// table of contents) and in real PDF files read back with pdftotext, pdfinfo and qpdf.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/paper/IPrinter.h"
#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/display/XDisplayPrint.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// A sheet of 600 x 400 points; every character half the font size wide, "W" 600 points; lines
// 1.2 sizes high.
class RecordingPrinter : public IPrinter {
  public:
    // One recorded call. The number fields serve all kinds: a bookmark keeps its level in x, and a
    // line keeps its right end in y2.
    struct Op {
        std::string kind;  // "text", "line", "bookmark"
        int32_t page;
        std::u16string text;
        double x, y;
        int32_t color;
        double y2 = 0;
    };

    bool Monochrome() const override { return false; }
    void SetMonochrome(bool) override {}
    int32_t Orientation() const override { return 0; }
    void SetOrientation(int32_t) override {}
    const FontObject& Font() const override { return font_; }
    void SetFont(const FontObject& font) override { font_ = font; }
    int32_t TextColor() const override { return color_; }
    void SetTextColor(int32_t color) override { color_ = color; }
    void AddBookmark(std::u16string_view Title, uint8_t Level, double Y) override {
        // The level goes into x, which is what the outline checks read.
        ops.push_back({"bookmark", page_, std::u16string(Title), double(Level), Y, 0});
    }
    double Ascent() override { return font_.Size; }
    void DrawLine(double X1, double Y1, double X2, double Y2, double, int32_t, int32_t Color) override {
        ops.push_back({"line", page_, u"", X1, Y1, Color, X2});
    }
    void EndJob() override { ended = true; }
    void PrintLink(double, double, std::u16string_view, std::u16string_view) override {}
    bool NewPage() override {
        // StartJob already set page 1, so the first call must not count; the second one gives page
        // 2. The flag is never set again, so each job needs a printer of its own.
        if (firstPending_)
            firstPending_ = false;
        else
            ++page_;
        return true;
    }
    void AddAnchor(std::u16string_view, double) override {}
    bool EndPage() override { return true; }
    int32_t PrepareImage(int32_t) override { return 0; }
    void Title(std::u16string_view, std::u16string_view) override {}
    void AddImageRef(int32_t, double, double, double, double, std::u16string_view) override {}
    int32_t PageNr() override { return page_; }
    double PrintAreaWidth() override { return 600; }
    double PrintAreaHeight() override { return 400; }
    void PrintText(std::u16string_view Text, double X, double Y) override {
        ops.push_back({"text", page_, std::u16string(Text), X, Y, color_});
    }
    bool StartJob(std::u16string_view, std::u16string_view) override {
        page_ = 1;
        return startable;
    }
    double TextWidth(std::u16string_view Text) override {
        // Counts the calls for the bisection test.
        ++measured;
        double w = 0;
        // Widths simply add up, so a longer prefix is never narrower, as the bisection requires.
        // At size 10 a character takes 5 points and "Page 2" takes 30.
        for (char16_t c : Text) w += c == u'W' ? 600 : font_.Size / 2;
        return w;
    }
    double TextHeight(std::u16string_view) override { return font_.Size * 1.2; }

    // Keeps the order of printing, on which the checks by index rely: a later page begins with the
    // header's title and page number.
    std::vector<Op> Texts(int32_t page) const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == "text" && op.page == page) out.push_back(op);
        return out;
    }

    std::vector<Op> ops;
    bool startable = true;
    bool ended = false;
    int64_t measured = 0;

  private:
    FontObject font_;
    int32_t color_ = 0;
    int32_t page_ = 0;
    bool firstPending_ = true;
};

// Spelled out apart from kMarkColor, so a change of that constant makes the mark's colour check
// fail.
constexpr int32_t kGrey = 128 << 16 | 128 << 8 | 128;

// Margins of 20 points (400 twips) all round.
std::shared_ptr<XDisplay> Document(std::u16string title = u"Stock list") {
    // The texts are loaded first, because the page header takes its "Page N" wording from them.
    // The title becomes the document's first line, so each test finds it at the top of page 1.
    StdOutModule::InitTexts();
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    doc->InitializeMargins(400, 400, 400, 400);
    doc->Title(title, u"");
    return doc;
}

TEST(XDisplayPrintTest, LaterPagesStartBelowTheHeaderTheFirstHasNone) {
    auto doc = Document();
    // Between the margins there are 360 points, room for at most 30 lines of 12, so 40 rows must
    // reach a second page.
    for (int i = 1; i <= 40; ++i) doc->PrintLine(u"row " + U16(std::to_string(i)));
    RecordingPrinter printer;
    ASSERT_TRUE(XDisplayPrint::PrintDocument(*doc, printer));
    EXPECT_TRUE(printer.ended);
    const auto first = printer.Texts(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].text, u"Stock list");
    EXPECT_EQ(first[0].y, 20);
    EXPECT_EQ(first[0].x, 20);
    for (const auto& op : first) EXPECT_EQ(op.text.find(u"Page "), std::u16string::npos);
    // Page 2: the title at the left, "Page 2" at the right, a rule 1.3 title heights below the
    // top margin, all in RGB (54, 95, 145); the text below, in the fixed font at 12 points.
    const auto second = printer.Texts(2);
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[0].text, u"Stock list");
    EXPECT_EQ(second[0].color, XDisplayPrint::kHeaderColor);
    EXPECT_EQ(XDisplayPrint::kHeaderColor, 54 | 95 << 8 | 145 << 16);
    EXPECT_EQ(second[1].text, u"Page 2");
    // Right-aligned: six characters of 5 points end at 580, so the text starts at 550.
    EXPECT_EQ(second[1].x, 600 - 20 - 6 * 5);
    EXPECT_EQ(second[1].y, 20);
    const auto rule = std::find_if(printer.ops.begin(), printer.ops.end(),
                                   [](const auto& op) { return op.kind == "line" && op.page == 2; });
    ASSERT_NE(rule, printer.ops.end());
    EXPECT_DOUBLE_EQ(rule->y, 20 + 1.3 * 12);
    EXPECT_EQ(rule->color, XDisplayPrint::kHeaderColor);
    // 20 + 15.6 + 12 is 47.6, rounded to 48.
    EXPECT_EQ(second[2].y, std::nearbyint(20 + 1.3 * 12 + 12));
    // The row is black again, which shows that the header put the text colour back.
    EXPECT_EQ(second[2].color, 0);
    // The title heads the outline; the rows carry no bookmark.
    ASSERT_EQ(printer.ops[0].kind, "bookmark");
    EXPECT_EQ(printer.ops[0].text, u"Stock list");
    EXPECT_EQ(printer.ops[0].x, 0);
}

TEST(XDisplayPrintTest, ALongLineContinuesAfterAGreyArrowAlsoAcrossAPage) {
    auto doc = Document();
    // 10-point fixed font: 5 points a character, 560 points: 112 characters a line.
    std::u16string words;
    // Sixty words of six characters make 360. The first line holds 112 and one after a mark 109,
    // together 221, so at least two marks must follow.
    for (int i = 0; i < 60; ++i) words += u"word" + U16(std::to_string(i % 10)) + u" ";
    doc->PrintLine(words);
    RecordingPrinter printer;
    ASSERT_TRUE(XDisplayPrint::PrintDocument(*doc, printer));
    const auto texts = printer.Texts(1);
    std::vector<RecordingPrinter::Op> marks;
    for (const auto& op : texts)
        if (op.text == u"\u2192  ") marks.push_back(op);
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0].color, kGrey);
    EXPECT_EQ(marks[0].x, 20);
    // The piece stands after the mark, in the line's colour.
    const auto after = std::find_if(texts.begin(), texts.end(),
                                    [&](const auto& op) { return op.y == marks[0].y && op.x > 20; });
    ASSERT_NE(after, texts.end());
    // The mark is an arrow and two blanks, three characters of 5 points.
    EXPECT_EQ(after->x, 20 + 15);
    EXPECT_EQ(after->color, 0);
    // No piece may pass the right margin at 580, those shifted by the mark included; the small
    // allowance is for rounding.
    for (const auto& op : texts) EXPECT_LE(op.x + op.text.size() * 5, 600 - 20 + 0.001) << ToUtf8(op.text);

    // Near the bottom, the continuation moves to the next page after its header: whichever
    // number of lines above puts the line's first piece last on page 1.
    bool crossed = false;
    // Tries one more line above each time until the wrapped line straddles the page end, so the
    // test does not depend on the height of the title.
    for (int above = 20; above < 34 && !crossed; ++above) {
        auto low = Document();
        for (int i = 0; i < above; ++i) low->PrintLine(u"x");
        low->PrintLine(words);
        // A new printer for each try, since its page count serves one job only.
        RecordingPrinter second;
        ASSERT_TRUE(XDisplayPrint::PrintDocument(*low, second));
        const auto page1 = second.Texts(1);
        const auto page2 = second.Texts(2);
        // Page 1 must end with a piece of the wrapped line, and page 2 needs four texts: title,
        // page number, mark and piece.
        if (page1.empty() || page2.size() < 4 || page1.back().text.substr(0, 4) != u"word") continue;
        crossed = true;
        EXPECT_EQ(page2[1].text, u"Page 2");
        EXPECT_EQ(page2[2].text, u"\u2192  ");
        EXPECT_EQ(page2[2].y, std::nearbyint(20 + 1.3 * 12 + 12));
    }
    // Without this the test would pass even if no try had crossed a page.
    EXPECT_TRUE(crossed);
}

TEST(XDisplayPrintTest, ACharacterWiderThanThePrintWidthPrintsWhole) {
    auto doc = Document();
    // With 560 points free, the prefixes measure 5, 10 and 610, so "ab" is cut off first. "W"
    // alone is wider than the line and prints by itself, then "cd" fits. Each piece after the
    // first has its mark.
    doc->PrintLine(u"abWcd");
    RecordingPrinter printer;
    ASSERT_TRUE(XDisplayPrint::PrintDocument(*doc, printer));
    std::vector<std::u16string> pieces;
    for (const auto& op : printer.Texts(1)) pieces.push_back(op.text);
    EXPECT_EQ(pieces,
              (std::vector<std::u16string>{u"Stock list", u"ab", u"\u2192  ", u"W", u"\u2192  ", u"cd"}));
}

// A document of Pages pages with Headings level-2 headings after the title.
std::shared_ptr<XDisplay> LongDocument(int headings, int rows) {
    auto doc = Document();
    for (int h = 1; h <= headings; ++h) {
        doc->Heading(2, u"Section " + U16(std::to_string(h)));
        // Rows are shared out by whole division: 725 rows under 5 headings give 145 each, while
        // 494 give 98 each and so 490 in all.
        for (int i = 0; i < rows / headings; ++i) doc->PrintLine(u"row");
    }
    return doc;
}

TEST(XDisplayPrintTest, LongPrintOutsEndWithATableOfContentsTheWindowNeverShows) {
    struct Case {
        int headings, rows;
        bool toc;
    };
    // 29 rows a page at 12 points between 20 and 380.
    for (const Case c : {Case{5, 25 * 29, true}, Case{2, 25 * 29, false}, Case{5, 19 * 26, false}}) {
        auto doc = LongDocument(c.headings, c.rows);
        // Taken before printing, so that the equal count afterwards proves the contents lines are
        // gone from the document.
        const int32_t lines = doc->LineCount();
        RecordingPrinter printer;
        ASSERT_TRUE(XDisplayPrint::PrintDocument(*doc, printer));
        EXPECT_EQ(doc->LineCount(), lines);
        EXPECT_FALSE(doc->TOCAppended());
        std::vector<std::u16string> entries;
        bool seen = false;
        int32_t lastPage = 0;
        for (const auto& op : printer.ops) {
            lastPage = std::max(lastPage, op.page);
            if (op.kind != "text") continue;
            if (op.text == u"Table of Contents")
                seen = true;
            else if (seen && op.text.size() > 60 && op.text.substr(0, 7) == u"Section")
                entries.push_back(op.text);
        }
        EXPECT_EQ(seen, c.toc) << c.headings << " " << c.rows << " pages " << lastPage;
        if (!c.toc) {
            // Makes sure this case really has 19 pages, so that the missing contents come from the
            // length and not from some other layout.
            if (c.headings == 5) {
                EXPECT_EQ(lastPage, 19);
            }
            continue;
        }
        EXPECT_GE(lastPage, 25);
        ASSERT_EQ(entries.size(), 5u);
        for (int32_t n = 2, k = 0; n <= doc->LineCount(); ++n) {
            if (doc->LineFormat(n).HeadingLevel != 2) continue;
            std::u16string expected = doc->LineText(n);
            expected.resize(60, u' ');
            // PageNumber was written into the line's format by the print run, so the entry is
            // compared with the page where the heading was printed.
            expected += u" " + U16(std::to_string(doc->LineFormat(n).PageNumber));
            EXPECT_EQ(entries[static_cast<size_t>(k++)], expected);
        }
        int bookmarks = 0;
        // x is the level here. The title's entry has level 0 and is not counted, and exactly five
        // also shows that the contents lines add none of their own at level 1.
        for (const auto& op : printer.ops) bookmarks += op.kind == "bookmark" && op.x == 1;
        EXPECT_EQ(bookmarks, 5);
    }
}

TEST(XDisplayPrintTest, ALineIsWrappedByBisectionNotByEveryPrefix) {
    auto doc = Document();
    // No blanks at all, so there is no word end to break at.
    std::u16string text(5000, u'a');
    doc->PrintLine(text);
    RecordingPrinter printer;
    ASSERT_TRUE(XDisplayPrint::PrintDocument(*doc, printer));
    // About 100 pieces, some 15 measurements each; one per prefix length would be 5000 a piece.
    EXPECT_LT(printer.measured, 100 * 20 + 200);
}

// The fake printer system stays in place for the whole of each test.
class PDFTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) { return testing::TestTempFolder() + "/" + name; }
    FakePrinterSystem printers_;
};

TEST_F(PDFTest, SavePDFWritesTextPagesAndOneOutlineEntryPerHeading) {
    // 300 rows under each of five headings, more than the 725 rows that give a paper print-out its
    // table of contents.
    auto doc = LongDocument(5, 25 * 60);
    const std::string path = Path("report.pdf");
    ScriptedPrompts prompts;
    // The success box needs a scripted answer.
    prompts.Answer(MsgBoxResult::vbOK);
    ASSERT_TRUE(XDisplayPrint::SavePDF(*doc, FromUtf8(path), true));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Report saved as " + FromUtf8(path),
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    const std::string text = pdftest::Run({"pdftotext", path, "-"}).output;
    EXPECT_NE(text.find("Section 3"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos);
    // However long the report is, a PDF gets outline entries in place of printed contents.
    EXPECT_EQ(text.find("Table of Contents"), std::string::npos);
    const std::string info = pdftest::Run({"pdfinfo", path}).output;
    EXPECT_NE(info.find("Pages:"), std::string::npos);
    const std::string json = pdftest::Run({"qpdf", "--json", path}).output;
    // The outline titles are looked up in the JSON form of the file, each with its closing quote,
    // so a longer title cannot match.
    for (int h = 1; h <= 5; ++h)
        EXPECT_NE(json.find("\"title\": \"Section " + std::to_string(h) + "\""), std::string::npos) << h;
    EXPECT_NE(json.find("\"title\": \"Stock list\""), std::string::npos);
    EXPECT_FALSE(doc->TOCAppended());
}

TEST_F(PDFTest, APDFContinuationMarkIsTheCurvedArrow) {
    auto doc = Document();
    std::u16string words;
    // 410 characters, blanks included, so the line has to wrap.
    for (int i = 0; i < 60; ++i) words += u"word" + U16(std::to_string(i)) + u" ";
    doc->PrintLine(words);
    const std::string path = Path("wrap.pdf");
    ASSERT_TRUE(XDisplayPrint::XMessageToPDF(*doc, FromUtf8(path)));
    const std::string text = pdftest::Run({"pdftotext", path, "-"}).output;
    // The UTF-8 bytes of U+27A5, the mark for PDF files; the check after it looks for those of
    // U+2192, the mark on paper, which must be absent.
    EXPECT_NE(text.find("\xE2\x9E\xA5"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xE2\x86\x92"), std::string::npos);
}

TEST_F(PDFTest, AnUnwritableFileIsReportedAndNoSuccessBoxFollows) {
    auto doc = Document();
    // The parent folder does not exist, so the file cannot be created.
    const std::u16string file = FromUtf8(testing::TestTempFolder() + "/missing/folder/r.pdf");
    ScriptedPrompts prompts;
    // One answer for each of the two expected boxes.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(XDisplayPrint::SavePDF(*doc, file, true));
    // The writer tells why the file cannot be made; the report's own warning follows, no success.
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    // Only the beginning is compared; what follows the file name is left open.
    EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(u"Error #53 creating file " + file));
    // The text has no "Error #" in front, so the job came back false here and did not end in an
    // exception.
    EXPECT_EQ(prompts.Prompts()[1], Prompt::Message(u"Codrovan", u"Report " + file + u" not saved.",
                                                    MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly));
    prompts.ExpectPrompts(prompts.Prompts());
}

TEST_F(PDFTest, ACancelledPrintDialogPrintsNothing) {
    auto doc = Document();
    // Counts how often a system printer is asked for and hands out a recording one.
    struct CountingMaker final : SystemPrinterMaker {
        std::unique_ptr<IPrinter> NewPrintPrinter() override {
            ++made;
            return std::make_unique<RecordingPrinter>();
        }
        int made = 0;
    } maker;
    int& made = maker.made;
    TestHost::Use<SystemPrinterMaker> installed(TestHost::Instance().systemPrinters_, maker);
    printers_.AnswerCancel();
    XDisplayPrint::PrintReport(*doc, true);
    // Still 0, because the dialog comes before the printer is made.
    EXPECT_EQ(made, 0);
    printers_.AnswerConfirm({}, 2, 3);
    XDisplayPrint::PrintReport(*doc, true);
    // The confirmed run asks for exactly one printer, which also proves that the counter works and
    // the 0 above means something.
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace codrovan
