#include <gtest/gtest.h>

#include <string>

#include "common/VBCodeManipulator.h"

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

}  // namespace
}  // namespace codrovan
