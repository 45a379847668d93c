// The HTML text routines.
#include <gtest/gtest.h>

#include "devices/formats/HTMLRoutines.h"

namespace codrovan {
namespace {

TEST(HTMLRoutinesTest, EscapeAndEncode) {
    struct Case {
        std::u16string in, escaped, encoded;
    };
    const Case cases[] = {
        // Entities already in the text are escaped again.
        {u"&lt;", u"&amp;lt;", u"&amp;lt;"},
        {u"a<b>\"c\" & 'd'", u"a&lt;b&gt;&quot;c&quot; &amp; 'd'", u"a&lt;b&gt;&quot;c&quot; &amp; 'd'"},
        // The non-breaking space becomes a reference in the escaping pass, which is ASCII.
        {u"a\u00A0b", u"a&#160;b", u"a&#160;b"},
        {u"caf\u00e9 \u20ac", u"caf\u00e9 \u20ac", u"caf&#233; &#8364;"},
        // Each surrogate of a character beyond the basic plane is one reference.
        {u"\U0001F600", u"\U0001F600", u"&#55357;&#56832;"},
        {u"tab\tcr\rlf\n~", u"tab\tcr\rlf\n~", u"tab\tcr\rlf\n~"},
        {u"\x7f\x01", u"\x7f\x01", u"&#127;&#1;"},
    };
    for (const Case& c : cases) {
        std::u16string escaped = c.in;
        HTMLRoutines::EscapeHTML(escaped);
        EXPECT_EQ(escaped, c.escaped);
        EXPECT_EQ(HTMLRoutines::HTMLText(c.in), c.escaped);
        std::u16string encoded = c.in;
        HTMLRoutines::EncodeHTML(encoded);
        EXPECT_EQ(encoded, c.encoded);
    }
    std::u16string plain = u"plain ASCII text";
    HTMLRoutines::EncodeNonASCII(plain);
    EXPECT_EQ(plain, u"plain ASCII text");
}

TEST(HTMLRoutinesTest, HexBytesAndColours) {
    EXPECT_EQ(HTMLRoutines::HexByte(0), u"00");
    EXPECT_EQ(HTMLRoutines::HexByte(10), u"0A");
    EXPECT_EQ(HTMLRoutines::HexByte(255), u"FF");
    EXPECT_EQ(HTMLRoutines::ColorToHTML(0x0000FF), u"#F00");
    EXPECT_EQ(HTMLRoutines::ColorToHTML(0xFFFFFF), u"#FFF");
    EXPECT_EQ(HTMLRoutines::ColorToHTML(0x000000), u"#000");
    EXPECT_EQ(HTMLRoutines::ColorToHTML(23 + 54 * 256 + 95 * 65536), u"#17365F");
    EXPECT_EQ(HTMLRoutines::ColorToHTML(0x112233), u"#321");
    EXPECT_EQ(HTMLRoutines::ColorToHTML(0x112234), u"#342211");
}

}  // namespace
}  // namespace codrovan
