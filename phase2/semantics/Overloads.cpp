#include "phase2/semantics/Overloads.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "phase2/semantics/Phase2Resolver.h"
#include "phase2/semantics/Scope.h"
#include "phase2/semantics/TypeInference.h"
#include "phase2/semantics/Widening.h"
#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/CodeScan.h"
#include "vbruntime/TextView.h"

namespace codrovan::Overloads {

using TextView::EqualsNoCase;
using TextView::Lower;
using TextView::Trim;

namespace {

// A type whose widening can be judged: resolved, intrinsic, Object or (classic) Variant; arrays
// by their element type.
bool IsKnownType(const WidensToEntry& type, VBVersionCode version) {
    if (type.RefKind != TypeRefKind::ByName && type.RefNr > 0) return true;
    // Asked of every parameter and argument of every overloaded call: a short name without
    // parentheses (no array part) is lowered on the stack, and a normal name is asked as it is.
    constexpr size_t kShort = 40;
    const std::u16string_view name = type.TypeName;
    if (name.size() <= kShort && name.find(u'(') == std::u16string_view::npos) {
        std::array<char16_t, kShort> buffer{};
        for (size_t i = 0; i < name.size(); ++i) buffer[i] = CaseFold::Lower(name[i]);
        const std::u16string_view element(buffer.data(), name.size());
        if (element.empty()) return false;
        if (element == u"object" || (element == u"variant" && !IsNetVersion(version))) return true;
        if (Types::IsNormalNetTypeName(element)) return Types::IsIntrinsicType(element, version);
        return Types::IsIntrinsicType(Types::NormalizeNetTypeName(element), version);
    }
    const std::u16string element =
        Lower(ArrayTypes::StripArraySuffix(type.TypeName, static_cast<int32_t>(version)));
    if (element.empty()) return false;
    if (element == u"object" || (element == u"variant" && !IsNetVersion(version))) return true;
    return Types::IsIntrinsicType(Types::NormalizeNetTypeName(element), version);
}

bool IsEnumType(const WidensToEntry& type) {
    return type.RefKind == TypeRefKind::Struct && Structs().IsValid(type.RefNr) &&
           Structs()[type.RefNr].Kind == StructKind::Enum;
}

void SplitNamed(std::u16string_view argument, std::u16string_view& name, std::u16string_view& value) {
    const size_t p = CodeScan::InStrCode(2, argument, u":=");
    if (p > 0) {
        name = Trim(argument.substr(0, p - 1));
        value = Trim(argument.substr(p + 1));
    } else {
        name = {};
        value = Trim(argument);
    }
}

int32_t ParamNr(int32_t procNr, int32_t position) {
    const ProcRecord& proc = Procs()[procNr];
    const int32_t nr = proc.FirstParamNr + position - 1;
    return proc.FirstParamNr > 0 && nr <= proc.LastParamNr ? nr : 0;
}

// Hands the parts of a parameter's type to keep(name, reference number, reference kind): its
// declared type name, viewed where it stands, else the name inferred for it; an identifier out of
// the table has the parts of an empty type. ParameterType and the selections' numbering of
// parameter types read a parameter's type this one way.
template <class Keep>
decltype(auto) WithParameterType(int32_t localIdentNr, Keep&& keep) {
    if (!LocalIdents().IsValid(localIdentNr)) {
        const WidensToEntry none;
        return keep(std::u16string_view(none.TypeName), none.RefNr, none.RefKind);
    }
    const IdentRecord& param = LocalIdents()[localIdentNr];
    const TypeRefKind kind = static_cast<TypeRefKind>(param.TypeRefKind);
    if (!param.TypeName.empty()) return keep(std::u16string_view(param.TypeName), param.TypeRefNr, kind);
    const std::u16string inferred = TypeInference::GetIdentTypeName(localIdentNr, true);
    return keep(std::u16string_view(inferred), param.TypeRefNr, kind);
}

// The entry for number nr of a memo kept by a table's numbers, the memo grown with notYet to hold
// the table as it stands (or nr, past it) when it is short.
template <class T>
T& TableMemo(std::vector<T>& memo, int32_t nr, int32_t tableCount, const T& notYet) {
    const auto at = static_cast<size_t>(nr);
    if (at >= memo.size())
        memo.resize(std::max<size_t>(at + 1, static_cast<size_t>(std::max(tableCount, 0)) + 1), notYet);
    return memo[at];
}

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};

// A FindOverloadedProcedures answer with what it was asked, the name aside.
struct ProcedureAnswer {
    int32_t accessingVBModuleNr, logModuleNr, callArgs, propertyKind, signatureProcNr;
    std::vector<int32_t> procedures;
};

// A ProcModule::FindOverridingProcs answer with what it was asked, the name aside.
struct OverrideAnswer {
    int32_t logModuleNr, argumentCount;
    PropertyKind propertyKind;
    std::vector<int32_t> procedures;
};

// What the argument map and the filter read of a procedure.
struct ProcedureFacts {
    int32_t paramCount = 0, callParamCount = 0, required = 0;
    bool extension = false;
};

ProcedureFacts FactsOf(const ProcInfo& proc) {
    return {proc.ParamCount(), proc.CallParamCount(), proc.CallParamsRequired(false),
            proc.IsExtensionMethod()};
}

// A text of one kind (a marker) at a place: the key of an argument's kept type. The kept keys
// hold their text, and a look-up views the argument where it stands, so that asking builds no
// key.
template <class Text>
struct PlacedText {
    Text text;
    char16_t kind;
    LocationKind locationKind;
    int32_t locationNr;
};
using KeptPlacedText = PlacedText<std::u16string>;
using AskedPlacedText = PlacedText<std::u16string_view>;

struct PlacedTextHash {
    using is_transparent = void;
    template <class Text>
    size_t operator()(const PlacedText<Text>& key) const {
        const size_t text = std::hash<std::u16string_view>{}(std::u16string_view(key.text));
        const uint64_t place = (static_cast<uint64_t>(static_cast<uint32_t>(key.locationNr)) << 24) ^
                               (static_cast<uint64_t>(static_cast<uint32_t>(key.locationKind)) << 16) ^
                               key.kind;
        return text ^ (place * 0x9E3779B97F4A7C15ull);
    }
};

struct PlacedTextEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const PlacedText<A>& a, const PlacedText<B>& b) const {
        return a.kind == b.kind && a.locationKind == b.locationKind && a.locationNr == b.locationNr &&
               std::u16string_view(a.text) == std::u16string_view(b.text);
    }
};

// An argument's kept type with its number among the kept types (-1 when not known): every
// selection that types its arguments numbers their types.
struct KeptArgumentType {
    ArgumentType type;
    int32_t number = -1;
};

