// The hyperlink store of a code view: adding links, hit testing, printing and the row flags, with
// a scripted text area in place of the view's window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase2/resolution/HypertextFX.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

// A text area of fixed-width characters that records what is printed and how.
class ScriptedCanvas final : public HypertextCanvas {
  public:
    // One entry for each print call, holding the drawing state at that moment; x is the position
    // before the text advances it.
    struct Printed {
        std::string text;
        uint32_t color;
        bool underline, strike;
        double x;
    };
    void SetItalic(bool on) override { italic = on; }
    void SetUnderline(bool on) override { underline = on; }
    void SetStrikeThrough(bool on) override { strike = on; }
    uint32_t ForeColor() const override { return color; }
    void SetForeColor(uint32_t c) override { color = c; }
    // Returns an absurd 99 while italics are on, so a store that measures rows without switching
    // italics off finds the wrong row.
    double TextHeight(std::u16string_view) override { return italic ? 99 : rowHeight; }
    double CurrentX() const override { return x; }
    void SetCurrentX(double value) override { x = value; }
    // Saves the state first, then moves x by charWidth for each UTF-16 unit, so four characters
    // from 16 end at 48.
    void PrintUnicode(std::u16string_view text) override {
        printed.push_back({ToUtf8(text), color, underline, strike, x});
        x += charWidth * static_cast<double>(text.size());
    }
    double rowHeight = 15, charWidth = 8, x = 0;
    // Italics start on, so a test can tell that the store itself turned them off.
    bool italic = true, underline = false, strike = false;
    uint32_t color = 0;
    std::vector<Printed> printed;
};

struct FixedScroll final : HypertextScroll {
    int32_t Value() const override { return value; }
    int32_t value = 0;
};

HypertextLinkFormat Format(bool underlined, bool strikeOutDead) {
    HypertextLinkFormat format;
    // Gives each colour a grey whose three bytes equal its index, so an expected colour shows
    // which entry was used: index 4 is 0x040404.
    for (int32_t i = 0; i < HypertextLinkFormat::kColorCount; ++i)
        format.Colors[static_cast<size_t>(i)] = 0x010101u * i;
    format.UnderlinedLinks = underlined;
    format.StrikeOutDead = strikeOutDead;
    return format;
}

TEST(HypertextFX, AShortListingTakesSmallRoomThatDoublesUpToTheGrowthStep) {
    const HypertextLinkFormat format = Format(false, false);
    HypertextFX store(format);
    EXPECT_EQ(store.Capacity(), 0);
    store.AddHyperlink2(u"first", 1, 1, LinkType::Procedure, 5, 1, 5, 1, false);
    EXPECT_EQ(store.Capacity(), static_cast<int32_t>(HypertextFX::kFirstRoom));
    // These kFirstRoom links come on top of "first", so the last one no longer fits and forces
    // exactly one doubling. The checks below fix the numbers: 65 links, numbered 0 to 64.
    for (int32_t i = 1; i <= static_cast<int32_t>(HypertextFX::kFirstRoom); ++i)
        store.AddHyperlink2(u"w" + FromUtf8(std::to_string(i)), 1, i + 1, LinkType::Procedure, 5, i, 5, i,
                            false);
    EXPECT_EQ(store.Capacity(), 2 * static_cast<int32_t>(HypertextFX::kFirstRoom));
    EXPECT_EQ(store.LinkText(0), u"first");
    EXPECT_EQ(store.LinkText(64), u"w64");
    EXPECT_EQ(store.HyperlinkRow(64), 65);
    // A finished hypertext gives back the room beyond its links and keeps them; a link added after
    // it grows the room again.
    store.ShrinkToFit();
    EXPECT_EQ(store.Capacity(), 65);
    EXPECT_EQ(store.Hyperlinks, 65);
    EXPECT_EQ(store.LinkText(64), u"w64");
    // Growth doubles the current capacity, not a multiple of kFirstRoom: the room was cut to 65,
    // so one more link makes it 130.
    store.AddHyperlink2(u"after", 2, 70, LinkType::Comment, 0, 0, 0, 0, false);
    EXPECT_EQ(store.Capacity(), 130);
    EXPECT_EQ(store.LinkText(65), u"after");
    EXPECT_EQ(store.HyperlinkCol(65), 2);
}

