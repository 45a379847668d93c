// The walk reads a compact text through a window of its wide form a part at a time: the lines,
// positions and physical line counts are those of the whole text's reading, whatever the part's
// size, and the text gets no wide copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/text/LineFacts.h"
#include "phase1/text/tests/WholeReading.h"
#include "platform/Utf.h"
#include "tables/FileText.h"
#include "tables/FileTextWindow.h"

namespace codrovan {
namespace {

using Line = testing::ReadLine;

std::vector<Line> ReadInParts(const FileText& text, size_t units, int version,
                              const std::vector<uint8_t>* facts) {
    FileTextWindow window(units);
    window.Open(text, true);
    std::vector<Line> lines;
    std::u16string line;
    for (int32_t pos = 1; pos != 0;) {
        const uint8_t fact =
            facts && lines.size() < facts->size() ? (*facts)[lines.size()] : LineFacts::kNone;
        int32_t comment = 0;
        const int32_t physical = window.ReadLine(pos, [&](int32_t& at, std::u16string_view part) {
            return LineFacts::ReadLine(fact, at, part, line, version, comment);
        });
        lines.push_back({pos, physical, line});
    }
    return lines;
}

TEST(WalkedText, LinesReadInPartsAreTheLinesOfTheWholeText) {
    const std::u16string longLine = u"    text = \"" + std::u16string(300, u'y') + u"\"\r\n";
    const std::vector<std::u16string> texts = {
        u"Sub A()\r\n    x = 1 _\r\n        + 2\r\nEnd Sub\r\n",
        u"a\r\nb",  // no CR LF at the end
        u"a = 1 ' note _\r\n  b\r\n\r\n\r\nc \u20AC caf\u00E9\r\n",
        u"a\r\r\nb\r\n\r",  // a CR alone, a CR at the very end
        u"x = _\r\n_\r\n_\r\n  1\r\n" + longLine + longLine + u"End Sub",
        u"",
        u"\r\n",
    };
    for (const std::u16string& source : texts) {
        for (int version : {6, 10}) {
            std::vector<uint8_t> facts;
            const std::vector<Line> whole = testing::ReadAll(source, version, facts);
            const FileText text(source);
            text.Release();
            for (size_t units : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}}) {
                EXPECT_EQ(ReadInParts(text, units, version, nullptr), whole)
                    << ToUtf8(source) << " in parts of " << units << " at " << version;
                EXPECT_EQ(ReadInParts(text, units, version, &facts), whole)
                    << ToUtf8(source) << " in parts of " << units << " with facts at " << version;
            }
            // The parts were widened into the window's room, not into a copy the text keeps (a short
            // text's empty string has room of its own for a few units).
            if (source.size() > 64) {
                EXPECT_LT(text.HeldBytes(), 2 * text.size()) << ToUtf8(source);
            }
            // A text one part holds is read whole, from its wide copy.
            EXPECT_EQ(ReadInParts(text, FileTextWindow::kUnits, version, &facts), whole) << ToUtf8(source);
            EXPECT_GE(text.HeldBytes(), 3 * text.size()) << ToUtf8(source);
            text.Release();
        }
    }
}

TEST(WalkedText, ATextKeptWideOrReadWholeIsViewedAsItIs) {
    // A unit outside the code page keeps the text wide.
    const FileText wide(std::u16string(u"a\r\n\u4E2D\r\nb"));
    FileTextWindow window(2);
    window.Open(wide, true);
    EXPECT_EQ(window.Cover(0, 1), wide.View());
    EXPECT_TRUE(window.ReachesEnd());

    // Lines that may look past their end (VB.NET) are read from the whole text.
    const FileText compact(std::u16string(u"a\r\nb\r\n"));
    compact.Release();
    window.Open(compact, false);
    EXPECT_EQ(window.Cover(3, 1), u"a\r\nb\r\n");
    EXPECT_EQ(window.Base(), 0u);
}

TEST(WalkedText, APartKeepsTheUnitsFromTheFirstAskedForOn) {
    const FileText text(std::u16string(u"0123456789"));
    text.Release();
    FileTextWindow window(4);
    window.Open(text, true);
    EXPECT_EQ(window.Cover(0, 2), u"0123");
    EXPECT_EQ(window.Cover(2, 2), u"0123");  // held already
    EXPECT_EQ(window.Cover(3, 3), u"3456");
    EXPECT_EQ(window.Base(), 3u);
    EXPECT_EQ(window.Cover(4, 6), u"456789");  // longer than the room: the room grows
    EXPECT_TRUE(window.ReachesEnd());
    EXPECT_EQ(window.Cover(9, 1), u"456789");  // the end is held: nothing moves
}

}  // namespace
}  // namespace codrovan
