#pragma once
// Overload resolution of VB.NET calls: which procedures a call of a name in a logical module can
// reach, and which of them the call's argument list selects (named and positional arguments,
// Optional and ParamArray parameters, extension methods, argument types, widening and the
// language's tie-breaks). When the rules cannot tell candidates apart, several remain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "phase2/semantics/NameResolution.h"
#include "tables/ProcInfos.h"
#include "tables/Tables.h"

namespace codrovan::Overloads {

// The type of an argument: none when it was not resolved.
struct ArgumentType {
    bool Known = false;
    WidensToEntry Type;
};

// The procedures of the name in the module that the accessing physical module can call with
// callArgs arguments (-1 any) as a use of the property kind (0 any), or, with a signature
// procedure, those of its signature; with "Overloads" those of the bases first. Procedures hidden
// by one of the same signature declared later (in the derived module) are removed.
std::vector<int32_t> FindOverloadedProcedures(int32_t accessingVBModuleNr, std::u16string_view name,
                                              int32_t logModuleNr, int32_t callArgs, int32_t propertyKind,
                                              int32_t signatureProcNr);
// The candidates the argument list (the text inside the call's parentheses) selects, best first.
ProcInfos SelectOverloads(const ProcInfos& candidates, std::u16string_view argumentList,
                          LocationKind locationKind, int32_t locationNr, int32_t lineNr,
                          VBVersionCode version, bool extensionCall);
// Entry 0 is 0 when the arguments map to the parameters and -1 when not; entry k the argument
// (from 0) that goes to parameter k, -1 none.
std::vector<int16_t> MapArguments(int32_t procNr, const std::vector<std::u16string>& arguments,
                                  bool extensionCall);
// 1 when parameter type a suits the argument better than b, 2 when b does, 0 neither.
int CompareParamTypes(const WidensToEntry& a, const WidensToEntry& b, std::u16string_view argumentText,
                      const ArgumentType& argumentType, VBVersionCode version, bool tryReverse);
void PreferFewestParamArrayArguments(ProcInfos& candidates, int32_t argumentCount);
// The type record of a parameter: its type text with its type reference.
WidensToEntry ParameterType(int32_t localIdentNr);

// While one lives, the procedures, their parameters, the modules' lists and the types stay as
// they are (the phase-2 walk): the analysis keeps what the overload choice works out from the
// tables alone, for every later call instead of each call again. That is the procedures a name
// reaches from a module, the overrides of a call, the declaration of a partial method, each
// procedure's signature hash and parameter counts, each parameter's type, and whether one type
// widens to another and can be judged at all.
// A call's arguments are typed at each call. Scopes nest; the answers go with the last.
class KeptAnswersScope {
  public:
    KeptAnswersScope();
    ~KeptAnswersScope();
    KeptAnswersScope(const KeptAnswersScope&) = delete;
    KeptAnswersScope& operator=(const KeptAnswersScope&) = delete;
};
// The number of the KeptAnswersScope that lives (the outermost of those nested), one no earlier
// scope of the analysis had; 0 when none lives. What else is worked out from the tables alone may
// be kept under that number while the walk lasts.
uint64_t KeptAnswersSerial();
// What this analysis worked out from the tables for the overload choice (for tests of growth):
// the walks of a module's procedures for a name, the widening answers and the selections kept.
struct WorkedOut {
    int64_t procedureWalks = 0;
    int64_t widenings = 0;
    int64_t overrideSearches = 0;
    int64_t partialSearches = 0;
    int64_t keptSelections = 0;  // selections answered as an earlier one of the same key
};
WorkedOut WorkDone();
// The declaration of the partial method whose implementation the procedure is, 0 none (phase 1
// links the declaration to its implementation; a call goes the other way): a partial class's
// procedures are searched once per procedure while a KeptAnswersScope lives.
int32_t PartialDeclarationOf(int32_t procNr);
// ProcModule::FindOverridingProcs of the lowered name, kept while a KeptAnswersScope lives.
std::vector<int32_t> OverridingProcedures(int32_t logModuleNr, std::u16string_view lowerName,
                                          int32_t argumentCount, PropertyKind propertyKind);
// The instance constructors LogModInfo::ConstructorInfos gives, kept while a KeptAnswersScope
// lives: a form's designer code asks a framework class's for each New System.Drawing.Font(...).
// The answer is the kept list itself (it stays in place while the scope lives), or room filled
// with it when none is kept.
const ProcInfos& ConstructorsOf(int32_t logModuleNr, int32_t callParams, int32_t visibleInPhysModule,
                                ProcInfos& room);

}  // namespace codrovan::Overloads
