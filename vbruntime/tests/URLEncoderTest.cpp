#include <gtest/gtest.h>

#include "vbruntime/URLEncoder.h"

namespace codrovan {
namespace {

TEST(URLEncoderTest, KeepsTheSafeCharactersAndEncodesEveryOtherByte) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"", u""},
        {u"https://www.example.org/a_b-c.html?x=1&y={2}~$",
         u"https://www.example.org/a_b-c.html?x=1&y={2}~$"},
        {u"My Report.html", u"My+Report.html"},
        {u"a#b%c+d\"e<f>g'h", u"a%23b%25c%2Bd%22e%3Cf%3Eg%27h"},
        {u"C:\\x\\y.css", u"C:%5Cx%5Cy.css"},
        // The ANSI byte of é (1252: E9); a character the code page lacks is "?" by then.
        {u"caf\u00e9", u"caf%E9"},
        {u"\u03a9", u"?"},
        {u"\t\r\n", u"%09%0D%0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(URLEncoder::URLEncode(c.in), c.out);
}

}  // namespace
}  // namespace codrovan
