#include "phase2/semantics/Overloads.h"

#include <algorithm>
#include <array>
#include <utility>

#include "phase2/semantics/Phase2Resolver.h"
#include "phase2/semantics/Scope.h"
#include "phase2/semantics/TypeInference.h"
#include "phase2/semantics/Widening.h"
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

void RemoveValue(std::vector<int32_t>& list, int32_t value) {
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

}  // namespace

WidensToEntry ParameterType(int32_t localIdentNr) {
    WidensToEntry type;
    if (!LocalIdents().IsValid(localIdentNr)) return type;
    const IdentRecord& param = LocalIdents()[localIdentNr];
    type.TypeName =
        !param.TypeName.empty() ? param.TypeName : TypeInference::GetIdentTypeName(localIdentNr, true);
    type.RefKind = static_cast<TypeRefKind>(param.TypeRefKind);
    type.RefNr = param.TypeRefNr;
    return type;
}

std::vector<int32_t> FindOverloadedProcedures(int32_t accessingVBModuleNr, std::u16string_view name,
                                              int32_t logModuleNr, int32_t callArgs, int32_t propertyKind,
                                              int32_t signatureProcNr) {
    std::vector<int32_t> result;
    if (!LogModules().IsValid(logModuleNr)) return result;
    const std::u16string lower = Lower(name);
    const std::optional<ProcInfo> first = LogModInfo(logModuleNr).FindProcedureByName(lower);
    if (!first) return result;
    const std::u16string& modifiers = Procs()[first->Nr()].Modifiers;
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
    for (const int32_t p : LogModules()[logModuleNr].ProcList) {
        if (!Procs().IsValid(p)) continue;
        const ProcRecord& proc = Procs()[p];
        if (proc.Role == ProcRole::SharedConstructor || !EqualsNoCase(proc.Name, lower) ||
            proc.PartialImplementorNr > 0)
            continue;
        if (!Scope::IsAccessibleFrom(proc.VBModuleNr, accessingVBModuleNr, proc.Scope, 0, 0)) continue;
        const bool fits = signatureProcNr <= 0 ? ProcInfo(p).FitsUse(callArgs, propertyKind)
                                               : ProcModule::HasSameSignature(p, signatureProcNr, false);
        if (fits) result.push_back(p);
    }
    // A base procedure disappears behind a procedure of the same signature declared later.
    for (int32_t x = 0; x + 1 < static_cast<int32_t>(result.size()); ++x) {
        for (size_t y = static_cast<size_t>(x) + 1; y < result.size(); ++y) {
            const int32_t at = result[static_cast<size_t>(x)];
            if (at != result[y] && ProcModule::HasSameSignature(at, result[y], false)) {
                RemoveValue(result, at);
                --x;
                break;
            }
        }
    }
    return result;
}

