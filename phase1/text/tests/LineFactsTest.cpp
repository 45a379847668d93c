// Reading a text's lines again with the facts a first reading recorded gives the lines, positions
// and physical line counts of the full reading, and the comment starts of the comment search.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/text/LineFacts.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/tests/WholeReading.h"
#include "platform/Utf.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using testing::ReadAll;
using testing::ReadLine;

// The fact of the line of one physical line at pos with its place as the classic reader records
// it: its units before the CR LF and its blanks before its trimmed text; none at the text's end.
LineFacts::PlacedFact PlacedAt(uint8_t fact, std::u16string_view text, int32_t pos) {
    const size_t from = static_cast<size_t>(pos) - 1;
    const size_t end = text.find(u"\r\n", from);
    if (end == std::u16string_view::npos) return LineFacts::kNoPlace | fact;
    const std::u16string_view phys = text.substr(from, end - from);
    const size_t first = phys.find_first_not_of(u' ');
    return LineFacts::Placed(fact, phys.size(), first == std::u16string_view::npos ? 0 : first);
}

void ExpectSameReading(std::u16string_view text, int version, int& known, bool placed = false) {
    std::vector<uint8_t> facts;
    const std::vector<ReadLine> expected = ReadAll(text, version, facts);
    std::u16string line;
    int32_t pos = 1;
    for (size_t k = 0; k < expected.size(); ++k) {
        int32_t comment = -2;
        std::u16string_view read;
        const int32_t physical =
            placed ? LineFacts::ReadPlacedLine(expected[k].physical == 1 ? PlacedAt(facts[k], text, pos)
                                                                         : LineFacts::kNoPlace | facts[k],
                                               pos, text, line, read, version, comment)
                   : LineFacts::ReadLine(facts[k], pos, text, line, version, comment);
        if (placed) line = read;
        ASSERT_EQ(pos, expected[k].pos) << "line " << k << " of " << ToUtf8(text) << " at " << version;
        EXPECT_EQ(physical, expected[k].physical) << "line " << k << " of " << ToUtf8(text);
        EXPECT_EQ(line, expected[k].line) << "line " << k << " of " << ToUtf8(text);
        const std::u16string_view trimmed = TextView::Trim(line);
        // A line an XML literal may open is read in full, and its comment is then not told.
        if (comment >= 0) {
            EXPECT_EQ(comment, VBParseShared::FindCommentStart(trimmed, version)) << ToUtf8(line);
        }
        known += comment >= 0;
    }
    EXPECT_EQ(pos, 0);
}

TEST(LineFacts, APlaceTooLargeForItsBitsIsNone) {
    EXPECT_EQ(LineFacts::Placed(5, 10, 2), 5u | 2u << 8 | 10u << 14);
    EXPECT_EQ(LineFacts::Placed(5, (size_t{1} << 18) - 1, 0), LineFacts::kNoPlace | 5u);
    EXPECT_EQ(LineFacts::Placed(5, 200, 63), LineFacts::kNoPlace | 5u);
    EXPECT_EQ(LineFacts::Placed(5, 4, 5), LineFacts::kNoPlace | 5u);
    EXPECT_NE(LineFacts::Placed(5, (size_t{1} << 18) - 2, 62) & LineFacts::kNoPlace, LineFacts::kNoPlace);
    EXPECT_EQ(LineFacts::Unplaced({0, 7}),
              (std::vector<LineFacts::PlacedFact>{LineFacts::kNoPlace, LineFacts::kNoPlace | 7u}));
}

TEST(LineFacts, OnlyALineOfOnePhysicalLineHasAFact) {
    EXPECT_EQ(LineFacts::Of(2, 0), LineFacts::kNone);
    EXPECT_EQ(LineFacts::Of(0, 0), LineFacts::kNone);
    EXPECT_EQ(LineFacts::Of(1, -1), 1);
    EXPECT_EQ(LineFacts::Of(1, 0), 2);
    EXPECT_EQ(LineFacts::Of(1, 253), 255);
    EXPECT_EQ(LineFacts::Of(1, 254), 1);  // too far in: sought again
}

