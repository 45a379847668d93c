#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

// The split as it was made one unit at a time, before the separators and quotes were sought
// sixteen units a step: the answers must not have moved.
std::vector<std::u16string_view> UnitByUnit(std::u16string_view text, std::u16string_view separator,
                                            int vbVersion) {
    std::vector<std::u16string_view> parts;
    int32_t comment = -1;
    bool inside = false;
    size_t prev = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            inside = !inside;
            continue;
        }
        if (inside || c != separator[0] || i < prev || text.substr(i, separator.size()) != separator)
            continue;
        if (comment < 0) comment = VBParseShared::FindCommentStart(text, vbVersion);
        if (comment > 0 && static_cast<int32_t>(i) + 1 >= comment) break;
        parts.push_back(i > prev ? text.substr(prev, i - prev) : std::u16string_view());
        prev = i + separator.size();
    }
    parts.push_back(prev < text.size() ? text.substr(prev) : std::u16string_view());
    return parts;
}

// The split through the search that knows XML literals, one separator after another: what a
// VB.NET text that holds a "<" or an "@" is split with.
std::vector<std::u16string_view> ThroughXmlRules(std::u16string_view text, std::u16string_view separator,
                                                 int vbVersion) {
    std::vector<std::u16string_view> parts;
    size_t prev = 0;
    for (;;) {
        const int32_t c =
            VBParseShared::InStrCode(static_cast<int32_t>(prev) + 1, text, separator, vbVersion);
        if (c == 0) {
            parts.push_back(prev < text.size() ? text.substr(prev) : std::u16string_view());
            return parts;
        }
        const size_t at = static_cast<size_t>(c - 1);
        parts.push_back(at > prev ? text.substr(prev, at - prev) : std::u16string_view());
        prev = at + separator.size();
    }
}

// Every text of a small alphabet rich in separators, quotes and comment marks, at lengths that
// put them on both sides of the sixteen-unit blocks, splits as before; and a vector reused from a
// longer split holds only the new parts.
TEST(SplitCodeTest, EveryTextSplitsAsUnitByUnit) {
    constexpr std::u16string_view kAlphabet = u"a \"':;Rem,_";
    const std::u16string_view separators[] = {u" ", u";", u"  ", u", "};
    std::vector<std::u16string_view> reused;
    uint32_t seed = 12345;
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        seed = seed * 1103515245u + 12345u;
        const size_t length = (seed >> 16) % 48;
        std::u16string text;
        for (size_t k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += kAlphabet[(seed >> 16) % kAlphabet.size()];
        }
        for (std::u16string_view separator : separators) {
            for (const int version : {6, 7}) {
                const auto expected = UnitByUnit(text, separator, version);
                EXPECT_EQ(VBParse::SplitCode(text, separator, version), expected)
                    << ToUtf8(text) << " / '" << ToUtf8(separator) << "'";
                VBParse::SplitCode(text, separator, version, reused);
                EXPECT_EQ(reused, expected) << ToUtf8(text);
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 4000 * 4 * 2);
}

// The words of comments as the comment-out detector asks for them, with strings and a comment of
// their own, beyond one block of units.
TEST(SplitCodeTest, WordsOfLongCommentsStopAtTheirComment) {
    using Parts = std::vector<std::u16string_view>;
    struct Case {
        std::u16string_view text;
        Parts parts;
    } cases[] = {
        {u"Call DoSomething first, second, third",
         {u"Call", u"DoSomething", u"first,", u"second,", u"third"}},
        {u"MsgBox \"a b c d e f g h i j\" & x", {u"MsgBox", u"\"a b c d e f g h i j\"", u"&", u"x"}},
        {u"x = 1 ' and a note with words", {u"x", u"=", u"1", u"' and a note with words"}},
        {u"a  b", {u"a", u"", u"b"}},
        {u"", {u""}},
    };
    std::vector<std::u16string_view> reused;
    for (const Case& c : cases) {
        VBParse::SplitCode(c.text, u" ", 6, reused);
        EXPECT_EQ(reused, c.parts) << ToUtf8(c.text);
    }
}

// The VB.NET comments the comment-out detector splits into words: a text is split by the XML
// rules exactly when it holds a "<" or an "@", wherever in the text and however many, and
// otherwise as unit by unit; classic texts always as unit by unit.
TEST(SplitCodeTest, VBNetTextsTakeTheXmlRulesOnlyWithAnOpeningUnit) {
    constexpr std::u16string_view kHardLines[] = {
        u"Dim s = \"it's\" ' and a note",
        u"x = \"a b\" & y ' say \"hi\" there",
        u"REM Dim a As Integer = 1",
        u"rem x = 1 : Rem y = 2",
        u"ReM   the old loop",
        u"Dim doc = <root attr=\"a b\">text 'not a comment</root>",
        u"Dim v = <a><%= x %></a> ' a comment",
        u"Dim name = doc.@id",
        u"Dim n = doc.<child>.Value",
        u"If a < b Then c = d ' compare",
        u"mail me at someone@example.org today",
        u"old code: Call DoIt(a, b, c) : x = 1",
        u"For i = 1 To 10 : Next i",
        u"Debug.Print \"<\" & \"@\" & x",
        u"words words words words words words words words words words words words words @",
        u"<",
        u"@",
        u"",
    };
    const std::u16string_view separators[] = {u" ", u", "};
    std::vector<std::u16string_view> reused;
    int xml = 0;
    for (std::u16string_view text : kHardLines) {
        const bool opening = text.find_first_of(u"<@") != std::u16string_view::npos;
        xml += opening ? 1 : 0;
        for (std::u16string_view separator : separators) {
            for (const int version : {6, 10, 11, 17}) {
                const auto expected = version >= 11 && opening ? ThroughXmlRules(text, separator, version)
                                                               : UnitByUnit(text, separator, version);
                VBParse::SplitCode(text, separator, version, reused);
                EXPECT_EQ(reused, expected) << ToUtf8(text) << " / '" << ToUtf8(separator) << "' " << version;
            }
        }
    }
    EXPECT_EQ(xml, 10);
}

}  // namespace
}  // namespace codrovan
