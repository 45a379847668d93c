// The code printer on a recording page printer (every text and line with its place, font and
// colour) and through the real PDF back end, read back with qpdf and poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "devices/paper/IPrinter.h"
#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "phase2/resolution/HypertextFX.h"
#include "phase2/resolution/Indentation.h"
#include "platform/Utf.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/FontLogic.h"
#include "toolkit/printing/PageSetup.h"
#include "windows/codeview/PrintCode.h"

namespace codrovan {
namespace {

// What a recording printer saw; it outlives the printer, which the code printer releases at the
// end of its job.
struct Sheet {
    struct Op {
        std::string kind;  // "text", "line", "bookmark"
        int32_t page = 0;
        std::u16string text;
        double x = 0, y = 0, x2 = 0, y2 = 0, width = 0;
        int32_t color = 0;
        FontObject font;
    };

    double areaWidth = 612, areaHeight = 792;
    bool keep = true;  // false: count, do not store
    std::vector<Op> ops;
    int32_t colorCalls = 0, pagesEnded = 0, texts = 0, orientation = 0;
    bool ended = false;

    std::vector<Op> Texts() const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == "text") out.push_back(op);
        return out;
    }
    const Op* FindText(std::u16string_view text) const {
        for (const Op& op : ops)
            if (op.kind == "text" && op.text == text) return &op;
        return nullptr;
    }
    std::vector<Op> Lines(int32_t color) const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == "line" && op.color == color) out.push_back(op);
        return out;
    }
};

// Every character half the font size wide, a text as high as the size, the ascent 0.8 sizes.
class RecordingPrinter : public IPrinter {
  public:
    explicit RecordingPrinter(Sheet& sheet) : s_(sheet) {}

    bool Monochrome() const override { return monochrome_; }
    void SetMonochrome(bool monochrome) override { monochrome_ = monochrome; }
    int32_t Orientation() const override { return s_.orientation; }
    void SetOrientation(int32_t orientation) override { s_.orientation = orientation; }
    const FontObject& Font() const override { return font_; }
    void SetFont(const FontObject& font) override { font_ = font; }
    int32_t TextColor() const override { return color_; }
    void SetTextColor(int32_t color) override {
        color_ = color;
        ++s_.colorCalls;
    }
    void AddBookmark(std::u16string_view Title, uint8_t, double Y) override {
        Add({"bookmark", page_, std::u16string(Title), 0, Y});
    }
    double Ascent() override { return 0.8 * font_.Size; }
    void DrawLine(double X1, double Y1, double X2, double Y2, double Width, int32_t, int32_t Color) override {
        Add({"line", page_, u"", X1, Y1, X2, Y2, Width, Color, font_});
    }
    void EndJob() override { s_.ended = true; }
    void PrintLink(double, double, std::u16string_view, std::u16string_view) override {}
    bool NewPage() override {
        if (pageOpen_) return true;
        ++page_;
        pageOpen_ = true;
        return true;
    }
    void AddAnchor(std::u16string_view, double) override {}
    bool EndPage() override {
        if (pageOpen_) ++s_.pagesEnded;
        pageOpen_ = false;
        return true;
    }
    int32_t PrepareImage(int32_t) override { return 0; }
    void Title(std::u16string_view, std::u16string_view) override {}
    void AddImageRef(int32_t, double, double, double, double, std::u16string_view) override {}
    int32_t PageNr() override { return page_; }
    double PrintAreaWidth() override { return s_.orientation == 2 ? s_.areaHeight : s_.areaWidth; }
    double PrintAreaHeight() override { return s_.orientation == 2 ? s_.areaWidth : s_.areaHeight; }
    void PrintText(std::u16string_view Text, double X, double Y) override {
        ++s_.texts;
        Add({"text", page_, std::u16string(Text), X, Y, 0, 0, 0, color_, font_});
    }
    bool StartJob(std::u16string_view, std::u16string_view) override {
        // The job opens on its first page, which the first NewPage keeps.
        page_ = 1;
        pageOpen_ = true;
        return true;
    }
    double TextWidth(std::u16string_view Text) override {
        return 0.5 * font_.Size * static_cast<double>(Text.size());
    }
    double TextHeight(std::u16string_view) override { return font_.Size; }