// What a KeptAnswersScope keeps for the analysis. A type is numbered by its name as written and
// its reference, as one selection numbers its types; the answers are kept by those numbers.
struct KeptAnswers {
    int32_t scopes = 0;
    std::unordered_map<std::u16string, std::vector<ProcedureAnswer>, NameHash, std::equal_to<>> procedures;
    std::unordered_map<std::u16string, std::vector<OverrideAnswer>, NameHash, std::equal_to<>> overrides;
    // By the lowered name and the module's number: the module's procedures of that name.
    std::unordered_map<std::u16string, std::vector<int32_t>, NameHash, std::equal_to<>> named;
    std::vector<std::optional<uint64_t>> signatures;  // by procedure number
    std::vector<ProcedureFacts> facts;                // by procedure number; paramCount -1 not yet
    std::vector<int32_t> partialDeclarations;         // by procedure number: the declaration + 1, 0 not yet

    std::deque<WidensToEntry> types;  // stays in place as it grows
    std::unordered_map<std::u16string, std::vector<int32_t>, NameHash, std::equal_to<>> typesByName;
    std::vector<int32_t> paramTypes;  // by local identifier: its type's number + 1, 0 not yet
    std::unordered_map<uint64_t, bool> widens, known;
    // Selections. The candidates in their order, the arguments' names and the kind of call give
    // which candidates the arguments map to (kept by the key's number in maps); that number with
    // each argument's type, and whether it is written 0, gives the candidates chosen when the
    // strict pass admits any (the relaxed pass reads the arguments' texts and the place).
    std::unordered_map<std::u16string, int32_t, NameHash, std::equal_to<>> mapKeys;
    std::u16string mapKeyRoom;  // where KeptMapNumber builds a key: a key is copied only when new
    std::vector<std::optional<std::vector<int32_t>>> maps;  // the positions of the candidates that map
    std::unordered_map<std::u16string, std::vector<int32_t>, NameHash, std::equal_to<>> choices;
    // The type of an argument by its text, its literal's type name or its dotted name, and the
    // place, where its line cannot matter (see ArgumentTypes): the walk's every New
    // Font("Tahoma", 9.75!, FontStyle.Bold) types them anew.
    std::unordered_map<KeptPlacedText, KeptArgumentType, PlacedTextHash, PlacedTextEqual> argumentTypes;
    // ConstructorsOf by the logical module, the count of call parameters and the physical module
    // (a map: its lists stay in place as it grows, and ConstructorsOf hands them out).
    std::map<std::tuple<int32_t, int32_t, int32_t>, ProcInfos> constructors;
    WorkedOut work;
    uint64_t serial = 0;  // of the live scope; counts on across scopes

    int32_t Number(std::u16string_view name, int32_t refNr, TypeRefKind kind) {
        auto found = typesByName.find(name);
        if (found == typesByName.end()) found = typesByName.emplace(std::u16string(name), 0).first;
        for (const int32_t nr : found->second) {
            const WidensToEntry& type = types[static_cast<size_t>(nr)];
            if (type.RefNr == refNr && type.RefKind == kind) return nr;
        }
        types.push_back(WidensToEntry{std::u16string(name), refNr, kind});
        const auto nr = static_cast<int32_t>(types.size()) - 1;
        found->second.push_back(nr);
        return nr;
    }
    // The number of the type ParameterType gives.
    int32_t ParamTypeNumber(int32_t localIdentNr) {
        if (!LocalIdents().IsValid(localIdentNr)) return Number({}, 0, TypeRefKind::ByName);
        int32_t& number = TableMemo(paramTypes, localIdentNr, LocalIdents().Count(), 0);
        if (number == 0)
            number = 1 + WithParameterType(localIdentNr,
                                           [this](std::u16string_view name, int32_t refNr, TypeRefKind kind) {
                                               return Number(name, refNr, kind);
                                           });
        return number - 1;
    }
    bool Known(int32_t nr, VBVersionCode version) {
        const uint64_t key = (static_cast<uint64_t>(version) << 32) | static_cast<uint32_t>(nr);
        auto [at, added] = known.try_emplace(key, false);
        if (added) at->second = IsKnownType(types[static_cast<size_t>(nr)], version);
        return at->second;
    }
    bool WidensTo(int32_t fromNr, int32_t toNr, VBVersionCode version) {
        const uint64_t key = (static_cast<uint64_t>(version) << 48) |
                             (static_cast<uint64_t>(static_cast<uint32_t>(fromNr)) << 24) |
                             static_cast<uint32_t>(toNr);
        auto [at, added] = widens.try_emplace(key, false);
        if (added) {
            ++work.widenings;
            at->second = Widening::WidensTo(types[static_cast<size_t>(fromNr)],
                                            types[static_cast<size_t>(toNr)], version, false);
        }
        return at->second;
    }
};

// Type numbers go into 24 bits of a key: beyond them nothing more is kept.
constexpr size_t kMostKeptTypes = size_t{1} << 24;

KeptAnswers& TheKeptAnswers() {
    return AnalysisContext::Current().Part<KeptAnswers>();
}

KeptAnswers* ActiveKeptAnswers() {
    KeptAnswers& kept = TheKeptAnswers();
    return kept.scopes > 0 && kept.types.size() < kMostKeptTypes ? &kept : nullptr;
}

ProcedureFacts KeptFactsOf(const ProcInfo& proc, KeptAnswers* kept) {
    const int32_t procNr = proc.Nr();
    if (kept == nullptr || procNr <= 0) return FactsOf(proc);
    ProcedureFacts& facts = TableMemo(kept->facts, procNr, Procs().Count(), ProcedureFacts{.paramCount = -1});
    if (facts.paramCount < 0) facts = FactsOf(proc);
    return facts;
}

uint64_t SignatureHashOf(int32_t procNr, KeptAnswers* kept) {
    if (kept == nullptr || procNr <= 0) return ProcModule::SignatureHash(procNr);
    std::optional<uint64_t>& hash =
        TableMemo(kept->signatures, procNr, Procs().Count(), std::optional<uint64_t>());
    if (!hash) hash = ProcModule::SignatureHash(procNr);
    return *hash;
}

std::vector<int32_t> WalkOverloadedProcedures(int32_t accessingVBModuleNr, const std::u16string& lower,
                                              int32_t logModuleNr, int32_t callArgs, int32_t propertyKind,
                                              int32_t signatureProcNr);

}  // namespace

KeptAnswersScope::KeptAnswersScope() {
    KeptAnswers& kept = TheKeptAnswers();
    if (kept.scopes++ == 0) ++kept.serial;
}

