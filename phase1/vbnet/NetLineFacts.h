#pragma once
// What the VB.NET reader's dispatch asks of a code line that the line's text and the file's
// version alone answer: the keywords it holds, how it opens, the word after an End, the marks of
// the body-line checks and their findings. No table, option, conditional-compilation state or
// earlier line enters any answer, so a worker of the phase-1 loop can work them all out beside
// the lines it cuts (Prepare) and the reader takes them from 64 bits instead of searching the
// line. Without them the reader works out each answer where it is asked, as it always did.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "phase1/text/VBParseShared.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::NetLineFacts {

// The dispatch's prefixes of a line: no line begins with two of them.
enum class Opening : uint32_t {
    None,
    EndBlock,     // End Module, End Class, End Structure, End Namespace, End Interface
    EndAccessor,  // End Get, End Set
    Catch,        // "catch "
    Using,        // "using "
    Assembly,     // "<assembly:"
    CustomPart,   // RaiseEvent, RemoveHandler, AddHandler
};

// The word after the line's first End keyword.
enum class EndWord : uint32_t { None, Other, SubOrFunction, Property, Operator };

// What the checks of a statement of a procedure body find, the first that applies.
enum class Finding : uint32_t {
    None,
    TextComparison,         // CompareMethod.Text
    RandomFileAccess,       // OpenMode.Random
    CallsBaseFinalize,      // MyBase.Finalize
    CallsOtherConstructor,  // Me.New, MyClass.New, MyBase.New
    EmptyStringComparison,  // compared with ""
    EmptyStringAssignment,  // assigned ""
};

enum Fact : uint32_t {
    kOpening,
    kImports,
    kCustom,
    kEvent,
    kEndAddHandler,
    kEndRemoveHandler,
    kEndRaiseEvent,
    kEndEvent,
    kEndWord,
    kProcedureKeyword,  // Property, Sub, Function or Operator
    kProperty,
    kDeclare,
    kConst,
    kModifierA,  // Shadows, Shared, ReadOnly or Friend
    kModifierB,  // Protected, Static, Dim or Public
    kPrivate,
    kFor,
    kGet,
    kEnum,
    kClassWord,  // the line holds "class ", and so on
    kInterfaceWord,
    kStructureWord,
    kModuleWord,
    kNamespaceWord,
    kSetWord,
    kBeginsDeclaration,  // a member, type or namespace declaration, which no body holds
    kOpensLambda,        // may open a multi-line lambda
    kBackslash,          // holds a backslash (a drive path may stand in it)
    kInherits,           // begins "inherits "
    kImplements,         // begins "implements "
    kFinding,            // a Finding, and 8 when the line holds an "=" (the same pass notes it)
    kCompound,           // the compound operator an assignment x = x op ... could be (CompoundOperator)
    kLabel,              // the line's label: 1 a line number, 2 a name, 0 none (as the counters count it)
    kFactCount
};

constexpr uint32_t Width(Fact fact) {
    switch (fact) {
        case kLabel:
            return 2;
        case kOpening:
        case kEndWord:
            return 3;
        case kFinding:
        case kCompound:
            return 4;
        default:
            return 1;
    }
}
constexpr uint32_t Shift(Fact fact) {
    uint32_t shift = 0;
    for (uint32_t f = 0; f < fact; ++f) shift += Width(static_cast<Fact>(f));
    return shift;
}
// The bit that marks answers as worked out (a line without it has none).
constexpr uint64_t kPrepared = uint64_t{1} << 63;
static_assert(Shift(kFactCount) <= 63);

// One answer of packed answers that carry kPrepared.
template <Fact F>
constexpr uint32_t Unpack(uint64_t prepared) {
    return static_cast<uint32_t>(prepared >> Shift(F)) & ((uint32_t{1} << Width(F)) - 1);
}

// The code of the compound operator the assignment of a line (its text in any case) could be
// written with, as the check of compound assignments finds it: 1 to 7 for & * + - / \ ^, 8 for <<,
// 9 for >>; 0 when the line is no such assignment.
uint32_t CompoundOperator(std::u16string_view line, int vbVersion);
// The operator of a CompoundOperator code, "=" included.
std::u16string_view CompoundOperatorText(uint32_t code);

// The answers for one code line: line as the reader dispatches it, lc the same in lower case and
// search its searches; prepared the packed answers of a worker, or 0 to work each out when asked
// (lc and search are then not read at all).
class Answers {
  public:
    Answers(std::u16string_view line, std::u16string_view lc, const VBParseShared::LineSearch& search,
            int vbVersion, uint64_t prepared)
        : line_(line), lc_(lc), search_(search), vbVersion_(vbVersion), prepared_(prepared) {}

