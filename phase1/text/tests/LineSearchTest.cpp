#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "phase1/text/VBParseShared.h"

namespace codrovan {
namespace {

using namespace VBParseShared;

// Lines in lower case as the VB.NET reader asks them: literals, comments, XML, colons, keywords
// glued to other units, keywords repeated and keywords whose first two units begin other words.
constexpr std::u16string_view kLines[] = {
    u"",
    u"end",
    u"end sub",
    u"end  sub",
    u"x = \"end sub\" : end sub",
    u"x = \"end\" & \"\"\"end\"\"\" & y ' end sub",
    u"if a then b rem end",
    u"a = 1: rem end",
    u"public shared readonly x as integer = 1",
    u"private sub(x) dim y",
    u"dim f = function(x) x + 1",
    u"dim f = \"function(\" & function(x) x",
    u"dim s = sub() console.writeline(\"sub(\")",
    u"dim x = <end>sub</end> : end sub",
    u"dim x = <a b=\"'\"/> ' end",
    u"x.@end = 1 end",
    u"endend end enden",
    u"(sub x) [sub] sub",
    u"for each x in y: next",
    u"x = comparemethod.text ' comparemethod.text",
    u"x = \"comparemethod.text\" & comparemethod.text",
    u"friend property p as integer",
    u"enum e : a : end enum",
    u"get\tend",
    u"x = y 'rem\"end\" end",
    u"aaaaaaaaaaaaaaaaaaaaaaen",
    u"aaaaaaaaaaaaaaaaaaaaaa end",
    u"dim endx = sub_1 : enum_2 = 3 : dim(1) = 2 : end sub",
    // Keywords that open the line, before marks of every kind.
    u"end:x",
    u"end'c",
    u"end\"s\" end",
    u"end<a/> end",
    u"endx end",
    u"en'x",
    u"e",
    u"x",
    u"dim<x>end</x>",
    u"private.@x = 1",
    u"for.y = 1 ' for",
    u"rem end",
    u"!end 'x",
    u"sub(x) end sub",
    u"get:set ' get",
};

constexpr std::u16string_view kFinds[] = {
    u"end",   u"sub",      u"function(", u"sub(",    u"rem",      u"public", u"for", u"private",
    u"enum",  u"property", u"e",         u"end sub", u"get",      u"friend", u"dim", u"comparemethod.text",
    u"\"end", u"en",       u"x",         u"shared",  u"readonly", u"static", u"y"};

TEST(LineSearch, AnswersAsTheWholeLineSearches) {
    for (const int version : {8, 10, 11, 12, 14}) {
        for (std::u16string_view line : kLines) {
            const LineSearch search(line, version);
            for (std::u16string_view find : kFinds) {
                SCOPED_TRACE(testing::Message()
                             << "version " << version << " line " << std::string(line.begin(), line.end())
                             << " find " << std::string(find.begin(), find.end()));
                EXPECT_EQ(search.Keyword(find), FindKeyword(1, line, find, version));
                for (const int32_t limit : {1, 4, 5, 1000})
                    EXPECT_EQ(search.Keyword(find, limit), FindKeyword(1, line, find, version, limit));
                EXPECT_EQ(search.InCode(find), InStrCode(1, line, find, version));
                EXPECT_EQ(search.Holds(find), line.find(find) != std::u16string_view::npos);
            }
            EXPECT_EQ(search.AnyKeyword({u"shadows", u"shared", u"readonly", u"friend"}),
                      FindAnyKeyword(1, line, version, {u"shadows", u"shared", u"readonly", u"friend"}));
            EXPECT_EQ(search.AnyKeyword({u"property", u"sub", u"function", u"operator"}),
                      FindAnyKeyword(1, line, version, {u"property", u"sub", u"function", u"operator"}));
            EXPECT_EQ(search.AnyKeyword({u"dim", u"", u"end"}),
                      FindAnyKeyword(1, line, version, {u"dim", u"", u"end"}));
        }
    }
}

// A line of n quoted keywords, then the keyword in code: every occurrence is looked at, and
// each search goes on from the last one (a search from the line's start for each made the
// steps grow with the square of n).
int64_t StepsForQuotedKeywords(int n, std::u16string_view find) {
    std::u16string line = u"x = \"";
    for (int i = 0; i < n; ++i) line += u"end sub function( ";
    line += u"\" & end sub function(";
    const LineSearch search(line, 12);
    EXPECT_GT(search.Keyword(find), 0);
    EXPECT_GT(search.InCode(find), 0);
    return search.Steps();
}

TEST(LineSearch, StepsGrowWithTheLineNotWithItsOccurrences) {
    for (std::u16string_view find : {std::u16string_view(u"end"), std::u16string_view(u"function(")}) {
        const int64_t small = StepsForQuotedKeywords(500, find);
        const int64_t large = StepsForQuotedKeywords(2000, find);
        EXPECT_GT(small, 0);
        EXPECT_LE(large, 5 * small);
    }
}

// A keyword that begins no word of the line costs one pass to learn the line's word starts and
// none after: twenty keywords asked of a long line look at it about twice, not twenty times.
TEST(LineSearch, KeywordsThatBeginNoWordAreNotSought) {
    std::u16string line = u"x = ";
    for (int i = 0; i < 200; ++i) line += u"a.b + ";
    line += u"c";
    const LineSearch search(line, 12);
    for (std::u16string_view find :
         {u"shadows",  u"shared",  u"readonly", u"friend",   u"protected", u"static", u"dim",
          u"public",   u"private", u"const",    u"for",      u"get",       u"enum",   u"end",
          u"property", u"sub",     u"function", u"operator", u"custom",    u"event"})
        EXPECT_EQ(search.Keyword(find), 0);
    EXPECT_LE(search.Steps(), 2 * static_cast<int64_t>(line.size()));
}

}  // namespace
}  // namespace codrovan
