#include "phase1/vbnet/NetLineFacts.h"

#include "phase1/text/VBParse.h"
#include "phase1/vbnet/EmptyStringUse.h"
#include "vbruntime/TextView.h"

namespace codrovan::NetLineFacts {
namespace {

using namespace std::string_view_literals;
using TextView::LTrim;
using TextView::RTrim;

// Modifiers that no statement inside a procedure body begins with (Dim, Static and Const do, and
// Async and Iterator begin lambdas).
bool IsMemberModifier(std::u16string_view word) {
    static constexpr std::u16string_view kWords[] = {
        u"public",      u"private",        u"friend",      u"protected",      u"shared",
        u"shadows",     u"overrides",      u"overridable", u"notoverridable", u"mustoverride",
        u"mustinherit", u"notinheritable", u"overloads",   u"default",        u"readonly",
        u"writeonly",   u"partial",        u"widening",    u"narrowing",      u"withevents"};
    for (std::u16string_view w : kWords)
        if (word == w) return true;
    return false;
}

// Keywords that begin a declaration when a name follows them.
bool IsDeclarationKeyword(std::u16string_view word) {
    static constexpr std::u16string_view kWords[] = {
        u"sub",   u"function",  u"property",  u"operator", u"event",     u"custom", u"declare",
        u"class", u"structure", u"interface", u"module",   u"namespace", u"enum",   u"delegate"};
    for (std::u16string_view w : kWords)
        if (word == w) return true;
    return false;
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
        if (IsMemberModifier(word)) {
            modifiers = true;
            continue;
        }
        // A property's accessor may have a scope of its own: "Private Set(...)".
        if (word == u"get" || word == u"set" || word.starts_with(u"get(") || word.starts_with(u"set("))
            return false;
        if (IsDeclarationKeyword(word)) {
            const std::u16string_view after = LTrim(rest);
            if (after.empty()) return false;
            const char16_t c = after.front();
            // An operator's name is its symbol.
            if (word == u"operator") return c != u'(';
            return c == u'[' || c == u'_' ||
                   (!(c >= u'0' && c <= u'9') && VBParseShared::IsIdentifierContinuation(c, vbVersion));
        }
        return modifiers;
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
    // Each member access sought holds a "." and then t, r, f or n: a line where no "." stands
    // before one of those letters is asked none of them (most lines with a "." are). The same pass
    // notes a doubled quote and an "=", which lowering leaves where they are in the line.
    bool dotT = false, dotR = false, dotF = false, dotN = false, doubledQuote = false, equals = false;
    UnitSearch::ForEachOf3(lc_, 0, u'.', u'"', u'=', [&](size_t i) {
        const char16_t unit = lc_[i];
        if (unit == u'=') {
            equals = true;
        } else if (i + 1 < lc_.size()) {
            const char16_t next = lc_[i + 1];
            if (unit == u'"') {
                doubledQuote |= next == u'"';
            } else {
                dotT |= next == u't';
                dotR |= next == u'r';
                dotF |= next == u'f';
                dotN |= next == u'n';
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

template <uint32_t... F>
uint64_t Answers::PrepareAll(std::integer_sequence<uint32_t, F...>) const {
    return kPrepared |
           ((static_cast<uint64_t>(Compute<static_cast<Fact>(F)>()) << Shift(static_cast<Fact>(F))) | ...);
}

uint64_t Answers::Prepare() const {
    return PrepareAll(std::make_integer_sequence<uint32_t, kFactCount>());
}

}  // namespace codrovan::NetLineFacts
