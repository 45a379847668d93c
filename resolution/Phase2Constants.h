#pragma once
// Constant values through phase 2: the expression evaluator asks for the value of every name it
// meets; this resolver finds the name with the phase-2 resolution at a code location, takes the
// constant's value text and evaluates it in turn, at the place the constant is declared. Constant
// values, enum member values, Select Case conditions and the run-time conditions of the flow
// review get their values this way.
#include <cstdint>
#include <string>
#include <string_view>

#include "semantics/EvalWithPhase2.h"
#include "semantics/IConstant.h"
#include "semantics/Variant.h"

namespace codrovan {

// Where names are resolved: 1 a file, 2 a physical module, 3 a procedure; StructNr a record or enum
// whose members are visible first (0 for none).
struct ResolverLocation {
    int32_t LocationType = 0;
    int32_t LocationNr = 0;
    int32_t StructNr = 0;
    friend bool operator==(const ResolverLocation&, const ResolverLocation&) = default;
};

// What a name resolved to, in the codes of the word lookup's result (awsType 1 and 6 to 9 a
// procedure, 3 a module-level identifier, 5 a local identifier, 11 a record field or enum member).
struct ResolvedName {
    int32_t awsType = 0;
    int32_t awsProc = 0;
    int32_t awsIdent = 0;
    int32_t awsStruct = 0;
    int32_t awsStructEntry = 0;  // 1-based entry of awsStruct
};

// What the evaluation of expressions needs of the word lookup of phase 2.
class Phase2Expressions {
  public:
    virtual ~Phase2Expressions() = default;
    // Resolves a name (words joined by member accesses, lower case) at the location without
    // recording a reference. False when a word does not resolve or the rest is no member access.
    virtual bool ResolveName(std::u16string_view name, const ResolverLocation& at, ResolvedName& result) = 0;
    // The data type of an expression at the location ("" when unknown); enumStructNr the Struct of
    // an enum type, else 0.
    virtual std::u16string ExpressionDatatype(std::u16string_view expression, const ResolverLocation& at,
                                              int32_t& enumStructNr) = 0;
};

class Phase2Constants final : public IConstant {
  public:
    // Error codes of the values it cannot give.
    static constexpr int32_t kNotFound = 20001, kEmptyInitialValue = 20005, kNotConstant = 20007,
                             kRepeated = 20008;

    explicit Phase2Constants(Phase2Expressions& names) : names_(names) {}

    // The resolver location and the mode: NonConstants also gives the values of variables and
    // functions whose value is known.
    void InitIConstant(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants);
    Variant ResolveValue(std::u16string_view constantName) override;
    std::u16string ResolutionKey(std::u16string_view constantName) const override;
    // Resolves the name at the location and evaluates its value there.
    Variant EvaluateConstant(std::u16string_view constantName, const ResolverLocation& at);

  private:
    // The value text of the resolved name (a String), or an Error value; moves the resolver
    // location to where the name is declared.
    Variant ConstantValueOfWord(const ResolvedName& word);
    Variant VariableInitialValue(int32_t identNr, bool isLocal) const;
    int32_t VersionAt(const ResolverLocation& at) const;

    Phase2Expressions& names_;
    ResolverLocation location_;
    bool nonConstants_ = false;
    // The request in progress: a request of the same name at the same place before it has been
    // answered is a constant defined through itself.
    std::u16string lastName_;
    ResolverLocation lastLocation_;
};

}  // namespace codrovan