    template <Fact F>
    uint32_t Get() const {
        if ((prepared_ & kPrepared) != 0) return Unpack<F>(prepared_);
        return Compute<F>();
    }
    template <Fact F>
    bool Has() const {
        return Get<F>() != 0;
    }
    Opening GetOpening() const { return static_cast<Opening>(Get<kOpening>()); }
    EndWord GetEndWord() const { return static_cast<EndWord>(Get<kEndWord>()); }
    // The findings of a body statement's checks, and whether it holds an "=" (assigns).
    Finding GetFinding(bool& assigns) const {
        const uint32_t finding = Get<kFinding>();
        assigns = (finding & kAssignsBit) != 0;
        return static_cast<Finding>(finding & (kAssignsBit - 1));
    }
    bool Prepared() const { return (prepared_ & kPrepared) != 0; }

    // Every answer worked out and packed, for a worker.
    uint64_t Prepare() const;

  private:
    template <Fact F>
    uint32_t Compute() const;
    template <uint32_t... F>
    uint64_t PrepareAll(std::integer_sequence<uint32_t, F...>) const;

    bool Keyword(std::u16string_view word) const { return search_.Keyword(word, kKeywordLimit) > 0; }
    bool AnyKeyword(std::initializer_list<std::u16string_view> words) const {
        return search_.AnyKeyword(words) > 0;
    }
    Opening ComputeOpening() const;
    EndWord ComputeEndWord() const;
    uint32_t ComputeFinding() const;
    bool ComputeBeginsDeclaration() const;
    bool ComputeOpensLambda() const;
    uint32_t ComputeLabel() const;
    // Which of "class ", "interface ", "structure ", "module " and "namespace " the line holds
    // anywhere, one bit each in that order: the five are asked together of every line outside a
    // body, and all end in a blank, so one pass over the line's blanks answers them.
    uint32_t TypeWords() const;

    // Keyword tests look at the start of a line only.
    static constexpr int32_t kKeywordLimit = 1000;
    static constexpr uint32_t kAssignsBit = 8;

    std::u16string_view line_;
    std::u16string_view lc_;
    const VBParseShared::LineSearch& search_;
    int vbVersion_;
    uint64_t prepared_;
    mutable int32_t typeWords_ = -1;  // TypeWords, -1 until asked
};

template <Fact F>
inline uint32_t Answers::Compute() const {
    using namespace std::string_view_literals;
    if constexpr (F == kOpening) return static_cast<uint32_t>(ComputeOpening());
    if constexpr (F == kImports) return Keyword(u"imports"sv);
    if constexpr (F == kCustom) return Keyword(u"custom"sv);
    if constexpr (F == kEvent) return Keyword(u"event"sv);
    if constexpr (F == kEndAddHandler) return Keyword(u"end addhandler"sv);
    if constexpr (F == kEndRemoveHandler) return Keyword(u"end removehandler"sv);
    if constexpr (F == kEndRaiseEvent) return Keyword(u"end raiseevent"sv);
    if constexpr (F == kEndEvent) return Keyword(u"end event"sv);
    if constexpr (F == kEndWord) return static_cast<uint32_t>(ComputeEndWord());
    if constexpr (F == kProcedureKeyword)
        return AnyKeyword({u"property"sv, u"sub"sv, u"function"sv, u"operator"sv});
    if constexpr (F == kProperty) return Keyword(u"property"sv);
    if constexpr (F == kDeclare) return Keyword(u"declare"sv);
    if constexpr (F == kConst) return Keyword(u"const"sv);
    if constexpr (F == kModifierA) return AnyKeyword({u"shadows"sv, u"shared"sv, u"readonly"sv, u"friend"sv});
    if constexpr (F == kModifierB) return AnyKeyword({u"protected"sv, u"static"sv, u"dim"sv, u"public"sv});
    if constexpr (F == kPrivate) return Keyword(u"private"sv);
    if constexpr (F == kFor) return Keyword(u"for"sv);
    if constexpr (F == kGet) return Keyword(u"get"sv);
    if constexpr (F == kEnum) return Keyword(u"enum"sv);
    if constexpr (F >= kClassWord && F <= kNamespaceWord) return (TypeWords() >> (F - kClassWord)) & 1u;
    if constexpr (F == kSetWord) return search_.Holds(u"set"sv);
    if constexpr (F == kBeginsDeclaration) return ComputeBeginsDeclaration();
    if constexpr (F == kOpensLambda) return ComputeOpensLambda();
    if constexpr (F == kBackslash) return UnitSearch::FindUnit(line_, 0, u'\\') != std::u16string_view::npos;
    if constexpr (F == kInherits) return VBParseShared::BeginsWith(u"inherits "sv, lc_);
    if constexpr (F == kImplements) return VBParseShared::BeginsWith(u"implements "sv, lc_);
    if constexpr (F == kFinding) return ComputeFinding();
    if constexpr (F == kCompound) return CompoundOperator(line_, vbVersion_);
    if constexpr (F == kLabel) return ComputeLabel();
    static_assert(F < kFactCount);
    return 0;
}

}  // namespace codrovan::NetLineFacts