TEST(HypertextFX, TheLinkAfterFullRoomGrowsTheArrayOnceAndKeepsNumbers) {
    const HypertextLinkFormat format = Format(false, false);
    HypertextFX store(format);
    // Fills the room to the last place. Capacity must still equal kGrowth afterwards, so growing
    // happens when a link doesn't fit, not when the room becomes full.
    for (int32_t i = 0; i < HypertextFX::kGrowth; ++i)
        store.AddHyperlink2(u"w" + FromUtf8(std::to_string(i)), 1, i + 1, LinkType::Procedure, 5, i, 5, i,
                            false);
    EXPECT_EQ(store.Capacity(), HypertextFX::kGrowth);
    store.AddHyperlink2(u"last", 3, 9000, LinkType::Comment, 0, 0, 0, 0, false);
    EXPECT_EQ(store.Capacity(), 2 * HypertextFX::kGrowth);
    EXPECT_EQ(store.Hyperlinks, HypertextFX::kGrowth + 1);
    // Links from before the growth must keep their number, text, row and reference, since callers
    // address a link by its number alone.
    EXPECT_EQ(store.LinkText(17), u"w17");
    EXPECT_EQ(store.HyperlinkRow(4095), 4096);
    EXPECT_EQ(store.LinkText(4096), u"last");
    EXPECT_EQ(store.HyperlinkCol(4096), 3);
    int32_t refType = -1, refNr = -1;
    store.GetLinkRefData(4000, refType, refNr);
    EXPECT_EQ(refType, 5);
    EXPECT_EQ(refNr, 4000);
    // 4097 links have the numbers 0 to 4096, so 4097 is the first invalid number and must throw
    // instead of returning an empty text.
    EXPECT_THROW(store.LinkText(4097), VBError);
}

TEST(HypertextFX, FormatComesFromTheOptionsWhenAdded) {
    // The first three columns are the inputs besides the destination type, the last two the
    // expected format. Each effect needs both its option and its condition on the link: a nonzero
    // destination for underlining, the strike flag for striking out.
    const struct {
        bool underlinedOption, strikeOption, strikeFlag;
        int32_t destType;
        bool underline, strike;
    } cases[] = {
        {true, false, false, 5, true, false},   // a link with a destination is underlined
        {true, false, false, 0, false, false},  // without a destination it is not
        {false, false, false, 5, false, false},
        {false, true, true, 5, false, true},  // dead and the option on
        {false, true, false, 5, false, false},
        {false, false, true, 5, false, false},  // dead but the option off
    };
    for (const auto& c : cases) {
        const HypertextLinkFormat format = Format(c.underlinedOption, c.strikeOption);
        HypertextFX store(format);
        store.AddHyperlink2(u"x", 1, 1, LinkType::Constant, 1, 7, c.destType, 7, c.strikeFlag);
        LinkType type = LinkType::Normal;
        uint32_t color = 0;
        bool underline = false, strike = false;
        store.GetLinkFormatData(0, type, color, underline, strike);
        EXPECT_EQ(type, LinkType::Constant);
        // The colour follows from the link type alone and is the same in every case: Constant
        // takes entry 4 of the colours built by Format.
        EXPECT_EQ(color, 0x040404u);
        EXPECT_EQ(underline, c.underline);
        EXPECT_EQ(strike, c.strike);
    }
}

// Two rows: "Call Total(a)" with links on "Total" and "a", a comment on row 2.
struct PrintedRows : ::testing::Test {
    void SetUp() override {
        // Canvas and scroll must be bound before the printing below, which reads the x position
        // from the canvas.
        store.Init(&canvas, &scroll);
        store.AddHyperlink2(u"Total", 6, 1, LinkType::Procedure, 5, 3, 5, 3, false);
        store.AddHyperlink2(u"a", 12, 1, LinkType::Local, 2, 9, 0, 0, false);
        store.AddHyperlink2(u"' note", 1, 2, LinkType::Comment, 0, 0, 0, 0, false);
        canvas.x = 40;  // "Call "
        // The result is the last column the link covers: start column 6 plus 5 characters minus 1
        // is 10. The other two follow the same rule, 12 + 1 - 1 = 12 and 1 + 6 - 1 = 6.
        EXPECT_EQ(store.PrintHyperlink(0), 10);
        canvas.x = 88;  // "Call Total("
        EXPECT_EQ(store.PrintHyperlink(1), 12);
        canvas.x = 0;
        EXPECT_EQ(store.PrintHyperlink(2), 6);
    }
    // Must stay declared before store, because members are initialised in declaration order and
    // store is built from it.
    HypertextLinkFormat format = Format(false, false);
    HypertextFX store{format};
    ScriptedCanvas canvas;
    FixedScroll scroll;
};

