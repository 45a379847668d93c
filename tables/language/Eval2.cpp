#include "tables/language/Eval2.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/language/CodeScan.h"
#include "tables/language/ParseNum.h"
#include "tables/language/PatternMatch.h"
#include "tables/language/VBDateLiterals.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using namespace std::string_view_literals;

namespace {

using T = VariantType;
using VariantOps::CompareMethod;

constexpr int kMaxDepth = 100;

// Tabs count as blanks: not every expression comes through the source reader, which expands them.
constexpr TextView::Blanks kBlanks = TextView::Blanks::SpaceTab;

// Equal when ASCII letters are lowered: the comparison of a lower-case copy, without the copy.
bool EqualsLowered(std::u16string_view text, std::u16string_view lowered) {
    if (text.size() != lowered.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (TextView::LowerAscii(text[i]) != lowered[i]) return false;
    return true;
}

// An operator's spelling (lower case, ASCII, up to seven units) as Precedence packs a text: its
// length, then its units, eight bits each.
constexpr uint64_t OperatorKey(std::u16string_view spelling) {
    uint64_t key = spelling.size();
    for (const char16_t unit : spelling) key = key << 8 | unit;
    return key;
}

// One level of DoEvaluate's nesting, counted while it lasts.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// The units of a word token: letters, digits, the type characters, "." and "_", and every unit
// past ASCII. A table, as every unit of every name goes through it.
constexpr auto kWordUnits = [] {
    std::array<bool, 128> table{};
    for (char16_t k = 0; k < 128; ++k)
        table[k] = (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z') || (k >= u'0' && k <= u'9') ||
                   k == u'#' || k == u'$' || k == u'%' || k == u'&' || k == u'.' || k == u'@' || k == u'_';
    return table;
}();

bool IsWordUnit(char16_t k) {
    return k >= 128 || kWordUnits[k];
}

// The remaining text of an evaluation as plain text (Empty counts as no text).
bool IsNoText(const Variant& text) {
    return text.IsEmpty() || (text.IsString() && text.StringValue().empty());
}

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A blank, a bracket or an operator sign: no unit of a number literal, so the literal ends before it.
bool EndsPlainNumber(char16_t c) {
    return c == u' ' || c == u'\t' || c == u')' || c == u'=' || c == u'<' || c == u'>' || c == u'+' ||
           c == u'-' || c == u'*' || c == u'/' || c == u'\\' || c == u',';
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The prefix patterns of the literals, by version.
struct LiteralPatterns {
    const PatternMatch& octal;
    const PatternMatch& hex;
    const PatternMatch& number;
};

const LiteralPatterns& PatternsFor(int32_t version) {
    static const PatternMatch octal6("^&O?[0-7]+[&%]?", true);
    static const PatternMatch hex6("^&H[0-9A-F]+[&%]?", true);
    static const PatternMatch number6("^[+-]?([0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?|[0-9]+)[%!&#@]?", true);
    static const PatternMatch octal7("^&O?[0-7]+[&%^]?", true);
    static const PatternMatch hex7("^&H[0-9A-F]+[&%^]?", true);
    static const PatternMatch number7("^[+-]?([0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?|[0-9]+)[%!&#@^]?", true);
    static const PatternMatch octal8("^&O[0-7]+(S|I|L|%|&|UL|UI|US)?", true);
    static const PatternMatch hex8("^&H[0-9A-F]+(S|I|L|%|&|UL|UI|US)?", true);
    static const PatternMatch number8("^[+-]?[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?([F!R#D@SIL%&]|U[SIL])?", true);
    static const LiteralPatterns p6{octal6, hex6, number6};
    static const LiteralPatterns p7{octal7, hex7, number7};
    static const LiteralPatterns p8{octal8, hex8, number8};
    if (version >= 8) return p8;
    if (version == 7) return p7;
    return p6;
}

// A String value as the text of a string literal, every double quote doubled.
std::u16string QuotedDoubled(const std::u16string& s) {
    std::u16string out = u"\"";
    for (char16_t c : s) {
        out += c;
        if (c == u'"') out += u'"';
    }
    return out + u"\"";
}

// The operands of an operation as they stand, for messages.
std::u16string OperandText(const Variant& v) {
    switch (v.Type()) {
        case T::Null:
            return u"Null";
        case T::Empty:
            return {};
        case T::String:
            return v.StringValue();
        default:
            try {
                return VariantOps::ToText(v);
            } catch (const VBError&) {
                return {};
            }
    }
}

// An operation as written, for the messages only.
std::u16string OperationText(const std::u16string& opWritten, const Variant& first,
                             const std::optional<Variant>& second) {
    if (EqualsLowered(opWritten, u"minus"sv)) return u"-" + OperandText(first);
    if (!second) return opWritten + u" " + OperandText(first);
    return OperandText(first) + u" " + opWritten + u" " + OperandText(*second);
}

}  // namespace

namespace {

// The precedence of an operator's spelling in a version; unknown for any other text. Asked for
// every token and every name: the text's lower-case units and its length are packed into one
// number, which one switch tells apart (no operator is longer than seven letters, and every one
// is ASCII). An operator the version lacks has precedence 0, so whether a text is an operator at
// all does not depend on the version.
int OperatorPrecedence(std::u16string_view text, int32_t v, int unknown) {
    if (text.empty() || text.size() > 7) return unknown;
    uint64_t key = text.size();
    for (const char16_t unit : text) {
        const char16_t lowered = TextView::LowerAscii(unit);
        if (lowered >= 128) return unknown;
        key = key << 8 | lowered;
    }
    switch (key) {
        case OperatorKey(u"^"):
            return 15;
        case OperatorKey(u"*"):
        case OperatorKey(u"/"):
            return 13;
        case OperatorKey(u"\\"):
            return 12;
        case OperatorKey(u"+"):
        case OperatorKey(u"-"):
            return 10;
        case OperatorKey(u"&"):
            return 9;
        case OperatorKey(u"="):
        case OperatorKey(u"<"):
        case OperatorKey(u">"):
            return 7;
        case OperatorKey(u"<<"):
        case OperatorKey(u">>"):
            return v >= 9 ? 8 : 0;
        case OperatorKey(u"<>"):
        case OperatorKey(u"<="):
        case OperatorKey(u">="):
        case OperatorKey(u"=<"):
        case OperatorKey(u"=>"):
        case OperatorKey(u"><"):
        case OperatorKey(u"is"):
            return 7;
        case OperatorKey(u"or"):
            return 4;
        case OperatorKey(u"mod"):
            return 11;
        case OperatorKey(u"not"):
            return 6;
        case OperatorKey(u"and"):
            return 5;
        case OperatorKey(u"xor"):
            return 3;
        case OperatorKey(u"eqv"):
            return v <= 7 ? 2 : 0;
        case OperatorKey(u"imp"):
            return v <= 7 ? 1 : 0;
        case OperatorKey(u"plus"):
            return 14;
        case OperatorKey(u"like"):
            return 7;
        case OperatorKey(u"minus"):
            return 14;
        case OperatorKey(u"isnot"):
            return v >= 10 ? 7 : 0;
        case OperatorKey(u"orelse"):
            return v >= 8 ? 4 : 0;
        case OperatorKey(u"andalso"):
            return v >= 8 ? 5 : 0;
        default:
            return unknown;
    }
}

// The functions ApplyOperator applies to one argument, in lower case: a call of any other name
// is an unknown operation, which ApplyOperator answers from this list too.
constexpr std::u16string_view kFunctionNames[] = {
    u"abs",  u"sgn",  u"int",  u"cint",  u"clng", u"cstr",  u"cbyte", u"cbool", u"ccur", u"cdate", u"cdbl",
    u"cdec", u"csng", u"cvar", u"fix",   u"sin",  u"cos",   u"tan",   u"atn",   u"log",  u"sqr",   u"exp",
    u"chr",  u"chr$", u"chrw", u"chrw$", u"chrb", u"chrb$", u"asc",   u"ascw",  u"ascb"};
static_assert(std::all_of(std::begin(kFunctionNames), std::end(kFunctionNames),
                          [](std::u16string_view name) { return name.size() <= 7; }),
              "BeginsWithUnknownCall takes a longer name for no function's");

}  // namespace

int Eval2::Precedence(std::u16string_view text, bool markUnknown) const {
    return OperatorPrecedence(text, version_, markUnknown ? -1 : 16);
}

bool Eval2::BeginsWithUnknownCall(std::u16string_view expression) {
    // The first token as ReadTokenAt reads a word: a name followed by its argument list is the
    // operation of a call (no dotted name is joined before a parenthesis), which ApplyOperator
    // answers with an error unless it knows the function, whatever the arguments gave.
    std::u16string_view text = TextView::LTrim(expression, kBlanks);
    // A group first is the first token, the value of its text read as an expression of its own,
    // as ReadTokenAt reads it: a group that begins with such a call is an Error, and so is the
    // expression it begins ("(Total(1) <> 0) And n"), as a group is cut where ReadTokenAt cuts it.
    while (!text.empty() && text[0] == u'(') {
        std::u16string_view rest = text;
        const std::u16string_view group = CodeScan::PopParenthesized(rest);
        if (group.size() < 2 || group.front() != u'(' || group.back() != u')') return false;
        text = TextView::Trim(group.substr(1, group.size() - 2), kBlanks);
    }
    if (text.empty() || !(TextView::IsAsciiLetter(text[0]) || text[0] == u'_')) return false;
    size_t n = 0;
    while (n < text.size() && IsWordUnit(text[n])) ++n;
    const std::u16string_view word = text.substr(0, n);
    if (word.back() == u'.' || !TextView::LTrim(text.substr(n), kBlanks).starts_with(u'(')) return false;
    // Operators (Not, Mod...), the words WordConstant reads as values and the functions known
    // are no longer than seven units; the names of most calls are longer.
    if (word.size() > 7) return true;
    if (OperatorPrecedence(word, 0, -1) != -1) return false;
    for (const std::u16string_view value : {u"false"sv, u"true"sv, u"empty"sv, u"null"sv, u"nothing"sv})
        if (EqualsLowered(word, value)) return false;
    for (const std::u16string_view function : kFunctionNames)
        if (EqualsLowered(word, function)) return false;
    return true;
}

bool Eval2::NegatesUnknownCall(std::u16string_view expression, int32_t version) {
    // The reader takes Not as the operator of the call's value, which is an Error whatever the
    // arguments gave, and the negation of an Error is that Error. Only a following operator that
    // binds tighter than Not takes the call's value first, written out as text and read again;
    // that case is left to the evaluation.
    std::u16string_view text = TextView::LTrim(expression, kBlanks);
    if (text.size() < 4 || !EqualsLowered(text.substr(0, 3), u"not"sv) ||
        (text[3] != u' ' && text[3] != u'\t'))
        return false;
    text = TextView::LTrim(text.substr(3), kBlanks);
    // Only a call by its name is read here; a group after Not is left to the evaluation.
    if (text.starts_with(u'(') || !BeginsWithUnknownCall(text)) return false;
    size_t n = 0;
    while (n < text.size() && IsWordUnit(text[n])) ++n;
    text = TextView::LTrim(text.substr(n), kBlanks);
    CodeScan::PopParenthesized(text);
    text = TextView::LTrim(text, kBlanks);
    if (text.empty()) return true;
    if (!TextView::IsAsciiLetter(text[0])) return false;
    n = 0;
    while (n < text.size() && IsWordUnit(text[n])) ++n;
    return OperatorPrecedence(text.substr(0, n), version, 16) <= OperatorPrecedence(u"not"sv, version, 16);
}

bool Eval2::IsOperator(const Variant& token) const {
    return token.IsString() && Precedence(token.StringValue(), true) != -1;
}

bool Eval2::IsUnaryOperator(const Variant& token) {
    if (!token.IsString()) return false;
    const std::u16string& t = token.StringValue();
    return t == u"-"sv || t == u"+"sv || TextView::EqualsNoCase(t, u"not"sv);
}

std::u16string Eval2::UnaryOperatorName(const std::u16string& text) {
    if (text == u"-"sv) return u"minus";
    if (text == u"+"sv) return u"plus";
    return text;
}

bool Eval2::StartsWithParenthesis(const Variant& text) {
    if (!text.IsString()) return false;
    std::u16string_view rest = TextView::LTrim(text.StringValue(), kBlanks);
    return !rest.empty() && rest[0] == u'(';
}

Variant Eval2::SetError(std::u16string message, int32_t code) {
    pendingOperation_.reset();
    errorMessage_ = std::move(message);
    return Variant::FromError(code < 1 ? 20000 : code);
}

Variant Eval2::SetUnknownOperationError(const std::u16string& opWritten, const Variant& first,
                                        const std::optional<Variant>& second) {
    errorMessage_.clear();
    pendingOperation_ = PendingOperation{opWritten, first, second};
    return Variant::FromError(20003);
}

const std::u16string& Eval2::ErrorMessage() const {
    if (pendingOperation_) {
        const PendingOperation& p = *pendingOperation_;
        errorMessage_ = u"Syntax error at operation " + OperationText(p.opWritten, p.first, p.second);
        pendingOperation_.reset();
    }
    return errorMessage_;
}

std::u16string Eval2::ValueToLiteral(const Variant& value) const {
    switch (value.Type()) {
        case T::Null:
            return u"Null";
        case T::Empty:
            return u"Empty";
        case T::String:
            return value.StringValue();
        case T::Date: {
            double d = value.DoubleValue();
            bool whole = d == std::trunc(d);
            if (version_ == 3) {
                if (whole) return VBBuiltins::FormatDate(d, u"\\#yyyy-mm-dd\\#");
                if (std::trunc(d) == 0) return VBBuiltins::FormatDate(d, u"\\#hh:mm:ss\\#");
                return VBBuiltins::FormatDate(d, u"\\#yyyy-mm-dd hh:mm:ss\\#");
            }
            if (d == 0) return u"#0:00:00#";
            if (whole) return VBBuiltins::FormatDate(d, u"\\#m\\/d\\/yyyy\\#");
            if (std::trunc(d) == 0) return VBBuiltins::FormatDate(d, u"\\#h:mm:ss\\#");
            return VBBuiltins::FormatDate(d, u"\\#m\\/d\\/yyyy h:mm:ss\\#");
        }
        case T::Error:
            return OperandText(value);
        case T::Double: {
            // A whole Double below 1E+15 is written with all its digits and nothing else, which
            // the integer's own digits give without formatting the number through text.
            const double d = value.DoubleValue();
            if (d == std::trunc(d) && std::fabs(d) < 1e15) {
                char digits[24];
                const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(d)).ptr;
                return std::u16string(static_cast<const char*>(digits), end);
            }
            return VariantOps::NumberLiteralText(value);
        }
        default:
            return VariantOps::NumberLiteralText(value);
    }
}

std::optional<Variant> Eval2::WordConstant(std::u16string_view word) const {
    try {
        // A word that starts with a letter reads as no number: Val would answer 0.
        const bool letterFirst = !word.empty() && (TextView::IsAsciiLetter(word[0]) || word[0] == u'_');
        double v = letterFirst ? 0 : VBBuiltins::Val(word);
        if (v == 0 && word != u"0"sv) {
            if (EqualsLowered(word, u"false"sv)) return Variant::FromBoolean(false);
            if (EqualsLowered(word, u"true"sv)) return Variant::FromBoolean(true);
            if (EqualsLowered(word, u"empty"sv)) return Variant();
            if (EqualsLowered(word, u"null"sv) && version_ <= 7) return Variant::NullValue();
            if (EqualsLowered(word, u"nothing"sv)) return Variant::FromError(20005);
            return std::nullopt;
        }
        return Variant::FromDouble(v);
    } catch (const VBError&) {
        return std::nullopt;
    }
}

Variant Eval2::WordValue(std::u16string_view word) const {
    std::optional<Variant> constant = WordConstant(word);
    return constant ? std::move(*constant) : Variant::FromString(std::u16string(word));
}

Variant Eval2::ToRawValue(const Variant& value) const {
    if (!value.IsString()) return value;
    Variant w = WordValue(value.StringValue());
    if (w.IsString() && CodeScan::IsStringLiteral(w.StringValue())) {
        std::u16string s = w.StringValue();
        s.erase(0, 1);
        if (!s.empty() && s.back() == u'"') s.pop_back();
        return Variant::FromString(s);
    }
    return w;
}

Variant Eval2::ResolveName(std::u16string_view word, int precedence) {
    static const std::pair<std::u16string_view, std::u16string_view> kBuiltIn[] = {
        {u"vbback", u"\b"},          {u"vbcr", u"\r"},  {u"vbcrlf", u"\r\n"},
        {u"vbformfeed", u"\f"},      {u"vblf", u"\n"},  {u"vbnewline", u"\r\n"},
        {u"vbnullchar", {u"\0", 1}}, {u"vbtab", u"\t"}, {u"vbverticaltab", u"\v"},
        {u"vbnullstring", u""}};
    if (!word.empty() && (word[0] == u'v' || word[0] == u'V')) {
        for (const auto& [name, chars] : kBuiltIn)
            if (EqualsLowered(word, name)) return Variant::FromString(u"\"" + std::u16string(chars) + u"\"");
    }
    if ((precedence < 0 ? Precedence(word) : precedence) != 16)
        return Variant::FromString(std::u16string(word));
    ClearErrorMessage();
    Variant value = Variant::FromError(20002);
    if (substitute_) substitute_(word, value);
    if (value.IsString()) return Variant::FromString(QuotedDoubled(value.StringValue()));
    if (!value.IsError()) return Variant::FromString(ValueToLiteral(value));
    if (HasErrorMessage()) return value;
    // Written into the message's own room: a name that is no constant is the common answer.
    pendingOperation_.reset();
    errorMessage_.assign(u"Error resolving constant: "sv).append(word);
    return Variant::FromError(value.ErrorCode() < 1 ? 20000 : value.ErrorCode());
}

Variant Eval2::ReadNumber(std::u16string_view& text) {
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    if (digits == text.size()) {
        // Up to 15 digits are an exact Double: the value Val reads, without the text round trip.
        double value = 0;
        if (digits == 0 || digits > 15) {
            value = VBBuiltins::Val(text);
        } else {
            int64_t whole = 0;
            for (const char16_t c : text) whole = whole * 10 + (c - u'0');
            value = static_cast<double>(whole);
        }
        text = text.substr(text.size());
        return Variant::FromDouble(value);
    }
    // Digits, with a point and more digits or without, followed by the end, a blank, a bracket or
    // an operator sign (no exponent or type character) are the whole literal in every version's
    // pattern.
    size_t end = digits;
    size_t fraction = 0;
    if (digits > 0 && end < text.size() && text[end] == u'.') {
        while (end + 1 + fraction < text.size() && IsDecimalDigit(text[end + 1 + fraction])) ++fraction;
        if (fraction > 0) end += 1 + fraction;
    }
    const bool plain = digits > 0 && (end == text.size() || EndsPlainNumber(text[end]));
    // Up to 15 digits in all are an exact whole number, and a power of ten up to 10^15 an exact
    // Double: their quotient is the nearest Double to the literal, the value Val reads. VB.NET reads
    // every such literal as a Double, the classic versions as ParseClassicNumber types it.
    if (plain && digits + fraction <= 15) {
        int64_t mantissa = 0;
        for (size_t i = 0; i < end; ++i)
            if (text[i] != u'.') mantissa = mantissa * 10 + (text[i] - u'0');
        const double value = static_cast<double>(mantissa) / kPowersOfTen[fraction];
        text.remove_prefix(end);
        return version_ >= 8 ? Variant::FromDouble(value) : ParseNum::ClassicNumberOf(value);
    }
    const int n =
        plain && fraction == 0 ? static_cast<int>(digits) : PatternsFor(version_).number.MatchLength(text);
    if (n <= 0) return Variant::FromError(20003);
    Variant v = ParseNum::ParseLiteral(text.substr(0, n), version_);
    text.remove_prefix(static_cast<size_t>(n));
    if (v.IsString()) return Variant::FromError(20005);
    return v;
}

Variant Eval2::ReadHexNumber(std::u16string_view& text) {
    bool allHex =
        text.size() > 2 && text.find_first_not_of(u"0123456789ABCDEFabcdef", 2) == std::u16string_view::npos;
    size_t n = text.size();
    if (!allHex) {
        int m = PatternsFor(version_).hex.MatchLength(text);
        if (m <= 0) return Variant::FromError(20003);
        n = static_cast<size_t>(m);
    }
    Variant v = ParseNum::ParseLiteral(text.substr(0, n), version_);
    text.remove_prefix(n);
    // A hexadecimal literal that cannot be read (too many digits) is no value: the same answer as
    // for an unreadable decimal literal.
    if (v.IsString() || v.IsEmpty()) return Variant::FromError(20005);
    return v;
}

Variant Eval2::ReadOctalNumber(std::u16string_view& text) {
    int m = PatternsFor(version_).octal.MatchLength(text);
    if (m <= 0) return Variant::FromError(20003);
    Variant v = ParseNum::ParseLiteral(text.substr(0, m), version_);
    text.remove_prefix(static_cast<size_t>(m));
    if (v.IsString() || v.IsEmpty()) return Variant::FromError(20005);
    return v;
}

Variant Eval2::ReadDateLiteral(std::u16string_view& text) {
    size_t p = CodeScan::InStrCode(2, text, u"#");
    if (p != 0) {
        std::u16string_view literal = text.substr(0, p);
        if (VBDateLiterals::IsInDateLiteral(literal, 2, version_)) {
            Variant d = VBDateLiterals::ParseDateLiteral(literal, version_);
            text.remove_prefix(p);
            if (d.Type() == T::Date) return d;
            return Variant::FromError(20006);
        }
    }
    text.remove_prefix(1);
    return Variant();
}

Variant Eval2::TakeToken(Variant& text, bool operatorPosition) {
    if (!text.IsString()) {
        const Variant source = std::move(text);
        return NextToken(source, &text, operatorPosition);
    }
    // A text keeps what remains after its token in its own room: no copy of the rest for every
    // token. Nothing the token's reading does touches the text it reads.
    size_t restStart = 0;
    Variant token = ReadToken(text.StringValue(), operatorPosition, restStart);
    if (restStart == std::u16string_view::npos)
        text = Variant();
    else
        text.DropStringPrefix(restStart);
    return token;
}

Variant Eval2::NextToken(const Variant& source, Variant* restOut, bool operatorPosition) {
    // The token is read from a view of the source; only what remains is copied, and only when
    // the caller keeps it.
    std::u16string literal;
    std::u16string_view text;
    if (source.IsString()) {
        text = source.StringValue();
    } else if (!source.IsEmpty()) {
        literal = ValueToLiteral(source);
        text = literal;
    }
    size_t restStart = 0;
    Variant token = ReadToken(text, operatorPosition, restStart);
    if (restOut != nullptr) *restOut = RestOf(text, restStart);
    return token;
}

Variant Eval2::RestOf(std::u16string_view text, size_t restStart) {
    if (restStart == std::u16string_view::npos) return Variant();
    return Variant::FromString(std::u16string(text.substr(restStart)));
}

Variant Eval2::ReadToken(const std::u16string_view whole, bool operatorPosition, size_t& restStart) {
    std::u16string_view text = TextView::LTrim(whole, kBlanks);
    if (text.empty()) {
        restStart = std::u16string_view::npos;
        return Variant::FromString({});
    }
    Variant token = ReadTokenAt(text, operatorPosition);
    // Every reading takes the token off the front: what remains is an end of the whole text.
    restStart = whole.size() - TextView::LTrim(text, kBlanks).size();
    return token;
}

Variant Eval2::ReadTokenAt(std::u16string_view& text, bool operatorPosition) {
    // Each kind of token is made where it is returned: a token is read for every unit of an
    // expression, and a value assigned to a token made before costs a move and a destruction.
    const char16_t c = text[0];
    if (c == u'(') {
        std::u16string_view group = CodeScan::PopParenthesized(text);
        std::u16string_view inner;
        if (group.size() >= 2 && group.front() == u'(' && group.back() == u')')
            inner = TextView::Trim(group.substr(1, group.size() - 2), kBlanks);
        // DoEvaluate of the group's text, read where it stands in the whole text (which outlives
        // this call) instead of from a copy; what would remain after it is not used.
        const DepthGuard guard(depth_);
        if (depth_ > kMaxDepth) {
            return SetError(u"Too many recursive calls to function DoEvaluate. Evaluating expression " +
                                std::u16string(inner),
                            20004);
        }
        Variant innerRest;
        return EvaluateText(inner, innerRest, 0, false);
    }
    if (c == u'"') {
        Variant literal = Variant::FromString(std::u16string(CodeScan::PopStringLiteral(text)));
        if (version_ >= 8 && !text.empty() && (text[0] == u'c' || text[0] == u'C')) text.remove_prefix(1);
        return literal;
    }
    if (c >= u'0' && c <= u'9') return ReadNumber(text);
    if (c == u'-' || c == u'+') {
        if (!operatorPosition) {
            std::u16string_view rest = text.substr(1);
            Variant number = ReadNumber(rest);
            if (!number.IsError()) {
                text = rest;
                return c == u'-' ? ApplyOperator(Variant::FromString(u"-"), Variant::FromInteger(0), number)
                                 : number;
            }
        }
        text.remove_prefix(1);
        return Variant::FromString(std::u16string(1, c));
    }
    if (c == u'&') {
        char16_t d = text.size() > 1 ? text[1] : 0;
        if ((d >= u'0' && d <= u'7') || d == u'o' || d == u'O') return ReadOctalNumber(text);
        if (d == u'h' || d == u'H') return ReadHexNumber(text);
        text.remove_prefix(1);
        return Variant::FromString(u"&");
    }
    if (c == u'*' || c == u'/' || c == u'\\' || c == u'^') {
        text.remove_prefix(1);
        return Variant::FromString(std::u16string(1, c));
    }
    if (c == u'<' || c == u'>' || c == u'=') {
        std::u16string_view two = text.substr(0, 2);
        if (two == u"<>"sv || two == u"><"sv || two == u"<="sv || two == u"=<"sv || two == u">="sv ||
            two == u"=>"sv || ((two == u"<<"sv || two == u">>"sv) && version_ >= 9)) {
            text.remove_prefix(2);
            return Variant::FromString(std::u16string(two));
        }
        text.remove_prefix(1);
        return Variant::FromString(std::u16string(1, c));
    }
    if (c == u'#') return ReadDateLiteral(text);
    if (const size_t close = c == u'[' ? text.find(u']') : std::u16string_view::npos;
        close != std::u16string_view::npos) {
        // A name in brackets is a name even when it spells a keyword: "[Limit]", "[True]".
        const std::u16string_view name = text.substr(0, close + 1);
        text.remove_prefix(close + 1);
        return ResolveName(name);
    }
    // No blank is a word unit: the word needs no trimming.
    size_t n = 0;
    while (n < text.size() && IsWordUnit(text[n])) ++n;
    std::u16string_view word(text.data(), n);
    text.remove_prefix(n);
    // The editor keeps blanks written around the dot of a qualified name: "Module1 . LIMIT".
    std::u16string joined;
    // Known once for the name's resolution as well: -1 while not asked.
    int wordPrecedence = -1;
    if (!word.empty() && (TextView::IsAsciiLetter(word[0]) || word[0] == u'_' || word[0] >= 128) &&
        (wordPrecedence = Precedence(word)) == 16) {
        for (;;) {
            std::u16string_view rest = TextView::LTrim(text, kBlanks);
            const bool dotBefore = word.back() == u'.';
            if (!dotBefore && rest.starts_with(u'.'))
                rest = TextView::LTrim(rest.substr(1), kBlanks);
            else if (!dotBefore)
                break;
            if (rest.size() == text.size() || rest.empty() ||
                !(TextView::IsAsciiLetter(rest[0]) || rest[0] == u'_' || rest[0] >= 128))
                break;
            size_t m = 0;
            while (m < rest.size() && IsWordUnit(rest[m])) ++m;
            if (Precedence(rest.substr(0, m)) != 16) break;
            if (joined.empty()) joined = word;
            if (!dotBefore) joined += u'.';
            joined += rest.substr(0, m);
            word = joined;
            text = rest.substr(m);
            wordPrecedence = -1;
        }
    }
    // A word that is no number or keyword stands for itself: a name.
    std::optional<Variant> constant = WordConstant(word);
    if (!constant && !word.empty()) {
        char16_t f = word[0];
        bool cannotStart =
            f <= 45 || (f >= 47 && f <= 64) || (f >= 91 && f <= 94) || f == 96 || (f >= 123 && f <= 126);
        if (cannotStart) return SetError(u"Syntax error: " + std::u16string(word), 20003);
        // What follows is read from its first unit on, here and for the rest's start.
        text = TextView::LTrim(text, kBlanks);
        if (!text.empty() && text[0] == u'(') return Variant::FromString(std::u16string(word));
        return ResolveName(word, wordPrecedence);
    }
    if (!constant) {
        Variant error = SetError(u"Syntax error at " + std::u16string(text), 20003);
        text = text.substr(text.size());
        return error;
    }
    if (constant->IsNull()) return Variant::FromString(u"Null");
    if (constant->IsEmpty()) return Variant::FromString(u"Empty");
    return std::move(*constant);
}

Variant Eval2::DoEvaluate(Variant& text, int minimumPrecedence, bool restWanted) {
    const DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) {
        return SetError(u"Too many recursive calls to function DoEvaluate. Evaluating expression " +
                            (text.IsString() ? text.StringValue() : ValueToLiteral(text)),
                        20004);
    }
    if (!text.IsString()) {
        Variant r = std::move(text);
        text = Variant();
        return r;
    }
    const Variant source = std::move(text);
    return EvaluateText(source.StringValue(), text, minimumPrecedence, restWanted);
}

Variant Eval2::EvaluateText(std::u16string_view whole, Variant& text, int minimumPrecedence,
                            bool restWanted) {
    size_t restStart = 0;
    Variant t = ReadToken(whole, false, restStart);
    // What remains is copied only when the evaluation goes on: most expressions that reach here
    // end at their first name, which is no constant.
    if (t.IsError() || (t.IsString() && t.StringValue().size() == whole.size() &&
                        VBBuiltins::StrComp(whole, t.StringValue(), CompareMethod::Text) == 0)) {
        text = Variant();
        return t;
    }
    // What remains is read where it stands in the whole text while nothing is written into it:
    // `text` then stands for a String of restView, and is made so only when the text is rebuilt
    // or handed to a caller that keeps it.
    std::u16string_view restView;
    bool restInPlace = restStart != std::u16string_view::npos;
    if (restInPlace)
        restView = whole.substr(restStart);
    else
        text = Variant();
    struct KeepRest {
        Variant& text;
        const std::u16string_view& view;
        bool& inPlace;
        bool wanted;
        ~KeepRest() {
            if (inPlace && wanted) text = Variant::FromString(std::u16string(view));
        }
    } keepRest{text, restView, restInPlace, restWanted};
    const auto noText = [&] { return restInPlace ? restView.empty() : IsNoText(text); };
    const auto startsWithParenthesis = [&] {
        if (!restInPlace) return StartsWithParenthesis(text);
        const std::u16string_view rest = TextView::LTrim(restView, kBlanks);
        return !rest.empty() && rest[0] == u'(';
    };
    const auto takeToken = [&](bool operatorPosition) {
        if (!restInPlace) return TakeToken(text, operatorPosition);
        size_t next = 0;
        Variant token = ReadToken(restView, operatorPosition, next);
        if (next == std::u16string_view::npos) {
            restInPlace = false;
            text = Variant();
        } else {
            restView.remove_prefix(next);
        }
        return token;
    };
    // The text as written after a value's literal, when the text is rebuilt.
    const auto restAsWritten = [&]() -> std::u16string {
        if (restInPlace) return std::u16string(restView);
        return text.IsString() ? text.StringValue() : ValueToLiteral(text);
    };
    const auto rebuild = [&](std::u16string rebuilt) {
        restInPlace = false;
        text = Variant::FromString(std::move(rebuilt));
    };

    const bool firstIsOperator = IsOperator(t);
    const bool functionCall = t.IsString() && !firstIsOperator && startsWithParenthesis();
    // A text token is read once more as an expression of its own; operator tokens stay as they
    // are (re-reading a lone "-" would turn the unary minus into a zero).
    if (!functionCall && !firstIsOperator) {
        t = DoEvaluate(t, 0, false);
        if (t.IsError()) {
            restInPlace = false;
            text = Variant();
            return t;
        }
    }
    if (noText()) return t;

    Variant op;
    Variant left;
    Variant right;
    bool unary = false;
    if (functionCall) {
        op = std::move(t);
        unary = true;
        right = takeToken(false);
    } else if (IsUnaryOperator(t)) {
        op = Variant::FromString(UnaryOperatorName(t.StringValue()));
        unary = true;
        right = takeToken(false);
    } else {
        left = std::move(t);
        op = takeToken(true);
        right = takeToken(false);
    }
    if (op.IsError()) return op;
    if (right.IsError()) return right;
    if (!IsOperator(op) && !functionCall) return SetError(u"Unknown operation: " + OperandText(op), 20003);
    if (IsNoText(right)) return SetError(u"End of expression not expected after " + OperandText(op), 0);

    if (right.IsString() && !IsOperator(right) && startsWithParenthesis()) {
        Variant a = takeToken(false);
        Variant call = Variant::FromString(ValueToLiteral(right) + u"(" + ValueToLiteral(a) + u")");
        right = DoEvaluate(call, 0, false);
    } else if (IsUnaryOperator(right)) {
        rebuild(ValueToLiteral(right) + u" " + restAsWritten());
        right = DoEvaluate(text, Precedence(op.StringValue()), true);
    } else {
        Variant r = std::move(right);
        right = DoEvaluate(r, 0, false);
    }

    Variant n;
    while (true) {
        // Only a look at the next token: what would remain after it is not kept.
        if (noText()) {
            n = Variant::FromString({});
        } else if (restInPlace) {
            size_t ignored = 0;
            n = ReadToken(restView, true, ignored);
        } else {
            n = NextToken(text, nullptr, true);
        }
        if (n.IsString() && !n.StringValue().empty() &&
            Precedence(op.StringValue()) < Precedence(n.StringValue())) {
            rebuild(ValueToLiteral(right) + u" " + restAsWritten());
            right = DoEvaluate(text, Precedence(op.StringValue()), true);
            continue;
        }
        break;
    }

    Variant v = unary ? ApplyOperator(op, right, std::nullopt) : ApplyOperator(op, left, right);
    if (!noText() && !n.IsError() && !v.IsError()) {
        if (n.IsString() && !n.StringValue().empty() && Precedence(n.StringValue()) > minimumPrecedence) {
            rebuild(ValueToLiteral(v) + u" " + restAsWritten());
            return DoEvaluate(text, minimumPrecedence, restWanted);
        }
        return v;
    }
    restInPlace = false;
    text = Variant();
    return v;
}

Variant Eval2::ApplyOperator(const Variant& opToken, const Variant& first,
                             const std::optional<Variant>& second) {
    if (first.IsError()) return first;
    if (second && second->IsError()) return *second;
    const std::u16string opWritten = opToken.IsString() ? opToken.StringValue() : OperandText(opToken);
    const std::u16string op = TextView::LowerAscii(opWritten);

    using namespace VariantOps;
    try {
        const Variant a = ToRawValue(first);
        const Variant b = second ? ToRawValue(*second) : Variant();
        auto zeroTest = [&] {
            Variant unequal = NotEqual(b, Variant::FromInteger(0), CompareMethod::Text);
            return unequal.Type() == T::Boolean && unequal.BooleanValue();
        };
        Variant result;
        const auto text = CompareMethod::Text;
        if (op == u"+"sv) result = Add(a, b);
        // Only a missing operand makes "-" a negation; an Empty operand counts as 0.
        else if (op == u"-"sv)
            result = second ? Subtract(a, b) : Negate(a);
        else if (op == u"*"sv)
            result = Multiply(a, b);
        else if (op == u"/"sv || op == u"\\"sv || op == u"mod"sv) {
            if (!zeroTest()) return SetError(u"Division by zero", 11);
            result = op == u"/"sv ? Divide(a, b) : (op == u"\\"sv ? IntDivide(a, b) : Mod(a, b));
        } else if (op == u"^"sv)
            result = Power(a, b);
        else if (op == u"<<"sv)
            result = Multiply(a, Power(Variant::FromDouble(2), CLng(b)));
        else if (op == u">>"sv)
            result = Int(Divide(a, Power(Variant::FromDouble(2), CLng(b))));
        else if (op == u"and"sv)
            result = And(a, b);
        else if (op == u"or"sv)
            result = Or(a, b);
        else if (op == u"xor"sv)
            result = Xor(a, b);
        else if (op == u"eqv"sv)
            result = Eqv(a, b);
        else if (op == u"imp"sv)
            result = Imp(a, b);
        else if (op == u"andalso"sv)
            result =
                And(NotEqual(a, Variant::FromInteger(0), text), NotEqual(b, Variant::FromInteger(0), text));
        else if (op == u"orelse"sv)
            result = NotEqual(Or(a, b), Variant::FromInteger(0), text);
        else if (op == u"not"sv)
            result = Not(a);
        else if (op == u"plus"sv)
            result = a;
        else if (op == u"minus"sv)
            result = Negate(a);
        else if (op == u"&"sv)
            result = Concat(a, b);
        else if (op == u"is"sv || op == u"isnot"sv)
            return SetError(u"Operator not supported: " + opWritten, 20005);
        else if (op == u"like"sv)
            result = VariantOps::Like(a, b, text);
        else if (op == u"="sv)
            result = Equal(a, b, text);
        else if (op == u"<="sv || op == u"=<"sv)
            result = LessEqual(a, b, text);
        else if (op == u">="sv || op == u"=>"sv)
            result = GreaterEqual(a, b, text);
        else if (op == u">"sv)
            result = Greater(a, b, text);
        else if (op == u"<"sv)
            result = Less(a, b, text);
        else if (op == u"<>"sv || op == u"><"sv)
            result = NotEqual(a, b, text);
        // kFunctionNames is the one door to the functions below: BeginsWithUnknownCall answers
        // from it, and a function added below without it would never be applied.
        else if (std::find(std::begin(kFunctionNames), std::end(kFunctionNames), op) ==
                 std::end(kFunctionNames))
            return SetUnknownOperationError(opWritten, first, second);
        else if (op == u"abs"sv)
            result = Abs(a);
        else if (op == u"sgn"sv)
            result = Sgn(a);
        else if (op == u"int"sv)
            result = Int(a);
        else if (op == u"cint"sv)
            result = CInt(a);
        else if (op == u"clng"sv)
            result = CLng(a);
        else if (op == u"cstr"sv)
            result = CStr(a);
        else if (op == u"cbyte"sv)
            result = CByte(a);
        else if (op == u"cbool"sv)
            result = CBool(a);
        else if (op == u"ccur"sv)
            result = CCur(a);
        else if (op == u"cdate"sv)
            result = CDate(a);
        else if (op == u"cdbl"sv)
            result = CDbl(a);
        else if (op == u"cdec"sv)
            result = CDec(a);
        else if (op == u"csng"sv)
            result = CSng(a);
        else if (op == u"cvar"sv)
            result = a;
        else if (op == u"fix"sv)
            result = Fix(a);
        else if (op == u"sin"sv || op == u"cos"sv || op == u"tan"sv || op == u"atn"sv || op == u"log"sv ||
                 op == u"sqr"sv || op == u"exp"sv)
            result = MathFunction(op, a);
        else if (op == u"chr"sv || op == u"chr$"sv)
            result = Chr(a);
        else if (op == u"chrw"sv || op == u"chrw$"sv)
            result = ChrW(a);
        else if (op == u"chrb"sv || op == u"chrb$"sv)
            result = ChrB(CByte(a));
        else if (op == u"asc"sv)
            result = Asc(a);
        else if (op == u"ascw"sv)
            result = AscW(a);
        else if (op == u"ascb"sv)
            result = AscB(a);
        else
            return SetUnknownOperationError(opWritten, first, second);
        if (result.IsString()) return Variant::FromString(u"\"" + result.StringValue() + u"\"");
        return result;
    } catch (const VBError& e) {
        return SetError(
            FromUtf8(e.Description()) + u" in operation " + OperationText(opWritten, first, second),
            e.Number());
    }
}

Variant Eval2::Evaluate(std::u16string_view expression, int32_t version) {
    ClearErrorMessage();
    version_ = version;
    depth_ = 0;
    // A bare whole number without blanks, as most loop bounds, Case values and constants' value
    // texts are, is the Double ReadNumber reads: its digits make it without a token read around it.
    if (!expression.empty() && expression.size() <= 15 &&
        std::all_of(expression.begin(), expression.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        int64_t whole = 0;
        for (const char16_t c : expression) whole = whole * 10 + (c - u'0');
        return Variant::FromDouble(static_cast<double>(whole));
    }
    const std::u16string_view trimmed = TextView::Trim(expression, kBlanks);
    if (trimmed.empty()) return Variant::FromError(20009);
    if (version >= 8 && CodeScan::IsCharLiteral(trimmed)) return Variant::FromError(20005);
    // The expression is read where it stands, as DoEvaluate reads a text it was given: the
    // caller's text outlives the evaluation.
    Variant r;
    {
        const DepthGuard guard(depth_);
        Variant rest;
        r = EvaluateText(expression, rest, 0, false);
    }
    depth_ = 0;
    if (!r.IsString()) return r;
    return ToRawValue(r);
}

std::u16string Eval2::EvaluateS(std::u16string_view expression, int32_t version) {
    Variant r = Evaluate(expression, version);
    if (r.IsError()) {
        if (HasErrorMessage()) return ErrorMessage();
        return u"Error " + FromUtf8(std::to_string(r.ErrorCode()));
    }
    return ValueToLiteral(r);
}

}  // namespace codrovan
