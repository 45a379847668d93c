#pragma once
// Implicit (widening) conversions between the types of VB.NET code, and the dominant type of
// several: overload resolution ranks candidates with them, the expression types of If(...) and of
// array literals come from them. Types are type-reference records; at the bottom they are compared
// by name (case ignored, System.Int32 and Integer alike).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "phase2/semantics/NameResolution.h"
#include "tables/Tables.h"

namespace codrovan::Widening {

// Nested WidensTo calls beyond this depth answer false: widens-to lists may refer to each other.
inline constexpr int kMaxNestedCalls = 10;

// With skipModuleList the widens-to list of a logical module is not consulted (the caller is
// already walking one).
bool WidensTo(const WidensToEntry& from, const WidensToEntry& to, VBVersionCode version, bool skipModuleList);
// The intrinsic widening chain (Byte to Short to Integer ... to Double, everything but Object to
// Object, Char and Char() to String, Nothing to every type that is not nullable).
bool WidensByName(std::u16string_view from, std::u16string_view to, VBVersionCode version);
// Arrays of the same rank: an Enum array to an array of its underlying type, an array of a
// reference type to an array of a reference type it widens to.
bool ArrayWidensTo(const WidensToEntry& from, const WidensToEntry& to, VBVersionCode version);
bool TypeRefsEqual(const WidensToEntry& a, const WidensToEntry& b);
WidensToEntry WithoutNullable(const WidensToEntry& entry, VBVersionCode version);
// 1 when a is the dominant type (equal, or b widens to a and not back), 2 when b is, 0 neither.
int CompareWidening(const WidensToEntry& a, const WidensToEntry& b, VBVersionCode version);
std::optional<WidensToEntry> DominantOfTwo(const WidensToEntry& a, const WidensToEntry& b,
                                           VBVersionCode version);
// The one type all others widen to; none when no single survivor remains (or the list is empty).
std::optional<WidensToEntry> DominantType(const std::vector<WidensToEntry>& types, VBVersionCode version);
// A constant argument of an integral type whose value, evaluated at the location, lies in the
// range of the parameter's type may be passed although its type does not widen; so may Nothing,
// and 0 to an Enum.
bool ConstantFitsType(std::u16string_view argumentTypeName, std::u16string_view argumentText,
                      LocationKind locationKind, int32_t locationNr, const WidensToEntry& parameterType);

}  // namespace codrovan::Widening
