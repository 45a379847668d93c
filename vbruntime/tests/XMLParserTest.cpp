/*
 * Checks an event-driven XML parser that walks a text and reports tags, text, comments and
 * document types with their position and line. Recorder turns the events into lines of text, which
 * the tests compare with hand-written lists; smaller handlers capture just attributes or counts.
 * Positions and lines count from 1, and the end position of a tag includes its closing bracket.
 * The last two tests feed generated texts, one to see that the parser survives them and one to
 * compare it with a simple reference loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/Utf.h"
#include "vbruntime/XMLParser.h"

namespace codrovan {
namespace {

std::u16string ReadFixture(const std::string& name) {
    // Binary mode keeps the line breaks as they are in the file, since the expected positions
    // count both of their characters.
    std::ifstream in(std::string(CODROVAN_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    // A byte order mark would become a character of the text and move each expected position by
    // one.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return FromUtf8(bytes);
}

// Records every event as one line of text.
class Recorder : public XMLParserEvents {
  public:
    std::vector<std::string> events;
    std::vector<std::u16string> refused;
    // Must be set while the parser runs if a test needs decoded attributes or cancelling;
    // otherwise both are skipped.
    XMLParser* parser = nullptr;
    std::string cancelAfter;  // cancel right after the event that starts with this text
    std::vector<std::pair<std::u16string, std::u16string>> decoded;  // (tag, decoded Include)

    void AcceptTag(std::u16string_view name, bool& accept) override {
        // The parser asks before it reports a tag. A name found in the refused list turns the
        // answer to false.
        accept = std::find(refused.begin(), refused.end(), name) == refused.end();
    }
    void TagEx(std::u16string_view name, std::u16string_view contents, XMLTagType type, std::int32_t start,
               std::int32_t end, std::int32_t line, const XMLTagAttributes& attributes) override {
        // Attributes are written as the parser hands them over, with entities not yet decoded. The
        // number after the name is the tag type, which the tests below show as 0 for a start tag,
        // 1 for an end tag, 2 for one closed in itself, 3 for the XML declaration and 4 for a tag
        // that begins with an exclamation mark.
        std::string a;
        for (const auto& [n, v] : attributes.items) a += " " + ToUtf8(n) + "=" + ToUtf8(v);
        Add("TagEx " + ToUtf8(name) + " " + std::to_string(static_cast<int>(type)) + " " +
            std::to_string(start) + "-" + std::to_string(end) + " L" + std::to_string(line) + a);
        // This must be asked during the event, as AttributeValue answers for the tag being
        // reported. Tags without the attribute are recorded too.
        if (parser) decoded.emplace_back(name, parser->AttributeValue(u"Include"));
        EXPECT_EQ(contents.front(), u'<');
        EXPECT_EQ(contents.back(), u'>');
        EXPECT_EQ(static_cast<std::int32_t>(contents.size()), end - start + 1);
    }
    void Tag(std::u16string_view name, std::u16string_view, XMLTagType type, std::int32_t pos,
             std::int32_t line) override {
        Add("Tag " + ToUtf8(name) + " " + std::to_string(static_cast<int>(type)) + " " + std::to_string(pos) +
            " L" + std::to_string(line));
    }
    void TagOpen(std::u16string_view name, std::u16string_view, std::int32_t, std::int32_t) override {
        Add("Open " + ToUtf8(name));
    }
    void TagClose(std::u16string_view name, std::u16string_view, std::int32_t, std::int32_t) override {
        Add("Close " + ToUtf8(name));
    }
    void Text(std::u16string_view text, std::int32_t pos, std::int32_t line) override {
        Add("Text [" + ToUtf8(text) + "] " + std::to_string(pos) + " L" + std::to_string(line));
    }
    void Comment(std::u16string_view text, std::int32_t pos, std::int32_t line) override {
        Add("Comment [" + ToUtf8(text) + "] " + std::to_string(pos) + " L" + std::to_string(line));
    }
    void DocType(std::u16string_view text, std::int32_t pos, std::int32_t line) override {
        Add("DocType [" + ToUtf8(text) + "] " + std::to_string(pos) + " L" + std::to_string(line));
    }

  private:
    void Add(std::string e) {
        // The cancelling event is still stored below, so it is the last entry of the list when the
        // parser stops in time.
        if (!cancelAfter.empty() && e.rfind(cancelAfter, 0) == 0 && parser) parser->Cancel();
        events.push_back(std::move(e));
    }
};

std::vector<std::string> Parse(std::u16string_view text, int mode, Recorder& r) {
    XMLParser parser(r);
    r.parser = &parser;
    parser.Parse(text, mode);
    // The parser ends with this function, so the recorder must not keep its address. The events
    // stay in the recorder and would add up if it were used for a second parse.
    r.parser = nullptr;
    return r.events;
}

// The prefix needs care: "Tag " with its blank leaves out the "TagEx" lines, which "Tag" alone
// would let in.
std::vector<std::string> Only(const std::vector<std::string>& events, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

TEST(XMLParser, WalksAProjectFile) {
    const std::u16string text = ReadFixture("WindowsApp.vbproj");
    Recorder r;
    XMLParser parser(r);
    r.parser = &parser;
    parser.Parse(text, XMLParser::XML);
    const auto tags = Only(r.events, "TagEx");
    // The checks below index into the list, so a short one has to end the test here. An unreadable
    // fixture, which gives an empty text, ends here as well.
    ASSERT_GE(tags.size(), 10u);
    EXPECT_EQ(tags[0], "TagEx xml 3 1-38 L1 version=1.0 encoding=utf-8");
    EXPECT_EQ(tags[1],
              "TagEx Project 0 41-151 L2 ToolsVersion=4.0 DefaultTargets=Build "
              "xmlns=http://schemas.microsoft.com/developer/msbuild/2003");
    // The first 37 characters reach just into the attribute name, which leaves its long value out
    // of the comparison.
    EXPECT_EQ(tags[3].substr(0, 37), "TagEx Configuration 0 177-230 L4 Cond");
    EXPECT_NE(std::find(tags.begin(), tags.end(), "TagEx Reference 2 940-969 L19 Include=System"),
              tags.end());
    EXPECT_NE(
        std::find(tags.begin(), tags.end(), "TagEx Reference 2 976-1018 L20 Include=System.Windows.Forms"),
        tags.end());
    EXPECT_EQ(tags.back(), "TagEx Project 1 1329-1338 L31");
    // Every tag: TagEx, Tag, then TagOpen and/or TagClose.
    auto it = std::find(r.events.begin(), r.events.end(), "TagEx Reference 2 940-969 L19 Include=System");
    // The next lines look at the three entries behind this one, so the test must stop if the entry
    // was not found.
    ASSERT_NE(it, r.events.end());
    EXPECT_EQ(*(it + 1), "Tag Reference 2 940 L19");
    EXPECT_EQ(*(it + 2), "Open Reference");
    EXPECT_EQ(*(it + 3), "Close Reference");
    // Comments keep their delimiters; CDATA sections pass inside the text; entities stay raw.
    EXPECT_EQ(Only(r.events, "Comment"),
              (std::vector<std::string>{"Comment [<!-- Debug build & <tests> -->] 639 L13"}));
    EXPECT_NE(
        std::find(r.events.begin(), r.events.end(), "Text [<![CDATA[Uses <b>bold</b> & more]]>] 850 L16"),
        r.events.end());
    EXPECT_NE(std::find(r.events.begin(), r.events.end(),
                        "Text [DEBUG=-1,TRACE=-1,NAME=&quot;R&amp;D&quot;] 771 L15"),
              r.events.end());
    // The closing bracket is part of the prefix, so deeper indentation, with more than two blanks,
    // is not counted.
    EXPECT_EQ(Only(r.events, "Text [\r\n  ]").size(), 10u);
    EXPECT_EQ(r.events.back(), "Text [\r\n] 1339 L31");
    EXPECT_EQ(parser.LineNr(), 32);
    // AttributeValue answers for the tag being reported.
    EXPECT_NE(std::find(r.decoded.begin(), r.decoded.end(),
                        std::make_pair(std::u16string(u"Compile"), std::u16string(u"Form1.vb"))),
              r.decoded.end());
}

TEST(XMLParser, TagTypesAndAttributes) {
    Recorder r;
    // A closing bracket inside quotes does not end the tag. The value of d needs no quotes, and f,
    // which has no value, gets an empty one. In this mode the document type arrives as a tag of
    // type 4 without attributes.
    Parse(u"<?xml version='1.0'?><!DOCTYPE x><a b=\"1 > 2\" c='it&apos;s' d=&e; f><br/><x:y/></a>",
          XMLParser::Plain, r);
    EXPECT_EQ(
        Only(r.events, "TagEx"),
        (std::vector<std::string>{"TagEx xml 3 1-21 L1 version=1.0", "TagEx DOCTYPE 4 22-33 L1",
                                  "TagEx a 0 34-68 L1 b=1 > 2 c=it&apos;s d=&e; f=", "TagEx br 2 69-73 L1",
                                  "TagEx x:y 2 74-79 L1", "TagEx a 1 80-83 L1"}));
}

TEST(XMLParser, AttributeValuesAreDecoded) {
    struct Probe : XMLParserEvents {
        XMLParser* parser = nullptr;
        std::vector<std::u16string> values;
        void Tag(std::u16string_view, std::u16string_view, XMLTagType, std::int32_t, std::int32_t) override {
            values.push_back(parser->AttributeValue(u"v"));
        }
    } probe;
    XMLParser parser(probe);
    probe.parser = &parser;
    // Named, decimal and hexadecimal entities are decoded, and a code above FFFF becomes a
    // surrogate pair. What cannot be decoded, such as an unknown name, code 0 or a lone ampersand,
    // stays as written.
    parser.Parse(u"<a v=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#x1F600;&bogus;&#0;&\"/><b w='1'/></b>", 1);
    ASSERT_EQ(probe.values.size(), 3u);
    // The second tag has no attribute v, so asking for it gives an empty text.
    EXPECT_EQ(probe.values[0], u"<&>\"'AB\U0001F600&bogus;&#0;&");
    EXPECT_EQ(probe.values[1], u"");
    EXPECT_EQ(probe.values[2], u"");  // an end tag has no attributes
}

TEST(XMLParser, ARepeatedAttributeReplacesItsValueHoweverManyTheTagHas) {
    // Below and past the count from which the earlier names are found through an index.
    for (const int count : {1, 2, 15, 16, 17, 40}) {
        std::u16string tag = u"<a";
        // The first round gives the names values that start with "f", the second repeats the names
        // with values that start with "s". For a count of 2 that is n0='f0' n1='f1' n0='s0'
        // n1='s1', and the list must end up as n0=s0, n1=s1.
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < count; ++k)
                tag += u" n" + FromUtf8(std::to_string(k)) + u"='" + (round == 0 ? u"f" : u"s") +
                       FromUtf8(std::to_string(k)) + u"'";
        tag += u"/>";
        struct Probe : XMLParserEvents {
            std::vector<std::pair<std::u16string, std::u16string>> items;
            void TagEx(std::u16string_view, std::u16string_view, XMLTagType, std::int32_t, std::int32_t,
                       std::int32_t, const XMLTagAttributes& attributes) override {
                items = attributes.items;
            }
        } probe;
        XMLParser parser(probe);
        parser.Parse(tag, XMLParser::XML);
        // A repeated name adds no entry, so the size is the count and not twice that. The loop
        // below also shows that names keep the order in which they first appeared.
        ASSERT_EQ(probe.items.size(), static_cast<size_t>(count)) << count;
        for (int k = 0; k < count; ++k) {
            EXPECT_EQ(probe.items[k].first, u"n" + FromUtf8(std::to_string(k))) << count;
            EXPECT_EQ(probe.items[k].second, u"s" + FromUtf8(std::to_string(k))) << count;
        }
    }
}

TEST(XMLParser, DocTypeWithInternalSubsetInXmlMode) {
    Recorder r;
    // The bracket inside the quoted "x>y" and the one that ends the entity line lie within the
    // square brackets, so neither may end the document type. The declaration takes 21 characters
    // and the line break two, which puts the start at 24.
    Parse(u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE root [\r\n  <!ENTITY e \"x>y\">\r\n]>\r\n<root>&e;</root>",
          XMLParser::XML, r);
    EXPECT_EQ(Only(r.events, "DocType"),
              (std::vector<std::string>{"DocType [<!DOCTYPE root [\r\n  <!ENTITY e \"x>y\">\r\n]>] 24 L2"}));
    EXPECT_EQ(Only(r.events, "TagEx root"),
              (std::vector<std::string>{"TagEx root 0 67-72 L5", "TagEx root 1 76-82 L5"}));
}

TEST(XMLParser, CommentStylesOfTheModes) {
    Recorder plain;
    Parse(u"<!-- a --><!--- b ---><p/>", XMLParser::Plain, plain);
    EXPECT_EQ(Only(plain.events, "Comment"),
              (std::vector<std::string>{"Comment [<!-- a -->] 1 L1", "Comment [<!--- b --->] 11 L1"}));
    Recorder triple;
    Parse(u"<!-- a --><!--- b ---><p/>", XMLParser::TripleDashComments, triple);
    EXPECT_EQ(Only(triple.events, "Comment"), (std::vector<std::string>{"Comment [<!--- b --->] 11 L1"}));
    // In this mode a comment needs three dashes, so the one with two is reported as a tag named by
    // its dashes.
    EXPECT_EQ(Only(triple.events, "TagEx"),
              (std::vector<std::string>{"TagEx -- 4 1-10 L1", "TagEx p 2 23-26 L1"}));
    // CDATA is only special in XML mode.
    Recorder cdata;
    // The section covers characters 4 to 18, and the tag-like text inside it must raise no tag
    // event.
    Parse(u"<a><![CDATA[<b>]]></a>", XMLParser::XML, cdata);
    EXPECT_EQ(Only(cdata.events, "TagEx"),
              (std::vector<std::string>{"TagEx a 0 1-3 L1", "TagEx a 1 19-22 L1"}));
}

TEST(XMLParser, RefusedTagsRaiseNothingAndCancelStops) {
    Recorder r;
    r.refused = {u"skip"};
    Parse(u"<a><skip x='1'>t</skip><b/></a>", 1, r);
    // The start and end tags of the refused name are both dropped, but the text between them is
    // still reported, and later positions count the dropped characters.
    EXPECT_EQ(Only(r.events, "Tag "),
              (std::vector<std::string>{"Tag a 0 1 L1", "Tag b 2 24 L1", "Tag a 1 28 L1"}));
    EXPECT_EQ(Only(r.events, "Text"), (std::vector<std::string>{"Text [t] 16 L1"}));

    Recorder c;
    c.cancelAfter = "Tag b";
    Parse(u"<a>x<b>y</b>z</a>", 1, c);
    // Cancelling takes effect even between the events of one tag: b gets its TagEx and Tag lines,
    // but no Open line follows.
    EXPECT_EQ(c.events, (std::vector<std::string>{"TagEx a 0 1-3 L1", "Tag a 0 1 L1", "Open a",
                                                  "Text [x] 4 L1", "TagEx b 0 5-7 L1", "Tag b 0 5 L1"}));
}

TEST(XMLParser, MalformedInputEndsTheWalkQuietly) {
    // A tag, comment or document type that is never closed is dropped with all that follows it,
    // while the text before it is still reported. An opening bracket followed by a blank, a digit
    // or the end is plain text. An unclosed CDATA section differs from the rest and comes out as
    // text.
    struct Case {
        const char16_t* text;
        std::vector<std::string> events;
    } cases[] = {
        {u"<a>text<b attr='x", {"TagEx a 0 1-3 L1", "Tag a 0 1 L1", "Open a", "Text [text] 4 L1"}},
        {u"x<!-- never closed <a/>", {"Text [x] 1 L1"}},
        {u"<!DOCTYPE [", {}},
        {u"a < b and c <5 >", {"Text [a < b and c <5 >] 1 L1"}},
        {u"", {}},
        {u"<", {"Text [<] 1 L1"}},
        {u"</>", {"Text [</>] 1 L1"}},
        {u"<a/><![CDATA[ open",
         {"TagEx a 2 1-4 L1", "Tag a 2 1 L1", "Open a", "Close a", "Text [<![CDATA[ open] 5 L1"}},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, since events gather over its lifetime.
        Recorder r;
        EXPECT_EQ(Parse(c.text, XMLParser::XML, r), c.events) << ToUtf8(c.text);
    }
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(XMLParser, RandomInputNeverFails) {
    // Texts made of the characters markup is made of, in every order.
    const std::u16string alphabet = u"<>/?!-[]CDATA\"'= \r\nab&;#x";
    // The fixed seed makes every run produce the same texts, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    struct Counter : XMLParserEvents {
        std::size_t covered = 0;
        void Text(std::u16string_view t, std::int32_t, std::int32_t) override { covered += t.size(); }
    };
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const int length = static_cast<int>(next() % 60);
        for (int i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
        Counter counter;
        XMLParser parser(counter);
        // The remainder takes the rounds through the modes 0, 1 and 2 in turn.
        parser.Parse(text, static_cast<int>(round % 3));
        // Text events together may not cover more characters than there are, which would mean that
        // some were reported twice.
        EXPECT_LE(counter.covered, text.size());
        EXPECT_GE(parser.LineNr(), 1);
    }
}

// The end of a tag and the line of every event as the walk found them unit by unit: a tag ends at
// its first ">" outside a value quoted after "=", and a line is one more than the line feeds
// before the event.
TEST(XMLParser, GeneratedTagsEndAndCountLinesAsUnitByUnit) {
    // The pieces combine into quotes with and without an equals sign before them, tags that run
    // over several lines, and long runs of letters. The line separator U+2028 must not count as a
    // new line.
    const std::u16string pieces[] = {u"<a",
                                     u">",
                                     u"/>",
                                     u" x=",
                                     u"\"",
                                     u"'",
                                     u"=",
                                     u" ",
                                     u"\r\n",
                                     u"\n",
                                     u"bc",
                                     u"\u00E9",
                                     u"abcdefghijklmnopqrstu",
                                     u"\u2028"};
    // Takes the index of the opening bracket and returns that of the closing one, or npos if the
    // tag never ends. While a quote is open, only the same quote character is looked for, so the
    // other kind and closing brackets are passed over.
    auto tagEnd = [](std::u16string_view t, std::size_t start) {
        char16_t quote = 0;
        for (std::size_t i = start + 1; i < t.size(); ++i) {
            const char16_t c = t[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == u'"' || c == u'\'') {
                std::size_t j = i;
                while (j > start && (t[j - 1] == u' ' || t[j - 1] == u'\r' || t[j - 1] == u'\n')) --j;
                // Blanks and line breaks between the equals sign and the quote are skipped first.
                // After x= a quote opens a value, while in bc" it is an ordinary character and the
                // next closing bracket ends the tag.
                if (j > start && t[j - 1] == u'=') quote = c;
            } else if (c == u'>') {
                return i;
            }
        }
        return std::u16string_view::npos;
    };
    struct Lines : XMLParserEvents {
        std::u16string_view text;
        std::size_t tags = 0;
        std::function<std::size_t(std::u16string_view, std::size_t)> end;
        void Check(std::int32_t pos, std::int32_t line) const {
            const auto before = text.substr(0, static_cast<std::size_t>(pos - 1));
            EXPECT_EQ(line, 1 + std::count(before.begin(), before.end(), u'\n')) << ToUtf8(text);
        }
        void TagEx(std::u16string_view, std::u16string_view, XMLTagType, std::int32_t start,
                   std::int32_t stop, std::int32_t line, const XMLTagAttributes&) override {
            ++tags;
            // The reference works with indexes from 0, hence the shifts by one. If it finds no
            // end, npos + 1 wraps to 0, which is no valid position, so a tag reported there fails.
            EXPECT_EQ(end(text, static_cast<std::size_t>(start - 1)) + 1, static_cast<std::size_t>(stop))
                << ToUtf8(text);
            Check(start, line);
        }
        void Text(std::u16string_view, std::int32_t pos, std::int32_t line) override { Check(pos, line); }
    };
    // The standard fixes the sequence of this generator for a given seed, so the texts are the
    // same on every platform.
    std::mt19937 random(23);
    std::size_t tags = 0;
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const std::size_t n = random() % 24;
        for (std::size_t i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        Lines lines;
        // This is a view, so the text must stay unchanged and alive until the parse is over.
        lines.text = text;
        lines.end = tagEnd;
        XMLParser parser(lines);
        parser.Parse(text, XMLParser::XML);
        tags += lines.tags;
    }
    // The comparisons of tag ends run only when tags are reported. This makes sure that the
    // generated texts gave enough of them for the test to mean something.
    EXPECT_GT(tags, 1000u);
}

}  // namespace
}  // namespace codrovan
