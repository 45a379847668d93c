#pragma once
// What the analysis passes need of the problem store: appending a problem, the detection phase
// stamped on new problems, and the rule queries that comment directives and the readers use. The
// problem store of the problem detection implements it; analysis code depends only on this
// interface, so the store itself may use the analysis libraries.
#include <cstdint>
#include <string_view>

namespace codrovan {

// Highest rule slot of the rule table; rule numbers run from 1 to this.
inline constexpr int32_t kMaxProblemKind = 321;

// What a problem's reference number names.
enum class ProblemRefType : int8_t {
    None = 0,
    GlobalIdent = 1,
    LocalIdent = 2,
    Procedure = 3,
    File = 4,
    Struct = 5,  // user-defined type, Enum or alias
    Control = 6,
    LanguageFeature = 7,  // index into the feature-name table
    Number = 8,
    StructEntry = 9,  // Type field or Enum member (global entry number)
    PhysicalModule = 10,
    LogicalModule = 11,
    Project = 12,
    CompilerConstant = 13,
};

class ProblemStore {
  public:
    virtual ~ProblemStore() = default;

    // Appends one problem. `vbModuleNr` 0 lets the store take the procedure's module; `lastLineNr`
    // 0 (or not beyond `lineNr`) means a single line.
    virtual void Add(int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference,
                     ProblemRefType refType, int32_t value, std::u16string_view text, int32_t vbModuleNr,
                     int32_t lastLineNr) = 0;

    // The detection phase stamped on the problems added from now on: 1 while files are read, 2
    // once phase 1 of the analysis is done, 3 and 4 in the detection stages after the analysis.
    virtual void phase(int32_t vNewValue) = 0;

    // True when the lower-cased word, enclosed in commas, is one of the rule's directive keywords
    // (own keywords, aliases, type and severity words).
    virtual bool DirectiveApplies(std::u16string_view directive, int32_t kind) const = 0;

    // Severity 0-3 and type 0-7 of a rule 1 to kMaxProblemKind.
    virtual int32_t GetSeverity(int32_t kind) const = 0;
    virtual int32_t GetType(int32_t kind) const = 0;

    // The index of a language-feature name in the feature-name table (letter case and one leading
    // "." ignored), or -1 when the table has no such name.
    virtual int32_t GetProblemRefTextNum(std::u16string_view text) const = 0;

    // Whether the store holds a shown problem of the rule for that reference in the file.
    virtual bool HoldsProblem(int32_t kind, int32_t reference, ProblemRefType refType,
                              int32_t fileNr) const = 0;
};

}  // namespace codrovan
