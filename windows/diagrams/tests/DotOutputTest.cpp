/*
 * Checks the pieces of text a DOT file is put together from: escaped labels, the attributes of a
 * node style and the page size line. Each test runs a table of inputs against the exact output,
 * compared as UTF-8. The page size comes from a printer context or, when that is null, from the
 * locale's paper. That paper is a process-wide setting, which the fixture clears after each of its
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "testsupport/FakePrinterSystem.h"
#include "toolkit/printing/PrintDialog.h"
#include "windows/diagrams/DotOutput.h"

namespace codrovan {
namespace {

// EscapeDotLabel changes its argument in place, so the text is taken by value and the caller's
// string stays as it was.
std::string Escaped(std::u16string text, bool leftAligned = false) {
    DotOutput::EscapeDotLabel(text, leftAligned);
    return ToUtf8(text);
}

TEST(DotOutput, EscapeDotLabelMakesEveryMarkupCharacterSafe) {
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"say \"hi\"", R"(say \"hi\")"},
        {u"{a|b}", R"(\{a\|b\})"},
        {u"<T>", R"(\<T\>)"},
        {u"C:\\dir", R"(C:\\dir)"},
        {u"caf\u00e9", "caf&#233;"},
        {u"&#65;", "&#38;#65;"},
        // A name holding an entity shows as written.
        {u"a&lt;b", "a&#38;lt;b"},
        // One reference per code point, not one per surrogate.
        {u"\U0001D4B3x", "&#119987;x"},
        // A lone surrogate keeps its unit value.
        {std::u16string(1, char16_t{0xD835}) + u"y", "&#55349;y"},
        {u"one\r\ntwo", R"(one\ntwo)"},
        {u"tab\there", "tab\there"},
    };
    for (const Case& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << ToUtf8(c.in);
    // Left-aligned text ends each line with \l, the last one included, but a text of one line gets
    // no mark at all.
    EXPECT_EQ(Escaped(u"one\r\ntwo", true), R"(one\ltwo\l)");
    EXPECT_EQ(Escaped(u"one", true), "one");
    EXPECT_EQ(ToUtf8(DotOutput::EscapeClusterLabel(u"A|B\u00e9")), R"(A\|B&#233;)");
}

TEST(DotOutput, NodeAttributesFollowTheStyle) {
    struct Case {
        int style;
        std::string attributes;
    };
    const Case cases[] = {
        {0, ",color=black"},
        {1, ",color=gray"},
        {2, ",color=red,fillcolor=rosybrown1"},
        {3, ",color=black"},
        {4, ",color=forestgreen,fillcolor=honeydew"},
        {5, ",color=blue3,fillcolor=grey90"},
        {6, ",color=blue,fillcolor=lavender,shape=ellipse"},
        {7, ",color=brown,fillcolor=lavenderblush"},
        {8, ",color=black"},
        {9, ",color=orange,shape=hexagon"},
        {10, ",color=orange"},
        {11, ",color=gray"},
        {12, ",color=brown,fillcolor=lavenderblush"},
        {13, ",color=blue,fillcolor=lavender"},
        {14, ",color=brown,fillcolor=lavenderblush,shape=ellipse"},
        {15, ",color=black"},
        {-1, ",color=black"},
    };
    // The numbers 15 and -1 have no look of their own and fall back to plain black.
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(DotOutput::DotNodeAttributes(c.style)), c.attributes) << c.style;
}

class DotPageSize : public ::testing::Test {
  protected:
    // Runs after a failed test too, so a paper set by one test cannot reach the next.
    void TearDown() override { LocaleNumbers::SetPaper(std::nullopt); }
};

TEST_F(DotPageSize, WithoutPrinterTheLocalePaperLessOneInch) {
    struct Case {
        LocaleNumbers::LocalePaper paper;
        std::string line;
    };
    // 210 mm is 8.27 inches, less one gives 7.27. Where the third value is 2 the size is taken in
    // round inches: 279 mm would be 10.98, but the line says 10, which is 11 less one.
    const Case cases[] = {
        {{210, 297, 1}, "  size=\" 7.27, 10.69\";compress=auto;"},
        {{216, 279, 2}, "  size=\" 7.5, 10\";compress=auto;"},
        {{216, 356, 2}, "  size=\" 7.5, 13\";compress=auto;"},
        {{297, 420, 1}, "  size=\" 10.69, 15.54\";compress=auto;"},
    };
    for (const Case& c : cases) {
        LocaleNumbers::SetPaper(c.paper);
        EXPECT_EQ(ToUtf8(DotOutput::SizeLine(DotOutput::DiagramPageSizeMM(nullptr))), c.line);
    }
}

TEST_F(DotPageSize, APrinterGivesItsPrintableArea) {
    FakePrinterSystem printers;
    PrinterContext* dc = PrintDialog::Instance().GetPrinterDC();
    // A null context would select the locale paper of the test above, so the test stops here
    // instead.
    ASSERT_NE(dc, nullptr);
    // A4 less the quarter-inch edges on each side: 197.3 by 284.3 millimetres.
    const DotOutput::PageSizeMM page = DotOutput::DiagramPageSizeMM(dc);
    EXPECT_NEAR(page.Width, 197.3, 0.1);
    EXPECT_NEAR(page.Height, 284.3, 0.1);
    // SizeLine takes the inch off a printer's area as well: 197.3 mm is 7.77 inches, which leaves
    // 6.77.
    EXPECT_EQ(ToUtf8(DotOutput::SizeLine(page)), "  size=\" 6.77, 10.19\";compress=auto;");
}

}  // namespace
}  // namespace codrovan
