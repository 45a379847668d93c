#include "tables/Types.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include "platform/CaseFold.h"
#include "tables/ViewServices.h"
#include "vbruntime/TextView.h"

namespace codrovan::Types {

using namespace TextView;
using namespace std::string_view_literals;

namespace {

// "New T(...) With {...}" and "New T From {...}": a ")" without its "(" hides the rest.
constexpr Brackets kInitializerBrackets{u"(", u")", NameRule::Plain, true};

const std::unordered_map<char16_t, const char16_t*>& ModifierKeywords() {
    static const std::unordered_map<char16_t, const char16_t*> keywords = {
        {u'C', u"Const"},        {u'D', u"Dim"},       {u'I', u"Friend"},      {u'F', u"Function"},
        {u'G', u"Global"},       {u'B', u"Public"},    {u'P', u"Private"},     {u'R', u"ReDim"},
        {u'H', u"Shared"},       {u'T', u"Static"},    {u'S', u"Sub"},         {u'W', u"WithEvents"},
        {u'L', u"Overloads"},    {u'V', u"Overrides"}, {u'O', u"Overridable"}, {u'Q', u"NotOverridable"},
        {u'M', u"MustOverride"}, {u'A', u"Shadows"},   {u'U', u"MustInherit"}, {u'E', u"NotInheritable"},
        {u'X', u"Protected"},    {u'1', u"Default"},   {u'2', u"ReadOnly"},    {u'3', u"WriteOnly"},
        {u'4', u"Ansi"},         {u'5', u"Unicode"},   {u'6', u"Auto"},        {u'7', u"For"},
        {u'8', u"Each"},         {u'9', u"Catch"},
    };
    return keywords;
}

bool IsTypeCharacter(char16_t c) {
    return c == u'!' || c == u'#' || c == u'$' || c == u'%' || c == u'&' || c == u'@' || c == u'^';
}

// The text in lower case: the text itself when lowering would not change it (the type names the
// value and numeric tests receive are nearly always lower-case already), else a copy in scratch.
std::u16string_view LowerView(std::u16string_view text, std::u16string& scratch) {
    // Four units at a time: none at or above 0x80, and no 'A' to 'Z' (adding the distances to 'A'
    // and past 'Z' to each ASCII unit sets its bit of 0x80 only in the first case).
    constexpr uint64_t kHighBits = 0xFF80FF80FF80FF80ull, kSeventhBits = 0x0080008000800080ull;
    size_t at = 0;
    for (; at + 4 <= text.size(); at += 4) {
        uint64_t quad;
        std::memcpy(&quad, text.data() + at, sizeof quad);
        if ((quad & kHighBits) != 0 ||
            ((quad + 0x003F003F003F003Full) & ~(quad + 0x0025002500250025ull) & kSeventhBits) != 0)
            break;
    }
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c >= 0x80 || (c >= u'A' && c <= u'Z')) {
            scratch = Lower(text);
            return scratch;
        }
    }
    return text;
}

// The name without a trailing array part "(...)" and, from VB2008, without a "?" mark, as
// written. Lowering leaves the blanks, brackets and marks alone and makes none, so the part is
// the same before or after it.
std::u16string_view ElementPart(std::u16string_view name, VBVersionCode version) {
    std::u16string_view n = name;
    while (!n.empty() && n.back() == u' ') n.remove_suffix(1);
    if (!n.empty() && n.back() == u')') {
        size_t open = n.rfind(u'(');
        if (open != std::u16string_view::npos) n = n.substr(0, open);
    }
    n = Trim(n, Blanks::SpaceTab);
    if (version >= VBVersionCode::VB2008 && !n.empty() && n.back() == u'?') n.remove_suffix(1);
    return n;
}

// The element part in lower case; in scratch only where lowering changes the name.
std::u16string_view ElementNameView(std::u16string_view name, VBVersionCode version,
                                    std::u16string& scratch) {
    return LowerView(ElementPart(name, version), scratch);
}

// Lower-case .NET name of a System type for the VB keyword it stands for, as a view of the name
// or of a constant: the type tests ask for it for every type name they are given.
std::u16string_view NetKeyword(std::u16string_view lowerName) {
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 16> kSystem = {{
        {u"system.boolean", u"boolean"},
        {u"system.byte", u"byte"},
        {u"system.sbyte", u"sbyte"},
        {u"system.int16", u"short"},
        {u"system.uint16", u"ushort"},
        {u"system.int32", u"integer"},
        {u"system.uint32", u"uinteger"},
        {u"system.int64", u"long"},
        {u"system.uint64", u"ulong"},
        {u"system.single", u"single"},
        {u"system.double", u"double"},
        {u"system.decimal", u"decimal"},
        {u"system.datetime", u"date"},
        {u"system.char", u"char"},
        {u"system.string", u"string"},
        {u"system.object", u"object"},
    }};
    if (!lowerName.starts_with(u"system.")) return lowerName;
    for (const auto& [system, keyword] : kSystem)
        if (system == lowerName) return keyword;
    return lowerName;
}