  private:
    void Add(Sheet::Op op) {
        if (s_.keep) s_.ops.push_back(std::move(op));
    }
    Sheet& s_;
    FontObject font_;
    int32_t color_ = 0, page_ = 0;
    bool monochrome_ = false, pageOpen_ = false;
};

// The page of the default print setup: margins in points.
const double kTop = PageSetup::kDefaultEdgeMargin / 20, kSide = PageSetup::kDefaultSideMargin / 20;
constexpr uint32_t kProcColor = 0x0000C0, kCommentColor = 0x008000;

// Installs a recording printer as the system printer for the test.
class PrintCodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The code printing font: characters 5 points wide, lines 12 high, the ascent 8.
        FontSettings::SaveFont(4, std::u16string(u"Liberation Mono"), 10.0, 0);
    }

    // A page whose code area is `width` points wide (one column).
    void CodeWidth(double width) { areaWidth = width + 2 * kSide; }

    Sheet& Printer() { return sheet_; }

    HypertextLinkFormat format_;
    HypertextFX empty_{format_};
    double areaWidth = 612;
    bool keep = true;

  private:
    // Each system printer records on a fresh sheet.
    struct Maker final : SystemPrinterMaker {
        explicit Maker(PrintCodeTest& test) : test(test) {}
        std::unique_ptr<IPrinter> NewPrintPrinter() override {
            test.sheet_ = Sheet();
            test.sheet_.areaWidth = test.areaWidth;
            test.sheet_.keep = test.keep;
            return std::make_unique<RecordingPrinter>(test.sheet_);
        }
        PrintCodeTest& test;
    };

    Sheet sheet_;
    Maker maker_{*this};
    TestHost::Use<SystemPrinterMaker> installed_{TestHost::Instance().systemPrinters_, maker_};
};

std::u16string Lines(int count, std::u16string_view line) {
    std::u16string text;
    for (int i = 0; i < count; ++i) (text += line) += u"\r\n";
    return text;
}