TEST_F(PrintedRows, HitTestingFindsTheLinkUnderTheMouse) {
    // With characters 8 wide and rows 15 high, "Total" covers x 40 to 80 and "a" covers 88 to 96,
    // both ends included. y 14 is still row 1, and y 20 is row 2. The scroll value is added to the
    // row, so y 5 at scroll 1 means row 2.
    const struct {
        double x, y;
        int32_t scroll, expected;
    } cases[] = {
        {40, 3, 0, 0},   {80, 14, 0, 0}, {88, 7, 0, 1},
        {96, 7, 0, 1},   {84, 7, 0, -1},  // between the two links of the row
        {2, 20, 0, -1},                   // the comment of row 2 has no reference
        {50, 5, 1, -1},                   // scrolled by one row: row 2 is on top
        {50, 22, 0, -1},                  // row 2 at the position of "Total"
        {200, 3, 0, -1},
    };
    for (const auto& c : cases) {
        scroll.value = c.scroll;
        EXPECT_EQ(store.OnHyperLink(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // The row height is measured without italics.
    EXPECT_FALSE(canvas.italic);
}

TEST_F(PrintedRows, ARowHeightOfZeroFindsNoLink) {
    for (const double height : {0.0, 0.4}) {
        // The point (40, 3) hits link 0 at the normal height of 15, so only the changed height can
        // produce -1 here.
        canvas.rowHeight = height;
        EXPECT_EQ(store.OnHyperLink(40, 3), -1);
    }
    // Without Init there is no canvas to measure a row with, and the query must answer -1 instead
    // of failing.
    HypertextFX unbound(format);
    unbound.AddHyperlink2(u"x", 1, 1, LinkType::Procedure, 5, 1, 5, 1, false);
    EXPECT_EQ(unbound.OnHyperLink(0, 0), -1);
}

TEST(HypertextFX, PrintingSetsColourUnderlineAndAPaleStrikeLine) {
    const HypertextLinkFormat format = Format(true, true);
    HypertextFX store(format);
    ScriptedCanvas canvas;
    // The scroll may be null; the hit test at the end then works as if nothing were scrolled.
    store.Init(&canvas, nullptr);
    store.AddHyperlink2(u"Dead", 1, 1, LinkType::Procedure, 5, 2, 5, 2, true);
    canvas.x = 16;
    EXPECT_EQ(store.PrintHyperlink(0), 4);
    // A struck-out link is printed twice at the same place: first in the pale colour with the
    // strike line, then in its own colour without it, so the line looks paler than the text.
    ASSERT_EQ(canvas.printed.size(), 2u);
    // Link colour 010101 and CCCCCC blended 1:2 gives 888888.
    EXPECT_EQ(canvas.printed[0].color, 0x888888u);
    EXPECT_TRUE(canvas.printed[0].strike);
    EXPECT_TRUE(canvas.printed[0].underline);
    EXPECT_EQ(canvas.printed[1].color, 0x010101u);
    EXPECT_FALSE(canvas.printed[1].strike);
    // The first pass moved x to 48, so the store has to set it back to 16 before the second pass.
    EXPECT_EQ(canvas.printed[1].x, 16);
    // Underlining is switched off again, or the plain code printed after the link would be
    // underlined too.
    EXPECT_FALSE(canvas.underline);
    // Two passes advance the position only once: 16 + 4 x 8 = 48.
    EXPECT_EQ(canvas.x, 48);
    EXPECT_EQ(store.OnHyperLink(20, 1), 0);
}

TEST(HypertextFX, RowFlagsNeedASizedTable) {
    const HypertextLinkFormat format = Format(false, false);
    HypertextFX store(format);
    // Before InitSize there is no table, so the flag is dropped without an error and reads back as
    // false.
    store.SetLineBold(1);
    EXPECT_FALSE(store.GetLineBold(1));
    store.InitSize(-1);
    store.SetLineRuler(1);
    EXPECT_FALSE(store.GetLineRuler(1));
    // A size of 3 still accepts row 4, while row 5 is dropped. Row 0 is valid as well.
    store.InitSize(3);
    store.SetLineBold(1);
    store.SetLineRuler(4);
    store.SetLineItalic(0);
    store.SetLineItalic(5);  // beyond the table: ignored
    EXPECT_TRUE(store.GetLineBold(1));
    // Bold was set on this row and italic was not, so the flags of one row must not affect each
    // other.
    EXPECT_FALSE(store.GetLineItalic(1));
    EXPECT_TRUE(store.GetLineRuler(4));
    EXPECT_TRUE(store.GetLineItalic(0));
    EXPECT_FALSE(store.GetLineItalic(5));
    EXPECT_FALSE(store.GetLineBold(100));
    EXPECT_FALSE(store.GetLineBold(-1));
}

}  // namespace
}  // namespace codrovan
