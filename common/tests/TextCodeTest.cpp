#include <gtest/gtest.h>

#include <string>

#include "common/TextCode.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

TEST(TextCode, TakeLineBreaksAtLineEndsBlanksAndPunctuation) {
    struct Case {
        const char* what;
        std::u16string text;
        int32_t width;
        bool noForce;
        std::u16string line, rest;
    };
    const Case cases[] = {
        {"a line end just past the width", u"ab\r\ncd", 2, false, u"ab", u"cd"},
        {"a text that fits", u"short", 10, false, u"short", u""},
        {"the last blank within the width", u"alpha beta gamma", 6, false, u"alpha", u"beta gamma"},
        {"four characters move on at least", u"aaaa bbbbbbbb cc", 14, false, u"aaaa", u"bbbbbbbb cc"},
        {"after a comma", u"abc,defghij", 6, false, u"abc,", u"defghij"},
        {"before an opening bracket", u"abc(defghij", 6, false, u"abc", u"(defghij"},
        {"never at a quote", u"ab\"cdefghijk", 6, false, u"ab\"cde", u"fghijk"},
        {"an exclamation mark beyond the width", u"abcd!fg", 4, false, u"abcd", u"!fg"},
        {"forced at the width", u"abcdefghijkl", 5, false, u"abcde", u"fghijkl"},
        {"not forced", u"abcdefghijkl", 5, true, u"", u"abcdefghijkl"},
        {"a leading blank only without forcing", u" abcdefgh", 4, true, u"", u"abcdefgh"},
        {"a leading blank does not count when forcing", u" abcdefgh", 4, false, u" abc", u"defgh"},
        {"a negative width is 0", u"abc", -3, false, u"", u"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text = c.text;
        EXPECT_EQ(TextCode::TakeLine(text, c.width, c.noForce), c.line);
        EXPECT_EQ(text, c.rest);
    }
}

}  // namespace
}  // namespace codrovan