KeptAnswersScope::~KeptAnswersScope() {
    KeptAnswers& kept = TheKeptAnswers();
    if (--kept.scopes > 0) return;
    const WorkedOut work = kept.work;
    const uint64_t serial = kept.serial;
    kept = KeptAnswers{};
    kept.work = work;
    kept.serial = serial;
}

uint64_t KeptAnswersSerial() {
    const KeptAnswers& kept = TheKeptAnswers();
    return kept.scopes > 0 ? kept.serial : 0;
}

const ProcInfos& ConstructorsOf(int32_t logModuleNr, int32_t callParams, int32_t visibleInPhysModule,
                                ProcInfos& room) {
    KeptAnswers* kept = ActiveKeptAnswers();
    if (kept == nullptr) {
        room = LogModInfo(logModuleNr).ConstructorInfos(callParams, visibleInPhysModule, false);
        return room;
    }
    auto [at, added] = kept->constructors.try_emplace({logModuleNr, callParams, visibleInPhysModule});
    if (added) at->second = LogModInfo(logModuleNr).ConstructorInfos(callParams, visibleInPhysModule, false);
    return at->second;
}

WorkedOut WorkDone() {
    return TheKeptAnswers().work;
}

int32_t PartialDeclarationOf(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return 0;
    const ProcRecord& proc = Procs()[procNr];
    if (!LogModules().IsValid(proc.LogModuleNr) || !LogModules()[proc.LogModuleNr].IsPartial) return 0;
    KeptAnswers& kept = TheKeptAnswers();
    auto search = [&] {
        ++kept.work.partialSearches;
        for (const int32_t other : LogModules()[proc.LogModuleNr].ProcList)
            if (other != procNr && Procs().IsValid(other) && Procs()[other].PartialImplementorNr == procNr)
                return other;
        return 0;
    };
    if (kept.scopes <= 0) return search();
    int32_t& declaration = TableMemo(kept.partialDeclarations, procNr, Procs().Count(), 0);
    if (declaration == 0) declaration = search() + 1;
    return declaration - 1;
}

std::vector<int32_t> OverridingProcedures(int32_t logModuleNr, std::u16string_view lowerName,
                                          int32_t argumentCount, PropertyKind propertyKind) {
    KeptAnswers& kept = TheKeptAnswers();
    auto search = [&] {
        ++kept.work.overrideSearches;
        return ProcModule::FindOverridingProcs(logModuleNr, lowerName, argumentCount, propertyKind);
    };
    if (kept.scopes <= 0) return search();
    auto found = kept.overrides.find(lowerName);
    if (found == kept.overrides.end()) found = kept.overrides.emplace(std::u16string(lowerName), 0).first;
    for (const OverrideAnswer& answer : found->second)
        if (answer.logModuleNr == logModuleNr && answer.argumentCount == argumentCount &&
            answer.propertyKind == propertyKind)
            return answer.procedures;
    found->second.push_back(OverrideAnswer{logModuleNr, argumentCount, propertyKind, search()});
    return found->second.back().procedures;
}

WidensToEntry ParameterType(int32_t localIdentNr) {
    return WithParameterType(localIdentNr, [](std::u16string_view name, int32_t refNr, TypeRefKind kind) {
        return WidensToEntry{std::u16string(name), refNr, kind};
    });
}

std::vector<int32_t> FindOverloadedProcedures(int32_t accessingVBModuleNr, std::u16string_view name,
                                              int32_t logModuleNr, int32_t callArgs, int32_t propertyKind,
                                              int32_t signatureProcNr) {
    if (!LogModules().IsValid(logModuleNr)) return {};
    const std::u16string lower = Lower(name);
    KeptAnswers* kept = ActiveKeptAnswers();
    if (kept == nullptr)
        return WalkOverloadedProcedures(accessingVBModuleNr, lower, logModuleNr, callArgs, propertyKind,
                                        signatureProcNr);
    if (const auto found = kept->procedures.find(lower); found != kept->procedures.end())
        for (const ProcedureAnswer& answer : found->second)
            if (answer.accessingVBModuleNr == accessingVBModuleNr && answer.logModuleNr == logModuleNr &&
                answer.callArgs == callArgs && answer.propertyKind == propertyKind &&
                answer.signatureProcNr == signatureProcNr)
                return answer.procedures;
    std::vector<int32_t> result = WalkOverloadedProcedures(accessingVBModuleNr, lower, logModuleNr, callArgs,
                                                           propertyKind, signatureProcNr);
    // The walk may have kept the answers of base modules meanwhile: the list is found again.
    kept->procedures[lower].push_back(
        ProcedureAnswer{accessingVBModuleNr, logModuleNr, callArgs, propertyKind, signatureProcNr, result});
    return result;
}

