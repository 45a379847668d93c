// Random texts made of the characters the scanners react to: no routine may read outside its
// text, loop without end or crash, whatever it is given.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/Wrap.h"
#include "phase1/text/XMLParserVB2008.h"

namespace codrovan {
namespace {

// Draws a length from 0 to maxLen and then each character on its own. Characters that stand twice
// in the alphabet, such as quotes and opening parentheses, come up twice as often, which makes
// nested and unclosed forms more likely.
std::u16string RandomText(std::mt19937& rng, std::size_t maxLen) {
    static const std::u16string kAlphabet =
        u"\"\"''(()[]{}<<>>%=:#&!._ \r\n\tabcxyzREMremAsForFromWith019/@$?-+*\u00a3\u00e9\u65e5";
    // Both bounds of the distribution are inclusive, hence the size less one for the index.
    std::uniform_int_distribution<std::size_t> len(0, maxLen);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::u16string s(len(rng), u' ');
    for (auto& c : s) c = kAlphabet[pick(rng)];
    return s;
}

TEST(VBTextRobustness, RandomTextsThroughEveryRoutine) {
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(20261217);
    const int versions[] = {0, 3, 6, 7, 9, 11, 12};
    const LogicalLineMode kModes[] = {LogicalLineMode::Join, LogicalLineMode::KeepLines,
                                      LogicalLineMode::KeepRaw, LogicalLineMode::JoinTrimmed};
    for (int round = 0; round < 3000; ++round) {
        const std::u16string text = RandomText(rng, 60);
        // The version, line mode, word mode and literal flag cycle with different periods. The
        // longest common cycle is 7 * 4 * 3 = 84 rounds, so 3000 rounds pass through it more than
        // 35 times.
        const int v = versions[round % 7];
        const int32_t len = static_cast<int32_t>(text.size());
        // Valid positions are 1 to len; the range adds two values on either side to reach the
        // bounds checks.
        std::uniform_int_distribution<int32_t> posDist(-1, len + 2);
        const int32_t pos = posDist(rng);

        int32_t p = 1;
        std::u16string line;
        for (int guard = 0; p != 0 && guard < 1000; ++guard) {
            int32_t before = p;
            int32_t n = VBParseShared::ReadLogicalLine(p, text, line, v, kModes[round % 4]);
            ASSERT_GE(n, 1);
            // Each call must move forward or report the end with 0. As the text has at most 60
            // characters, the guard is far out of reach while this holds.
            ASSERT_TRUE(p == 0 || p > before);
        }
        std::u16string_view rest = text;
        std::u16string joined;
        for (int guard = 0; guard < 1000; ++guard) {
            int32_t start = 0;
            if (VBParse::GetNextWord(rest, v, int16_t(round % 3 - 1), start, round % 2 == 0, joined).empty())
                break;
        }
        // From here on the results are dropped, because random text has no expected answer; what
        // counts is that each call returns.
        VBParseShared::FindCommentStart(text, v);
        VBParseShared::InStrCode(pos, text, u":", v);
        VBParseShared::FindKeyword(pos, text, u"rem", v, pos);
        VBParseShared::IsInStringOrXML(text, pos, v);
        VBParseShared::SkipStringLiteral(text, pos);
        VBParseShared::SkipIdentifier(text, pos, v);
        VBParseShared::FindClosingParenthesis(text, pos);
        VBParseShared::IsImplicitContinuation(text, text, v);
        std::u16string_view t = text;
        VBParseShared::PopAttributes(t);
        // The view is reset before each routine that may shorten it, so each one sees the full
        // text.
        t = text;
        VBParseShared::PopLineLabel(t, v);
        t = text;
        VBParseShared::GetParenthesizedPart(t, true);
        std::vector<std::u16string_view> a, b;
        VBParseShared::SplitAttributes(text, a, b);
        VBParse::SplitStatements(text, v);
        VBParse::SplitCode(text, u",", v);
        VBParse::SplitAtCommas(text, a, v);
        VBParse::ParseArgumentList(text, a, v);
        t = text;
        VBParse::PopUntilDelimiter(t, u',');
        t = text;
        VBParse::PopBraceGroup(t);
        t = text;
        VBParse::PopBackToAngleBracket(t, pos);
        VBParse::FindClosingBracket(text, pos, u'(', u')');
        VBParse::FindOpeningBracket(text, pos, u'(', u')');
        VBParse::IsInParentheses(text, pos);
        VBParse::IsInLeadingAttribute(text, pos, v);
        VBParse::InStrRevCode(pos, text, u" ", v);
        VBParse::FindEmptyStringLiteral(text, pos, v);
        VBParse::StringLiteralEnd(text);
        VBParse::TextAfterLeadingGroups(text);
        VBParse::StripOuterParentheses(text);
        std::u16string_view before, after;
        t = text;
        VBParse::IsolateLine(t, before, after, pos);
        // A new parser each round keeps state from an earlier text out of this one.
        XMLParserVB2008 x;
        // JumpXML is given no text, so it relies on what IsInXML stored in the same object and may
        // run only after that call succeeded.
        if (x.IsInXML(text, pos, v)) {
            int32_t until = 1;
            for (int guard = 0; until != 0 && guard < 1000; ++guard) x.JumpXML(until);
        }
        x.HasXML(text, v);
        x.IsInXMLAxis(text, pos, v);
        // The wrappers get a string they can change, so each one starts from a new copy.
        std::u16string w = text;
        Wrap::WrapCodeLine(w, v, 20);
        w = text;
        Wrap::WrapComment(w, 16);
    }
}

}  // namespace
}  // namespace codrovan
