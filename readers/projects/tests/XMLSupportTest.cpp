/*
 * Pins down the text helpers for XML and the attribute list of a tag: decoding and escaping, quote
 * detection, whitespace and digit tests, attribute lookup and serialising. Attribute values have
 * two ways in. SetValue stores the text as given and leaves the Changed flag alone, while Change
 * escapes plain text and sets the flag, as Delete does. The flag therefore tells edits apart from
 * values that were merely loaded.
 */
#include <gtest/gtest.h>

#include "platform/VBError.h"
#include "readers/projects/XMLAttributes.h"
#include "readers/projects/XMLSupport.h"

namespace codrovan {

TEST(XMLSupport, DecodeEntities) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"&lt;&gt;&quot;&apos;", u"<>\"'"},
        {u"&#65;&#x42;", u"AB"},
        {u"&#xFFFD;", u"\uFFFD"},
        {u"&#65534;", u"&#65534;"},
        {u"&#x110000;", u"&#x110000;"},
        {u"&#X41;", u"&#X41;"},
        {u"&foo;", u"&foo;"},
        {u"&#;&#x;", u"&#;&#x;"},
        {u"fish & chips", u"fish & chips"},
        {u"&amp;lt;", u"&lt;"},
        {u"a & b &amp; c", u"a & b & c"},
        {u"&#0;", std::u16string(1, u'\0')},
    };
    // What is not a known reference passes through unchanged: unknown names, empty numbers, an
    // upper-case X, and numbers such as 65534 or 0x110000. Decoding is a single pass, so &amp;lt;
    // ends as &lt; and not as a bare "<". The &#0; case builds its string by length because a
    // literal would end at the NUL.
    for (const Case& c : cases)
        EXPECT_EQ(XMLSupport::DecodeEntities(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(XMLSupport, DecodeTextKeepsCDATALiterally) {
    // Entities are decoded outside CDATA sections only: the first &lt; becomes "<", the one inside
    // the section stays. The section markers vanish and the pieces are joined.
    EXPECT_EQ(XMLSupport::DecodeText(u"&lt;a<![CDATA[&lt;b]]>&gt;<![CDATA[x]]>"), u"<a&lt;b>x");
    EXPECT_EQ(XMLSupport::DecodeText(u"<![CDATA[&lt;"), u"<![CDATA[<");  // unclosed: ordinary text
}

TEST(XMLSupport, EscapeThenDecodeGivesTheInput) {
    // Text that already looks escaped must be escaped again, &amp; to &amp;amp;, or decoding would
    // give back less than went in.
    for (std::u16string text :
         {u"", u"Q&A", u"&amp;", u"<a href='x'>\"q\"</a>", u"&#65;&lt;", u"\u00e9\u20ac"}) {
        EXPECT_EQ(XMLSupport::DecodeEntities(XMLSupport::EscapeText(text)), text);
    }
    EXPECT_EQ(XMLSupport::EscapeText(u"<'&\">"), u"&lt;&apos;&amp;&quot;&gt;");
}

TEST(XMLSupport, LooksLikeXML) {
    EXPECT_TRUE(XMLSupport::LooksLikeXML(u"\r\n\r\n  <Project/>\r\n\r\n"));
    // This is the shortest text accepted: it needs a "<" at the start and a ">" at the end once
    // outer whitespace is dropped. A byte order mark is not dropped, so text that still carries
    // one is refused.
    EXPECT_TRUE(XMLSupport::LooksLikeXML(u"<>"));
    EXPECT_FALSE(XMLSupport::LooksLikeXML(u"<"));
    EXPECT_FALSE(XMLSupport::LooksLikeXML(u""));
    EXPECT_FALSE(XMLSupport::LooksLikeXML(u"   "));
    EXPECT_FALSE(XMLSupport::LooksLikeXML(u"\uFEFF<a/>"));
    EXPECT_FALSE(XMLSupport::LooksLikeXML(u"Type=Exe\r\n"));
}

TEST(XMLSupport, IsInQuotes) {
    const std::u16string tag = u"<a b='x>y'>";
    // Positions count from 1: the opening quote is 6, the inner ">" 8, the closing quote 10 and
    // the final ">" 11. Both quotes count as inside.
    EXPECT_TRUE(XMLSupport::IsInQuotes(tag, 8, 1));    // ">" inside the value
    EXPECT_FALSE(XMLSupport::IsInQuotes(tag, 11, 1));  // ">" after the closing quote
    EXPECT_TRUE(XMLSupport::IsInQuotes(tag, 6, 1));    // the opening quote
    EXPECT_TRUE(XMLSupport::IsInQuotes(tag, 10, 1));   // the closing quote
    EXPECT_FALSE(XMLSupport::IsInQuotes(u"<a>", 3, 1));
}

TEST(XMLSupport, WhitespaceAndDigits) {
    // Whitespace at the start is enough, as U+0085 followed by x shows. The no-break space does
    // not count, and empty text is neither whitespace nor digits.
    for (std::u16string text : {u" ", u"\t", u"\r", u"\n", u"\u0085x", u"\u2028"})
        EXPECT_TRUE(XMLSupport::IsXMLWhitespace(text));
    EXPECT_FALSE(XMLSupport::IsXMLWhitespace(u""));
    EXPECT_FALSE(XMLSupport::IsXMLWhitespace(u"\u00a0"));
    EXPECT_TRUE(XMLSupport::IsDigits(u"0123"));
    EXPECT_FALSE(XMLSupport::IsDigits(u""));
    EXPECT_FALSE(XMLSupport::IsDigits(u"1.0"));
}

TEST(XMLAttributes, SerialisesWithTheQuoteTheValueNeeds) {
    XMLAttributes attributes;
    attributes.SetValue(u"Condition", u" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' ");
    attributes.Change(u"Include", u"Q&A");
    // The value with apostrophes goes into double quotes, the other into single quotes. Only the
    // one given to Change is escaped.
    EXPECT_EQ(attributes.Serialized(),
              u"Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \" Include='Q&amp;A'");
    EXPECT_TRUE(attributes.Changed);
    EXPECT_EQ(XMLAttributes().Serialized(), u"");
}

TEST(XMLAttributes, NamesMatchWithoutCaseButOrderAndPresenceAreExact) {
    XMLAttributes attributes;
    attributes.SetValue(u"Include", u"a.vb");
    attributes.SetValue(u"Link", u"b.vb");
    attributes.SetValue(u"Include", u"c.vb");  // same name: value replaced, position kept
    EXPECT_EQ(attributes.Serialized(), u"Include='c.vb' Link='b.vb'");
    // Three SetValue calls, one of them a replacement, leave the flag unset; the Delete below sets
    // it.
    EXPECT_FALSE(attributes.Changed);
    EXPECT_EQ(attributes.Value(u"INCLUDE"), u"c.vb");
    EXPECT_EQ(attributes.Value(u"missing"), u"");
    attributes.Delete(u"link");
    EXPECT_TRUE(attributes.Changed);
    EXPECT_EQ(attributes.Serialized(), u"Include='c.vb'");
    try {
        // Lookup and deletion ignore case, but storing another spelling of a present name is
        // refused, where the exact spelling would replace the value.
        attributes.SetValue(u"include", u"d.vb");
        FAIL() << "a name differing only in letter case must be refused";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 457);
    }
}

TEST(XMLAttributes, NamesMatchWithoutCaseAtAnyCount) {
    // Below and past the count from which the names are found through an index.
    for (const int count : {2, 15, 16, 17, 40}) {
        XMLAttributes attributes;
        // Names run from NameA to NameZ and then go on with a suffix: k = 27 gives NameBx. They
        // stay distinct when case is ignored, or SetValue would throw while the list is filled.
        auto name = [](int k) {
            return u"Name" + std::u16string(1, static_cast<char16_t>(u'A' + k % 26)) +
                   std::u16string(static_cast<size_t>(k / 26), u'x');
        };
        for (int k = 0; k < count; ++k) attributes.SetValue(name(k), name(k) + u"=v");
        ASSERT_EQ(attributes.Count(), count);
        for (int k = 0; k < count; ++k) {
            std::u16string other = name(k);
            for (char16_t& c : other) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
            EXPECT_TRUE(attributes.Exists(other)) << count;
            EXPECT_EQ(attributes.Value(other), name(k) + u"=v") << count;
            EXPECT_THROW(attributes.SetValue(other, u"w"), VBError) << count;
        }
        EXPECT_FALSE(attributes.Exists(u"NameZz")) << count;
        // NameB is present even at the smallest count, 2. Lookup must forget it and still find its
        // neighbour.
        attributes.Delete(u"NAMEB");
        EXPECT_EQ(attributes.Count(), count - 1) << count;
        EXPECT_FALSE(attributes.Exists(u"NameB")) << count;
        EXPECT_EQ(attributes.Value(u"namea"), u"NameA=v") << count;
        attributes.Clear();
        EXPECT_EQ(attributes.Count(), 0) << count;
        EXPECT_FALSE(attributes.Exists(u"NameA")) << count;
    }
}

}  // namespace codrovan