std::vector<int16_t> MapArguments(int32_t procNr, const std::vector<std::u16string>& arguments,
                                  bool extensionCall) {
    const ProcInfo proc(procNr);
    const int32_t pc = proc.ParamCount();
    const int32_t x = extensionCall && proc.IsExtensionMethod() ? 1 : 0;
    std::vector<int16_t> map(static_cast<size_t>(pc) + 1, -1);
    map[0] = 0;
    if (arguments.empty()) return map;
    const int32_t last = std::min(pc - x - 1, static_cast<int32_t>(arguments.size()) - 1);
    int32_t position = x, supplied = x;
    for (int32_t d = 0; d <= last; ++d) {
        std::u16string_view name, value;
        SplitNamed(arguments[static_cast<size_t>(d)], name, value);
        if (!name.empty()) {
            const int32_t found = proc.FindParameter(Lower(name));
            if (found <= 0) {
                map[0] = -1;
                return map;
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
    if (supplied < proc.CallParamsRequired(false)) map[0] = -1;
    return map;
}

ProcInfos FilterApplicable(const ProcInfos& candidates, const std::vector<std::u16string>& arguments,
                           const std::vector<std::u16string>& values, const std::vector<ArgumentType>& types,
                           LocationKind locationKind, int32_t locationNr, bool strict, VBVersionCode version,
                           bool extensionCall) {
    ProcInfos result;
    for (const ProcInfo& candidate : candidates) {
        const std::vector<int16_t> map = MapArguments(candidate.Nr(), arguments, extensionCall);
        bool applicable = true;
        const int32_t count =
            std::min<int32_t>(candidate.CallParamCount(), static_cast<int32_t>(map.size()) - 1);
        for (int32_t k = 1; k <= count && applicable; ++k) {
            const int32_t param = ParamNr(candidate.Nr(), k);
            const int16_t argument = map[static_cast<size_t>(k)];
            if (argument < 0) {
                const bool optional =
                    param > 0 && (LocalIdents()[param].IsOptional || LocalIdents()[param].IsParamArray);
                if (!optional && !(extensionCall && k == 1 && candidate.IsExtensionMethod()))
                    applicable = false;
                continue;
            }
            const ArgumentType& t = types[static_cast<size_t>(argument)];
            if (!t.Known || param <= 0) continue;
            const WidensToEntry r = ParameterType(param);
            const bool fits = !IsKnownType(r, version) || !IsKnownType(t.Type, version) ||
                              Widening::WidensTo(t.Type, r, version, false) ||
                              EqualsNoCase(t.Type.TypeName, u"object");
            if (fits) continue;
            if (strict || !Widening::ConstantFitsType(t.Type.TypeName, values[static_cast<size_t>(argument)],
                                                      locationKind, locationNr, r))
                applicable = false;
        }
        if (applicable) result.Add(candidate);
    }
    return result;
}

void DropExtensionMethods(ProcInfos& candidates) {
    bool anyOther = false;
    for (const ProcInfo& c : candidates) anyOther |= !c.IsExtensionMethod();
    if (!anyOther) return;
    for (int32_t i = candidates.Count(); i >= 1; --i)
        if (candidates.Item(i).IsExtensionMethod()) candidates.Remove(i);
}

int CompareParamTypes(const WidensToEntry& a, const WidensToEntry& b, std::u16string_view argumentText,
                      const ArgumentType& argumentType, VBVersionCode version, bool tryReverse) {
    if (argumentType.Known) {
        const bool aEqual = Widening::TypeRefsEqual(a, argumentType.Type);
        const bool bEqual = Widening::TypeRefsEqual(b, argumentType.Type);
        if (aEqual && bEqual) return 0;
        if (aEqual) return 1;
        if (bEqual) return 2;
    }
    if (argumentText == u"0") {
        if (IsEnumType(b) && Types::IsNumericType(Lower(Types::NormalizeNetTypeName(a.TypeName)), version))
            return 1;
        if (tryReverse && IsEnumType(a) &&
            Types::IsNumericType(Lower(Types::NormalizeNetTypeName(b.TypeName)), version))
            return 2;
    }
    if (Widening::WidensTo(a, b, version, false)) return 1;
    // A signed type is better than the unsigned one of its size.
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 4> kSignedFirst = {{
        {u"byte", u"sbyte"},
        {u"short", u"ushort"},
        {u"integer", u"uinteger"},
        {u"long", u"ulong"},
    }};
    // Buffers that keep their room; the call below for the other order comes after their last use.
    thread_local std::u16string na, nb;
    Types::LowerNormalNetTypeNameInto(a.TypeName, na);
    Types::LowerNormalNetTypeNameInto(b.TypeName, nb);
    for (const auto& [better, worse] : kSignedFirst)
        if (na == better && nb == worse) return 1;
    if (tryReverse && CompareParamTypes(b, a, argumentText, ArgumentType{}, version, false) == 1) return 2;
    return 0;
}

int CompareCandidates(int32_t p, int32_t q, const std::vector<int16_t>& pMap,
                      const std::vector<std::u16string>& values, const std::vector<ArgumentType>& types,
                      VBVersionCode version) {
    const ProcInfo pi(p), qi(q);
    if (pi.IsEqualSignature(qi)) return 0;
    const int32_t count = pi.ParamCount();
    if (count != qi.ParamCount() || count == 0) return 0;
    bool pBetter = false, qBetter = false;
    for (int32_t k = 1; k <= count && !(pBetter && qBetter); ++k) {
        const int16_t argument = static_cast<size_t>(k) < pMap.size() ? pMap[static_cast<size_t>(k)] : -1;
        const std::u16string_view text =
            argument >= 0 ? std::u16string_view(values[static_cast<size_t>(argument)]) : u"";
        static const ArgumentType kNoArgument;
        const ArgumentType& type = argument >= 0 ? types[static_cast<size_t>(argument)] : kNoArgument;
        const int r = CompareParamTypes(ParameterType(ParamNr(p, k)), ParameterType(ParamNr(q, k)), text,
                                        type, version, true);
        if (r == 1) pBetter = true;
        if (r == 2) qBetter = true;
    }
    if (pBetter == qBetter) return 0;
    return pBetter ? 1 : 2;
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

ProcInfos SelectOverloads(const ProcInfos& candidates, std::u16string_view argumentList,
                          LocationKind locationKind, int32_t locationNr, int32_t lineNr,
                          VBVersionCode version, bool extensionCall) {
    if (candidates.Count() < 2) return candidates;
    const std::vector<std::u16string> arguments = CodeScan::ParseArgumentList(argumentList);
    ProcInfos mappable;
    for (const ProcInfo& c : candidates)
        if (MapArguments(c.Nr(), arguments, extensionCall)[0] == 0) mappable.Add(c);
    std::vector<std::u16string> values;
    std::vector<ArgumentType> types;
    for (const std::u16string& argument : arguments) {
        std::u16string_view name, value;
        SplitNamed(argument, name, value);
        values.emplace_back(value);
        Phase2Resolver resolver;
        resolver.Init_Location(locationKind, locationNr, lineNr);
        ArgumentType type;
        if (resolver.ResolveExpressionDatatypeEx(value)) {
            type.Known = true;
            type.Type = resolver.Type();
        }
        types.push_back(std::move(type));
    }
    ProcInfos result = FilterApplicable(mappable, arguments, values, types, locationKind, locationNr, true,
                                        version, extensionCall);
    if (result.Empty())
        result = FilterApplicable(mappable, arguments, values, types, locationKind, locationNr, false,
                                  version, extensionCall);
    if (result.Empty()) result = mappable;
    DropExtensionMethods(result);
    bool removed = true;
    while (removed) {
        removed = false;
        for (int32_t i = 1; i < result.Count() && !removed; ++i) {
            const std::vector<int16_t> map = MapArguments(result.Item(i).Nr(), arguments, extensionCall);
            for (int32_t e = i + 1; e <= result.Count() && !removed; ++e) {
                const int r =
                    CompareCandidates(result.Item(i).Nr(), result.Item(e).Nr(), map, values, types, version);
                if (r == 1) {
                    result.Remove(e);
                    removed = true;
                } else if (r == 2) {
                    result.Remove(i);
                    removed = true;
                }
            }
        }
    }
    PreferFewestParamArrayArguments(result, static_cast<int32_t>(arguments.size()));
    return result;
}

}  // namespace codrovan::Overloads