// The classic numeric names, compared in place: the question is asked for every reference to a
// variable, and a hash of the name cost more than the seven comparisons.
bool IsClassicNumeric(std::u16string_view lowerName) {
    static constexpr std::u16string_view kNames[] = {u"byte",   u"integer",  u"long",   u"single",
                                                     u"double", u"currency", u"decimal"};
    for (std::u16string_view numeric : kNames)
        if (lowerName == numeric) return true;
    return false;
}
// A classic value type's name, compared without regard to case: the numeric names, then (unless
// numericOnly) Boolean, Date and String, and from VBA7 LongLong and LongPtr. A unit with its bit
// of 32 set is a small letter only when it is a letter, so no text of other units matches.
bool IsClassicValueName(std::u16string_view text, VBVersionCode version, bool numericOnly) {
    const auto equals = [text](std::u16string_view lower) {
        for (size_t i = 0; i < lower.size(); ++i)
            if (static_cast<char16_t>(text[i] | 0x20) != lower[i]) return false;
        return true;
    };
    const bool vba7 = version == VBVersionCode::VBA7;
    // Most declared types are value types: the names of the text's length alone are compared.
    switch (text.size()) {
        case 4:
            return equals(u"long"sv) || equals(u"byte"sv) || (!numericOnly && equals(u"date"sv));
        case 6:
            return equals(u"double"sv) || equals(u"single"sv) || (!numericOnly && equals(u"string"sv));
        case 7:
            return equals(u"integer"sv) || equals(u"decimal"sv) || (!numericOnly && equals(u"boolean"sv)) ||
                   (vba7 && equals(u"longptr"sv));
        case 8:
            return equals(u"currency"sv) || (vba7 && equals(u"longlong"sv));
        default:
            return false;
    }
}

// A .NET value type's name, compared as written: the numeric keywords or (with numeric false)
// Boolean, Date, String and Char, each also as the System type it stands for. Each unit is
// lowered on its own; no unit outside ASCII lowers into ASCII, so this is the lowered name's
// comparison without the lowered copy, asked for every typed declaration.
bool IsNetValueName(std::u16string_view text, bool numeric) {
    // The names hold small letters, digits and a dot: a unit lowers into a letter from its
    // capital only, into the others from itself alone.
    const auto any = [](std::u16string_view t, std::initializer_list<std::u16string_view> names) {
        for (std::u16string_view lower : names)
            if (std::equal(t.begin(), t.end(), lower.begin(), lower.end(),
                           [](char16_t c, char16_t l) { return c == l || (l >= u'a' && c + 32 == l); }))
                return true;
        return false;
    };
    // No name is shorter than "byte" or longer than "system.datetime"; only the names of the
    // text's length are compared.
    if (text.size() < 4 || text.size() > 15) return false;
    if (text.size() > 7 && any(text.substr(0, 7), {u"system."sv})) {
        const std::u16string_view rest = text.substr(7);
        switch (rest.size()) {
            case 4:
                return any(rest, {numeric ? u"byte"sv : u"char"sv});
            case 5:
                return numeric && any(rest, {u"sbyte"sv, u"int16"sv, u"int32"sv, u"int64"sv});
            case 6:
                return numeric ? any(rest, {u"uint16"sv, u"uint32"sv, u"uint64"sv, u"single"sv, u"double"sv})
                               : any(rest, {u"string"sv});
            case 7:
                return any(rest, {numeric ? u"decimal"sv : u"boolean"sv});
            case 8:
                return !numeric && any(rest, {u"datetime"sv});
            default:
                return false;
        }
    }
    switch (text.size()) {
        case 4:
            return numeric ? any(text, {u"byte"sv, u"long"sv}) : any(text, {u"date"sv, u"char"sv});
        case 5:
            return numeric && any(text, {u"sbyte"sv, u"short"sv, u"ulong"sv});
        case 6:
            return numeric ? any(text, {u"ushort"sv, u"single"sv, u"double"sv}) : any(text, {u"string"sv});
        case 7:
            return numeric ? any(text, {u"integer"sv, u"decimal"sv}) : any(text, {u"boolean"sv});
        case 8:
            return numeric && any(text, {u"uinteger"sv});
        default:
            return false;
    }
}