TEST_F(PrintCodeTest, TwoColumnsLandscapeWithHeaderNumbersAndSeparator) {
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Doc", 0, true, 2, false, u""));
    EXPECT_EQ(Printer().orientation, 2);
    const double pageW = 792 - 2 * kSide, gap = 10, pitch = (pageW + gap) / 2, width = pitch - gap;
    // Fills column one (44 lines of 12 points) and begins column two.
    ASSERT_TRUE(print.PrintIt(u"Module1.bas", u"(1/2/2024)", Lines(50, u"x = 1"), empty_, 1, 1, nullptr));
    print.EndJob();
    Sheet& p = Printer();
    EXPECT_TRUE(p.ended);

    // The header: bold title and subtitle, the page label right-aligned, the rule 1.2 lines down.
    const auto* head = p.FindText(u"Module1.bas (1/2/2024)");
    ASSERT_NE(head, nullptr);
    EXPECT_DOUBLE_EQ(head->x, kSide);
    EXPECT_DOUBLE_EQ(head->y, kTop);
    EXPECT_EQ(head->font.Weight, 700);
    EXPECT_EQ(head->color, 0x915F36);
    const auto* page = p.FindText(u"Page 1");
    ASSERT_NE(page, nullptr);
    EXPECT_DOUBLE_EQ(page->x + 6 * 5, 792 - kSide);
    const auto rules = p.Lines(0);
    ASSERT_GE(rules.size(), 2u);
    EXPECT_DOUBLE_EQ(rules[0].y, kTop + 1.2 * 12);
    EXPECT_DOUBLE_EQ(rules[0].width, 1.0);

    // Numbers in the smaller font share the code's baseline; code starts two characters right.
    const auto* one = p.FindText(u"1");
    const auto texts = p.Texts();
    const auto code =
        std::find_if(texts.begin(), texts.end(), [](const auto& op) { return op.text == u"x = 1"; });
    ASSERT_NE(one, nullptr);
    ASSERT_NE(code, texts.end());
    EXPECT_DOUBLE_EQ(one->font.Size, 7.5);
    EXPECT_DOUBLE_EQ(one->y + 0.8 * 7.5, code->y + 0.8 * 10);
    EXPECT_DOUBLE_EQ(code->y, kTop + 24);
    // "44" is 7.5 points wide in the number font; the code starts two average characters right.
    EXPECT_DOUBLE_EQ(code->x, kSide + 7.5 + 10);

    // The second column: its separator halfway in the gap, from the rule to the column's bottom.
    const auto* n45 = p.FindText(u"45");
    ASSERT_NE(n45, nullptr);
    const double left2 = std::nearbyint(pitch) + kSide;
    EXPECT_DOUBLE_EQ(n45->x + 7.5, left2 + 7.5);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_DOUBLE_EQ(rules[1].x, left2 - gap / 2 - 0.5);
    EXPECT_DOUBLE_EQ(rules[1].y, kTop + 1.2 * 12 + 1);
    EXPECT_DOUBLE_EQ(rules[1].y2, kTop + 24 + 44 * 12);
    EXPECT_NEAR(width, 334.3, 0.1);

    // A column holds floor(width / 5) characters with numbers off: one more wraps.
    const auto fits = static_cast<int>(width / 5);
    for (const int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        PrintCode wide;
        ASSERT_TRUE(wide.Start(u"Doc", 0, false, 2, false, u""));
        wide.PrintIt(u"T", u"", std::u16string(static_cast<size_t>(fits + extra), u'x'), empty_, 1, 1,
                     nullptr);
        wide.EndJob();
        EXPECT_EQ(Printer().Texts().size(), 3u + static_cast<size_t>(extra));  // header, label, pieces
    }
}

TEST_F(PrintCodeTest, SeparatorUnlessBracketsWithoutNumbers) {
    struct Case {
        bool numbers, brackets, separator;
    } cases[] = {{false, false, true}, {true, true, true}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numbers) + std::to_string(c.brackets));
        Indentation blocks;
        PrintCode print;
        ASSERT_TRUE(print.Start(u"Doc", 0, c.numbers, 2, false, u""));
        print.PrintIt(u"T", u"", Lines(3, u"x"), empty_, 1, 1, c.brackets ? &blocks : nullptr);
        print.EndJob();
        // The header rule, and the separator of column two when it is drawn.
        EXPECT_EQ(Printer().Lines(0).size(), c.separator ? 2u : 1u);
    }
}