// Texts with every kind of joining (" _", the implicit continuations, XML literals over several
// lines), comments at the ends of lines, blank lines, directives and a last line without CR LF.
TEST(LineFacts, TextsReadAgainAsInFull) {
    static const std::u16string_view kLines[] = {
        u"Dim x = 1 ' one",
        u"    Dim s = \"a'b\" Rem two",
        u"Call M(a, _",
        u"       b)",
        u"Dim y = a +",
        u"        b ' joined",
        u"Dim q = From c In l",
        u"        Where c > 1",
        u"        Select c",
        u"Dim doc = <root>",
        u"              <a>'</a>",
        u"          </root>",
        u"Dim e = <a/> ' one line of XML",
        u"If a < b Then ' compare",
        u"",
        u"        ",
        u"#If DEBUG Then ' directive",
        u"#End If",
        u"x = 1 ' not joined _",
        u"Foo(a, ' a comment ends it",
        u"      b)",
        u"''' <summary>doc</summary>",
        u"    ''' x = <a>",
        u"Dim n = New C With",
        u"{.A = 1}",
        u"x = y.@name ' axis",
        u"Dim w = \"x\"",
    };
    std::mt19937 random(188);
    std::uniform_int_distribution<size_t> pick(0, std::size(kLines) - 1), count(1, 14);
    const std::u16string longLine = u"Dim z = \"" + std::u16string(280, u'z') + u"\" ' far comment";
    int texts = 0, known = 0;
    for (int round = 0; round < 400; ++round) {
        std::u16string text;
        const size_t n = count(random);
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) text += u"\r\n";
            text += round % 50 == 7 && i == 0 ? std::u16string_view(longLine) : kLines[pick(random)];
        }
        if (round % 3 == 0) text += u"\r\n";
        for (int version : {10, 11, 12, 14}) ExpectSameReading(text, version, known);
        // With the places of the lines the readers record, which a last line lacks: an XML
        // literal that took no next line in leaves its line where it stands.
        for (int version : {6, 10, 11, 12, 14}) ExpectSameReading(text, version, known, true);
        ++texts;
    }
    EXPECT_EQ(texts, 400);
    EXPECT_GT(known, 4000);  // most lines are told their comment
}

// A place is taken only where the part of the text read holds the line's CR LF: a part that ends
// before it reads the line as far as it goes, as a part without the place does.
TEST(LineFacts, APlaceBeyondThePartIsSought) {
    const std::u16string_view text = u"  x = 1  \r\ny";
    const LineFacts::PlacedFact placed = LineFacts::Placed(LineFacts::Of(1, 0), 9, 2);
    std::u16string line;
    std::u16string_view read;
    int32_t pos = 1, comment = 0;
    EXPECT_EQ(LineFacts::ReadPlacedLine(placed, pos, text, line, read, 6, comment), 1);
    EXPECT_EQ(read, u"x = 1");
    EXPECT_EQ(read.data(), text.data() + 2);  // where it stands
    EXPECT_EQ(pos, 12);
    for (size_t size : {9u, 10u}) {
        std::u16string sought;
        int32_t soughtPos = 1;
        LineFacts::ReadLine(LineFacts::Of(1, 0), soughtPos, text.substr(0, size), sought, 6, comment);
        pos = 1;
        EXPECT_EQ(LineFacts::ReadPlacedLine(placed, pos, text.substr(0, size), line, read, 6, comment), 1);
        EXPECT_EQ(read, sought);
        EXPECT_EQ(read.data(), line.data());
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(soughtPos, 0);
    }
}

// Facts that claim a line of one physical line where an XML literal opens: the line is read in
// full, as the literal takes the next lines in.
TEST(LineFacts, AnXMLLiteralIsReadInFull) {
    const std::u16string text = u"Dim doc = <root>\r\n  <a/>\r\n</root>\r\nx = 1";
    std::u16string line;
    int32_t pos = 1, comment = 0;
    EXPECT_EQ(LineFacts::ReadLine(LineFacts::Of(1, 0), pos, text, line, 11, comment), 3);
    EXPECT_EQ(comment, -1);
    EXPECT_EQ(LineFacts::ReadLine(LineFacts::Of(1, 0), pos, text, line, 11, comment), 1);
    EXPECT_EQ(line, u"x = 1");
    EXPECT_EQ(comment, 0);
    EXPECT_EQ(pos, 0);
}

}  // namespace
}  // namespace codrovan