// The .NET numeric keywords, compared in place like the classic names.
bool IsNetNumeric(std::u16string_view lowerName) {
    static constexpr std::u16string_view kNames[] = {u"byte",    u"sbyte",    u"short",  u"ushort",
                                                     u"integer", u"uinteger", u"long",   u"ulong",
                                                     u"single",  u"double",   u"decimal"};
    for (std::u16string_view numeric : kNames)
        if (lowerName == numeric) return true;
    return false;
}

}  // namespace

std::u16string GetModifierText(std::u16string_view letters) {
    std::u16string text;
    const auto& keywords = ModifierKeywords();
    for (char16_t c : letters) {
        auto it = keywords.find(c);
        if (it == keywords.end()) continue;
        text += it->second;
        text += u' ';
    }
    return text;
}

ScopeLevel GetScope(std::u16string_view letters, ScopeLevel defaultScope) {
    if (letters.find(u'P') != std::u16string_view::npos) return ScopeLevel::Private;
    // VB.NET takes the modifiers in any order, with others between them: "Friend Protected" and
    // "Protected Shared Friend" are Protected Friend as well.
    const bool isFriend = letters.find(u'I') != std::u16string_view::npos;
    const bool isProtected = letters.find(u'X') != std::u16string_view::npos;
    if (isFriend && isProtected) return ScopeLevel::ProtectedFriend;
    if (isFriend) return ScopeLevel::Friend;
    if (isProtected) return ScopeLevel::Protected;
    if (letters.find(u'B') != std::u16string_view::npos || letters.find(u'G') != std::u16string_view::npos)
        return ScopeLevel::Public;
    return defaultScope;
}

std::u16string GetScopeName(ScopeLevel scope) {
    switch (scope) {
        case ScopeLevel::Private:
            return u"Private";
        case ScopeLevel::Protected:
            return u"Protected";
        case ScopeLevel::Friend:
            return u"Friend";
        case ScopeLevel::ProtectedFriend:
            return u"Protected Friend";
        case ScopeLevel::Public:
            return u"Public";
        default:
            return {};
    }
}

std::u16string GetScopeCodes(ScopeLevel scope) {
    switch (scope) {
        case ScopeLevel::Private:
            return u"P";
        case ScopeLevel::Protected:
            return u"X";
        case ScopeLevel::Friend:
            return u"I";
        case ScopeLevel::ProtectedFriend:
            return u"IX";
        case ScopeLevel::Public:
            return u"B";
        default:
            return {};
    }
}

std::u16string MakePrivateCodes(std::u16string_view letters) {
    std::u16string out(letters);
    for (auto& c : out)
        if (c == u'B' || c == u'I' || c == u'G' || c == u'X') c = u'P';
    return out;
}

bool HasScopeLetter(std::u16string_view letters) {
    return letters.find_first_of(u"PBGIX") != std::u16string_view::npos;
}

bool IsTypeChar(std::u16string_view text) {
    return !text.empty() && IsTypeCharacter(text.front());
}

bool IsTypeSuffix(std::u16string_view text) {
    if (text == u"?") return true;
    if (text.size() == 1) return IsTypeCharacter(text[0]);
    return text.size() == 2 && IsTypeCharacter(text[0]) && text[1] == u'?';
}

std::u16string StripTypeSuffix(std::u16string_view name) {
    std::u16string_view n = name;
    if (!n.empty() && n.back() == u'?') n.remove_suffix(1);
    if (!n.empty() && IsTypeCharacter(n.back())) n.remove_suffix(1);
    return std::u16string(n);
}

std::u16string GetSuffixType(std::u16string_view suffix, VBVersionCode version) {
    bool nullable = false;
    if (version >= VBVersionCode::VB2008 && !suffix.empty() && suffix.back() == u'?') {
        nullable = true;
        suffix.remove_suffix(1);
    }
    std::u16string type;
    if (suffix.size() == 1) {
        switch (suffix[0]) {
            case u'$':
                type = u"String";
                break;
            case u'%':
                type = u"Integer";
                break;
            case u'&':
                type = u"Long";
                break;
            case u'#':
                type = u"Double";
                break;
            case u'!':
                type = u"Single";
                break;
            case u'@':
                type = version >= VBVersionCode::VB2002 ? u"Decimal" : u"Currency";
                break;
            case u'^':
                if (version == VBVersionCode::VBA7) type = u"LongLong";
                break;
            default:
                break;
        }
    }
    if (!type.empty() && nullable) type += u'?';
    return type;
}