TEST_F(PrintCodeTest, NarrowColumnsDropBracketsThenNumbers) {
    // Two nested blocks opened at column 0 need two units left of the code.
    const std::u16string text = u"If a Then\r\nIf b Then\r\nx = 1\r\nEnd If\r\nEnd If\r\n";
    struct Case {
        double width;  // of the code area
        bool brackets, numbers;
    } cases[] = {{180, true, true}, {160, false, true}, {150, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CodeWidth(c.width);
        Indentation blocks;
        blocks.Indent(1);
        blocks.Indent(2);
        blocks.Undent(4);
        blocks.Undent(5);
        PrintCode print;
        ASSERT_TRUE(print.Start(u"Doc", 0, true, 1, false, u""));
        print.PrintIt(u"T", u"", text, empty_, 1, 1, &blocks);
        print.EndJob();
        EXPECT_EQ(!Printer().Lines(0xD0D0D0).empty(), c.brackets);
        EXPECT_EQ(Printer().FindText(u"3") != nullptr, c.numbers);
    }
}

TEST_F(PrintCodeTest, BracketsOfNestedBlocks) {
    const std::u16string text = u"If a Then\r\n    x = 1\r\nEnd If\r\n";
    Indentation blocks;
    blocks.Indent(1);
    blocks.Undent(3);
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Doc", 0, false, 1, false, u""));
    print.PrintIt(u"T", u"", text, empty_, 1, 1, &blocks);
    print.EndJob();
    const auto lines = Printer().Lines(0xD0D0D0);
    // Line 1: a stroke to the code and the bracket down from it; line 2: the full bracket; line 3:
    // the bracket down to the stroke and the stroke.
    ASSERT_EQ(lines.size(), 5u);
    const double top = kTop + 24, stroke = std::nearbyint(top + 2.0 / 3 * 8);
    // One unit (a space, 5 points) of bracket room and half a unit before the code.
    const double bracketX = kSide + 0, codeLeft = kSide + 1 * 5 + 2.5;
    EXPECT_DOUBLE_EQ(lines[0].y, stroke);
    EXPECT_DOUBLE_EQ(lines[0].x, bracketX);
    EXPECT_DOUBLE_EQ(lines[0].x2, codeLeft - 2.5);
    EXPECT_DOUBLE_EQ(lines[1].y, stroke);
    EXPECT_DOUBLE_EQ(lines[1].y2, top + 12);
    EXPECT_DOUBLE_EQ(lines[2].y, top + 12);
    EXPECT_DOUBLE_EQ(lines[2].y2, top + 24);
    EXPECT_DOUBLE_EQ(lines[3].y2, std::nearbyint(top + 24 + 2.0 / 3 * 8));
    for (const auto& line : lines) EXPECT_DOUBLE_EQ(line.width, 0.5);
    EXPECT_DOUBLE_EQ(Printer().FindText(u"If a Then")->x, codeLeft);
}

TEST_F(PrintCodeTest, IndentationUnitByRoom) {
    struct Case {
        double width;
        int longLines;  // lines longer than the column holds, out of 10
        double unit;
    } cases[] = {{400, 1, 5}, {200, 2, 2.5}, {100, 0, 1.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CodeWidth(c.width);
        std::u16string text = u"a\r\n    b\r\n" + Lines(8 - c.longLines, u"c");
        text += Lines(c.longLines, std::u16string(90, u'z'));
        PrintCode print;
        ASSERT_TRUE(print.Start(u"Doc", 0, false, 1, false, u""));
        print.PrintIt(u"T", u"", text, empty_, 1, 1, nullptr);
        print.EndJob();
        EXPECT_DOUBLE_EQ(Printer().FindText(u"b")->x - Printer().FindText(u"a")->x, 4 * c.unit);
    }
}

TEST_F(PrintCodeTest, WrappedLinesContinueUnderTheirText) {
    CodeWidth(300);  // 60 characters
    const std::u16string comment = u"'   " + std::u16string(u"word ") + std::u16string(u"word ") +
                                   u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
    const std::u16string code = u"  x = alpha + beta + gamma + delta + epsilon + zeta + eta + theta + iota";
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Doc", 0, false, 1, false, u""));
    print.PrintIt(u"T", u"", comment + u"\r\n" + code, empty_, 1, 1, nullptr);
    print.EndJob();
    const auto texts = Printer().Texts();
    ASSERT_EQ(texts.size(), 2u + 4u);
    const double left = kSide;
    // The comment: from the code's left edge; its continuation after "'" and three blanks.
    EXPECT_DOUBLE_EQ(texts[2].x, left);
    EXPECT_DOUBLE_EQ(texts[3].x, left + 4 * 5);
    EXPECT_DOUBLE_EQ(texts[3].y, texts[2].y + 12);
    // The code line: both lines are longer than the column, so its two blanks print at half a
    // space each; its continuation one average character right of its text.
    EXPECT_DOUBLE_EQ(texts[4].x, left + 2 * 2.5);
    EXPECT_DOUBLE_EQ(texts[5].x, left + 2 * 2.5 + 5);
    for (size_t i = 2; i < texts.size(); ++i) EXPECT_LE(texts[i].x + texts[i].text.size() * 5, left + 300);

    // Less than 30 characters left after the indent: continuation pieces end at the right edge.
    CodeWidth(200);  // 40 characters
    PrintCode narrow;
    ASSERT_TRUE(narrow.Start(u"Doc", 0, false, 1, false, u""));
    // Indented 20 blanks at half a space each: 30 characters remain, the continuation would
    // leave 29.
    narrow.PrintIt(u"T", u"", u"x\r\n" + std::u16string(20, u' ') + u"a = " + std::u16string(70, u'z'),
                   empty_, 1, 1, nullptr);
    narrow.EndJob();
    const auto pieces = Printer().Texts();
    ASSERT_EQ(pieces.size(), 7u);  // header, label, "x", "a =", 30, 30 and 10 letters
    EXPECT_EQ(pieces[4].text.size(), 30u);
    EXPECT_DOUBLE_EQ(pieces[4].x + 30 * 5, kSide + 200);
    EXPECT_DOUBLE_EQ(pieces[6].x, kSide + 55);  // fits at its natural indent
}

TEST_F(PrintCodeTest, LastLineBreakAndEmptyText) {
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Doc", 0, true, 1, false, u""));
    print.PrintIt(u"A", u"", u"a\r\nb\r\n", empty_, 1, 1, nullptr);
    print.PrintIt(u"B", u"", u"", empty_, 1, 1, nullptr);
    print.EndJob();
    Sheet& p = Printer();
    EXPECT_NE(p.FindText(u"2"), nullptr);
    EXPECT_EQ(p.FindText(u"3"), nullptr);
    // The empty text still has its page and its bookmark.
    int bookmarks = 0;
    for (const auto& op : p.ops)
        if (op.kind == "bookmark") {
            ++bookmarks;
            EXPECT_EQ(op.page, bookmarks);
            EXPECT_EQ(op.y, -1);
        }
    EXPECT_EQ(bookmarks, 2);
    EXPECT_NE(p.FindText(u"B "), nullptr);
}

TEST_F(PrintCodeTest, ColoursFromLinksAndMonochrome) {
    const std::u16string text = u"    Call Foo ' note\r\n";
    HypertextFX links(format_);
    format_.Colors[1] = kProcColor;
    format_.Colors[11] = kCommentColor;
    links.AddHyperlink2(u"Foo", 10, 1, LinkType::Procedure, 5, 1, 5, 1, false);
    links.AddHyperlink2(u"' note", 14, 1, LinkType::Comment, 0, 0, 0, 0, false);
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono);
        PrintCode print;
        ASSERT_TRUE(print.Start(u"Doc", 0, true, 1, mono, u""));
        print.PrintIt(u"T", u"", text, links, 1, 1, nullptr);
        print.EndJob();
        Sheet& p = Printer();
        const auto* call = p.FindText(u"Call ");
        const auto* foo = p.FindText(u"Foo");
        const auto* note = p.FindText(u"' note");
        ASSERT_TRUE(call && foo && note);
        // The common indentation is cut: "Call" starts the code area.
        EXPECT_DOUBLE_EQ(foo->x, call->x + 25);
        if (mono) {
            EXPECT_EQ(p.colorCalls, 0);
            EXPECT_TRUE(note->font.Italic);
            EXPECT_FALSE(foo->font.Italic);
        } else {
            EXPECT_EQ(foo->color, static_cast<int32_t>(kProcColor));
            EXPECT_EQ(note->color, static_cast<int32_t>(kCommentColor));
            EXPECT_EQ(call->color, 0);
            EXPECT_FALSE(note->font.Italic);
        }
    }
}

