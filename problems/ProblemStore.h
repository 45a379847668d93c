#pragma once
// What the analysis passes need of the problem store: appending a problem and the rule queries
// that comment directives use to match keywords. The problem store of the problem detection
// implements it; analysis code depends only on this interface.
#include <cstdint>
#include <string_view>

namespace codrovan {

// Highest rule slot of the rule table; rule numbers run from 1 to this.
inline constexpr int32_t kMaxProblemKind = 321;

// Reference types a problem can point at (only those the analysis passes use so far).
enum class ProblemRefType : int32_t {
    None = 0,
    LanguageFeature = 7,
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

    // True when the lower-cased word, enclosed in commas, is one of the rule's directive keywords
    // (own keywords, aliases, type and severity words).
    virtual bool DirectiveApplies(std::u16string_view directive, int32_t kind) const = 0;

    // Severity 0-3 and type 0-7 of a rule 1 to kMaxProblemKind.
    virtual int32_t GetSeverity(int32_t kind) const = 0;
    virtual int32_t GetType(int32_t kind) const = 0;
};

}  // namespace codrovan
