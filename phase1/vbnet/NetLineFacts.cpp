#include "phase1/vbnet/NetLineFacts.h"

#include "phase1/text/VBParse.h"
#include "phase1/vbnet/EmptyStringUse.h"
#include "vbruntime/TextView.h"

namespace codrovan::NetLineFacts {
namespace {

using namespace std::string_view_literals;
using TextView::LTrim;
using TextView::RTrim;

enum class WordKind { Other, Modifier, Declaration };

// Whether a lower-case word is a modifier that no statement inside a procedure body begins with
// (Dim, Static and Const do, and Async and Iterator begin lambdas) or a keyword that begins a
// declaration when a name follows it. The words are told apart by their length first: most words
// of a body meet one comparison or none.
WordKind KindOfWord(std::u16string_view w) {
    auto any = [&](std::initializer_list<std::u16string_view> words) {
        for (std::u16string_view word : words)
            if (w == word) return true;
        return false;
    };
    constexpr WordKind kModifier = WordKind::Modifier, kDeclaration = WordKind::Declaration,
                       kOther = WordKind::Other;
    switch (w.size()) {
        case 3:
            return w == u"sub"sv ? kDeclaration : kOther;
        case 4:
            return w == u"enum"sv ? kDeclaration : kOther;
        case 5:
            return any({u"event"sv, u"class"sv}) ? kDeclaration : kOther;
        case 6:
            return any({u"public"sv, u"friend"sv, u"shared"sv}) ? kModifier
                   : any({u"custom"sv, u"module"sv})            ? kDeclaration
                                                                : kOther;
        case 7:
            return any({u"private"sv, u"shadows"sv, u"default"sv, u"partial"sv}) ? kModifier
                   : w == u"declare"sv                                           ? kDeclaration
                                                                                 : kOther;
        case 8:
            return any({u"readonly"sv, u"widening"sv})                                 ? kModifier
                   : any({u"function"sv, u"property"sv, u"operator"sv, u"delegate"sv}) ? kDeclaration
                                                                                       : kOther;
        case 9:
            return any({u"protected"sv, u"overrides"sv, u"overloads"sv, u"writeonly"sv, u"narrowing"sv})
                       ? kModifier
                   : any({u"structure"sv, u"interface"sv, u"namespace"sv}) ? kDeclaration
                                                                           : kOther;
        case 10:
            return w == u"withevents"sv ? kModifier : kOther;
        case 11:
            return any({u"overridable"sv, u"mustinherit"sv}) ? kModifier : kOther;
        case 12:
            return w == u"mustoverride"sv ? kModifier : kOther;
        case 14:
            return any({u"notoverridable"sv, u"notinheritable"sv}) ? kModifier : kOther;
        default:
            return kOther;
    }
}

// The lower-case line declares a member, type or namespace, which cannot stand inside a procedure
// body: attributes, then modifiers of members, then a declaration keyword followed by a name (a
// lambda, "Function(x)", has none; an operator's is a symbol); or modifiers of members alone (a
// field).
bool BeginsDeclaration(std::u16string_view lc, int vbVersion) {
    std::u16string_view rest = lc;
    if (!rest.empty() && rest.front() == u'<') {
        // Attributes stand apart from what they adorn; a tag of an XML literal ("<name>Sub")
        // does not.
        VBParseShared::PopAttributes(rest);
        if (rest.size() == lc.size() || lc[lc.size() - rest.size() - 1] != u' ') return false;
    }
    bool modifiers = false;
    for (;;) {
        const std::u16string_view word = VBParse::PopFirstWord(rest);
        if (word.empty()) return false;
        const WordKind kind = KindOfWord(word);
        if (kind == WordKind::Modifier) {
            modifiers = true;
            continue;
        }
        if (kind == WordKind::Declaration) {
            const std::u16string_view after = LTrim(rest);
            if (after.empty()) return false;
            const char16_t c = after.front();
            // An operator's name is its symbol.
            if (word == u"operator") return c != u'(';
            return c == u'[' || c == u'_' ||
                   (!(c >= u'0' && c <= u'9') && VBParseShared::IsIdentifierContinuation(c, vbVersion));
        }
        // A property's accessor may have a scope of its own: "Private Set(...)". Most lines of a
        // body begin with no modifier, and their first word needs no such test.
        if (!modifiers) return false;
        return !(word == u"get" || word == u"set" || word.starts_with(u"get(") || word.starts_with(u"set("));
    }
}

// Whether the lower-case line can hold "function(" or, from version 12, "sub(": a "(" after an n
// or a b. Most lines of a body have a "(" after some other letter or none: they need no search.
bool MayOpenLambda(std::u16string_view lc, int vbVersion) {
    bool found = false;
    UnitSearch::ForEachOf3(lc, 1, u'(', u'(', u'(', [&](size_t i) {
        const char16_t before = lc[i - 1];
        found = before == u'n' || (before == u'b' && vbVersion > 11);
        return !found;
    });
    return found;
}

}  // namespace

uint32_t CompoundOperator(std::u16string_view line, int vbVersion) {
    // The expression after the "=" begins with the target, which begins the line: where no "=" of
    // the line is followed (past blanks) by the line's first unit, the line is no such assignment
    // and needs none of the searches below. Most assignments fail this.
    bool candidate = false;
    for (size_t at = UnitSearch::FindUnit(line, 0, u'='); at != std::u16string_view::npos && !candidate;
         at = UnitSearch::FindUnit(line, at + 1, u'=')) {
        const std::u16string_view after = LTrim(line.substr(at + 1));
        candidate = !after.empty() && after.front() == line.front();
    }
    if (!candidate) return 0;
    int32_t a = 0;
    for (int32_t start = 1;;) {
        a = VBParseShared::InStrCode(start, line, u"=", vbVersion);
        if (a <= 0) return 0;
        if (!VBParse::IsInParentheses(line, a)) break;
        start = a + 1;
    }
    if (a < 2) return 0;
    if (VBParse::GetAssignmentRefType(line.substr(static_cast<size_t>(a - 2)), vbVersion) != 1) return 0;
    const std::u16string_view target = RTrim(line.substr(0, static_cast<size_t>(a - 1)));
    const std::u16string_view expression = LTrim(line.substr(static_cast<size_t>(a)));
    if (target.empty() || !expression.starts_with(target)) return 0;
    const std::u16string_view after = LTrim(expression.substr(target.size()));
    if (after.empty()) return 0;
    // The operator's own characters, whether or not a blank follows them (x = x+1 is x += 1).
    const char16_t c = after.front();
    if (const size_t single = u"&*+-/\\^"sv.find(c); single != std::u16string_view::npos)
        return static_cast<uint32_t>(single) + 1;
    if ((c == u'<' || c == u'>') && vbVersion >= 9 && after.size() >= 2 && after[1] == c)
        return c == u'<' ? 8 : 9;
    return 0;
}

std::u16string_view CompoundOperatorText(uint32_t code) {
    static constexpr std::u16string_view kTexts[] = {u""sv,   u"&="sv,  u"*="sv, u"+="sv,  u"-="sv,
                                                     u"/="sv, u"\\="sv, u"^="sv, u"<<="sv, u">>="sv};
    return code < std::size(kTexts) ? kTexts[code] : u""sv;
}

Opening Answers::ComputeOpening() const {
    // The prefixes are in lower case and so is the line, whose units lower to themselves: a plain
    // comparison answers as one without regard to case. The first unit rules out all but a few.
    auto begins = [&](std::u16string_view prefix) { return lc_.starts_with(prefix); };
    switch (lc_.empty() ? u'\0' : lc_.front()) {
        case u'e':
            if (begins(u"end module"sv) || begins(u"end class"sv) || begins(u"end structure"sv) ||
                begins(u"end namespace"sv) || begins(u"end interface"sv))
                return Opening::EndBlock;
            if (begins(u"end get"sv) || begins(u"end set"sv)) return Opening::EndAccessor;
            return Opening::None;
        case u'c':
            return begins(u"catch "sv) ? Opening::Catch : Opening::None;
        case u'u':
            return begins(u"using "sv) ? Opening::Using : Opening::None;
        case u'<':
            return begins(u"<assembly:"sv) ? Opening::Assembly : Opening::None;
        case u'r':
            return begins(u"raiseevent"sv) || begins(u"removehandler"sv) ? Opening::CustomPart
                                                                         : Opening::None;
        case u'a':
            return begins(u"addhandler"sv) ? Opening::CustomPart : Opening::None;
        default:
            return Opening::None;
    }
}

EndWord Answers::ComputeEndWord() const {
    const int32_t endPos = search_.Keyword(u"end"sv, kKeywordLimit);
    if (endPos <= 0) return EndWord::None;
    std::u16string_view after = lc_.substr(static_cast<size_t>(endPos - 1 + 3));
    std::u16string joined;
    int32_t start = 0;
    const std::u16string_view word =
        VBParse::GetNextWord(after, vbVersion_, VBParse::kNoSeparators, start, false, joined);
    if (word == u"sub"sv || word == u"function"sv) return EndWord::SubOrFunction;
    if (word == u"property"sv) return EndWord::Property;
    if (word == u"operator"sv) return EndWord::Operator;
    return EndWord::Other;
}

uint32_t Answers::ComputeFinding() const {
    // Each member access sought holds a "." at a fixed place in it: a line where none of them
    // stands around one of its "."s is asked none of them (nearly every line with a "." is), and
    // the others only for the one that stands there. The same pass notes a doubled quote and an
    // "=", which lowering leaves where they are in the line.
    bool dotT = false, dotR = false, dotF = false, dotN = false, doubledQuote = false, equals = false;
    // The text stands with its own "." at the line's "." at dot.
    auto around = [&](size_t dot, std::u16string_view text) {
        const size_t before = text.find(u'.');
        return dot >= before && lc_.substr(dot - before).starts_with(text);
    };
    UnitSearch::ForEachOf3(lc_, 0, u'.', u'"', u'=', [&](size_t i) {
        const char16_t unit = lc_[i];
        if (unit == u'=') {
            equals = true;
        } else if (i + 1 < lc_.size()) {
            const char16_t next = lc_[i + 1];
            if (unit == u'"') {
                doubledQuote |= next == u'"';
            } else if (next == u't') {
                dotT |= around(i, u"comparemethod.text"sv);
            } else if (next == u'r') {
                dotR |= around(i, u"openmode.random"sv);
            } else if (next == u'f') {
                dotF |= around(i, u"mybase.finalize"sv);
            } else if (next == u'n') {
                dotN |= around(i, u"me.new"sv) || around(i, u"myclass.new"sv) || around(i, u"mybase.new"sv);
            }
        }
        return true;
    });
    auto holds = [&](bool dotBeforeLetter, std::u16string_view text) {
        return dotBeforeLetter && search_.InCode(text) > 0;
    };
    Finding finding = Finding::None;
    if (holds(dotT, u"comparemethod.text"sv)) {
        finding = Finding::TextComparison;
    } else if (holds(dotR, u"openmode.random"sv)) {
        finding = Finding::RandomFileAccess;
    } else if (holds(dotF, u"mybase.finalize"sv)) {
        finding = Finding::CallsBaseFinalize;
    } else if (holds(dotN, u"me.new"sv) || holds(dotN, u"myclass.new"sv) || holds(dotN, u"mybase.new"sv)) {
        finding = Finding::CallsOtherConstructor;
    } else if (doubledQuote) {
        const EmptyStringUse::Use use = EmptyStringUse::Classify(lc_);
        if (use == EmptyStringUse::Use::Comparison)
            finding = Finding::EmptyStringComparison;
        else if (use == EmptyStringUse::Use::Assignment)
            finding = Finding::EmptyStringAssignment;
    }
    return static_cast<uint32_t>(finding) | (equals ? kAssignsBit : 0);
}

bool Answers::ComputeBeginsDeclaration() const {
    return BeginsDeclaration(lc_, vbVersion_);
}

bool Answers::ComputeOpensLambda() const {
    return vbVersion_ > 10 && MayOpenLambda(lc_, vbVersion_) &&
           (search_.InCode(u"function("sv) > 0 || (vbVersion_ > 11 && search_.InCode(u"sub("sv) > 0));
}

uint32_t Answers::TypeWords() const {
    if (typeWords_ < 0) {
        uint32_t words = 0;
        UnitSearch::ForEachOf3(lc_, 1, u' ', u' ', u' ', [&](size_t i) {
            const std::u16string_view before = lc_.substr(0, i);
            if (before.back() == u's') {
                if (before.ends_with(u"class"sv)) words |= 1u;
            } else if (before.back() == u'e') {
                if (before.ends_with(u"interface"sv)) words |= 2u;
                if (before.ends_with(u"structure"sv)) words |= 4u;
                if (before.ends_with(u"module"sv)) words |= 8u;
                if (before.ends_with(u"namespace"sv)) words |= 16u;
            }
            return true;
        });
        typeWords_ = static_cast<int32_t>(words);
    }
    return static_cast<uint32_t>(typeWords_);
}

uint32_t Answers::ComputeLabel() const {
    LineLabelCounters counted;
    std::u16string_view rest = line_;
    VBParse::CountLineLabel(rest, vbVersion_, counted);
    return counted.LineNumberCount > 0 ? 1 : counted.LineLabelCount > 0 ? 2 : 0;
}

template <uint32_t... F>
uint64_t Answers::PrepareAll(std::integer_sequence<uint32_t, F...>) const {
    return kPrepared |
           ((static_cast<uint64_t>(Compute<static_cast<Fact>(F)>()) << Shift(static_cast<Fact>(F))) | ...);
}

uint64_t Answers::Prepare() const {
    return PrepareAll(std::make_integer_sequence<uint32_t, kFactCount>());
}

}  // namespace codrovan::NetLineFacts
