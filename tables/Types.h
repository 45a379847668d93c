#pragma once
// Helpers over type names, type-declaration characters, modifier letters and scopes.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::Types {

// Modifier letters and scopes.
// The declaration keywords of the letters in order, each followed by a blank ("Public Const ");
// letters without a keyword are skipped.
std::u16string GetModifierText(std::u16string_view letters);
// 1 for "P"; else 4 for "X" directly followed by "I"; else 3 for "I"; else 2 for "X"; else 5 for
// "B" or "G"; else the default.
ScopeLevel GetScope(std::u16string_view letters, ScopeLevel defaultScope);
// "Private", "Protected", "Friend", "Protected Friend", "Public"; empty for other values.
std::u16string GetScopeName(ScopeLevel scope);
// The modifier letters of a scope: "P", "X", "I", "IX", "B".
std::u16string GetScopeCodes(ScopeLevel scope);
// The letters with the scope letters B, I, G and X replaced by P.
std::u16string MakePrivateCodes(std::u16string_view letters);
// True when the letters hold a scope keyword (Private, Public, Global, Friend, Protected).
bool HasScopeLetter(std::u16string_view letters);

// Type-declaration characters.
// True when the first character is ! # $ % & @ or ^; False for an empty text.
bool IsTypeChar(std::u16string_view text);
// True for a type-declaration character, "?", or such a character followed by "?".
bool IsTypeSuffix(std::u16string_view text);
// The name without a trailing "?" and a trailing type-declaration character.
std::u16string StripTypeSuffix(std::u16string_view name);
// The type a character stands for: "$" String, "%" Integer, "&" Long, "#" Double, "!" Single,
// "@" Decimal from VB2002 and Currency below, "^" LongLong in VBA7 only; from VB2008 a final "?"
// is kept behind the type name. Empty for anything else.
std::u16string GetSuffixType(std::u16string_view suffix, VBVersionCode version);

// Type names (lower case where the name says so).
bool IsIntrinsicType(std::u16string_view lowerName, VBVersionCode version);
bool IsNumericType(std::u16string_view lowerName, VBVersionCode version);
// An intrinsic value type of the version (String and Decimal included, Object not); from VB2008
// a trailing "?" is ignored.
bool IsValueType(std::u16string_view typeName, VBVersionCode version);
// The default value literal of a type: "False", "0", "\"\"", "Empty", "Nothing", ...
std::u16string GetDefaultValue(std::u16string_view lowerTypeName, VBVersionCode version);
bool IsNullableType(std::u16string_view name, VBVersionCode version);
// The name without its nullable mark; bounds and suffix kept.
std::u16string RemoveNullableMark(std::u16string_view name, VBVersionCode version);
// Drops a leading "System.", maps Int16 ... UInt64 to Short ... ULong; a trailing "?" stays.
std::u16string NormalizeNetTypeName(std::u16string_view name);
// Lower(NormalizeNetTypeName(name)) into a buffer that keeps its room between calls: overload
// resolution asks for it for every parameter of every candidate of every call.
void LowerNormalNetTypeNameInto(std::u16string_view name, std::u16string& out);
// Whether NormalizeNetTypeName gives the name back as it stands.
bool IsNormalNetTypeName(std::u16string_view name);
// Equal ignoring case, directly or after NormalizeNetTypeName.
bool TypeNamesEqual(std::u16string_view a, std::u16string_view b);
// A hash of the name's normal form: equal for any two names TypeNamesEqual takes as equal, so
// that names with different hashes need no comparison.
uint64_t TypeNameHash(std::u16string_view name);
// From VB2008 the "New ..." expression without a trailing object, collection or array initializer.
std::u16string StripNewInitializer(std::u16string_view text, VBVersionCode version);
// The second argument of the argument list that the text opens with "(", when the list has
// exactly two arguments; else an empty text.
std::u16string GetSecondArgument(std::u16string_view text);

// What a value of the type is: asked of the installed view services first; when they cannot
// tell (before types are resolved), the reference and the lower-case type name as written decide.
Objectness GetObjectness(TypeRefKind refKind, int32_t refNr, std::u16string_view lowerTypeName,
                         VBVersionCode version);
// The part of that decision that needs no record: a module reference (a .NET Structure or an
// object), Object, Variant and the value types by name; Unknown for anything else.
Objectness ObjectnessOfModuleOrName(TypeRefKind refKind, int32_t refNr, std::u16string_view lowerTypeName,
                                    VBVersionCode version);

// These come with the type references of logical modules and records: GetTypeText, IsKnownType.

}  // namespace codrovan::Types
