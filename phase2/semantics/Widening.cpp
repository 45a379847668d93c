/*
 * Decides whether a value of one VB type widens to another, and from that which of several types
 * dominates and whether a constant fits a parameter. WidensTo works on types with their record
 * references: it tries arrays, equal records, nullable types, Enums and a module's WidensTo list,
 * then hands the bare names to WidensByName. That function normalises the names and follows the
 * chain of intrinsic types, precomputed in Reached. CompareWidening, DominantOfTwo and
 * DominantType ask WidensTo in both directions. Nested WidensTo calls share a depth counter for
 * each thread, and the name buffers are kept for each thread too.
 */
#include "phase2/semantics/Widening.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/Decimal.h"
#include "tables/language/IConstant.h"
#include "tables/language/ParseNum.h"
#include "tables/language/Variant.h"
#include "vbruntime/TextView.h"

namespace codrovan::Widening {
namespace {

using TextView::EqualsNoCase;

// Counts the WidensTo calls open on this thread. At kMaxNestedCalls the answer is false, so types
// that lead back to each other end as "does not widen".
thread_local int nestedCalls = 0;

// WidensTo returns in many places and calls code that may throw; the destructor lowers the counter
// on every way out. Copying is deleted because a copy would lower it a second time.
struct DepthGuard {
    DepthGuard() { ++nestedCalls; }
    ~DepthGuard() { --nestedCalls; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool IsEnumRecord(const WidensToEntry& entry) {
    // The number is checked before it is used as an index, so an entry known by name only is
    // simply no Enum.
    return entry.RefKind == TypeRefKind::Struct && Structs().IsValid(entry.RefNr) &&
           Structs()[entry.RefNr].Kind == StructKind::Enum;
}

std::u16string LowerNormal(std::u16string_view name) {
    std::u16string out;
    Types::LowerNormalNetTypeNameInto(name, out);
    return out;
}

// count tells how many of the two targets are filled; the other is an empty name, which must not
// be followed.
struct Step {
    std::u16string_view from;
    std::array<std::u16string_view, 2> to;
    size_t count;
};

// The intrinsic widening chain, one step from each name; every name but Object (and no name)
// goes on to Object.
constexpr std::array<Step, 12> kSteps = {{
    {u"byte", {u"short", u"ushort"}, 2},
    {u"ushort", {u"integer", u"uinteger"}, 2},
    {u"uinteger", {u"long", u"ulong"}, 2},
    {u"sbyte", {u"short"}, 1},
    {u"short", {u"integer"}, 1},
    {u"integer", {u"long"}, 1},
    {u"long", {u"decimal"}, 1},
    {u"ulong", {u"decimal"}, 1},
    {u"decimal", {u"single"}, 1},
    {u"single", {u"double"}, 1},
    {u"char", {u"string"}, 1},
    {u"char()", {u"string"}, 1},
}};

constexpr size_t kNoStep = kSteps.size();

// Gives kNoStep for a name that starts no row, such as Double, String or a class. Successors then
// sends it straight to Object.
size_t StepOf(std::u16string_view lower) {
    for (size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i].from == lower) return i;
    return kNoStep;
}

std::span<const std::u16string_view> Successors(std::u16string_view lower) {
    // Static, because the returned span only points to the names and must outlive the call.
    static constexpr std::array<std::u16string_view, 1> kObject = {u"object"};
    if (const size_t step = StepOf(lower); step != kNoStep)
        return {kSteps[step].to.data(), kSteps[step].count};
    if (lower == u"object" || lower.empty()) return {};
    return kObject;
}

// The names the chain reaches from each name of the table, the name itself left out, each once:
// the walk from Byte meets Integer by two roads and everything above it by more.
const std::array<std::vector<std::u16string_view>, kSteps.size()>& Reached() {
    static const auto table = [] {
        std::array<std::vector<std::u16string_view>, kSteps.size()> reached;
        for (size_t i = 0; i < kSteps.size(); ++i) {
            // The walk starts from the direct successors and takes the last open name each time.
            // For Integer it collects Long, Decimal, Single, Double and Object. It ends because
            // the chain has no way back and a name already collected is skipped.
            std::vector<std::u16string_view> open(Successors(kSteps[i].from).begin(),
                                                  Successors(kSteps[i].from).end());
            while (!open.empty()) {
                const std::u16string_view name = open.back();
                open.pop_back();
                if (std::find(reached[i].begin(), reached[i].end(), name) != reached[i].end()) continue;
                reached[i].push_back(name);
                for (const std::u16string_view next : Successors(name)) open.push_back(next);
            }
        }
        return reached;
    }();
    return table;
}

}  // namespace

bool WidensTo(const WidensToEntry& from, const WidensToEntry& to, VBVersionCode version,
              bool skipModuleList) {
    if (nestedCalls >= kMaxNestedCalls) return false;
    const DepthGuard guard;
    if (EqualsNoCase(from.TypeName, to.TypeName)) return true;

    bool widens;
    // A failed array test is not the final answer: the names are still compared at the end, which
    // is how Integer() widens to Object and Char() to String.
    if (!ArrayTypes::GetArraySuffix(from.TypeName, static_cast<int32_t>(version)).empty()) {
        widens = ArrayWidensTo(from, to, version);
    } else {
        // One record may be written in different ways, so the record decides, not the name. The
        // nullable marks must agree as well, because T? does not widen to T.
        widens = from.RefNr != 0 && from.RefNr == to.RefNr && from.RefKind != TypeRefKind::ByName &&
                 from.RefKind == to.RefKind &&
                 Types::IsNullableType(from.TypeName, version) == Types::IsNullableType(to.TypeName, version);
    }
    if (widens) return true;

    if (Types::IsNullableType(to.TypeName, version)) {
        // T widens to T?, and T? to U? when T widens to U.
        if (EqualsNoCase(from.TypeName, Types::RemoveNullableMark(to.TypeName, version))) return true;
        // With the mark on both sides only the inner types count, and the answer is final. A plain
        // T to a U? goes on, and the name comparison ignores the target's mark: Short reaches
        // Integer, which matches Integer?.
        if (Types::IsNullableType(from.TypeName, version))
            return WidensTo(WithoutNullable(from, version), WithoutNullable(to, version), version, false);
    }
    if (!skipModuleList) {
        // An Enum widens as its underlying type does, so one declared As Byte also widens to
        // Integer.
        if (IsEnumRecord(from))
            return WidensTo(WidensToEntry{StructMod::GetUnderlyingType(from.RefNr)}, to, version, false);
        if (from.RefKind == TypeRefKind::LogModule && LogModules().IsValid(from.RefNr)) {
            // By index: the list is read while nested calls look at other modules' lists.
            for (size_t i = 0; i < LogModules()[from.RefNr].WidensTo.size(); ++i) {
                const WidensToEntry entry = LogModules()[from.RefNr].WidensTo[i];
                // The nested call is told to skip the module list, so the entry's own list is not
                // opened. A base of a base counts only where this list names it.
                if (WidensTo(entry, to, version, true)) return true;
            }
        }
    }
    return WidensByName(from.TypeName, to.TypeName, version);
}

namespace {

// g with its first "?" taken out is f.
bool EqualsWithoutMark(std::u16string_view f, std::u16string_view g) {
    // With f "integer" and g "integer?" the mark is at 7, the sizes are 7 and 8, and the parts
    // before and after it agree. Without a mark in g this is plain equality.
    const size_t mark = g.find(u'?');
    if (mark == std::u16string_view::npos) return f == g;
    return f.size() + 1 == g.size() && f.substr(0, mark) == g.substr(0, mark) &&
           f.substr(mark) == g.substr(mark + 1);
}

// WidensByName of two lowered normal names. The chain's names are their own lowered normal
// names; the target is normalised again at each step, which changes it only when it had two
// "System." prefixes, or one before a mapped name (targetNormal false).
bool WidensLowered(std::u16string_view f, std::u16string_view g, bool targetNormal, VBVersionCode version) {
    if (f == g) return true;
    const bool nullable = Types::IsNullableType(g, version);
    if (nullable) {
        if (EqualsWithoutMark(f, g)) return true;
    } else if (f == u"nothing") {
        return true;
    }
    if (targetNormal) {
        // A normal target stays as it is along the chain: the answer is whether any name the
        // chain reaches is the target, or its type without the mark.
        auto matches = [&](std::u16string_view name) {
            return name == g || (nullable && EqualsWithoutMark(name, g));
        };
        const size_t step = StepOf(f);
        // A name outside the table can reach only Object. Object itself and an empty name reach
        // nothing.
        if (step == kNoStep) return f != u"object" && !f.empty() && matches(u"object");
        for (const std::u16string_view name : Reached()[step])
            if (matches(name)) return true;
        return false;
    }
    const std::span<const std::u16string_view> successors = Successors(f);
    if (successors.empty()) return false;
    // Each level of the recursion moves one step up the chain, so it ends at Object at the latest,
    // where there is no successor. As soon as the renewed target is normal, the table above gives
    // the answer.
    const std::u16string again = LowerNormal(g);
    const bool againNormal = Types::IsNormalNetTypeName(again);
    for (std::u16string_view next : successors)
        if (next == g || WidensLowered(next, again, againNormal, version)) return true;
    return false;
}

}  // namespace

bool WidensByName(std::u16string_view from, std::u16string_view to, VBVersionCode version) {
    if (from == to) return true;
    // Every overload comparison asks this several times: the normal names go to buffers that keep
    // their room, which only this call writes (the chain below reads them).
    thread_local std::u16string f, g;
    Types::LowerNormalNetTypeNameInto(from, f);
    Types::LowerNormalNetTypeNameInto(to, g);
    return WidensLowered(f, g, Types::IsNormalNetTypeName(g), version);
}

bool ArrayWidensTo(const WidensToEntry& from, const WidensToEntry& to, VBVersionCode version) {
    const int32_t v = static_cast<int32_t>(version);
    const std::u16string rankFrom = ArrayTypes::GetRankSuffix(ArrayTypes::GetArraySuffix(from.TypeName, v));
    const std::u16string rankTo = ArrayTypes::GetRankSuffix(ArrayTypes::GetArraySuffix(to.TypeName, v));
    // A target that is no array has an empty rank and fails here, as do arrays of different rank.
    if (rankFrom.empty() || rankTo.empty() || rankFrom != rankTo) return false;
    const std::u16string elementFrom = ArrayTypes::StripArraySuffix(from.TypeName, v);
    const std::u16string elementTo = ArrayTypes::StripArraySuffix(to.TypeName, v);
    IViewServices& types = ViewServices::Get();
    const Objectness objectnessFrom =
        types.GetObjectness(from.RefKind, from.RefNr, TextView::Lower(elementFrom), version);
    // Arrays of values do not widen by their elements: Integer() does not widen to Long(),
    // although Integer widens to Long. The one exception is an Enum array to an array of its
    // underlying type.
    if (objectnessFrom == Objectness::Value)
        return IsEnumRecord(from) &&
               Types::TypeNamesEqual(StructMod::GetUnderlyingType(from.RefNr), elementTo);
    if (objectnessFrom == Objectness::ObjectReference &&
        types.GetObjectness(to.RefKind, to.RefNr, TextView::Lower(elementTo), version) ==
            Objectness::ObjectReference)
        return WidensTo(WidensToEntry{elementFrom, from.RefNr, from.RefKind},
                        WidensToEntry{elementTo, to.RefNr, to.RefKind}, version, false);
    return false;
}

bool TypeRefsEqual(const WidensToEntry& a, const WidensToEntry& b) {
    // Names are compared only when neither side has a record. A type with a record never equals
    // one without, even under the same name.
    if (a.RefNr == 0 && b.RefNr == 0) return Types::TypeNamesEqual(a.TypeName, b.TypeName);
    return a.RefNr == b.RefNr && a.RefKind == b.RefKind;
}

WidensToEntry WithoutNullable(const WidensToEntry& entry, VBVersionCode version) {
    // Only the name changes; the record reference stays, so the inner type is still found as a
    // class, structure or Enum.
    WidensToEntry result = entry;
    result.TypeName = Types::RemoveNullableMark(entry.TypeName, version);
    return result;
}

// Returns 1 when a dominates or both are equal, 2 when b does, and 0 when neither does. Integer
// against Long gives 2, because Integer widens to Long and not the other way round.
int CompareWidening(const WidensToEntry& a, const WidensToEntry& b, VBVersionCode version) {
    if (TypeRefsEqual(a, b)) return 1;
    const bool ab = WidensTo(a, b, version, false);
    const bool ba = WidensTo(b, a, version, false);
    if (ab == ba) return 0;
    return ab ? 2 : 1;
}

std::optional<WidensToEntry> DominantOfTwo(const WidensToEntry& a, const WidensToEntry& b,
                                           VBVersionCode version) {
    if (TypeRefsEqual(a, b)) return a;
    const bool ab = WidensTo(a, b, version, false);
    const bool ba = WidensTo(b, a, version, false);
    // Both or neither: there is no wider one. Integer and String end here, as no chain leads from
    // one to the other.
    if (ab == ba) return std::nullopt;
    return ab ? b : a;
}

std::optional<WidensToEntry> DominantType(const std::vector<WidensToEntry>& types, VBVersionCode version) {
    if (types.empty()) return std::nullopt;
    std::vector<bool> eliminated(types.size(), false);
    size_t eliminations = 0;
    // Each pass compares the types still standing and drops the narrower of a pair. For Byte,
    // Long, Integer, Long removes Byte and then Integer. A pass that changes something removes at
    // least one type, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t j = 0; j + 1 < types.size(); ++j) {
            if (eliminated[j]) continue;
            for (size_t k = j + 1; k < types.size(); ++k) {
                if (eliminated[k]) continue;
                const int dominant = CompareWidening(types[j], types[k], version);
                if (dominant == 1) {
                    eliminated[k] = true;
                } else if (dominant == 2) {
                    eliminated[j] = true;
                } else {
                    continue;
                }
                ++eliminations;
                changed = true;
                // Type j is out, so it must not remove others or be counted again.
                if (dominant == 2) break;
            }
        }
    }
    // Exactly one type may be left. Byte, Integer and String remove only Byte, one elimination
    // where two are needed, so there is no dominant type. A single type needs none and is returned
    // itself.
    if (eliminations != types.size() - 1) return std::nullopt;
    for (size_t i = 0; i < types.size(); ++i)
        if (!eliminated[i]) return types[i];
    return std::nullopt;
}

