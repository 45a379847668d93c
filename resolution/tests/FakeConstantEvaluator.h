/*
 * Computes the value while it parses, by recursive descent, so no tree is built. Evaluate makes a
 * fresh Parser for the text and calls Or, the loosest level; control goes down through And, Not,
 * Compare, Add, Mul and Unary to Primary, which reads literals, asks the substitute callback for
 * names and returns to Or inside parentheses. The levels share the read position and the failure
 * state in the Parser. A failure does not stop the parse: it is noted, and Evaluate turns it into
 * an error value at the end.
 */
#pragma once
// A small evaluator of constant expressions for the tests of conditional compilation: numbers,
// strings, True/False, names, parentheses, unary minus, + - * / &, comparisons, Not, And, Or,
// AndAlso, OrElse, Xor. Errors: 20001 cannot be parsed, 20002 a name cannot be resolved.
#include <cmath>
#include <string>
#include <string_view>

#include "resolution/ConstantEvaluator.h"

namespace codrovan {

class FakeConstantEvaluator : public ConstantEvaluator {
  public:
    ConstantValue Evaluate(std::u16string_view expression, int32_t vbVersion,
                           const Substitute& substitute) override {
        // Counted before parsing, so calls that end in an error are included.
        ++evaluations;
        lastVBVersion = vbVersion;
        // Filled by position: the order here must follow the order of the Parser fields.
        Parser parser{expression, 0, substitute, false};
        ConstantValue value = parser.Or();
        // Trailing blanks must go first, or "1 " would fail the check below for unread text.
        parser.SkipBlanks();
        // Checked before the unread text, so that an unresolved name keeps its 20002 even when the
        // parse also stopped early.
        if (parser.failed) return ConstantValue::Error(parser.errorCode);
        // Text left over means that no level could use it: "1 2" yields 1, stops at the 2 and
        // becomes 20001.
        if (parser.pos != expression.size() || expression.empty()) return ConstantValue::Error(20001);
        return value;
    }

    int32_t evaluations = 0;
    // Recorded for the tests only; the version has no influence on the result. -1 means that
    // Evaluate has not run yet.
    int32_t lastVBVersion = -1;

  private:
    using Value = ConstantValue;

    static double AsNumber(const Value& v) {
        switch (v.type) {
            case Value::Type::Boolean:
                // True counts as -1, all bits set, which lets Logical mix Booleans and numbers.
                return v.boolean ? -1 : 0;
            case Value::Type::Number:
                return v.number;
            case Value::Type::String:
                // The empty string is answered here because std::stod throws when it finds no
                // number.
                return std::u16string_view(v.text).empty()
                           ? 0
                           : std::stod(std::string(v.text.begin(), v.text.end()));
            default:
                // Other kinds, error values among them, count as 0, so the levels can go on
                // calculating after a failure.
                return 0;
        }
    }

    struct Parser {
        std::u16string_view text;
        size_t pos;
        // Only a reference: the Parser must not outlive the Evaluate call that was given the
        // callback.
        const Substitute& substitute;
        bool failed;
        int32_t errorCode = 0;