namespace {

// A number as two units of a key.
void AppendKeyNumber(std::u16string& key, int32_t number) {
    const auto bits = static_cast<uint32_t>(number);
    key.push_back(static_cast<char16_t>(bits & 0xFFFFu));
    key.push_back(static_cast<char16_t>(bits >> 16));
}

// The module's procedures of the lowered name, in the order of its list (repeats and all).
std::vector<int32_t> ProceduresNamed(int32_t logModuleNr, std::u16string_view lower) {
    std::vector<int32_t> named;
    for (const int32_t p : LogModules()[logModuleNr].ProcList)
        if (Procs().IsValid(p) && EqualsNoCase(Procs()[p].Name, lower)) named.push_back(p);
    return named;
}

// ProceduresNamed, kept: a module's name is asked again for each accessing module, argument
// count and kind of use, and a class's list of procedures can be long.
const std::vector<int32_t>& KeptProceduresNamed(KeptAnswers& kept, int32_t logModuleNr,
                                                std::u16string_view lower) {
    std::u16string key(lower);
    AppendKeyNumber(key, logModuleNr);
    auto [at, added] = kept.named.try_emplace(std::move(key));
    if (added) at->second = ProceduresNamed(logModuleNr, lower);
    return at->second;
}

std::vector<int32_t> WalkOverloadedProcedures(int32_t accessingVBModuleNr, const std::u16string& lower,
                                              int32_t logModuleNr, int32_t callArgs, int32_t propertyKind,
                                              int32_t signatureProcNr) {
    ++TheKeptAnswers().work.procedureWalks;
    KeptAnswers* kept = ActiveKeptAnswers();
    std::vector<int32_t> result;
    // The list stays in place while the walk of the bases keeps more: a map's elements do not move.
    std::vector<int32_t> own;
    if (kept == nullptr) own = ProceduresNamed(logModuleNr, lower);
    const std::vector<int32_t>& named =
        kept != nullptr ? KeptProceduresNamed(*kept, logModuleNr, lower) : own;
    if (named.empty()) return result;
    const std::u16string& modifiers = Procs()[named.front()].Modifiers;
    if (ModifierLetters::Has(modifiers, u'L') && !ModifierLetters::Has(modifiers, u'V')) {
        const LogModuleRecord& module = LogModules()[logModuleNr];
        if (module.BaseModule != 0 && module.BaseModule != logModuleNr) {
            result = FindOverloadedProcedures(accessingVBModuleNr, lower, module.BaseModule, callArgs,
                                              propertyKind, signatureProcNr);
        } else {
            for (const int32_t base : module.InheritedInterfaces) {
                if (base == logModuleNr) continue;
                const auto more = FindOverloadedProcedures(accessingVBModuleNr, lower, base, callArgs,
                                                           propertyKind, signatureProcNr);
                result.insert(result.end(), more.begin(), more.end());
            }
        }
    }
    for (const int32_t p : named) {
        const ProcRecord& proc = Procs()[p];
        if (proc.Role == ProcRole::SharedConstructor || proc.PartialImplementorNr > 0) continue;
        if (!Scope::IsAccessibleFrom(proc.VBModuleNr, accessingVBModuleNr, proc.Scope, 0, 0)) continue;
        const bool fits = signatureProcNr <= 0 ? ProcInfo(p).FitsUse(callArgs, propertyKind)
                                               : ProcModule::HasSameSignature(p, signatureProcNr, false);
        if (fits) result.push_back(p);
    }
    // A base procedure disappears behind a procedure of the same signature declared later. Every
    // call asks this of every pair of the name's overloads: each signature is hashed once, and
    // only pairs of equal hashes are compared.
    std::vector<uint64_t> hashes;
    hashes.reserve(result.size());
    for (const int32_t p : result) hashes.push_back(SignatureHashOf(p, kept));
    for (int32_t x = 0; x + 1 < static_cast<int32_t>(result.size()); ++x) {
        const size_t at = static_cast<size_t>(x);
        for (size_t y = at + 1; y < result.size(); ++y) {
            if (hashes[at] == hashes[y] && result[at] != result[y] &&
                ProcModule::HasSameSignature(result[at], result[y], false)) {
                // The first entry of that procedure goes, as the list may hold it twice.
                const size_t first =
                    static_cast<size_t>(std::find(result.begin(), result.end(), result[at]) - result.begin());
                result.erase(result.begin() + static_cast<std::ptrdiff_t>(first));
                hashes.erase(hashes.begin() + static_cast<std::ptrdiff_t>(first));
                --x;
                break;
            }
        }
    }
    return result;
}

}  // namespace

namespace {

// MapArguments with the arguments' names (empty for a positional argument) split off once: a
// selection maps the same arguments to each of its candidates. The map has room for entries 0 to
// the parameter count, each -1.
void MapNamedArguments(int32_t procNr, const ProcedureFacts& facts,
                       const std::vector<std::u16string_view>& names, bool extensionCall,
                       std::span<int16_t> map) {
    const ProcInfo proc(procNr);
    const int32_t pc = facts.paramCount;
    const int32_t x = extensionCall && facts.extension ? 1 : 0;
    map[0] = 0;
    if (names.empty()) return;
    const int32_t last = std::min(pc - x - 1, static_cast<int32_t>(names.size()) - 1);
    int32_t position = x, supplied = x;
    for (int32_t d = 0; d <= last; ++d) {
        const std::u16string_view name = names[static_cast<size_t>(d)];
        if (!name.empty()) {
            const int32_t found = proc.FindParameter(Lower(name));
            if (found <= 0) {
                map[0] = -1;
                return;
            }
            position = found - Procs()[procNr].FirstParamNr + 1;
            map[static_cast<size_t>(position)] = static_cast<int16_t>(d);
            const int32_t param = ParamNr(procNr, position);
            if (param > 0 && !LocalIdents()[param].IsOptional && !LocalIdents()[param].IsParamArray)
                ++supplied;
        } else {
            ++position;
            if (position <= pc) map[static_cast<size_t>(position)] = static_cast<int16_t>(d);
            ++supplied;
        }
    }
    if (supplied < facts.required) map[0] = -1;
}

}  // namespace

std::vector<int16_t> MapArguments(int32_t procNr, const std::vector<std::u16string>& arguments,
                                  bool extensionCall) {
    std::vector<std::u16string_view> names(arguments.size());
    for (size_t d = 0; d < arguments.size(); ++d) {
        std::u16string_view value;
        SplitNamed(arguments[d], names[d], value);
    }
    const ProcedureFacts facts = FactsOf(ProcInfo(procNr));
    std::vector<int16_t> map(static_cast<size_t>(std::max(facts.paramCount, 0)) + 1, -1);
    MapNamedArguments(procNr, facts, names, extensionCall, map);
    return map;
}

namespace {

// The types of a selection's arguments, one for each: a kept type is viewed where the analysis
// keeps it, with its kept number (-1 when it is not known or nothing is kept); any other is the
// selection's own. It moves but is never copied: the views of its own types go with them.
struct TypedArguments {
    TypedArguments() = default;
    TypedArguments(TypedArguments&&) = default;
    TypedArguments& operator=(TypedArguments&&) = default;
    TypedArguments(const TypedArguments&) = delete;
    TypedArguments& operator=(const TypedArguments&) = delete;

    std::vector<const ArgumentType*> types;
    std::vector<int32_t> keptNumbers;
    std::vector<ArgumentType> own;  // has room for every argument before the first goes in

    size_t size() const { return types.size(); }
    const ArgumentType& operator[](size_t d) const { return *types[d]; }
};

// A parameter as the comparisons read it, taken once per selection: a call compares every pair
// of its candidates parameter by parameter.
struct ParamEntry {
    static inline const WidensToEntry kNoType{};
    int32_t nr = 0;
    const WidensToEntry* type = &kNoType;  // kept by the selection's WideningAnswers
    int32_t typeNr = -1;                   // its number there; -1 none
};

// The widening answers of one selection. The filter asks each argument's type against the same
// parameter types in many candidates, and the comparisons ask the same pairs of parameter types
// for many pairs of candidates: types written alike (the name as written, the same reference) get
// one number, and each ordered pair of numbers is answered once. A parameter's type is copied
// only the first time the selection meets it; an argument's type stays in the selection's list.
class WideningAnswers {
  public:
    explicit WideningAnswers(VBVersionCode version) : version_(version), kept_(ActiveKeptAnswers()) {}
    KeptAnswers* Kept() const { return kept_; }
    // Room for as many types as the selection may number.
    void Reserve(size_t types) {
        types_.reserve(types);
        if (kept_ != nullptr) keptNumbers_.reserve(types);
    }