bool ConstantFitsType(std::u16string_view argumentTypeName, std::u16string_view argumentText,
                      LocationKind locationKind, int32_t locationNr, const WidensToEntry& parameterType) {
    const std::u16string_view text = TextView::Trim(argumentText);
    if (EqualsNoCase(text, u"nothing")) return true;
    // Only the literal 0 passes for an Enum here, not a constant or an expression with the value
    // 0.
    if (text == u"0" && IsEnumRecord(parameterType)) return true;
    static constexpr std::array<std::u16string_view, 8> kIntegral = {
        u"ulong", u"long", u"uinteger", u"integer", u"ushort", u"short", u"byte", u"sbyte"};
    thread_local std::u16string argumentType;  // read only here
    Types::LowerNormalNetTypeNameInto(argumentTypeName, argumentType);
    bool integral = false;
    for (std::u16string_view name : kIntegral) integral = integral || argumentType == name;
    // The buffer is not read after this line, so evaluating the text below may run other code on
    // this thread without harm.
    if (!integral) return false;

    const VBVersionCode version =
        FileModule::GetItemVBVersion(static_cast<int32_t>(locationKind), locationNr);
    // Names in the text are resolved at the place of the argument, so a constant visible there
    // takes part with its value.
    const std::unique_ptr<IConstant> names = NameResolution::Current().ConstantsAt(locationKind, locationNr);
    const Variant value = ParseNum::EvaluateValue(text, static_cast<int32_t>(version), names.get());
    // Only numeric results go on; a Boolean, a string or a text that gives no number fits no
    // parameter.
    switch (value.Type()) {
        case VariantType::Integer:
        case VariantType::Long:
        case VariantType::Single:
        case VariantType::Double:
        case VariantType::Currency:
        case VariantType::Decimal:
        case VariantType::Byte:
            break;
        default:
            return false;
    }

    struct Range {
        std::u16string_view type, lower, upper;
    };
    // The bounds are kept as text because the upper bound of ULong is too large for a signed
    // 64-bit integer. They are parsed below without a test of the result, so each row must hold a
    // plain number.
    static constexpr std::array<Range, 8> kRanges = {{
        {u"byte", u"0", u"255"},
        {u"sbyte", u"-128", u"127"},
        {u"short", u"-32768", u"32767"},
        {u"ushort", u"0", u"65535"},
        {u"integer", u"-2147483648", u"2147483647"},
        {u"uinteger", u"0", u"4294967295"},
        {u"long", u"-9223372036854775808", u"9223372036854775807"},
        {u"ulong", u"0", u"18446744073709551615"},
    }};
    std::u16string parameter = LowerNormal(parameterType.TypeName);
    // A nullable parameter is held to the range of its inner type: Integer? is checked as Integer.
    if (!parameter.empty() && parameter.back() == u'?') parameter.pop_back();
    Range range{u"", u"0", u"0"};
    for (const Range& candidate : kRanges)
        if (candidate.type == parameter) range = candidate;
    try {
        // A 300 for a Byte parameter is above 255 and gives false, a 200 gives true. The
        // conversion stays inside the try because CDec raises an error for a value that Decimal
        // cannot hold.
        Decimal number = VariantOps::CDec(value).DecimalValue();
        // Long and ULong bounds need the full Decimal; the smaller types compare whole numbers.
        if (parameter != u"long" && parameter != u"ulong") number = number.RoundedTo(0);
        return Decimal::Compare(number, *Decimal::Parse(range.lower)) >= 0 &&
               Decimal::Compare(number, *Decimal::Parse(range.upper)) <= 0;
    } catch (const VBError&) {
        return false;  // a value beyond Decimal fits no parameter type
    }
}

}  // namespace codrovan::Widening
