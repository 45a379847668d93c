/*
 * Tests the expression evaluator in two layers. Eval2 is given a text and a version and answers
 * with a Variant, where failures are Error values whose wording is fetched from ErrorMessage
 * afterwards; names go to a substitute handler if one is set. EvalWithPhase2 is bound by Init to a
 * resolver and a version and asks that resolver for names, and the fake resolvers here start a
 * nested evaluator for constants defined by a text, which is how cycles and long chains arise.
 * Many tests reuse one evaluator for several texts on purpose, to show that depth, messages and
 * guards do not carry over. The last test feeds generated and extreme texts and asks only that no
 * exception escapes.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "platform/Utf.h"
#include "tables/language/Eval2.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/IConstant.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// Short makers for expected values. Each fixes the kind as well as the number, so I(3), L(3) and
// D(3) are three different expectations.
Variant I(int16_t v) {
    return Variant::FromInteger(v);
}
Variant L(int32_t v) {
    return Variant::FromLong(v);
}
Variant D(double v) {
    return Variant::FromDouble(v);
}
Variant B(bool v) {
    return Variant::FromBoolean(v);
}
Variant S(std::u16string v) {
    return Variant::FromString(std::move(v));
}
// Holds the code alone; the wording of a failure belongs to the evaluator and is compared
// separately.
Variant E(int32_t code) {
    return Variant::FromError(code);
}

// Gives kind and value as one text, so that comparing two texts compares both and a failed test
// prints something readable. An Integer 7 and a Double 7 come out different.
std::string Show(const Variant& v) {
    std::string text;
    // Error, Null and String are handled before the general conversion to text; an Empty falls
    // through all branches and shows its kind with nothing after it.
    if (v.IsError()) {
        text = std::to_string(v.ErrorCode());
    } else if (v.IsNull()) {
        text = "Null";
    } else if (v.IsString()) {
        // The quotes make blanks and empty strings visible in the output of a failed test.
        text = "\"" + ToUtf8(v.StringValue()) + "\"";
    } else if (!v.IsEmpty()) {
        text = ToUtf8(VariantOps::ToText(v));
    }
    return ToUtf8(v.TypeName()) + " " + text;
}

// A resolver in the manner of phase 2: known constants have value texts, evaluated through a
// further evaluator over the same resolver; other names answer 20001.
class FakeConstants : public IConstant {
  public:
    explicit FakeConstants(int32_t version) : version_(version) {}
    // Keys of both maps must have the form that ResolutionKey gives, which is lower case for the
    // names used here: a request for A finds the entry a.
    std::map<std::u16string, std::u16string> valueTexts;
    std::map<std::u16string, Variant> values;
    // Counts requests at the entry, so names that are not held and names asked for by nested
    // evaluators are included.
    int requests = 0;

    Variant ResolveValue(std::u16string_view name) override {
        ++requests;
        std::u16string key = ResolutionKey(name);
        // A finished value wins over a value text of the same name and needs no evaluation.
        if (auto it = values.find(key); it != values.end()) return it->second;
        auto it = valueTexts.find(key);
        if (it == valueTexts.end()) return Variant::FromError(20001);
        // A new evaluator for each constant, bound to the same resolver. With A defined as B + 1,
        // a request for A evaluates that text, which asks this object for B, and so on. A cycle
        // thus runs through a row of separate evaluators, and whatever stops it has to reach
        // across them.
        EvalWithPhase2 nested;
        nested.Init(this, version_);
        return nested.Evaluate(it->second);
    }

  private:
    int32_t version_;
};

// One expression with its expected result. A null message means that the wording is not compared,
// while an empty one demands that the evaluator left none.
struct Case {
    const char16_t* expression;
    int32_t version;
    Variant expected;
    const char* message = nullptr;  // for Error results: the exact message ("" for none)
};

// Evaluates one case and compares its kind and value, then the message. The message must be read
// before the evaluator is used again, since it belongs to the latest evaluation.
void Check(Eval2& eval, const Case& c) {
    Variant r = eval.Evaluate(c.expression, c.version);
    EXPECT_EQ(Show(r), Show(c.expected)) << ToUtf8(c.expression) << " (version " << c.version << ")";
    if (c.message != nullptr) {
        EXPECT_EQ(ToUtf8(eval.ErrorMessage()), c.message) << ToUtf8(c.expression);
    }
}

// A broad table of single expressions: precedence, result kinds, literals, dates, built-in
// functions and the codes and messages of failures. The version is part of each row because the
// same text can change its answer, as Null does between 7 and 8.
TEST(Eval2, EdgeCases) {
    // Some rows worked through: 2 ^ 3 ^ 2 groups from the left, 8 ^ 2 = 64, and -2 ^ 2 takes the
    // sign first, giving 4. Halves round to the even neighbour, so CLng(2.5) is 2 and CInt(3.5) is
    // 4, while Int(-2.5) goes down to -3 and Fix(-2.5) cuts to -2. A bare 1 is a Double, so 32767
    // + 1 is a Double, but 1% is an Integer and makes 32767 + 1% a Long. Day 2958465 is
    // 12/31/9999: adding half a day still fits, day 2958466 overflows.
    const std::vector<Case> cases = {
        {u"1 + 2 * 3", 6, D(7)},
        {u"(1 + 2) * 3", 6, D(9)},
        {u"2 ^ 3 ^ 2", 6, D(64)},
        {u"10 - 4 - 3", 6, D(3)},
        {u"Not 1 = 2", 6, B(true)},
        {u"-2 ^ 2", 6, D(4)},
        {u"-2 ^ 2", 8, D(4)},
        {u"5", 6, D(5)},
        {u"5 + 3", 6, D(8)},
        {u"32767 + 1%", 6, L(32768)},
        {u"32767 + 1", 6, D(32768)},
        {u"CInt(40000)", 6, E(6), "Overflow in operation CInt 40000"},
        {u"1 / 0", 6, E(11), "Division by zero"},
        {u"1 \\ 0", 6, E(11), "Division by zero"},
        {u"1 Mod 0", 6, E(11), "Division by zero"},
        {u"1 / Empty", 6, E(11), "Division by zero"},
        {u"&HFF", 6, I(255)},
        {u"&H7FFF + 1", 6, D(32768)},
        {u"&O17", 6, I(15)},
        {u"&17", 8, E(20003), ""},
        {u"#1/2/2000#", 6, Variant::FromDate(VBBuiltins::DateSerial(2000, 1, 2))},
        {u"#2000-01-02#", 3, Variant::FromDate(VBBuiltins::DateSerial(2000, 1, 2))},
        {u"#13/45/2000#", 6, E(20003), "Unknown operation: 13"},
        {u"1 + #", 6, E(20000), "End of expression not expected after +"},
        {u"#1/1/0050#", 8, E(20006), ""},
        {u"\"a\" & \"b\"", 6, S(u"ab")},
        {u"\"a\"\"b\"", 6, S(u"a\"\"b")},
        {u"vbCrLf", 6, S(u"\r\n")},
        {u"vbTab & \"x\"", 6, S(u"\tx")},
        {u"Nothing", 6, E(20005), ""},
        {u"Null", 6, Variant::NullValue()},
        {u"Null", 7, Variant::NullValue()},
        {u"Null", 8, E(20002), "Error resolving constant: Null"},
        {u"1 Is 2", 6, E(20005), "Operator not supported: Is"},
        {u"True AndAlso False", 6, B(false)},
        {u"1 = 1 AndAlso 2 = 3", 6, B(true)},
        {u"1 = 1 AndAlso 2 = 3", 8, B(false)},
        {u"abc", 6, E(20002), "Error resolving constant: abc"},
        {u"abs(-3) + 1", 6, D(4)},
        {u"1 + abs(-3)", 6, D(4)},
        {u"foo(1)", 6, E(20003), "Syntax error at operation foo 1"},
        {u"abs(1, 2)", 6, E(20003), "Syntax error at , 2"},
        {u"1 + 2 3", 6, I(3)},
        {u"", 6, E(20009), ""},
        {u"   ", 6, E(20009), ""},
        {u"\"x\"c", 8, E(20005), ""},
        {u"$x", 6, E(20003), "Syntax error: $x"},
        {u"1 <> 2", 6, B(true)},
        {u"1 >< 1", 6, B(false)},
        {u"2 =< 3", 6, B(true)},
        {u"\"abc\" = \"ABC\"", 6, B(true)},
        {u"\"abc\" < \"abd\"", 6, B(true)},
        {u"5 < \"a\"", 6, B(true)},
        {u"Null = 1", 6, Variant::NullValue()},
        {u"\"Form1\" Like \"FORM#\"", 6, B(true)},
        {u"7 \\ 2", 6, L(3)},
        {u"-7 Mod 3", 6, L(-1)},
        {u"2.5 \\ 1", 6, L(2)},
        {u"1 << 4", 9, D(16)},
        {u"256 >> 4", 9, D(16)},
        {u"6 And 3", 6, L(2)},
        {u"6 Or 3", 6, L(7)},
        {u"6 Xor 3", 6, L(5)},
        {u"True Eqv False", 6, B(false)},
        {u"False Imp True", 6, B(true)},
        {u"Not 0", 6, L(-1)},
        {u"False And Null", 6, B(false)},
        {u"True Or Null", 6, B(true)},
        {u"Sgn(-5)", 6, I(-1)},
        {u"Int(-2.5)", 6, D(-3)},
        {u"Fix(-2.5)", 6, D(-2)},
        {u"CLng(2.5)", 6, L(2)},
        {u"CInt(3.5)", 6, I(4)},
        {u"CByte(-1)", 6, E(6), "Overflow in operation CByte -1"},
        {u"Sqr(-1)", 6, E(5), "Invalid procedure call or argument in operation Sqr -1"},
        {u"Log(0)", 6, E(5), "Invalid procedure call or argument in operation Log 0"},
        {u"Asc(\"\")", 6, E(5), "Invalid procedure call or argument in operation Asc \"\""},
        {u"Chr(300)", 6, E(5), "Invalid procedure call or argument in operation Chr 300"},
        {u"Chr(65) & ChrW(8364)", 6, S(u"A\u20ac")},
        {u"Asc(\"A\")", 6, I(65)},
        {u"AscW(\"\u20ac\")", 6, I(8364)},
        {u"1 / \"0\"", 6, E(11), "Division by zero in operation 1 / \"0\""},
        {u"\"a\" + 1", 6, E(13), "Type mismatch in operation \"a\" + 1"},
        {u"CStr(1.5) & \"x\"", 6, S(u"1.5x")},
        {u"CDate(\"1/2/2000\")", 6, Variant::FromDate(VBBuiltins::DateSerial(2000, 1, 2))},
        {u"#1/2/2000# + 1", 6, Variant::FromDate(VBBuiltins::DateSerial(2000, 1, 3))},
        // The date range ends with 12/31/9999 and begins with 1/1/100, times of those days included.
        {u"#12/31/9999# + 1", 6, E(6), "Overflow in operation 12/31/9999 + 1"},
        {u"CDate(2958466)", 6, E(6), "Overflow in operation CDate 2958466"},
        {u"#12/31/9999# + 0.5", 6, Variant::FromDate(2958465.5)},
        {u"CDate(2958465.99)", 6, Variant::FromDate(2958465.99)},
        {u"#1/1/100# - 1", 6, E(6), nullptr},
        {u"CDate(-657434.5)", 6, Variant::FromDate(-657434.5)},
        {u"CDate(-657435)", 6, E(6), nullptr},
        {u"1.5 * 2", 6, D(3)},
        {u"10 / 4", 6, D(2.5)},
        {u"&HFFFF", 6, I(-1)},
        {u"&HFFFF&", 6, L(65535)},
        {u"1.5D", 8, Variant::FromDecimal(*Decimal::Parse(u"1.5"))},
        {u"-(1 + 2)", 6, D(-3)},
        {u"- 3 * 2", 6, D(-6)},
        {u"5 - Empty", 6, I(5)},
    };
    // Shared by all rows, so an old message would show: the row #1/1/0050# expects none directly
    // after a row that ends with one.
    Eval2 eval;
    for (const auto& c : cases) Check(eval, c);
}

TEST(Eval2, NestingBeyondHundredLevelsIsError20004AndDepthResets) {
    // One pair of parentheses more than a hundred.
    std::u16string deep = std::u16string(101, u'(') + u"1" + std::u16string(101, u')');
    Eval2 eval;
    Variant r = eval.Evaluate(deep, 6);
    // Stops the test here if the result is no Error, because the code below is read from an Error.
    ASSERT_TRUE(r.IsError());
    EXPECT_EQ(r.ErrorCode(), 20004);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves open how the expression is quoted after it.
    EXPECT_EQ(ToUtf8(eval.ErrorMessage())
                  .rfind("Too many recursive calls to function DoEvaluate. Evaluating expression ", 0),
              0u);
    // Same evaluator as before: if the failed evaluation had left its depth standing, these 40
    // levels would go over the limit too.
    std::u16string fine = std::u16string(40, u'(') + u"1" + std::u16string(40, u')');
    EXPECT_EQ(Show(eval.Evaluate(fine, 6)), Show(D(1)));
}

TEST(Eval2, EvaluateSGivesLiteralTextOrMessage) {
    // EvaluateS answers with text in every case: the value as a literal, or else the message of
    // the failure.
    Eval2 eval;
    EXPECT_EQ(eval.EvaluateS(u"1 + 2", 6), u"3");
    // No zero is written before the point.
    EXPECT_EQ(eval.EvaluateS(u"0.5 * 1", 6), u".5");
    EXPECT_EQ(eval.EvaluateS(u"1E+20 * 1", 6), u"1E+20");
    EXPECT_EQ(eval.EvaluateS(u"0 - 12345", 6), u"-12345");
    // Fifteen digits are still written out; the next whole number, with sixteen, changes to an
    // exponent.
    EXPECT_EQ(eval.EvaluateS(u"999999999999999 + 0", 6), u"999999999999999");
    EXPECT_EQ(eval.EvaluateS(u"1000000000000000 + 0", 6), u"1E+15");
    // The product of 0 and -1 is a negative zero in floating point, and its sign must not reach
    // the text.
    EXPECT_EQ(eval.EvaluateS(u"0 * -1", 6), u"0");
    EXPECT_EQ(eval.EvaluateS(u"1 = 1", 6), u"True");
    EXPECT_EQ(eval.EvaluateS(u"#1/2/2000# + 0.5", 6), u"#1/2/2000 12:00:00#");
    EXPECT_EQ(eval.EvaluateS(u"#13:05#", 6), u"#13:05:00#");
    // In version 3 the date is written year first, unlike the version 6 dates above.
    EXPECT_EQ(eval.EvaluateS(u"#2000-01-02#", 3), u"#2000-01-02#");
    EXPECT_EQ(eval.EvaluateS(u"1 / 0", 6), u"Division by zero");
    // An empty text fails without a message, so the code takes its place.
    EXPECT_EQ(eval.EvaluateS(u"", 6), u"Error 20009");
}

TEST(Eval2, SubstituteHandlerAnswersNames) {
    Eval2 eval;
    std::vector<std::u16string> asked;
    // The handler answers by setting value. For a name it does not know it leaves value alone,
    // which the evaluator reports as an unresolved constant.
    eval.SetSubstituteHandler([&](std::u16string_view name, Variant& value) {
        asked.emplace_back(name);
        if (name == u"x") value = Variant::FromInteger(1);
        if (name == u"S") value = Variant::FromString(u"a\"b");
    });
    // Is gives 20005 even though the handler knows x, and leaves no message.
    EXPECT_EQ(Show(eval.Evaluate(u"x Is Nothing", 6)), Show(E(20005)));
    EXPECT_EQ(eval.ErrorMessage(), u"");
    EXPECT_EQ(Show(eval.Evaluate(u"S & \"c\"", 6)),
              Show(S(u"a\"\"bc")));  // quotes travel doubled, as in string literals
    EXPECT_EQ(Show(eval.Evaluate(u"vbCr & vbLf", 6)), Show(S(u"\r\n")));
    // vbCr was answered by the evaluator itself, so the handler was not asked for it.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), u"vbCr"), 0);
    EXPECT_EQ(Show(eval.Evaluate(u"y", 6)), Show(E(20002)));
    EXPECT_EQ(eval.ErrorMessage(), u"Error resolving constant: y");
}

// The message of an operation that is none is written when it is asked for, from the operands
// as they were; a later evaluation replaces it unread.
TEST(Eval2, UnknownOperationMessageIsTheLastFailure) {
    // One evaluator for the whole test, because the point is what an earlier failure leaves for a
    // later evaluation.
    Eval2 eval;
    EXPECT_EQ(Show(eval.Evaluate(u"foo(2 * 3)", 6)), Show(E(20003)));
    // The message of the failed foo call was not read, and must not turn up in place of this one.
    EXPECT_EQ(Show(eval.Evaluate(u"y", 6)), Show(E(20002)));
    EXPECT_EQ(eval.ErrorMessage(), u"Error resolving constant: y");
    EXPECT_EQ(Show(eval.Evaluate(u"foo(1)", 6)), Show(E(20003)));
    EXPECT_EQ(Show(eval.Evaluate(u"1 + 1", 6)), Show(D(2)));
    // A success clears the message as well.
    EXPECT_EQ(eval.ErrorMessage(), u"");
    // The call fails first and decides the result; an unresolved m by itself would give 20002 and
    // a message of its own.
    EXPECT_EQ(Show(eval.Evaluate(u"foo(1) + m", 6)), Show(E(20003)));
    EXPECT_EQ(eval.ErrorMessage(), u"Syntax error at operation foo 1");
    EXPECT_EQ(Show(eval.Evaluate(u"bar(-1) = m", 6)), Show(E(20003)));
    EXPECT_EQ(eval.ErrorMessage(), u"Syntax error at operation bar -1");
    // EvaluateS has to ask for the message itself, so the late writing must work on this path too.
    EXPECT_EQ(eval.EvaluateS(u"baz(4)", 6), u"Syntax error at operation baz 4");
}

// A text and whether a shortcut of the evaluator answers it.
struct ShortcutCase {
    const char16_t* text;
    // False does not promise a value; it says that the shortcut leaves the text to the evaluation,
    // which may still end in an Error.
    bool answered;
};

// An evaluator in which every name holds a value: only an unknown call can make an Error.
Eval2 EveryNameHoldsAValue() {
    // Without the handler a plain unknown name would be an Error too, and the tests could not tell
    // that from an unknown call.
    Eval2 eval;
    // The handler captures nothing, so it stays valid after the evaluator is returned from this
    // function.
    eval.SetSubstituteHandler([](std::u16string_view, Variant& value) { value = Variant::FromInteger(5); });
    return eval;
}

// In each version, the shortcut's answer for each case, and for those it answers, that the
// evaluation is an Error as the shortcut says.
template <class Shortcut>
void ExpectShortcutAnswers(std::initializer_list<ShortcutCase> cases, Shortcut shortcut) {
    // The shortcut is called with each version, and its answer has to be the same in all three.
    for (const int32_t version : {6, 7, 10}) {
        Eval2 eval = EveryNameHoldsAValue();
        for (const ShortcutCase& c : cases) {
            SCOPED_TRACE(ToUtf8(c.text) + " in version " + std::to_string(version));
            EXPECT_EQ(shortcut(c.text, version), c.answered);
            // Checked in one direction: a shortcut that says Error must be right, but one that
            // declines has made no claim to test.
            if (c.answered) {
                EXPECT_TRUE(eval.Evaluate(c.text, version).IsError());
            }
        }
    }
}

// A condition that begins with a call of a function the evaluator does not know is an Error
// whatever its names hold, in every version; the functions it knows, operators and keyword values
// begin no such call.
TEST(Eval2, CallsOfUnknownFunctionsAreErrorsWhateverTheArguments) {
    // The first call decides, so npcs(i).Dead = 1 is answered at npcs(i). Opening parentheses are
    // looked through, even when one is never closed, as in (Total(1). Not, Mod and True before a
    // parenthesis are keywords and not calls, and (n) + Total(1) is declined because the unknown
    // call does not come first.
    ExpectShortcutAnswers(
        {
            {u"Total(1)", true},
            {u"  Total (n) > 0", true},
            {u"npcs(i).Dead = 1", true},
            {u"Mod1.Total(2) Or True", true},
            {u"Str$(5)", true},
            {u"_x(1)", true},
            {u"Len(\"abc\") = 3", true},
            {u"Foo() = 0", true},
            {u"Abs(-1) = 1", false},
            {u"CInt(2.5) = 2", false},
            {u"Chr$(65) = \"A\"", false},
            {u"AscW(\"A\") > 0", false},
            {u"Sqr(4) = 2", false},
            {u"CDbl(n) > 0", false},
            {u"Not (n)", false},
            {u"Mod(1)", false},
            {u"True(1)", false},
            {u".Items(1)", false},
            {u"(Total(1))", true},
            {u"( (npcs(i).Dead = 1) ) And n", true},
            {u"(Not Total(1))", false},
            {u"(Abs(-1) = 1)", false},
            {u"(n) + Total(1)", false},
            {u"(Total(1)", true},
            {u"(Total", false},
            {u"()", false},
            {u"Total", false},
            {u"Total. Count(1)", false},
            {u"1 + Total(1)", false},
            {u"n", false},
        },
        [](std::u16string_view text, int32_t) { return Eval2::BeginsWithUnknownCall(text); });
    // The other side of the claim: calls of known functions give a value here, so a shortcut that
    // answered them would turn a good condition into an Error.
    for (const int32_t version : {6, 7, 10}) {
        Eval2 eval = EveryNameHoldsAValue();
        for (const char16_t* known : {u"Abs(-1) = 1", u"CInt(2.5) = 2", u"Chr$(65) = \"A\"",
                                      u"AscW(\"A\") > 0", u"Sqr(4) = 2", u"CDbl(n) > 0", u"((Abs(-1)) = 1)"})
            EXPECT_FALSE(eval.Evaluate(known, version).IsError()) << ToUtf8(known);
    }
}

// Not before such a call is an Error as well when nothing binds tighter than Not after the
// argument list; an operator that does is read with the call's value first, which is left to the
// evaluation.
TEST(Eval2, NegatedCallsOfUnknownFunctionsAreErrorsWhateverTheArguments) {
    // And, Or, Xor and AndAlso bind looser than Not, so Not applies to the call alone and the
    // answer is certain. In Not Total(1) = 5 the comparison comes before Not, so the text is
    // declined, as it is for +, &, Mod and a member after the list. Android shows that And must be
    // a whole word, and NotTotal that Not must be one.
    ExpectShortcutAnswers(
        {
            {u"Not Total(1)", true},
            {u"  not\tTotal (n, m)  ", true},
            {u"Not npcs.Dead(i) And n > 0", true},
            {u"Not npcs(i).Dead And n > 0", false},
            {u"Not Found(x) Or True", true},
            {u"Not Found(x) Xor n = 1", true},
            {u"Not Found((x)) AndAlso n", true},
            {u"Not Total(1) = 5", false},
            {u"Not Total(1) + 1", false},
            {u"Not Total(1) & n", false},
            {u"Not Total(1).Dead", false},
            {u"Not Total(1) Android", false},
            {u"Not Total(1) Mod 2", false},
            {u"Not (Total(1))", false},
            {u"Not Abs(1)", false},
            {u"Not n", false},
            {u"NotTotal(1)", false},
            {u"Total(1)", false},
            {u"Not", false},
        },
        [](std::u16string_view text, int32_t version) { return Eval2::NegatesUnknownCall(text, version); });
}

// Names reach the handler as one name however the editor wrote them: in brackets, and with
// blanks kept around the dot of a qualified name; a keyword before a With member stays a keyword.
TEST(Eval2, NamesReachTheHandlerWhole) {
    // The second field is the first name the handler should see. In the last row Not stays an
    // operator, so the name is .Visible and not Not.Visible.
    const struct {
        std::u16string_view text, first;
    } cases[] = {
        {u"[Limit] > 5", u"[Limit]"},
        {u"[True]", u"[True]"},
        {u"Module1 . LIMIT > 5", u"Module1.LIMIT"},
        {u"Module1 .LIMIT", u"Module1.LIMIT"},
        {u"Module1. LIMIT", u"Module1.LIMIT"},
        {u"a.b . c", u"a.b.c"},
        {u"LIMIT% > 5", u"LIMIT%"},
        {u"Not .Visible", u".Visible"},
    };
    for (const auto& c : cases) {
        // A new evaluator and list for each case, so that the first entry belongs to this text.
        Eval2 eval;
        std::vector<std::u16string> asked;
        eval.SetSubstituteHandler([&](std::u16string_view name, Variant& value) {
            asked.emplace_back(name);
            // Any value will do, since the result is dropped; it lets the evaluation go on past
            // the name.
            value = Variant::FromInteger(9);
        });
        eval.Evaluate(c.text, 6);
        // Must stop the test when nothing was asked, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(asked.empty()) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(asked.front(), c.first) << std::string(c.text.begin(), c.text.end());
    }
}

// A bare whole number is read without tokens: the same value as the number read as a token in
// a group, in every version, up to the longest exact one.
TEST(Eval2, BareWholeNumbersReadAsTokensWould) {
    // The longest exact number here has 15 digits; the two longer rows check that both ways of
    // reading round alike.
    Eval2 eval;
    for (const int32_t version : {3, 6, 7, 8, 10}) {
        for (const char16_t* digits : {u"0", u"7", u"007", u"32768", u"2147483648", u"123456789012345",
                                       u"1234567890123456", u"99999999999999999999"}) {
            const Variant bare = eval.Evaluate(digits, version);
            // The parentheses keep the text from being a bare number, so the same digits go
            // through the tokens.
            const Variant grouped = eval.Evaluate(u"(" + std::u16string(digits) + u")", version);
            EXPECT_EQ(Show(bare), Show(grouped)) << ToUtf8(digits) << " (version " << version << ")";
            // Needed beside the comparison of texts, which would hide a difference after the
            // digits shown.
            EXPECT_TRUE(bare == grouped) << ToUtf8(digits) << " (version " << version << ")";
        }
    }
    // A fixed answer as an anchor: the loop only shows that the two readings agree, and would pass
    // if both were wrong in the same way.
    EXPECT_EQ(Show(eval.Evaluate(u"007", 6)), Show(D(7)));
}

TEST(EvalWithPhase2, ResolverAnswersNames) {
    FakeConstants constants(6);
    constants.valueTexts[u"a"] = u"2";
    constants.values[u"s"] = Variant::FromString(u"x");
    EvalWithPhase2 eval;
    // Init comes first, since Evaluate takes no version or resolver here and relies on those given
    // to Init.
    eval.Init(&constants, 6);
    EXPECT_EQ(Show(eval.Evaluate(u"A * 3")), Show(D(6)));
    EXPECT_EQ(Show(eval.Evaluate(u"S & \"y\"")), Show(S(u"xy")));
    Variant unknown = eval.Evaluate(u"Q + 1");
    // The code is the resolver's 20001, while the message is worded by the evaluator and keeps the
    // name as it was written.
    EXPECT_EQ(Show(unknown), Show(E(20001)));
    EXPECT_EQ(eval.ErrorMessage(), u"Error resolving constant: Q");
}

TEST(EvalWithPhase2, ResolverCodesPassThroughUnchanged) {
    // The resolver holds finished Error values, so the codes come straight from it and not from a
    // nested evaluation.
    FakeConstants constants(6);
    constants.values[u"v"] = Variant::FromError(20007);
    constants.values[u"w"] = Variant::FromError(20005);
    constants.values[u"z"] = Variant::FromError(20008);
    EvalWithPhase2 eval;
    eval.Init(&constants, 6);
    for (auto [name, code] : {std::pair{u"V", 20007}, std::pair{u"W", 20005}, std::pair{u"Z", 20008}}) {
        Variant r = eval.Evaluate(std::u16string(name) + u" + 1");
        ASSERT_TRUE(r.IsError());
        // The addition after the name must not replace the code with one of its own.
        EXPECT_EQ(r.ErrorCode(), code);
        EXPECT_EQ(eval.ErrorMessage(), u"Error resolving constant: " + std::u16string(name));
    }
}

TEST(EvalWithPhase2, ConstantCycleEndsWithRecursionError) {
    FakeConstants constants(6);
    // A needs B and B needs A, so without a stop the nested evaluators would go on until the stack
    // ran out; self is the shortest such cycle.
    constants.valueTexts[u"a"] = u"B + 1";
    constants.valueTexts[u"b"] = u"A * 2";
    constants.valueTexts[u"self"] = u"Self";
    EvalWithPhase2 eval;
    eval.Init(&constants, 6);
    Variant r = eval.Evaluate(u"A");
    ASSERT_TRUE(r.IsError());
    EXPECT_EQ(r.ErrorCode(), 20004);
    // The message names A, the name in the outermost text. Inner failures leave their messages in
    // nested evaluators that are gone by now, and only the code travels outwards.
    EXPECT_EQ(eval.ErrorMessage(), u"Error resolving constant: A");
    Variant self = eval.Evaluate(u"Self + 1");
    ASSERT_TRUE(self.IsError());
    EXPECT_EQ(self.ErrorCode(), 20004);
    // The guard is released after each evaluation: an ordinary constant still resolves.
    constants.valueTexts[u"c"] = u"40 + 2";
    EXPECT_EQ(Show(eval.Evaluate(u"C")), Show(D(42)));
}

TEST(EvalWithPhase2, LongChainEndsWithRecursionError) {
    FakeConstants constants(6);
    // Builds c0 to c999, each one more than the next. No name repeats, so this is no cycle, and
    // c1000 is not defined.
    for (int i = 0; i < 1000; ++i)
        constants.valueTexts[u"c" + FromUtf8(std::to_string(i))] =
            u"C" + FromUtf8(std::to_string(i + 1)) + u" + 1";
    EvalWithPhase2 eval;
    eval.Init(&constants, 6);
    Variant r = eval.Evaluate(u"C0");
    ASSERT_TRUE(r.IsError());
    // Reaching the end of the chain would give 20001 for the missing c1000; 20004 shows that the
    // depth limit stopped it earlier.
    EXPECT_EQ(r.ErrorCode(), 20004);
}

// A resolver that turns away the names it does not hold before the evaluator records them as in
// progress: every answer and message is the one the resolver asked for each name gives, cycles and
// over-long chains included, and only the names it holds reach ResolveValue.
class QuickConstants : public FakeConstants {
  public:
    using FakeConstants::FakeConstants;
    // Counts names turned away here, which do not show up in requests.
    int quickAnswers = 0;
    bool AnswersAtOnce(std::u16string_view name, Variant& value) override {
        const std::u16string key = ResolutionKey(name);
        // False sends a held name on to ResolveValue, which counts it and evaluates it.
        if (values.count(key) != 0 || valueTexts.count(key) != 0) return false;
        ++quickAnswers;
        // Has to be the same code that ResolveValue gives for an unknown name, or the two
        // resolvers would differ in their answers.
        value = Variant::FromError(20001);
        return true;
    }
};

TEST(EvalWithPhase2, NamesAnsweredAtOnceGiveTheAnswersOfTheFullRequest) {
    // The unknown name Q stands in many positions: first, last, under Not and a minus sign, inside
    // parentheses and function calls, and within the value text of Mixed. The position matters
    // because the message depends on the name that failed.
    const char16_t* const expressions[] = {u"A * 3",
                                           u"Q + 1",
                                           u"Not Q",
                                           u"(A = 2) And Q",
                                           u"Q Or (A > 1)",
                                           u"Len(Q) > 0",
                                           u"S & \"y\"",
                                           u"-Q",
                                           u"Cyc + 1",
                                           u"Self",
                                           u"C0 > 1",
                                           u"Mixed",
                                           u"V + 1",
                                           u"(Q)",
                                           u"A + (B * (Q - 1))",
                                           u"False And Q",
                                           u"Q Is Nothing",
                                           u"vbCrLf & Q",
                                           u"B",
                                           u"Unknown.Member = 3"};
    // Takes the base class, so that both resolvers get the same contents and can differ in nothing
    // but AnswersAtOnce.
    auto fill = [](FakeConstants& c) {
        c.valueTexts[u"a"] = u"2";
        c.valueTexts[u"b"] = u"A + 1";
        c.valueTexts[u"cyc"] = u"Dep * 2";
        c.valueTexts[u"dep"] = u"Cyc - 1";
        c.valueTexts[u"self"] = u"Self";
        c.valueTexts[u"mixed"] = u"A + Q";
        c.values[u"s"] = Variant::FromString(u"x");
        c.values[u"v"] = Variant::FromError(20007);
        for (int i = 0; i < 300; ++i)
            c.valueTexts[u"c" + FromUtf8(std::to_string(i))] =
                u"C" + FromUtf8(std::to_string(i + 1)) + u" + 1";
    };
    FakeConstants full(6);
    QuickConstants quick(6);
    fill(full);
    fill(quick);
    EvalWithPhase2 fullEval;
    EvalWithPhase2 quickEval;
    fullEval.Init(&full, 6);
    quickEval.Init(&quick, 6);
    // Both evaluators read the expressions in the same order, so anything kept from one to the
    // next would be alike on both sides.
    for (const char16_t* expression : expressions) {
        const Variant expected = fullEval.Evaluate(expression);
        const Variant answer = quickEval.Evaluate(expression);
        EXPECT_EQ(Show(answer), Show(expected)) << ToUtf8(expression);
        EXPECT_EQ(ToUtf8(quickEval.ErrorMessage()), ToUtf8(fullEval.ErrorMessage())) << ToUtf8(expression);
    }
    // Without this the test would also pass if AnswersAtOnce were never called.
    EXPECT_GT(quick.quickAnswers, 0);
    // Each name has to arrive by exactly one of the two ways. For Mixed the quick resolver gets
    // Mixed and A through ResolveValue and Q through AnswersAtOnce, and the full one gets all
    // three through ResolveValue.
    EXPECT_EQ(quick.requests + quick.quickAnswers, full.requests);
}

TEST(EvalWithPhase2, WithoutResolverNamesAreUnresolved) {
    EvalWithPhase2 eval;
    eval.Init(nullptr, 6);
    Variant r = eval.Evaluate(u"A + 1");
    // The code is 20002 here, as in Eval2 without a handler; 20001 would be a resolver's answer.
    EXPECT_EQ(Show(r), Show(E(20002)));
    EXPECT_EQ(eval.ErrorMessage(), u"Error resolving constant: A");
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// Analysed code is untrusted: any text gives a value or an Error value, never an exception or a
// crash.
TEST(Eval2, ArbitraryTextNeverEscapes) {
    const std::u16string alphabet = u"0123456789 +-*/\\^&=<>()#\".,$%!@_aAbEeHhOoNnTtMmDdLlSsUu'c\u00e9";
    // A fixed start value makes the same texts in each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps around on overflow, which this generator counts on; a signed
        // type would make it undefined.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a short period, so the 15 bits above them
        // are used.
        return (seed >> 16) & 0x7FFF;
    };
    Eval2 eval;
    // Gives every name a value, so that evaluation goes on past names and reaches the operators
    // and functions behind them.
    eval.SetSubstituteHandler([](std::u16string_view, Variant& value) { value = Variant::FromInteger(3); });
    for (int i = 0; i < 1000; ++i) {
        std::u16string text;
        // Lengths run from 0 to 23, so the empty text is among them.
        size_t length = next() % 24;
        for (size_t k = 0; k < length; ++k) text += alphabet[next() % alphabet.size()];
        for (int32_t version : {3, 6, 7, 8, 10}) {
            EXPECT_NO_THROW(eval.Evaluate(text, version)) << ToUtf8(text);
        }
    }
    // Extremes that random short texts hardly reach: nesting far beyond the limit, a long row of
    // signs, a string that is never closed, too many hexadecimal digits, and values outside the
    // range of Double, Date or Chr.
    const std::u16string hostile[] = {std::u16string(5000, u'('),
                                      std::u16string(5000, u')'),
                                      std::u16string(5000, u'-') + u"1",
                                      std::u16string(3000, u'#'),
                                      u"\"" + std::u16string(5000, u'x'),
                                      u"&H" + std::u16string(200, u'F'),
                                      u"1E999999",
                                      u"CDate(1E300)",
                                      u"#12/31/9999# + 1",
                                      u"Chr(-1)"};
    // Value or Error makes no difference here; the test asks only that the call returns.
    for (const auto& text : hostile) EXPECT_NO_THROW(eval.Evaluate(text, 6));
}

}  // namespace
}  // namespace codrovan