    // The type ParameterType gives, and its number.
    const WidensToEntry& ParamType(int32_t localIdentNr, int32_t& number) {
        if (kept_ != nullptr) return Local(kept_->ParamTypeNumber(localIdentNr), number);
        return WithParameterType(localIdentNr,
                                 [this, &number](std::u16string_view name, int32_t refNr, TypeRefKind kind)
                                     -> const WidensToEntry& { return Keep(name, refNr, kind, number); });
    }
    // An argument's type, kept where it is (or among the analysis's kept types).
    int32_t Number(const WidensToEntry& type) {
        if (kept_ != nullptr) {
            int32_t number = -1;
            Local(kept_->Number(type.TypeName, type.RefNr, type.RefKind), number);
            return number;
        }
        const int32_t found = Find(type.TypeName, type.RefNr, type.RefKind);
        if (found >= 0) return found;
        types_.push_back(&type);
        return static_cast<int32_t>(types_.size()) - 1;
    }
    // After the last type is numbered: the answers are kept for the first kMaxTypes.
    void Seal() {
        sealed_ = std::min(types_.size(), kMaxTypes);
        answers_.assign(sealed_ * sealed_, -1);
        known_.assign(types_.size(), -1);
        lowered_.resize(types_.size());
        loweredMade_.assign(types_.size(), 0);
    }
    // Lower(NormalizeNetTypeName(name)) of the type of this number, worked out when first asked:
    // only the comparison of two candidates asks it.
    const std::u16string& LowerNormal(int32_t number) const {
        const auto at = static_cast<size_t>(number);
        if (loweredMade_[at] == 0) Types::LowerNormalNetTypeNameInto(types_[at]->TypeName, lowered_[at]);
        loweredMade_[at] = 1;
        return lowered_[at];
    }
    // Whether the widening of the type of this number can be judged, worked out when first asked.
    bool Known(int32_t number) const {
        int8_t& known = known_[static_cast<size_t>(number)];
        if (known < 0) {
            const bool answer = kept_ != nullptr
                                    ? kept_->Known(keptNumbers_[static_cast<size_t>(number)], version_)
                                    : IsKnownType(*types_[static_cast<size_t>(number)], version_);
            known = answer ? 1 : 0;
        }
        return known == 1;
    }

    bool WidensTo(const WidensToEntry& from, int32_t fromNr, const WidensToEntry& to, int32_t toNr) const {
        if (fromNr < 0 || toNr < 0) return WorkOut(from, to);
        if (static_cast<size_t>(fromNr) >= sealed_ || static_cast<size_t>(toNr) >= sealed_)
            return kept_ != nullptr ? KeptWidensTo(fromNr, toNr) : WorkOut(from, to);
        int8_t& answer = answers_[static_cast<size_t>(fromNr) * sealed_ + static_cast<size_t>(toNr)];
        if (answer < 0) answer = (kept_ != nullptr ? KeptWidensTo(fromNr, toNr) : WorkOut(from, to)) ? 1 : 0;
        return answer == 1;
    }

  private:
    static constexpr size_t kMaxTypes = 64;