bool IsIntrinsicType(std::u16string_view lowerName, VBVersionCode version) {
    std::u16string scratch;
    std::u16string_view name = ElementNameView(lowerName, version, scratch);
    if (IsNetVersion(version)) {
        name = NetKeyword(name);
        return IsNetNumeric(name) || name == u"boolean" || name == u"date" || name == u"char" ||
               name == u"string" || name == u"object";
    }
    if (version == VBVersionCode::VBA7 && (name == u"longlong" || name == u"longptr")) return true;
    return IsClassicNumeric(name) || name == u"boolean" || name == u"date" || name == u"string" ||
           name == u"object" || name == u"variant";
}

bool IsNumericType(std::u16string_view lowerName, VBVersionCode version) {
    std::u16string scratch;
    const std::u16string_view name = ElementNameView(lowerName, version, scratch);
    if (IsNetVersion(version)) return IsNetNumeric(NetKeyword(name));
    if (version == VBVersionCode::VBA7 && (name == u"longlong" || name == u"longptr")) return true;
    return IsClassicNumeric(name);
}

bool IsValueType(std::u16string_view typeName, VBVersionCode version) {
    std::u16string_view name = Trim(typeName, Blanks::SpaceTab);
    if (version >= VBVersionCode::VB2008 && !name.empty() && name.back() == u'?') name.remove_suffix(1);
    // Classic names are compared as written, without regard to case, with no lowered copy: the
    // question is asked for every typed declaration and every reference to a variable.
    if (!IsNetVersion(version)) {
        // With an array part only the numeric names count: the others are compared with the
        // whole text, "String()" with "string".
        const bool arrayPart = !name.empty() && name.back() == u')';
        return IsClassicValueName(arrayPart ? Trim(name.substr(0, name.rfind(u'(')), Blanks::SpaceTab) : name,
                                  version, arrayPart);
    }
    // The numeric names count with an array part, the others only as the whole text.
    return IsNetValueName(ElementPart(name, version), true) || IsNetValueName(name, false);
}

std::u16string GetDefaultValue(std::u16string_view lowerTypeName, VBVersionCode version) {
    std::u16string name = Lower(Trim(lowerTypeName, Blanks::SpaceTab));
    if (IsNetVersion(version)) name = std::u16string(NetKeyword(name));
    if (name == u"boolean") return u"False";
    if (IsNumericType(name, version)) return u"0";
    if (name == u"string") return u"\"\"";
    if (name == u"date") return u"#12:00:00 AM#";
    if (name == u"variant") return u"Empty";
    return u"Nothing";
}

bool IsNullableType(std::u16string_view name, VBVersionCode version) {
    if (version < VBVersionCode::VB2008) return false;
    return name.find(u'?') != std::u16string_view::npos;
}

std::u16string RemoveNullableMark(std::u16string_view name, VBVersionCode version) {
    std::u16string out(name);
    if (version < VBVersionCode::VB2008) return out;
    size_t mark = out.find(u'?');
    if (mark != std::u16string::npos) out.erase(mark, 1);
    return out;
}

namespace {

// The normal name as a view into the name or a constant, without a string made for it: the
// comparison of overload candidates asks for it for every parameter of every candidate of every
// call.
struct NetTypeNameView {
    std::u16string_view core;
    bool nullable = false;
};

NetTypeNameView NormalNetTypeName(std::u16string_view n) {
    NetTypeNameView view;
    view.nullable = !n.empty() && n.back() == u'?';
    if (view.nullable) n.remove_suffix(1);
    // The first letter rules out most names before any comparison: the prefix begins with S,
    // every mapped name with I or U.
    if (n.size() >= 7 && CaseFold::Lower(n[0]) == u's' && StartsWithNoCase(n, u"System.")) n.remove_prefix(7);
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 6> map = {{
        {u"int16", u"Short"},
        {u"int32", u"Integer"},
        {u"int64", u"Long"},
        {u"uint16", u"UShort"},
        {u"uint32", u"UInteger"},
        {u"uint64", u"ULong"},
    }};
    view.core = n;
    if ((n.size() == 5 || n.size() == 6) && (CaseFold::Lower(n[0]) == u'i' || CaseFold::Lower(n[0]) == u'u'))
        for (const auto& [from, to] : map)
            if (EqualsNoCase(n, from)) view.core = to;
    return view;
}

}  // namespace

std::u16string NormalizeNetTypeName(std::u16string_view name) {
    const NetTypeNameView view = NormalNetTypeName(name);
    std::u16string out;
    out.reserve(view.core.size() + (view.nullable ? 1 : 0));
    out = view.core;
    if (view.nullable) out += u'?';
    return out;
}