TEST_F(PrintCodeTest, TableOfContentsOnlyForLongPrintedJobs) {
    // A portrait page holds 59 lines: two texts of 350 lines end on page 12.
    struct Case {
        int texts, lines;
        bool toc;
    } cases[] = {{2, 350, true}, {1, 700, false}, {2, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts * 1000 + c.lines);
        PrintCode print;
        ASSERT_TRUE(print.Start(u"Doc", 0, false, 1, false, u""));
        for (int t = 0; t < c.texts; ++t)
            print.PrintIt(t ? u"Second.bas" : u"First.bas", u"", Lines(c.lines, u"x"), empty_, 1, 1, nullptr);
        print.PrintTOC();
        print.EndJob();
        Sheet& p = Printer();
        const auto* head = p.FindText(u"Table of Contents ");
        EXPECT_EQ(head != nullptr, c.toc);
        if (!c.toc) continue;
        EXPECT_NE(p.FindText(u" Second.bas"), nullptr);
        const auto* second = p.FindText(u"7");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->page, head->page);
    }
}

TEST_F(PrintCodeTest, OneWalkOfTheLinkStore) {
    keep = false;
    constexpr int32_t kLines = 100000;
    std::u16string text;
    HypertextFX links(format_);
    for (int32_t n = 1; n <= kLines; ++n) {
        text += n % 10 == 0 ? u"' comment\r\n" : u"    If a Then b = Foo(c)\r\n";
        if (n % 10 == 0)
            links.AddHyperlink2(u"' comment", 1, n, LinkType::Comment, 0, 0, 0, 0, false);
        else {
            links.AddHyperlink2(u"If", 5, n, LinkType::Normal, 0, 0, 0, 0, false);
            links.AddHyperlink2(u"Foo", 18, n, LinkType::Procedure, 5, 1, 5, 1, false);
        }
    }
    Indentation blocks;
    for (int32_t n = 1; n + 2 <= kLines; n += 50) {
        blocks.Indent(n);
        blocks.Undent(n + 2);
    }
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Doc", 0, true, 2, false, u""));
    print.PrintIt(u"Big.bas", u"", text, links, 1, 1, &blocks);
    print.EndJob();
    EXPECT_LE(print.LinksVisited(), links.Hyperlinks + kLines);
    EXPECT_EQ(print.LinesRead(), kLines + 1);
    EXPECT_GT(Printer().texts, 3 * kLines);
}

