#pragma once
// The constant-expression evaluator: the value of one constant expression written in the syntax
// of an analysed VB version (a Const value, an enum member, a conditional-compilation condition,
// a Select Case bound, an array bound). It knows literals, the operators with their precedence,
// a fixed set of one-argument functions and the built-in string constants (vbCr, vbTab...);
// every other name goes to the owner through the Substitute handler.
//
// Nothing raises: failures are Error values with the message, when there is one, in
// ErrorMessage(). Codes: 20000 operand missing, 20002 name not resolved, 20003 syntax,
// 20004 nesting too deep, 20005 not supported, 20006 date not representable, 20009 empty
// expression, 11 division by zero, and the run-time numbers of the operators.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tables/language/Variant.h"

namespace codrovan {

class Eval2 {
  public:
    // The Substitute event: raised for a name the evaluator cannot answer itself. The value
    // arrives holding Error 20002; the handler stores the value of the name (a String is the
    // string itself) or leaves an Error value, and may set a message with SetErrorMessage.
    using SubstituteHandler = std::function<void(std::u16string_view name, Variant& value)>;

    void SetSubstituteHandler(SubstituteHandler handler) { substitute_ = std::move(handler); }

    const std::u16string& ErrorMessage() const;
    // For Substitute handlers: an Error value they return keeps this message.
    void SetErrorMessage(std::u16string message) {
        pendingOperation_.reset();
        errorMessage_ = std::move(message);
    }

    // The result as literal text; for an Error the message, or "Error " and the code.
    std::u16string EvaluateS(std::u16string_view expression, int32_t version);
    Variant Evaluate(std::u16string_view expression, int32_t version);

    // Operator precedence; a higher number binds tighter. Unknown texts give 16, or -1 with
    // markUnknown.
    int Precedence(std::u16string_view text, bool markUnknown = false) const;
    // Whether the expression begins with a call of a function the evaluator does not know
    // ("Total(1) > 0"), or with groups the innermost of which begins with one ("(Total(1) > 0) Or
    // n"): Evaluate then answers an Error, whatever the arguments and the rest hold.
    static bool BeginsWithUnknownCall(std::u16string_view expression);
    // Whether the expression is Not before such a call, followed by nothing or by an operator word
    // that binds no tighter than Not ("Not Found(x) And y"): Evaluate answers an Error as well.
    static bool NegatesUnknownCall(std::u16string_view expression, int32_t version);
    // The literal text of a value: "Null", "Empty", a String as it stands, a Date between "#",
    // a number or Boolean as Str writes it without the leading blank.
    std::u16string ValueToLiteral(const Variant& value) const;

  private:
    // What remains of the text goes back to `text` when restWanted; otherwise `text` is left
    // as it comes (the caller drops it).
    Variant DoEvaluate(Variant& text, int minimumPrecedence, bool restWanted);
    // DoEvaluate of a String read through a view, one level deep already; what remains goes to
    // `text` as DoEvaluate's does.
    Variant EvaluateText(std::u16string_view whole, Variant& text, int minimumPrecedence, bool restWanted);
    // The next token of the source; what remains after it goes to restOut unless that is null.
    Variant NextToken(const Variant& source, Variant* restOut, bool operatorPosition);
    // The next token, taken off the text.
    Variant TakeToken(Variant& text, bool operatorPosition);
    // The next token of a text; restStart is where what remains after it begins (blanks skipped),
    // npos when the text holds nothing but blanks.
    Variant ReadToken(std::u16string_view whole, bool operatorPosition, size_t& restStart);
    // The token at the front of a text that starts with no blank and is not empty; the token is
    // taken off the text.
    Variant ReadTokenAt(std::u16string_view& text, bool operatorPosition);
    // What remains of a text after its token: Empty for a blank text, else a String.
    static Variant RestOf(std::u16string_view text, size_t restStart);
    Variant ApplyOperator(const Variant& op, const Variant& a, const std::optional<Variant>& b);
    bool IsOperator(const Variant& token) const;
    static bool IsUnaryOperator(const Variant& token);
    static std::u16string UnaryOperatorName(const std::u16string& text);
    static bool StartsWithParenthesis(const Variant& text);
    Variant ToRawValue(const Variant& value) const;
    Variant SetError(std::u16string message, int32_t code);
    // The message of an operation that is none: written only when it is asked for, as most
    // evaluations that fail so are not asked why (the operands' text is the costly part).
    Variant SetUnknownOperationError(const std::u16string& opWritten, const Variant& first,
                                     const std::optional<Variant>& second);
    // Whether ErrorMessage() holds a text, without writing one not yet written.
    bool HasErrorMessage() const { return pendingOperation_.has_value() || !errorMessage_.empty(); }
    void ClearErrorMessage() {
        pendingOperation_.reset();
        errorMessage_.clear();
    }
    // The value of a word that is a number or a keyword value; none for a word that stands for
    // itself (a name).
    std::optional<Variant> WordConstant(std::u16string_view word) const;
    Variant WordValue(std::u16string_view word) const;
    // The value of a name; precedence is the word's Precedence when the reader has it already,
    // or -1.
    Variant ResolveName(std::u16string_view word, int precedence = -1);
    Variant ReadNumber(std::u16string_view& text);
    Variant ReadHexNumber(std::u16string_view& text);
    Variant ReadOctalNumber(std::u16string_view& text);
    Variant ReadDateLiteral(std::u16string_view& text);

    SubstituteHandler substitute_;
    // An operation's message not yet written: its operator as written and its operands.
    struct PendingOperation {
        std::u16string opWritten;
        Variant first;
        std::optional<Variant> second;
    };
    mutable std::u16string errorMessage_;
    mutable std::optional<PendingOperation> pendingOperation_;
    int32_t version_ = 0;
    int depth_ = 0;
};

}  // namespace codrovan