void LowerNormalNetTypeNameInto(std::u16string_view name, std::u16string& out) {
    const NetTypeNameView view = NormalNetTypeName(name);
    TextView::LowerInto(view.core, out);
    if (view.nullable) out += u'?';
}

bool IsNormalNetTypeName(std::u16string_view name) {
    // The core is the name's own text unless a prefix was dropped or a name was mapped.
    const NetTypeNameView view = NormalNetTypeName(name);
    return view.core.data() == name.data() && view.core.size() + (view.nullable ? 1 : 0) == name.size();
}

bool TypeNamesEqual(std::u16string_view a, std::u16string_view b) {
    if (EqualsNoCase(a, b)) return true;
    // The normal names are the cores with a "?" for a nullable type; a core never ends in "?"
    // when its name had none, so two normal names are equal when both parts are.
    const NetTypeNameView x = NormalNetTypeName(a), y = NormalNetTypeName(b);
    return x.nullable == y.nullable && EqualsNoCase(x.core, y.core);
}

uint64_t TypeNameHash(std::u16string_view name) {
    // TypeNamesEqual holds exactly when the cores are equal letter by letter after Lower and the
    // nullable marks agree (a name equal to another without regard to case has the same core), so
    // the hash mixes those two.
    const NetTypeNameView view = NormalNetTypeName(name);
    return CaseFold::HashLower(view.core, view.nullable ? 0x9E3779B97F4A7C15ull : 0x2545F4914F6CDD1Dull);
}

std::u16string StripNewInitializer(std::u16string_view text, VBVersionCode version) {
    if (version < VBVersionCode::VB2008) return std::u16string(text);
    const size_t cut = ScanCode(text, 0, kInitializerBrackets, [&](size_t i, int depth) {
        if (depth != 0) return false;
        if (text[i] == u'{') return true;
        if (text[i] != u' ') return false;
        std::u16string_view rest = text.substr(i);
        if (!StartsWithNoCase(rest, u" With ") && !StartsWithNoCase(rest, u" From ")) return false;
        std::u16string_view after = Trim(rest.substr(6), Blanks::SpaceTab);
        return !after.empty() && after.front() == u'{';
    });
    if (cut != npos) return std::u16string(Trim(text.substr(0, cut), Blanks::SpaceTab));
    return std::u16string(text);
}

std::u16string GetSecondArgument(std::u16string_view text) {
    size_t open = text.find(u'(');
    if (open == std::u16string_view::npos) return {};
    // Every cast of the walk asks this: the arguments are counted and the second kept, not listed.
    size_t count = 0;
    std::u16string_view second;
    size_t start = open + 1;
    size_t close = ScanCode(text, open + 1, kAllBrackets, [&](size_t i, int depth) {
        if (depth != 0 || (text[i] != u')' && text[i] != u',')) return false;
        if (++count == 2) second = text.substr(start, i - start);
        start = i + 1;
        return text[i] == u')';
    });
    if (close == npos) return {};
    return count == 2 ? std::u16string(Trim(second, Blanks::SpaceTab)) : std::u16string();
}

Objectness GetObjectness(TypeRefKind refKind, int32_t refNr, std::u16string_view lowerTypeName,
                         VBVersionCode version) {
    const Objectness objectness = ViewServices::Get().GetObjectness(refKind, refNr, lowerTypeName, version);
    if (objectness != Objectness::Unknown) return objectness;
    // Before types are resolved the reference and the written type tell enough.
    if (refKind == TypeRefKind::Struct) return Objectness::ClassicRecord;
    return ObjectnessOfModuleOrName(refKind, refNr, lowerTypeName, version);
}

Objectness ObjectnessOfModuleOrName(TypeRefKind refKind, int32_t refNr, std::u16string_view lowerTypeName,
                                    VBVersionCode version) {
    if (refKind == TypeRefKind::LogModule && LogModules().IsValid(refNr))
        return LogModules()[refNr].Kind == ModuleKind::Structure ? Objectness::NetStructure
                                                                 : Objectness::ObjectReference;
    // Views of a known length: a plain literal has its length counted at each comparison, and
    // the objectness of a variable is asked again and again.
    if (lowerTypeName == u"object"sv)
        return IsClassicVersion(version) ? Objectness::ObjectReference : Objectness::VariantOrLateBound;
    if (lowerTypeName.empty() || lowerTypeName == u"variant"sv) return Objectness::VariantOrLateBound;
    if (IsValueType(lowerTypeName, version)) return Objectness::Value;
    return Objectness::Unknown;
}

}  // namespace codrovan::Types