TEST(PrintCodePDF, RealFileWithOutlineAndNoContents) {
    if (pdftest::Run({"qpdf", "--version"}).exitCode != 0) GTEST_SKIP() << "qpdf missing";
    FakePrinterSystem printers;  // the PDF page is the default printer's A4 sheet
    const std::string path = testing::TestTempPath("code.pdf");
    HypertextLinkFormat format;
    HypertextFX none(format);
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Source code", 1, true, 1, false, FromUtf8(path)));
    // Twelve pages or more of two files: a printed job would get a table of contents.
    print.PrintIt(u"First.bas", u"", Lines(400, u"x = 1"), none, 1, 1, nullptr);
    print.PrintIt(u"Second.bas", u"", Lines(400, u"y = 2"), none, 1, 1, nullptr);
    print.PrintTOC();
    print.EndJob();
    EXPECT_EQ(pdftest::Run({"qpdf", "--check", path}).exitCode, 0);
    const std::string text = pdftest::Run({"pdftotext", "-layout", path, "-"}).output;
    EXPECT_NE(text.find("First.bas"), std::string::npos);
    EXPECT_NE(text.find("Second.bas"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    EXPECT_EQ(text.find("Table of Contents"), std::string::npos);
    const std::string info = pdftest::Run({"pdfinfo", path}).output;
    EXPECT_NE(info.find("Pages:"), std::string::npos);
}

}  // namespace
}  // namespace codrovan