        void Fail(int32_t code) {
            // The first failure wins. In "(Foo" with an unknown Foo, 20002 is noted first and the
            // missing parenthesis does not replace it.
            if (!failed) errorCode = code;
            failed = true;
        }
        void SkipBlanks() {
            while (pos < text.size() && text[pos] == u' ') ++pos;
        }
        static char16_t Low(char16_t c) {
            return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        }
        static bool IsWordChar(char16_t c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'_';
        }
        // Consumes a keyword, ignoring ASCII case, and leaves only blanks skipped when it does not
        // match. The argument must be in lower case, because only the text is lowered.
        bool Word(std::u16string_view word) {
            SkipBlanks();
            if (pos + word.size() > text.size()) return false;
            for (size_t i = 0; i < word.size(); ++i)
                if (Low(text[pos + i]) != word[i]) return false;
            // The keyword must end here: "or" matches neither the start of "orange" nor that of
            // "orelse".
            if (pos + word.size() < text.size() && IsWordChar(text[pos + word.size()])) return false;
            pos += word.size();
            return true;
        }
        bool Symbol(std::u16string_view symbol) {
            SkipBlanks();
            // SkipBlanks never moves pos past the end, so substr cannot throw; at the end it
            // yields an empty view, which does not match.
            if (text.substr(pos, symbol.size()) != symbol) return false;
            pos += symbol.size();
            return true;
        }
        // op is 0 for And, 1 for Or, anything else for Xor. Two Booleans give a Boolean; any other
        // pair is combined bit by bit, so True And 6 is -1 & 6 = 6.
        static Value Logical(const Value& a, const Value& b, int op) {
            if (a.type == Value::Type::Boolean && b.type == Value::Type::Boolean) {
                bool r = op == 0   ? (a.boolean && b.boolean)
                         : op == 1 ? (a.boolean || b.boolean)
                                   : (a.boolean != b.boolean);
                return Value::Bool(r);
            }
            // The cast cuts fractions off towards zero: 2.7 takes part as 2.
            long long x = static_cast<long long>(AsNumber(a)), y = static_cast<long long>(AsNumber(b));
            return Value::Number(static_cast<double>(op == 0 ? (x & y) : op == 1 ? (x | y) : (x ^ y)));
        }
        // Or, OrElse and Xor share one level and group from the left. Both sides are parsed and
        // evaluated whatever the left value is, so an unresolved name on the right of OrElse is
        // still an error.
        Value Or() {
            Value left = And();
            for (;;) {
                if (Word(u"orelse") || Word(u"or"))
                    left = Logical(left, And(), 1);
                else if (Word(u"xor"))
                    left = Logical(left, And(), 2);
                else
                    return left;
            }
        }
        Value And() {
            Value left = Not();
            while (Word(u"andalso") || Word(u"and")) left = Logical(left, Not(), 0);
            return left;
        }
        // Sits above Compare, so "Not 1 = 2" means Not (1 = 2) and gives True. Calling itself
        // allows "Not Not x".
        Value Not() {
            if (Word(u"not")) {
                Value v = Not();
                if (v.type == Value::Type::Boolean) return Value::Bool(!v.boolean);
                // A number has its bits inverted: Not 5 is -6.
                return Value::Number(static_cast<double>(~static_cast<long long>(AsNumber(v))));
            }
            return Compare();
        }
        Value Compare() {
            Value left = Add();
            // Two-character operators come first; otherwise "<" would match the start of "<=" and
            // Add would then meet the "=" as an operand.
            const std::u16string_view ops[] = {u"<>", u"<=", u">=", u"=", u"<", u">"};
            for (std::u16string_view op : ops) {
                if (!Symbol(op)) continue;
                Value right = Add();
                int c;
                // Two strings are compared by their UTF-16 code units, case included; any other
                // pair is compared as numbers, so True = -1 holds.
                if (left.type == Value::Type::String && right.type == Value::Type::String)
                    c = left.text < right.text ? -1 : left.text > right.text ? 1 : 0;
                else {
                    double x = AsNumber(left), y = AsNumber(right);
                    c = x < y ? -1 : x > y ? 1 : 0;
                }
                bool r = op == u"="    ? c == 0
                         : op == u"<>" ? c != 0
                         : op == u"<"  ? c < 0
                         : op == u">"  ? c > 0
                         : op == u"<=" ? c <= 0
                                       : c >= 0;
                // Returns after one comparison. In "1 < 2 < 3" the second "<" stays unread and
                // Evaluate answers 20001.
                return Value::Bool(r);
            }
            return left;
        }
        // "&" has the same rank as "+" and "-", so a mixed chain is worked off from left to right.
        Value Add() {
            Value left = Mul();
            for (;;) {
                if (Symbol(u"+"))
                    left = Value::Number(AsNumber(left) + AsNumber(Mul()));
                else if (Symbol(u"-"))
                    left = Value::Number(AsNumber(left) - AsNumber(Mul()));
                else if (Symbol(u"&"))
                    left = Value::String(ToText(left) + ToText(Mul()));
                else
                    return left;
            }
        }
        // Groups from the left: 8 / 4 / 2 is (8 / 4) / 2 = 1.
        Value Mul() {
            Value left = Unary();
            for (;;) {
                if (Symbol(u"*"))
                    left = Value::Number(AsNumber(left) * AsNumber(Unary()));
                else if (Symbol(u"/"))
                    left = Value::Number(AsNumber(left) / AsNumber(Unary()));
                else
                    return left;
            }
        }
        Value Unary() {
            // Binds tighter than "*", and repeated signs cancel out. The result is a number even
            // for a Boolean: -True is 1.
            if (Symbol(u"-")) return Value::Number(-AsNumber(Unary()));
            return Primary();
        }
        Value Primary() {
            SkipBlanks();
            if (pos >= text.size()) {
                Fail(20001);
                return {};
            }
            char16_t c = text[pos];
            if (c == u'(') {
                ++pos;
                Value v = Or();
                // The inner value is still returned; the failure flag alone makes the whole
                // expression an error.
                if (!Symbol(u")")) Fail(20001);
                return v;
            }
            if (c == u'"') {
                std::u16string s;
                ++pos;
                while (pos < text.size()) {
                    if (text[pos] == u'"') {
                        // A doubled quote stands for one quote inside the string and does not end
                        // it.
                        if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                            s += u'"';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        return Value::String(s);
                    }
                    s += text[pos++];
                }
                // The text ran out before a closing quote.
                Fail(20001);
                return {};
            }
            if (c >= u'0' && c <= u'9') {
                size_t start = pos;
                while (pos < text.size() && ((text[pos] >= u'0' && text[pos] <= u'9') || text[pos] == u'.'))
                    ++pos;
                std::string digits(text.begin() + start, text.begin() + pos);
                return Value::Number(std::stod(digits));
            }
            if (IsWordChar(c) || c == u'[') {
                // The literals are tried before the callback, so it never sees True or False as a
                // name. A longer word such as "Truex" does reach it.
                if (Word(u"true")) return Value::Bool(true);
                if (Word(u"false")) return Value::Bool(false);
                size_t start = pos;
                while (pos < text.size() && IsWordChar(text[pos])) ++pos;
                // The name is passed as it was written, case unchanged, as a view into the
                // expression.
                Value v = substitute(text.substr(start, pos - start));
                if (v.IsError()) Fail(20002);
                return v;
            }
            Fail(20001);
            return {};
        }
    };
};

}  // namespace codrovan
