#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "vbruntime/VBCodeManipulator.h"

namespace codrovan {
namespace {

TEST(VBCodeManipulator, LineBreaksBecomeCrLf) {
    std::u16string s = u"a\r\nb\nc\rd\u2028e\u2029f\r";
    VBCodeManipulator::NormalizeText(s, true, false);
    EXPECT_EQ(s, u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
}

TEST(VBCodeManipulator, TabIsFourBlanksWherever) {
    std::u16string s = u"ab\tc\t";
    VBCodeManipulator::NormalizeText(s, false, false);
    EXPECT_EQ(s, u"ab    c    ");
}

TEST(VBCodeManipulator, UnicodeBlanksOnlyInCode) {
    const std::u16string text = u"a\u200Bb\u3000c\u00A0d\u1680e\u202Ff\u205Fg\u2000h";
    std::u16string code = text;
    VBCodeManipulator::NormalizeText(code, true, false);
    EXPECT_EQ(code, u"a b c\u00A0d e f g h");  // no-break space stays in classic code
    std::u16string net = text;
    VBCodeManipulator::NormalizeText(net, true, true);
    EXPECT_EQ(net, u"a b c d e f g h");
    std::u16string other = text;
    VBCodeManipulator::NormalizeText(other, false, true);
    EXPECT_EQ(other, text);
}

// A text that needs no change is kept; one that does is changed from its first such unit on,
// whatever comes before it.
TEST(VBCodeManipulator, ChangesStartAnywhere) {
    const struct {
        std::u16string in, out;
    } cases[] = {
        {u"", u""},
        {u"Dim a\r\nDim b\r\n", u"Dim a\r\nDim b\r\n"},
        {u"a\r\nb\r\nc\td", u"a\r\nb\r\nc    d"},
        {u"a\r\nb\r", u"a\r\nb\r\n"},
        {u"a\r\n\nb", u"a\r\n\r\nb"},
        {u"\u00E9\r\n\u3000", u"\u00E9\r\n "},
        // Lines longer than the blocks of eight units the search passes over at once.
        {u"Dim counter As Long\r\nDim total As Long\r\n", u"Dim counter As Long\r\nDim total As Long\r\n"},
        {u"Dim counter As Long\r\n\tDim total\u3000As Long\nx",
         u"Dim counter As Long\r\n    Dim total As Long\r\nx"},
        {u"s = \"caf\u00E9 cr\u00E8me br\u00FBl\u00E9e\" & more_text\r\n",
         u"s = \"caf\u00E9 cr\u00E8me br\u00FBl\u00E9e\" & more_text\r\n"},
        {u"abcdefghijkl\fmnopqrstuvwx\tz", u"abcdefghijkl\fmnopqrstuvwx    z"},
        {u"abcdefghijklmnop\rq", u"abcdefghijklmnop\r\nq"},
        // Runs of tabs, and line breaks after the first change, kept or mended.
        {u"\t\tIf a Then\r\n\t\t\tb\r\n\r\nc\t\r\n", u"        If a Then\r\n            b\r\n\r\nc    \r\n"},
        {u"a\t\r\r\n\n\r\n\t", u"a    \r\n\r\n\r\n\r\n    "},
    };
    for (const auto& c : cases) {
        std::u16string s = c.in;
        VBCodeManipulator::NormalizeText(s, true, false);
        EXPECT_EQ(s, c.out);
    }
}

// Texts longer than the block the result is gathered in, with every kind of change at every
// distance from the blocks' ends: the result is that of a plain loop over the units.
TEST(VBCodeManipulator, LongTextsAsAPlainLoopNormalisesThem) {
    auto plain = [](std::u16string_view in) {
        std::u16string out;
        for (size_t i = 0; i < in.size(); ++i) {
            const char16_t c = in[i];
            if (c == u'\r') {
                out += u"\r\n";
                if (i + 1 < in.size() && in[i + 1] == u'\n') ++i;
            } else if (c == u'\n' || c == u'\u2028' || c == u'\u2029') {
                out += u"\r\n";
            } else if (c == u'\t') {
                out += u"    ";
            } else {
                out += c == u'\u3000' ? u' ' : c;
            }
        }
        return out;
    };
    const std::u16string_view marks[] = {u"\n",     u"\r\n",   u"\r",     u"\t",
                                         u"\u3000", u"\u00E9", u"\u2028", u"\f"};
    for (size_t step : {1u, 7u, 15u, 16u, 17u, 31u, 100u}) {
        std::u16string text;
        for (size_t k = 0; text.size() < 5000; ++k) {
            text.append(step, static_cast<char16_t>(u'a' + k % 26));
            text += marks[k % std::size(marks)];
        }
        std::u16string s = text;
        VBCodeManipulator::NormalizeText(s, true, false);
        EXPECT_EQ(s, plain(text)) << step;
    }
}

// The bytes of a Windows-1252 text normalise as the text they stand for, under each choice of
// blanks: every byte at every distance from the blocks the search passes over at once.
TEST(VBCodeManipulator, Windows1252BytesAsTheirText) {
    for (size_t step : {0u, 1u, 7u, 15u, 16u, 17u, 100u}) {
        std::string bytes;
        for (size_t k = 0; bytes.size() < 5000; ++k) {
            bytes.append(step, static_cast<char>('a' + k % 26));
            bytes += static_cast<char>(k % 256);
            if (k % 5 == 0) bytes += "\r\n";
        }
        for (const bool code : {false, true}) {
            for (const bool net : {false, true}) {
                std::u16string text = CodePage::Decode(bytes, 1252);
                VBCodeManipulator::NormalizeText(text, code, net);
                std::string normalised = bytes;
                VBCodeManipulator::NormalizeWindows1252(normalised, code, net);
                EXPECT_EQ(normalised, CodePage::Encode(text, 1252)) << step << code << net;
            }
        }
    }
}

}  // namespace
}  // namespace codrovan