    bool WorkOut(const WidensToEntry& from, const WidensToEntry& to) const {
        ++TheKeptAnswers().work.widenings;
        return Widening::WidensTo(from, to, version_, false);
    }
    bool KeptWidensTo(int32_t fromNr, int32_t toNr) const {
        return kept_->WidensTo(keptNumbers_[static_cast<size_t>(fromNr)],
                               keptNumbers_[static_cast<size_t>(toNr)], version_);
    }
    // The selection's number of the analysis's kept type.
    const WidensToEntry& Local(int32_t keptNr, int32_t& number) {
        for (size_t i = 0; i < keptNumbers_.size(); ++i)
            if (keptNumbers_[i] == keptNr) {
                number = static_cast<int32_t>(i);
                return *types_[i];
            }
        keptNumbers_.push_back(keptNr);
        types_.push_back(&kept_->types[static_cast<size_t>(keptNr)]);
        number = static_cast<int32_t>(types_.size()) - 1;
        return *types_.back();
    }
    int32_t Find(std::u16string_view name, int32_t refNr, TypeRefKind kind) const {
        for (size_t i = 0; i < types_.size(); ++i) {
            const WidensToEntry& known = *types_[i];
            if (known.RefNr == refNr && known.RefKind == kind && known.TypeName == name)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    const WidensToEntry& Keep(std::u16string_view name, int32_t refNr, TypeRefKind kind, int32_t& number) {
        number = Find(name, refNr, kind);
        if (number >= 0) return *types_[static_cast<size_t>(number)];
        own_.push_back(WidensToEntry{std::u16string(name), refNr, kind});
        types_.push_back(&own_.back());
        number = static_cast<int32_t>(types_.size()) - 1;
        return own_.back();
    }

    VBVersionCode version_;
    KeptAnswers* kept_;                 // the analysis's, while a scope lives
    std::vector<int32_t> keptNumbers_;  // with kept_: the kept number of each of types_
    std::list<WidensToEntry> own_;      // without kept_; stays in place, and empty takes no room
    std::vector<const WidensToEntry*> types_;
    size_t sealed_ = 0;
    mutable std::vector<int8_t> answers_;
    mutable std::vector<int8_t> known_;
    mutable std::vector<std::u16string> lowered_;
    mutable std::vector<uint8_t> loweredMade_;
};

// A candidate of one selection: its argument map and its parameters (entry k for parameter k),
// both in the selection's pools.
struct Candidate {
    ProcInfo info{0};
    ProcedureFacts facts;
    bool maps = false;  // the arguments map to the parameters
    std::span<const int16_t> map;
    std::span<const ParamEntry> params;
    uint64_t signature = 0;  // ProcModule::SignatureHash
};

// The maps and parameters of a selection's candidates, in two arrays made with room for all: an
// array of each for each candidate was two allocations per candidate and call.
struct CandidatePools {
    std::vector<int16_t> maps;
    std::vector<ParamEntry> params;
};

ParamEntry MakeParamEntry(int32_t paramNr, WideningAnswers& widening) {
    ParamEntry entry;
    entry.nr = paramNr;
    entry.type = &widening.ParamType(paramNr, entry.typeNr);
    return entry;
}

// The parameters are read only for a candidate whose arguments map. The pools have room for the
// candidate's entries: what is taken from them stays in place.
Candidate MakeCandidate(const ProcInfo& info, const ProcedureFacts& facts,
                        const std::vector<std::u16string_view>& names, bool extensionCall,
                        WideningAnswers& widening, CandidatePools& pools) {
    Candidate candidate;
    candidate.info = info;
    candidate.facts = facts;
    const size_t entries = static_cast<size_t>(std::max(facts.paramCount, 0)) + 1;
    const size_t mapAt = pools.maps.size();
    pools.maps.resize(mapAt + entries, -1);
    const std::span<int16_t> map(pools.maps.data() + mapAt, entries);
    MapNamedArguments(info.Nr(), facts, names, extensionCall, map);
    if (map[0] != 0) {
        pools.maps.resize(mapAt);
        return candidate;
    }
    candidate.maps = true;
    candidate.map = map;
    candidate.signature = SignatureHashOf(info.Nr(), widening.Kept());
    const size_t paramsAt = pools.params.size();
    pools.params.resize(paramsAt + entries);
    for (int32_t k = 1; k <= facts.paramCount; ++k)
        pools.params[paramsAt + static_cast<size_t>(k)] = MakeParamEntry(ParamNr(info.Nr(), k), widening);
    candidate.params = std::span<const ParamEntry>(pools.params.data() + paramsAt, entries);
    return candidate;
}

int CompareParams(const ParamEntry& a, const ParamEntry& b, std::u16string_view argumentText,
                  const ArgumentType& argumentType, VBVersionCode version, bool tryReverse,
                  const WideningAnswers& widening) {
    if (argumentType.Known) {
        const bool aEqual = Widening::TypeRefsEqual(*a.type, argumentType.Type);
        const bool bEqual = Widening::TypeRefsEqual(*b.type, argumentType.Type);
        if (aEqual && bEqual) return 0;
        if (aEqual) return 1;
        if (bEqual) return 2;
    }
    if (argumentText == u"0") {
        if (IsEnumType(*b.type) && Types::IsNumericType(widening.LowerNormal(a.typeNr), version)) return 1;
        if (tryReverse && IsEnumType(*a.type) &&
            Types::IsNumericType(widening.LowerNormal(b.typeNr), version))
            return 2;
    }
    if (widening.WidensTo(*a.type, a.typeNr, *b.type, b.typeNr)) return 1;
    // A signed type is better than the unsigned one of its size.
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 4> kSignedFirst = {{
        {u"byte", u"sbyte"},
        {u"short", u"ushort"},
        {u"integer", u"uinteger"},
        {u"long", u"ulong"},
    }};
    for (const auto& [better, worse] : kSignedFirst)
        if (widening.LowerNormal(a.typeNr) == better && widening.LowerNormal(b.typeNr) == worse) return 1;
    if (tryReverse && CompareParams(b, a, argumentText, ArgumentType{}, version, false, widening) == 1)
        return 2;
    return 0;
}

// Which candidates the argument types admit; with strict false a constant argument may also be
// passed by its value.
std::vector<size_t> FilterApplicable(const std::vector<Candidate>& candidates,
                                     const std::vector<std::u16string_view>& values,
                                     const TypedArguments& types, const std::vector<int32_t>& typeNrs,
                                     const WideningAnswers& widening, LocationKind locationKind,
                                     int32_t locationNr, bool strict, bool extensionCall) {
    std::vector<size_t> result;
    for (size_t c = 0; c < candidates.size(); ++c) {
        const Candidate& candidate = candidates[c];
        const std::span<const int16_t> map = candidate.map;
        bool applicable = true;
        const int32_t count =
            std::min<int32_t>(candidate.facts.callParamCount, static_cast<int32_t>(map.size()) - 1);
        for (int32_t k = 1; k <= count && applicable; ++k) {
            const ParamEntry& param = candidate.params[static_cast<size_t>(k)];
            const int16_t argument = map[static_cast<size_t>(k)];
            if (argument < 0) {
                const bool optional = param.nr > 0 && (LocalIdents()[param.nr].IsOptional ||
                                                       LocalIdents()[param.nr].IsParamArray);
                if (!optional && !(extensionCall && k == 1 && candidate.facts.extension)) applicable = false;
                continue;
            }
            const ArgumentType& t = types[static_cast<size_t>(argument)];
            if (!t.Known || param.nr <= 0) continue;
            const bool fits = !widening.Known(param.typeNr) ||
                              !widening.Known(typeNrs[static_cast<size_t>(argument)]) ||
                              widening.WidensTo(t.Type, typeNrs[static_cast<size_t>(argument)], *param.type,
                                                param.typeNr) ||
                              EqualsNoCase(t.Type.TypeName, u"object");
            if (fits) continue;
            if (strict || !Widening::ConstantFitsType(t.Type.TypeName, values[static_cast<size_t>(argument)],
                                                      locationKind, locationNr, *param.type))
                applicable = false;
        }
        if (applicable) result.push_back(c);
    }
    return result;
}

// Extension methods count only when no other candidate remains.
void DropExtensionMethods(const std::vector<Candidate>& candidates, std::vector<size_t>& chosen) {
    bool anyOther = false;
    for (const size_t c : chosen) anyOther |= !candidates[c].facts.extension;
    if (!anyOther) return;
    std::erase_if(chosen, [&](size_t c) { return candidates[c].facts.extension; });
}

// 1 P better, 2 Q better, 0 neither; the arguments go to the parameters by P's map.
int CompareCandidates(const Candidate& p, const Candidate& q, const std::vector<std::u16string_view>& values,
                      const TypedArguments& types, VBVersionCode version, const WideningAnswers& widening) {
    if (p.signature == q.signature && p.info.IsEqualSignature(q.info)) return 0;
    const int32_t count = p.facts.paramCount;
    if (count != q.facts.paramCount || count == 0) return 0;
    bool pBetter = false, qBetter = false;
    for (int32_t k = 1; k <= count && !(pBetter && qBetter); ++k) {
        const int16_t argument = static_cast<size_t>(k) < p.map.size() ? p.map[static_cast<size_t>(k)] : -1;
        const std::u16string_view text =
            argument >= 0 ? values[static_cast<size_t>(argument)] : std::u16string_view(u"");
        static const ArgumentType kNoArgument;
        const ArgumentType& type = argument >= 0 ? types[static_cast<size_t>(argument)] : kNoArgument;
        const int r = CompareParams(p.params[static_cast<size_t>(k)], q.params[static_cast<size_t>(k)], text,
                                    type, version, true, widening);
        if (r == 1) pBetter = true;
        if (r == 2) qBetter = true;
    }
    if (pBetter == qBetter) return 0;
    return pBetter ? 1 : 2;
}

}  // namespace

int CompareParamTypes(const WidensToEntry& a, const WidensToEntry& b, std::u16string_view argumentText,
                      const ArgumentType& argumentType, VBVersionCode version, bool tryReverse) {
    WideningAnswers widening(version);
    ParamEntry x, y;
    x.type = &a;
    y.type = &b;
    x.typeNr = widening.Number(a);
    y.typeNr = widening.Number(b);
    widening.Seal();
    return CompareParams(x, y, argumentText, argumentType, version, tryReverse, widening);
}

void PreferFewestParamArrayArguments(ProcInfos& candidates, int32_t argumentCount) {
    auto share = [argumentCount](const ProcInfo& c) {
        return c.HasParamArray() ? argumentCount - c.CallParamCount() + 1 : 0;
    };
    bool removed = true;
    while (removed && candidates.Count() >= 2) {
        removed = false;
        for (int32_t i = 1; i <= candidates.Count() && !removed; ++i) {
            for (int32_t j = i + 1; j <= candidates.Count() && !removed; ++j) {
                const ProcInfo a = candidates.Item(i), b = candidates.Item(j);
                const int32_t sa = share(a), sb = share(b);
                if (sa > sb || (sa == sb && a.HasParamArray() && !b.HasParamArray())) {
                    candidates.Remove(i);
                    removed = true;
                } else if (sb > sa || (sa == sb && b.HasParamArray() && !a.HasParamArray())) {
                    candidates.Remove(j);
                    removed = true;
                }
            }
        }
    }
}

namespace {

// The number in kept->maps of the selection's candidates, arguments' names and kind of call.
int32_t KeptMapNumber(KeptAnswers& kept, const ProcInfos& candidates,
                      const std::vector<std::u16string_view>& names, VBVersionCode version,
                      bool extensionCall) {
    std::u16string& key = kept.mapKeyRoom;
    key.clear();
    key.push_back(static_cast<char16_t>(version));
    key.push_back(extensionCall ? u'1' : u'0');
    AppendKeyNumber(key, candidates.Count());
    for (const ProcInfo& c : candidates) AppendKeyNumber(key, c.Nr());
    AppendKeyNumber(key, static_cast<int32_t>(names.size()));
    for (const std::u16string_view name : names) {
        AppendKeyNumber(key, static_cast<int32_t>(name.size()));
        key += name;
    }
    if (const auto found = kept.mapKeys.find(std::u16string_view(key)); found != kept.mapKeys.end())
        return found->second;
    const auto number = static_cast<int32_t>(kept.maps.size());
    kept.mapKeys.emplace(key, number);
    kept.maps.emplace_back();
    return number;
}

// The key of a choice among the candidates of a kept map: the arguments' kept type numbers (or
// none) and whether each is written 0, what the strict pass and the comparisons read of them.
std::u16string KeptChoiceKey(int32_t mapNumber, const TypedArguments& types,
                             const std::vector<std::u16string_view>& values) {
    std::u16string key;
    key.reserve(2 + 3 * types.size());
    AppendKeyNumber(key, mapNumber);
    for (size_t d = 0; d < types.size(); ++d) {
        AppendKeyNumber(key, types.keptNumbers[d]);
        key.push_back(values[d] == u"0" ? u'0' : u'.');
    }
    return key;
}

// Whether an argument's type is the same on every line of a place: a literal's type name or a
// name of dotted words ("System.Drawing.FontStyle.Bold"). A line of a procedure sees only the
// parameters and locals declared above it, the lambda parameters of its own, and the procedure
// by its name on its declaration line, and those only by the first word of a name; a first word
// that names none of them looks past the procedure, at what the walk does not change (nor does
// it add a local).
bool SameOnEveryLine(std::u16string_view text, LocationKind locationKind, int32_t locationNr) {
    bool wordStart = true;
    for (const char16_t c : text) {
        if (c == u'.' && !wordStart) {
            wordStart = true;
            continue;
        }
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
        wordStart = false;
    }
    if (wordStart) return false;  // empty, or ends with a dot
    if (locationKind != LocationKind::Procedure) return true;
    if (!Procs().IsValid(locationNr)) return false;
    const std::u16string_view first = text.substr(0, text.find(u'.'));
    const ProcRecord& proc = Procs()[locationNr];
    if (CaseFold::EqualsNoCase(proc.Name, first)) return false;
    const IdentTable& locals = LocalIdents();
    const auto names = [&](int32_t from, int32_t to) {
        for (int32_t n = std::max(from, 1); n <= to && locals.IsValid(n); ++n)
            if (CaseFold::EqualsNoCase(locals[n].Name, first)) return true;
        return false;
    };
    return !names(proc.FirstParamNr, proc.LastParamNr) && !names(proc.FirstLocalNr, proc.LastLocalNr);
}

TypedArguments ArgumentTypes(const std::vector<std::u16string_view>& values, LocationKind locationKind,
                             int32_t locationNr, int32_t lineNr, KeptAnswers* kept) {
    // The kinds of key: an argument as written, a literal's type name, a dotted name.
    constexpr char16_t kWritten = 0, kLiteral = 1, kDotted = 2;
    TypedArguments typed;
    typed.types.reserve(values.size());
    typed.keptNumbers.reserve(values.size());
    auto take = [&](const KeptArgumentType& type) {
        typed.types.push_back(&type.type);
        typed.keptNumbers.push_back(type.number);
    };
    auto keep = [&](const AskedPlacedText& key, const KeptArgumentType& type) -> const KeptArgumentType& {
        return kept->argumentTypes
            .emplace(KeptPlacedText{std::u16string(key.text), key.kind, key.locationKind, key.locationNr},
                     type)
            .first->second;
    };
    for (const std::u16string_view value : values) {
        // An argument typed at the place before without regard to its line has that type again
        // (its literal's type comes from its text alone).
        const AskedPlacedText written{value, kWritten, locationKind, locationNr};
        if (kept != nullptr) {
            if (const auto found = kept->argumentTypes.find(written); found != kept->argumentTypes.end()) {
                take(found->second);
                continue;
            }
        }
        Phase2Resolver resolver;
        resolver.Init_Location(locationKind, locationNr, lineNr);
        const std::u16string literal = resolver.LiteralType(value);
        const std::u16string_view text = literal.empty() ? value : std::u16string_view(literal);
        const bool keepTyped = kept != nullptr && SameOnEveryLine(text, locationKind, locationNr);
        const AskedPlacedText key{text, literal.empty() ? kDotted : kLiteral, locationKind, locationNr};
        if (keepTyped) {
            if (const auto found = kept->argumentTypes.find(key); found != kept->argumentTypes.end()) {
                take(keep(written, found->second));
                continue;
            }
        }
        KeptArgumentType type;
        // Most arguments are a parameter or local: its record gives its type, as the walk over
        // the text would.
        if (literal.empty()
                ? resolver.ResolveLocalNameDatatype(value) || resolver.ResolveExpressionDatatype(value)
                : resolver.ResolveLiteralDatatype(literal)) {
            type.type.Known = true;
            type.type.Type = resolver.Type();
            if (kept != nullptr)
                type.number =
                    kept->Number(type.type.Type.TypeName, type.type.Type.RefNr, type.type.Type.RefKind);
        }
        if (keepTyped) {
            keep(key, type);
            take(keep(written, type));
            continue;
        }
        if (typed.own.empty()) typed.own.reserve(values.size());
        typed.own.push_back(std::move(type.type));
        typed.types.push_back(&typed.own.back());
        typed.keptNumbers.push_back(type.number);
    }
    return typed;
}

ProcInfos InfosOf(const std::vector<int32_t>& procNrs) {
    ProcInfos result;
    for (const int32_t p : procNrs) result.Add(p);
    return result;
}

}  // namespace

ProcInfos SelectOverloads(const ProcInfos& candidates, std::u16string_view argumentList,
                          LocationKind locationKind, int32_t locationNr, int32_t lineNr,
                          VBVersionCode version, bool extensionCall) {
    if (candidates.Count() < 2) return candidates;
    // The arguments are views of one copy: the caller's text may be a view of a line that the
    // typing of the arguments reads lines into.
    const std::u16string argumentText(argumentList);
    const std::vector<std::u16string_view> arguments = CodeScan::ArgumentViews(argumentText);
    std::vector<std::u16string_view> names(arguments.size()), values(arguments.size());
    for (size_t d = 0; d < arguments.size(); ++d) SplitNamed(arguments[d], names[d], values[d]);
    // While the answers are kept, a selection of the same candidates with the same names and
    // argument types is answered as the first.
    KeptAnswers* const kept = ActiveKeptAnswers();
    const int32_t mapNumber =
        kept != nullptr ? KeptMapNumber(*kept, candidates, names, version, extensionCall) : -1;
    std::optional<TypedArguments> types;
    std::u16string choiceKey;
    if (kept != nullptr && kept->maps[static_cast<size_t>(mapNumber)]) {
        const std::vector<int32_t>& positions = *kept->maps[static_cast<size_t>(mapNumber)];
        if (positions.size() < 2) {
            ++kept->work.keptSelections;
            ProcInfos result;
            for (const int32_t at : positions) result.Add(candidates.Item(at));
            return result;
        }
        types = ArgumentTypes(values, locationKind, locationNr, lineNr, kept);
        choiceKey = KeptChoiceKey(mapNumber, *types, values);
        if (const auto found = kept->choices.find(choiceKey); found != kept->choices.end()) {
            ++kept->work.keptSelections;
            return InfosOf(found->second);
        }
    }
    WideningAnswers widening(version);
    std::vector<ProcedureFacts> facts;
    facts.reserve(static_cast<size_t>(candidates.Count()));
    size_t room = 0;
    for (const ProcInfo& c : candidates) {
        facts.push_back(KeptFactsOf(c, widening.Kept()));
        room += static_cast<size_t>(std::max(facts.back().paramCount, 0)) + 1;
    }
    widening.Reserve(room + values.size());
    CandidatePools pools;
    pools.maps.reserve(room);
    pools.params.reserve(room);
    std::vector<Candidate> mappable;
    mappable.reserve(static_cast<size_t>(candidates.Count()));
    std::vector<int32_t> positions;
    size_t index = 0;
    for (const ProcInfo& c : candidates) {
        const Candidate candidate = MakeCandidate(c, facts[index++], names, extensionCall, widening, pools);
        if (!candidate.maps) continue;
        mappable.push_back(candidate);
        positions.push_back(static_cast<int32_t>(index));
    }
    if (kept != nullptr) kept->maps[static_cast<size_t>(mapNumber)] = positions;
    // One candidate or none: every step below would hand it back as it stands.
    if (mappable.size() < 2) {
        ProcInfos result;
        for (const Candidate& c : mappable) result.Add(c.info);
        return result;
    }
    if (!types) types = ArgumentTypes(values, locationKind, locationNr, lineNr, kept);
    std::vector<int32_t> typeNrs(types->size(), -1);
    for (size_t d = 0; d < types->size(); ++d)
        if ((*types)[d].Known) typeNrs[d] = widening.Number((*types)[d].Type);
    widening.Seal();
    std::vector<size_t> chosen = FilterApplicable(mappable, values, *types, typeNrs, widening, locationKind,
                                                  locationNr, true, extensionCall);
    const bool strictAdmits = !chosen.empty();
    if (chosen.empty())
        chosen = FilterApplicable(mappable, values, *types, typeNrs, widening, locationKind, locationNr,
                                  false, extensionCall);
    if (chosen.empty())
        for (size_t c = 0; c < mappable.size(); ++c) chosen.push_back(c);
    DropExtensionMethods(mappable, chosen);
    // A pair's answer does not change when another candidate goes: each is worked out once.
    const size_t n = mappable.size();
    std::vector<int8_t> answers(n * n, -1);
    auto compare = [&](size_t p, size_t q) {
        int8_t& answer = answers[p * n + q];
        if (answer < 0)
            answer = static_cast<int8_t>(
                CompareCandidates(mappable[p], mappable[q], values, *types, version, widening));
        return answer;
    };
    bool removed = true;
    while (removed) {
        removed = false;
        for (size_t i = 0; i + 1 < chosen.size() && !removed; ++i) {
            for (size_t e = i + 1; e < chosen.size() && !removed; ++e) {
                const int r = compare(chosen[i], chosen[e]);
                if (r == 1) {
                    chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(e));
                    removed = true;
                } else if (r == 2) {
                    chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(i));
                    removed = true;
                }
            }
        }
    }
    ProcInfos result;
    for (const size_t c : chosen) result.Add(mappable[c].info);
    PreferFewestParamArrayArguments(result, static_cast<int32_t>(arguments.size()));
    if (kept != nullptr && strictAdmits) {
        if (choiceKey.empty()) choiceKey = KeptChoiceKey(mapNumber, *types, values);
        std::vector<int32_t> procNrs;
        procNrs.reserve(static_cast<size_t>(result.Count()));
        for (const ProcInfo& c : result) procNrs.push_back(c.Nr());
        kept->choices.emplace(std::move(choiceKey), std::move(procNrs));
    }
    return result;
}

}  // namespace codrovan::Overloads
