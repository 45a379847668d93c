#include "readers/binaries/AsmoryContents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/CaseFold.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/CliTypeNames.h"
#include "readers/binaries/SHA1.h"
#include "vbruntime/TextView.h"

namespace codrovan::AsmoryContents {

namespace {

using Generics = std::vector<std::pair<uint32_t, std::u16string>>;

// Type attributes (partition II, 23.1.15).
constexpr uint32_t kTypeVisibilityMask = 0x07;
constexpr uint32_t kTypeInterface = 0x20;
// Field attributes (23.1.5).
constexpr uint16_t kFieldInitOnly = 0x20;
constexpr uint16_t kFieldLiteral = 0x40;
constexpr uint16_t kFieldSpecialName = 0x200;
// Method attributes (23.1.10).
constexpr uint16_t kAccessMask = 0x07;
constexpr uint16_t kMethodFinal = 0x20;
constexpr uint16_t kMethodStatic = 0x10;
constexpr uint16_t kMethodVirtual = 0x40;
constexpr uint16_t kMethodNewSlot = 0x100;
constexpr uint16_t kMethodAbstract = 0x400;
constexpr uint16_t kMethodSpecialName = 0x800;
// Param attributes (23.1.13).
constexpr uint16_t kParamOptional = 0x10;
constexpr uint16_t kParamHasDefault = 0x1000;
// MethodSemantics attributes (23.1.12).
constexpr uint16_t kSemanticsSetter = 0x01;
constexpr uint16_t kSemanticsGetter = 0x02;
constexpr uint16_t kSemanticsAddOn = 0x08;

// Attributes the reader looks for, as bits per target.
enum AttributeBit : uint8_t {
    kStandardModule = 1,  // a Visual Basic module
    kExtension = 2,       // an extension method
    kDefaultMember = 4,   // names the type's default property
    kGuid = 8,
    kParamArray = 16,
};

uint64_t Key(CliRow row) {
    return (uint64_t{static_cast<uint8_t>(row.Table)} << 32) | row.Row;
}

std::u16string Decimal(uint64_t value, bool negative) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return (negative ? u"-" : u"") + FromUtf8(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

std::u16string Signed(int64_t value) {
    return Decimal(value < 0 ? 0ull - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), value < 0);
}

// A character of a name as Visual Basic could write it in a declaration.
bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c >= 0x80;
}

// Appends a parameter name that the parameter parser reads back as one name. Every parameter of
// every method read comes here: a name in ASCII, as nearly all are, is widened where it goes
// rather than decoded into a string of its own first.
void AppendParameterName(std::u16string& text, std::string_view stored, size_t position) {
    const size_t at = text.size();
    if (std::all_of(stored.begin(), stored.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        text.append(stored.begin(), stored.end());
    else
        text += FromUtf8(stored);
    for (size_t i = at; i < text.size(); ++i)
        if (!IsNameChar(text[i])) text[i] = u'_';
    if (text.size() == at) text.append(u"arg").append(Decimal(position, false));
}

std::u16string QuotedString(std::u16string_view text) {
    // Control characters cannot stand inside a literal: they are joined as ChrW(code).
    std::u16string out;
    bool open = false;
    for (const char16_t c : text) {
        if (c < 0x20) {
            if (open) out += u'"';
            if (!out.empty()) out += u" & ";
            out += u"ChrW(" + Decimal(c, false) + u")";
            open = false;
            continue;
        }
        if (!open) {
            if (!out.empty()) out += u" & ";
            out += u'"';
            open = true;
        }
        if (c == u'"') out += u'"';
        out += c;
    }
    if (open) out += u'"';
    return out.empty() ? u"\"\"" : out;
}

std::u16string FloatText(double value, bool single) {
    const std::u16string type = single ? u"Single." : u"Double.";
    if (std::isnan(value)) return type + u"NaN";
    if (std::isinf(value)) return type + (value > 0 ? u"PositiveInfinity" : u"NegativeInfinity");
    char buffer[40];
    const auto end = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value)).ptr
                            : std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::u16string text = FromUtf8(std::string_view(buffer, static_cast<size_t>(end - buffer)));
    for (char16_t& c : text)
        if (c == u'e') c = u'E';
    return text;
}

// The value of a Constant row as a Visual Basic literal; empty when its blob does not fit.
std::u16string ConstantText(const CliMetadata& md, uint32_t row) {
    const uint8_t type = static_cast<uint8_t>(md.Column(CliTable::Constant, row, CliColumn::ConstantType));
    const std::string_view blob = md.BlobColumn(CliTable::Constant, row, CliColumn::ConstantValue);
    const ByteView bytes(blob);
    auto fits = [&](size_t size) { return blob.size() >= size; };
    switch (type) {
        case 0x02:
            return fits(1) ? (bytes.U8(0) ? u"True" : u"False") : u"";
        case 0x03: {
            if (!fits(2)) return u"";
            const char16_t c = bytes.U16(0);
            if (c < 0x20 || c == u'"' || (c >= 0xD800 && c <= 0xDFFF))
                return u"ChrW(" + Decimal(c, false) + u")";
            return u"\"" + std::u16string(1, c) + u"\"c";
        }
        case 0x04:
            return fits(1) ? Signed(static_cast<int8_t>(bytes.U8(0))) : u"";
        case 0x05:
            return fits(1) ? Decimal(bytes.U8(0), false) : u"";
        case 0x06:
            return fits(2) ? Signed(bytes.I16(0)) : u"";
        case 0x07:
            return fits(2) ? Decimal(bytes.U16(0), false) : u"";
        case 0x08:
            return fits(4) ? Signed(bytes.I32(0)) : u"";
        case 0x09:
            return fits(4) ? Decimal(bytes.U32(0), false) : u"";
        case 0x0A:
            return fits(8) ? Signed(static_cast<int64_t>(bytes.U64(0))) : u"";
        case 0x0B:
            return fits(8) ? Decimal(bytes.U64(0), false) : u"";
        case 0x0C:
        case 0x0D: {
            const bool single = type == 0x0C;
            if (!fits(single ? 4 : 8)) return u"";
            if (single) {
                float value;
                const uint32_t raw = bytes.U32(0);
                std::memcpy(&value, &raw, 4);
                return FloatText(value, true);
            }
            double value;
            const uint64_t raw = bytes.U64(0);
            std::memcpy(&value, &raw, 8);
            return FloatText(value, false);
        }
        case 0x0E: {
            std::u16string text;
            text.reserve(blob.size() / 2);
            for (size_t i = 0; i + 1 < blob.size(); i += 2) text += bytes.U16(static_cast<int64_t>(i));
            return QuotedString(text);
        }
        case 0x12:
            return u"Nothing";
        default:
            return u"";
    }
}

// The first fixed argument of a custom attribute whose constructor takes one string.
std::u16string AttributeString(std::string_view blob) {
    if (blob.size() < 3 || blob[0] != 1 || blob[1] != 0 || static_cast<uint8_t>(blob[2]) == 0xFF) return {};
    size_t pos = 2;
    try {
        const uint32_t length = ReadCompressed(blob, pos);
        if (length > blob.size() - pos) return {};
        return FromUtf8(blob.substr(pos, length));
    } catch (const VBError&) {
        return {};
    }
}

ScopeLevel TypeScope(uint32_t flags) {
    switch (flags & kTypeVisibilityMask) {
        case 1:  // Public
        case 2:  // NestedPublic
            return ScopeLevel::Public;
        case 3:  // NestedPrivate
            return ScopeLevel::Private;
        case 4:  // NestedFamily
        case 6:  // NestedFamANDAssem: visible to derived types only
            return ScopeLevel::Protected;
        case 7:  // NestedFamORAssem
            return ScopeLevel::ProtectedFriend;
        default:  // NotPublic, NestedAssembly
            return ScopeLevel::Friend;
    }
}

ScopeLevel MemberScope(uint16_t flags) {
    switch (flags & kAccessMask) {
        case 6:
            return ScopeLevel::Public;
        case 5:
            return ScopeLevel::ProtectedFriend;
        case 4:
        case 2:
            return ScopeLevel::Protected;
        case 3:
            return ScopeLevel::Friend;
        default:
            return ScopeLevel::Private;
    }
}

// Code of other assemblies can use what is public, and what is protected from derived classes.
bool IsVisible(ScopeLevel scope) {
    return scope == ScopeLevel::Public || scope == ScopeLevel::Protected ||
           scope == ScopeLevel::ProtectedFriend;
}

bool IsGeneratedName(std::string_view name) {
    return name.empty() || name.front() == '<';
}

// Visual Basic's names of the operator methods.
const char16_t* OperatorName(std::string_view method) {
    static const std::unordered_map<std::string_view, const char16_t*> names = {
        {"op_Implicit", u"Widening CType"},
        {"op_Explicit", u"Narrowing CType"},
        {"op_Addition", u"+"},
        {"op_Subtraction", u"-"},
        {"op_Multiply", u"*"},
        {"op_Division", u"/"},
        {"op_IntegerDivision", u"\\"},
        {"op_Modulus", u"Mod"},
        {"op_Exponent", u"^"},
        {"op_Concatenate", u"&"},
        {"op_Equality", u"="},
        {"op_Inequality", u"<>"},
        {"op_LessThan", u"<"},
        {"op_GreaterThan", u">"},
        {"op_LessThanOrEqual", u"<="},
        {"op_GreaterThanOrEqual", u">="},
        {"op_BitwiseAnd", u"And"},
        {"op_BitwiseOr", u"Or"},
        {"op_ExclusiveOr", u"Xor"},
        {"op_LeftShift", u"<<"},
        {"op_RightShift", u">>"},
        {"op_UnaryNegation", u"-"},
        {"op_UnaryPlus", u"+"},
        {"op_OnesComplement", u"Not"},
        {"op_LogicalNot", u"Not"},
        {"op_True", u"IsTrue"},
        {"op_False", u"IsFalse"},
        {"op_Like", u"Like"},
    };
    const auto it = names.find(method);
    return it == names.end() ? nullptr : it->second;
}

std::u16string Join(const std::vector<std::u16string>& parts, std::u16string_view separator) {
    std::u16string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

class Builder {
  public:
    explicit Builder(const CliMetadata& md) : md_(md), names_(md) {}
    AsmoryAssembly::Contents Build();

    // For the reading of needed types: the indexes, the top-level types, and one type.
    void Index();
    bool ReadTopLevel(uint32_t type, AsmoryAssembly::Contents& contents) {
        try {
            return ReadType(type, false, contents.Types, contents.Enums);
        } catch (const VBError&) {
            return false;
        }
    }
    // Whether a type holds a module's members or extension methods: found by a member's name too.
    bool FoundByMembers(uint32_t type) const {
        if (Attributes({CliTable::TypeDef, type}) & kStandardModule) return true;
        for (uint32_t p = methodRanges_[type].first; p < methodRanges_[type].second; ++p)
            if (const uint32_t method = md_.ListRow(CliTable::MethodDef, p);
                method != 0 && (Attributes({CliTable::MethodDef, method}) & kExtension))
                return true;
        return false;
    }
    // The names of a type's methods and fields (a module's fields are written unqualified too).
    std::vector<std::string_view> MemberNames(uint32_t type) const {
        std::vector<std::string_view> names;
        for (uint32_t p = methodRanges_[type].first; p < methodRanges_[type].second; ++p)
            if (const uint32_t method = md_.ListRow(CliTable::MethodDef, p))
                names.push_back(md_.StringColumn(CliTable::MethodDef, method, CliColumn::MethodName));
        for (uint32_t p = fieldRanges_[type].first; p < fieldRanges_[type].second; ++p)
            if (const uint32_t field = md_.ListRow(CliTable::Field, p))
                names.push_back(md_.StringColumn(CliTable::Field, field, CliColumn::FieldName));
        return names;
    }
    static void SortByNamespace(AsmoryAssembly::Contents& contents);

  private:
    struct Accessors {
        uint32_t getter = 0, setter = 0, adder = 0;
    };
    void IndexAttributes();
    uint8_t AttributeKind(CliRow constructor);
    uint8_t Attributes(CliRow target) const {
        const auto it = attributes_.find(Key(target));
        return it == attributes_.end() ? 0 : it->second;
    }
    std::u16string AttributeText(CliRow target, uint8_t kind) const {
        const auto it = attributeTexts_.find(Key(target) | (uint64_t{kind} << 40));
        return it == attributeTexts_.end() ? std::u16string() : it->second;
    }
    const Generics& GenericsOf(CliRow owner) const {
        static const Generics none;
        const auto it = generics_.find(Key(owner));
        return it == generics_.end() ? none : it->second;
    }
    std::u16string GenericText(CliRow owner, size_t skip) const;

    // A type, or an enum when the type is one; false when it is left out.
    bool ReadType(uint32_t type, bool nested, std::vector<AsmoryType>& types, std::vector<AsmoryEnum>& enums);
    AsmoryEnum ReadEnum(uint32_t type, bool nested);
    void ReadFields(uint32_t type, AsmoryType& out, const CliGenericContext& context);
    void ReadMethods(uint32_t type, AsmoryType& out, const CliGenericContext& context, bool inInterface,
                     bool sealed);
    void ReadProperties(uint32_t type, AsmoryType& out, const CliGenericContext& context, bool inInterface,
                        bool sealed);
    void ReadEvents(uint32_t type, AsmoryType& out, const CliGenericContext& context, bool inInterface,
                    bool sealed);
    std::u16string Parameters(uint32_t method, const CliMethodSignature& signature, size_t count);
    std::u16string DelegateParameters(CliRow delegateType);
    int32_t MethodFlags(uint16_t flags, bool inInterface, bool sealed) const;
    std::u16string Implements(uint32_t method, size_t strip) const;
    std::u16string FullName(uint32_t type, bool nested) const;

    const CliMetadata& md_;
    CliTypeNames names_;
    std::vector<std::pair<uint32_t, uint32_t>> fieldRanges_, methodRanges_, paramRanges_;
    std::vector<std::pair<uint32_t, uint32_t>> eventRanges_, propertyRanges_;  // by TypeDef
    std::vector<std::vector<uint32_t>> nested_;                                // by TypeDef
    std::vector<std::vector<CliRow>> interfaces_;                              // by TypeDef
    std::vector<uint32_t> methodOwner_;                                        // by MethodDef
    std::vector<uint8_t> isAccessor_;                                          // by MethodDef
    std::unordered_map<uint64_t, Accessors> accessors_;                        // by Event or Property
    std::unordered_map<uint32_t, std::vector<CliRow>> implemented_;            // by MethodDef
    std::unordered_map<uint64_t, uint32_t> constants_;                         // Constant row by parent
    std::unordered_map<uint64_t, Generics> generics_;                          // by TypeDef or MethodDef
    std::unordered_map<uint64_t, uint8_t> attributes_;
    std::unordered_map<uint64_t, std::u16string> attributeTexts_;
    std::unordered_map<uint64_t, uint8_t> attributeKinds_;  // by constructor
};

void Builder::Index() {
    const uint32_t types = md_.RowCount(CliTable::TypeDef);
    const uint32_t methods = md_.RowCount(CliTable::MethodDef);
    fieldRanges_ = md_.ListRanges(CliTable::TypeDef, CliColumn::TypeDefFieldList, CliTable::Field);
    methodRanges_ = md_.ListRanges(CliTable::TypeDef, CliColumn::TypeDefMethodList, CliTable::MethodDef);
    paramRanges_ = md_.ListRanges(CliTable::MethodDef, CliColumn::MethodParamList, CliTable::Param);
    methodOwner_.assign(static_cast<size_t>(methods) + 1, 0);
    for (uint32_t type = 1; type <= types; ++type)
        for (uint32_t p = methodRanges_[type].first; p < methodRanges_[type].second; ++p)
            if (const uint32_t method = md_.ListRow(CliTable::MethodDef, p)) methodOwner_[method] = type;

    // Events and properties belong to a type through the map tables.
    eventRanges_.assign(static_cast<size_t>(types) + 1, {0, 0});
    propertyRanges_.assign(static_cast<size_t>(types) + 1, {0, 0});
    auto mapRanges = [&](CliTable map, CliTable target, std::vector<std::pair<uint32_t, uint32_t>>& out) {
        const auto ranges = md_.ListRanges(map, CliColumn::MapList, target);
        for (uint32_t row = 1; row < ranges.size(); ++row) {
            const uint32_t type = md_.Index(map, row, CliColumn::MapParent, CliTable::TypeDef).Row;
            if (type != 0 && out[type].first == out[type].second) out[type] = ranges[row];
        }
    };
    mapRanges(CliTable::EventMap, CliTable::Event, eventRanges_);
    mapRanges(CliTable::PropertyMap, CliTable::Property, propertyRanges_);

    nested_.assign(static_cast<size_t>(types) + 1, {});
    for (uint32_t type = 1; type <= types; ++type)
        if (const uint32_t outer = names_.EnclosingType(type);
            outer != 0 && names_.Depth(type) <= kMaxNesting)
            nested_[outer].push_back(type);

    interfaces_.assign(static_cast<size_t>(types) + 1, {});
    for (uint32_t row = 1; row <= md_.RowCount(CliTable::InterfaceImpl); ++row) {
        const uint32_t type =
            md_.Index(CliTable::InterfaceImpl, row, CliColumn::InterfaceImplClass, CliTable::TypeDef).Row;
        const CliRow face = md_.Coded(CliTable::InterfaceImpl, row, CliColumn::InterfaceImplInterface);
        if (type != 0 && !face.IsNull()) interfaces_[type].push_back(face);
    }

    isAccessor_.assign(static_cast<size_t>(methods) + 1, 0);
    for (uint32_t row = 1; row <= md_.RowCount(CliTable::MethodSemantics); ++row) {
        const uint16_t semantics =
            static_cast<uint16_t>(md_.Column(CliTable::MethodSemantics, row, CliColumn::SemanticsFlags));
        const uint32_t method =
            md_.Index(CliTable::MethodSemantics, row, CliColumn::SemanticsMethod, CliTable::MethodDef).Row;
        const CliRow owner = md_.Coded(CliTable::MethodSemantics, row, CliColumn::SemanticsAssociation);
        if (method == 0 || owner.IsNull()) continue;
        isAccessor_[method] = 1;
        Accessors& accessors = accessors_[Key(owner)];
        if ((semantics & kSemanticsGetter) && accessors.getter == 0) accessors.getter = method;
        if ((semantics & kSemanticsSetter) && accessors.setter == 0) accessors.setter = method;
        if ((semantics & kSemanticsAddOn) && accessors.adder == 0) accessors.adder = method;
    }

    for (uint32_t row = 1; row <= md_.RowCount(CliTable::MethodImpl); ++row) {
        const CliRow body = md_.Coded(CliTable::MethodImpl, row, CliColumn::MethodImplBody);
        const CliRow declaration = md_.Coded(CliTable::MethodImpl, row, CliColumn::MethodImplDeclaration);
        if (body.Table == CliTable::MethodDef && !body.IsNull() && !declaration.IsNull())
            implemented_[body.Row].push_back(declaration);
    }

    for (uint32_t row = 1; row <= md_.RowCount(CliTable::Constant); ++row) {
        const CliRow parent = md_.Coded(CliTable::Constant, row, CliColumn::ConstantParent);
        if (!parent.IsNull()) constants_.emplace(Key(parent), row);
    }

    for (uint32_t row = 1; row <= md_.RowCount(CliTable::GenericParam); ++row) {
        const CliRow owner = md_.Coded(CliTable::GenericParam, row, CliColumn::GenericParamOwner);
        if (owner.IsNull()) continue;
        generics_[Key(owner)].emplace_back(
            md_.Column(CliTable::GenericParam, row, CliColumn::GenericParamNumber),
            FromUtf8(md_.StringColumn(CliTable::GenericParam, row, CliColumn::GenericParamName)));
    }
    for (auto& [owner, names] : generics_)
        std::stable_sort(names.begin(), names.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

    IndexAttributes();
}

uint8_t Builder::AttributeKind(CliRow constructor) {
    const auto known = attributeKinds_.find(Key(constructor));
    if (known != attributeKinds_.end()) return known->second;
    CliRow type;
    if (constructor.Table == CliTable::MethodDef) {
        type = CliRow{CliTable::TypeDef, methodOwner_[constructor.Row]};
    } else {
        type = md_.Coded(CliTable::MemberRef, constructor.Row, CliColumn::MemberRefClass);
        if (type.Table != CliTable::TypeRef && type.Table != CliTable::TypeDef) type = {};
    }
    uint8_t kind = 0;
    if (!type.IsNull()) {
        static const std::unordered_map<std::string, uint8_t> kinds = {
            {"Microsoft.VisualBasic.CompilerServices.StandardModuleAttribute", kStandardModule},
            {"System.Runtime.CompilerServices.ExtensionAttribute", kExtension},
            {"System.Reflection.DefaultMemberAttribute", kDefaultMember},
            {"System.Runtime.InteropServices.GuidAttribute", kGuid},
            {"System.ParamArrayAttribute", kParamArray},
        };
        const auto it = kinds.find(names_.RawFullName(type));
        if (it != kinds.end()) kind = it->second;
    }
    attributeKinds_.emplace(Key(constructor), kind);
    return kind;
}

void Builder::IndexAttributes() {
    for (uint32_t row = 1; row <= md_.RowCount(CliTable::CustomAttribute); ++row) {
        const CliRow constructor = md_.Coded(CliTable::CustomAttribute, row, CliColumn::CustomAttributeType);
        const CliRow target = md_.Coded(CliTable::CustomAttribute, row, CliColumn::CustomAttributeParent);
        if (constructor.IsNull() || target.IsNull()) continue;
        const uint8_t kind = AttributeKind(constructor);
        if (kind == 0) continue;
        attributes_[Key(target)] |= kind;
        if (kind == kDefaultMember || kind == kGuid)
            attributeTexts_[Key(target) | (uint64_t{kind} << 40)] = AttributeString(
                md_.BlobColumn(CliTable::CustomAttribute, row, CliColumn::CustomAttributeValue));
    }
}

std::u16string Builder::GenericText(CliRow owner, size_t skip) const {
    const Generics& generics = GenericsOf(owner);
    std::vector<std::u16string> names;
    for (size_t i = skip; i < generics.size(); ++i) names.push_back(generics[i].second);
    return Join(names, u", ");
}

std::u16string Builder::FullName(uint32_t type, bool nested) const {
    const std::u16string name = names_.SimpleName(type);
    if (nested) return name;
    const std::string_view ns = md_.StringColumn(CliTable::TypeDef, type, CliColumn::TypeDefNamespace);
    return ns.empty() ? name : FromUtf8(ns) + u"." + name;
}

AsmoryEnum Builder::ReadEnum(uint32_t type, bool nested) {
    AsmoryEnum result;
    result.FullName = FullName(type, nested);
    result.Scope = TypeScope(md_.Column(CliTable::TypeDef, type, CliColumn::TypeDefFlags));
    if (Attributes({CliTable::TypeDef, type}) & kGuid)
        result.GUID = u"{" + AttributeText({CliTable::TypeDef, type}, kGuid) + u"}";
    const CliGenericContext context{&GenericsOf({CliTable::TypeDef, type}), nullptr};
    for (uint32_t p = fieldRanges_[type].first; p < fieldRanges_[type].second; ++p) {
        const uint32_t field = md_.ListRow(CliTable::Field, p);
        if (field == 0) continue;
        try {
            const uint16_t flags =
                static_cast<uint16_t>(md_.Column(CliTable::Field, field, CliColumn::FieldFlags));
            const std::string_view name = md_.StringColumn(CliTable::Field, field, CliColumn::FieldName);
            if (!(flags & kFieldLiteral)) {
                // The instance field "value__" holds the value: its type is the underlying type.
                if (result.UnderlyingType.empty())
                    result.UnderlyingType = names_.FieldType(
                        md_.BlobColumn(CliTable::Field, field, CliColumn::FieldSignature), context);
                continue;
            }
            if (IsGeneratedName(name)) continue;
            const auto constant = constants_.find(Key({CliTable::Field, field}));
            result.Members.push_back({FromUtf8(name), constant == constants_.end()
                                                          ? std::u16string()
                                                          : ConstantText(md_, constant->second)});
        } catch (const VBError&) {
        }
    }
    if (result.UnderlyingType.empty()) result.UnderlyingType = u"Integer";
    return result;
}

int32_t Builder::MethodFlags(uint16_t flags, bool inInterface, bool sealed) const {
    int32_t result = 0;
    if (flags & kMethodStatic) result |= AsmoryMemberFlags::Shared;
    if (inInterface) return result;
    if (flags & kMethodAbstract) {
        result |= AsmoryMemberFlags::MustOverride;
        if (!(flags & kMethodNewSlot)) result |= AsmoryMemberFlags::Overrides;
    } else if (flags & kMethodVirtual) {
        if (!(flags & kMethodNewSlot)) {
            result |= AsmoryMemberFlags::Overrides;
            if (flags & kMethodFinal) result |= AsmoryMemberFlags::NotOverridable;
        } else if (!(flags & kMethodFinal) && !sealed) {
            result |= AsmoryMemberFlags::Overridable;
        }
    }
    return result;
}

std::u16string Builder::Implements(uint32_t method, size_t strip) const {
    const auto it = implemented_.find(method);
    if (it == implemented_.end()) return {};
    std::vector<std::u16string> names;
    for (const CliRow declaration : it->second) {
        std::u16string owner;
        std::string_view name;
        if (declaration.Table == CliTable::MethodDef) {
            owner = names_.TypeText({CliTable::TypeDef, methodOwner_[declaration.Row]}, {});
            name = md_.StringColumn(CliTable::MethodDef, declaration.Row, CliColumn::MethodName);
        } else {
            const CliRow parent = md_.Coded(CliTable::MemberRef, declaration.Row, CliColumn::MemberRefClass);
            if (parent.Table != CliTable::TypeDef && parent.Table != CliTable::TypeRef &&
                parent.Table != CliTable::TypeSpec)
                continue;
            try {
                owner = names_.TypeText(parent, {});
            } catch (const VBError&) {
                continue;
            }
            name = md_.StringColumn(CliTable::MemberRef, declaration.Row, CliColumn::MemberRefName);
        }
        // Accessors implement the property or event: "get_Count" stands for "Count".
        if (strip > 0 && name.size() > strip) name.remove_prefix(strip);
        names.push_back(owner + u"." + FromUtf8(name));
    }
    return Join(names, u", ");
}

std::u16string Builder::Parameters(uint32_t method, const CliMethodSignature& signature, size_t count) {
    count = std::min(count, signature.Parameters.size());
    // Param row by sequence; 0 is the return value. On the stack for the short lists nearly every
    // method has.
    constexpr size_t kHeld = 16;
    uint32_t held[kHeld];
    std::vector<uint32_t> more;
    uint32_t* rows = held;
    if (count >= kHeld) {
        more.resize(count + 1);
        rows = more.data();
    }
    std::fill_n(rows, count + 1, 0u);
    for (uint32_t p = paramRanges_[method].first; p < paramRanges_[method].second; ++p) {
        const uint32_t param = md_.ListRow(CliTable::Param, p);
        const uint32_t sequence = md_.Column(CliTable::Param, param, CliColumn::ParamSequence);
        if (param != 0 && sequence <= count && rows[sequence] == 0) rows[sequence] = param;
    }
    std::u16string text;
    for (size_t i = 1; i <= count; ++i) {
        const uint32_t param = rows[i];
        const uint16_t flags =
            static_cast<uint16_t>(md_.Column(CliTable::Param, param, CliColumn::ParamFlags));
        const CliParameterType& type = signature.Parameters[i - 1];
        if (!text.empty()) text += u", ";
        const bool optional = (flags & kParamOptional) != 0;
        if (optional) text += u"Optional ";
        text += type.ByRef ? u"ByRef " : u"ByVal ";
        if (param != 0 && (Attributes({CliTable::Param, param}) & kParamArray)) text += u"ParamArray ";
        AppendParameterName(text, md_.StringColumn(CliTable::Param, param, CliColumn::ParamName), i);
        text.append(u" As ").append(type.Type);
        if (optional) {
            const auto constant = (flags & kParamHasDefault) ? constants_.find(Key({CliTable::Param, param}))
                                                             : constants_.end();
            const std::u16string value =
                constant == constants_.end() ? u"" : ConstantText(md_, constant->second);
            text += u" = " + (value.empty() ? u"Nothing" : value);
        }
    }
    return text;
}

std::u16string Builder::DelegateParameters(CliRow delegateType) {
    // A delegate of this assembly: the parameters of its Invoke method.
    CliRow type = delegateType;
    if (type.Table == CliTable::TypeSpec) {
        const std::string_view spec =
            md_.BlobColumn(CliTable::TypeSpec, type.Row, CliColumn::TypeSpecSignature);
        size_t pos = 2;
        if (spec.size() < 3 || spec[0] != 0x15) return {};
        type = md_.DecodeTypeDefOrRef(ReadCompressed(spec, pos));
    }
    if (type.Table == CliTable::TypeDef && !type.IsNull()) {
        const CliGenericContext context{&GenericsOf(type), nullptr};
        for (uint32_t p = methodRanges_[type.Row].first; p < methodRanges_[type.Row].second; ++p) {
            const uint32_t method = md_.ListRow(CliTable::MethodDef, p);
            if (method == 0 ||
                md_.StringColumn(CliTable::MethodDef, method, CliColumn::MethodName) != "Invoke")
                continue;
            const CliMethodSignature signature = names_.MethodSignature(
                md_.BlobColumn(CliTable::MethodDef, method, CliColumn::MethodSignature), context);
            return Parameters(method, signature, signature.Parameters.size());
        }
        return {};
    }
    // The framework's own event handler delegates.
    if (type.Table == CliTable::TypeRef && !type.IsNull()) {
        const std::string name = names_.RawFullName(type);
        if (name == "System.EventHandler") return u"ByVal sender As Object, ByVal e As System.EventArgs";
        if (name == "System.EventHandler`1") {
            const std::u16string text = names_.TypeText(delegateType, {});
            const size_t open = text.find(u"(Of ");
            if (open != std::u16string::npos && text.back() == u')')
                return u"ByVal sender As Object, ByVal e As " + text.substr(open + 4, text.size() - open - 5);
        }
    }
    return {};
}

void Builder::ReadFields(uint32_t type, AsmoryType& out, const CliGenericContext& context) {
    for (uint32_t p = fieldRanges_[type].first; p < fieldRanges_[type].second; ++p) {
        const uint32_t field = md_.ListRow(CliTable::Field, p);
        if (field == 0) continue;
        try {
            const uint16_t flags =
                static_cast<uint16_t>(md_.Column(CliTable::Field, field, CliColumn::FieldFlags));
            const std::string_view name = md_.StringColumn(CliTable::Field, field, CliColumn::FieldName);
            const ScopeLevel scope = MemberScope(flags);
            if (!IsVisible(scope) || IsGeneratedName(name) || (flags & kFieldSpecialName)) continue;
            AsmoryField result;
            result.Name = FromUtf8(name);
            result.Scope = scope;
            result.TypeName =
                names_.FieldType(md_.BlobColumn(CliTable::Field, field, CliColumn::FieldSignature), context);
            result.IsConstant = (flags & kFieldLiteral) != 0;
            if (flags & kFieldInitOnly) result.Attributes |= AsmoryFieldAttributes::ReadOnly;
            if (result.IsConstant) {
                const auto constant = constants_.find(Key({CliTable::Field, field}));
                if (constant != constants_.end()) result.Value = ConstantText(md_, constant->second);
            }
            out.Fields.push_back(std::move(result));
        } catch (const VBError&) {
        }
    }
}

void Builder::ReadMethods(uint32_t type, AsmoryType& out, const CliGenericContext& typeContext,
                          bool inInterface, bool sealed) {
    for (uint32_t p = methodRanges_[type].first; p < methodRanges_[type].second; ++p) {
        const uint32_t method = md_.ListRow(CliTable::MethodDef, p);
        if (method == 0 || isAccessor_[method]) continue;
        const size_t before = out.Members.size();
        try {
            const uint16_t flags =
                static_cast<uint16_t>(md_.Column(CliTable::MethodDef, method, CliColumn::MethodFlags));
            const std::string_view name =
                md_.StringColumn(CliTable::MethodDef, method, CliColumn::MethodName);
            const ScopeLevel scope = MemberScope(flags);
            const bool sharedConstructor = name == ".cctor";
            if ((!IsVisible(scope) && !sharedConstructor) || IsGeneratedName(name)) continue;
            AsmoryMember& member = out.Members.emplace_back();
            member.Scope = scope;
            member.Flags = MethodFlags(flags, inInterface, sealed);
            const CliRow row{CliTable::MethodDef, method};
            const CliGenericContext context{typeContext.TypeParameters, &GenericsOf(row)};
            // Not kept: its result's type moves into the member, its parameters are read from it.
            CliMethodSignature signature = names_.MethodSignature(
                md_.BlobColumn(CliTable::MethodDef, method, CliColumn::MethodSignature), context);
            const char16_t* operatorName =
                (flags & kMethodSpecialName) && (flags & kMethodStatic) ? OperatorName(name) : nullptr;
            if (name == ".ctor" || sharedConstructor) {
                member.Kind = AsmoryMemberKind::Constructor;
                member.Name = u"New";
            } else if (operatorName) {
                member.Kind = AsmoryMemberKind::Operator;
                member.Name = operatorName;
            } else {
                member.Kind = signature.ReturnsVoid ? AsmoryMemberKind::Sub : AsmoryMemberKind::Function;
                member.Name = FromUtf8(name);
            }
            if (!signature.ReturnsVoid) member.ReturnType = std::move(signature.ReturnType);
            member.Parameters = Parameters(method, signature, signature.Parameters.size());
            member.GenericParameters = GenericText(row, 0);
            member.Implements = Implements(method, 0);
            if (Attributes(row) & kExtension) member.Flags |= AsmoryMemberFlags::Extension;
        } catch (const VBError&) {
            out.Members.resize(before);
        }
    }
}

void Builder::ReadProperties(uint32_t type, AsmoryType& out, const CliGenericContext& context,
                             bool inInterface, bool sealed) {
    const std::u16string defaultMember = AttributeText({CliTable::TypeDef, type}, kDefaultMember);
    for (uint32_t p = propertyRanges_[type].first; p < propertyRanges_[type].second; ++p) {
        const uint32_t property = md_.ListRow(CliTable::Property, p);
        if (property == 0) continue;
        const size_t before = out.Members.size();
        try {
            const std::string_view name =
                md_.StringColumn(CliTable::Property, property, CliColumn::PropertyName);
            const auto found = accessors_.find(Key({CliTable::Property, property}));
            if (found == accessors_.end() || IsGeneratedName(name)) continue;
            const Accessors accessors = found->second;
            auto visibleFlags = [&](uint32_t method) -> std::optional<uint16_t> {
                if (method == 0) return std::nullopt;
                const auto flags =
                    static_cast<uint16_t>(md_.Column(CliTable::MethodDef, method, CliColumn::MethodFlags));
                if (!IsVisible(MemberScope(flags))) return std::nullopt;
                return flags;
            };
            const std::optional<uint16_t> getter = visibleFlags(accessors.getter);
            const std::optional<uint16_t> setter = visibleFlags(accessors.setter);
            if (!getter && !setter) continue;
            const uint16_t flags = getter ? *getter : *setter;
            AsmoryMember& member = out.Members.emplace_back();
            member.Kind = AsmoryMemberKind::Property;
            member.Name = FromUtf8(name);
            member.Scope = std::max(getter ? MemberScope(*getter) : ScopeLevel::None,
                                    setter ? MemberScope(*setter) : ScopeLevel::None);
            member.Flags = MethodFlags(flags, inInterface, sealed);
            if (!setter) member.Flags |= AsmoryMemberFlags::ReadOnly;
            if (!getter) member.Flags |= AsmoryMemberFlags::WriteOnly;
            CliMethodSignature signature = names_.PropertySignature(
                md_.BlobColumn(CliTable::Property, property, CliColumn::PropertySignature), context);
            member.ReturnType = std::move(signature.ReturnType);
            // The index parameters take their names from an accessor.
            const uint32_t named = getter ? accessors.getter : accessors.setter;
            if (!signature.Parameters.empty()) {
                member.Parameters = Parameters(named, signature, signature.Parameters.size());
                if (!defaultMember.empty() && CaseFold::CompareNoCase(defaultMember, member.Name) == 0)
                    member.Flags |= AsmoryMemberFlags::Default;
            }
            member.Implements = Implements(named, 4);
        } catch (const VBError&) {
            out.Members.resize(before);
        }
    }
}

void Builder::ReadEvents(uint32_t type, AsmoryType& out, const CliGenericContext& context, bool inInterface,
                         bool sealed) {
    (void)context;
    for (uint32_t p = eventRanges_[type].first; p < eventRanges_[type].second; ++p) {
        const uint32_t event = md_.ListRow(CliTable::Event, p);
        if (event == 0) continue;
        const size_t before = out.Members.size();
        try {
            const std::string_view name = md_.StringColumn(CliTable::Event, event, CliColumn::EventName);
            const auto found = accessors_.find(Key({CliTable::Event, event}));
            if (found == accessors_.end() || found->second.adder == 0 || IsGeneratedName(name)) continue;
            const uint32_t adder = found->second.adder;
            const auto flags =
                static_cast<uint16_t>(md_.Column(CliTable::MethodDef, adder, CliColumn::MethodFlags));
            if (!IsVisible(MemberScope(flags))) continue;
            AsmoryMember& member = out.Members.emplace_back();
            member.Kind = AsmoryMemberKind::Event;
            member.Name = FromUtf8(name);
            member.Scope = MemberScope(flags);
            member.Flags = MethodFlags(flags, inInterface, sealed);
            member.Parameters = DelegateParameters(md_.Coded(CliTable::Event, event, CliColumn::EventType));
            member.Implements = Implements(adder, 4);
        } catch (const VBError&) {
            out.Members.resize(before);
        }
    }
}

bool Builder::ReadType(uint32_t type, bool nested, std::vector<AsmoryType>& types,
                       std::vector<AsmoryEnum>& enums) {
    const CliRow row{CliTable::TypeDef, type};
    const uint32_t flags = md_.Column(CliTable::TypeDef, type, CliColumn::TypeDefFlags);
    const std::string_view name = md_.StringColumn(CliTable::TypeDef, type, CliColumn::TypeDefName);
    const ScopeLevel scope = TypeScope(flags);
    if (!IsVisible(scope) || IsGeneratedName(name)) return false;
    const CliRow extends = md_.Coded(CliTable::TypeDef, type, CliColumn::TypeDefExtends);
    const std::string base = extends.IsNull() ? std::string() : names_.RawFullName(extends);
    const std::string self = names_.RawFullName(row);
    if (base == "System.Enum" && self != "System.ValueType") {
        enums.push_back(ReadEnum(type, nested));
        return true;
    }
    AsmoryType result;
    result.FullName = FullName(type, nested);
    result.Scope = scope;
    const uint8_t attributes = Attributes(row);
    if (attributes & kGuid) result.GUID = u"{" + AttributeText(row, kGuid) + u"}";
    const bool isInterface = (flags & kTypeInterface) != 0;
    if (isInterface)
        result.Kind = AsmoryTypeKind::Interface;
    else if (base == "System.ValueType" && self != "System.Enum")
        result.Kind = AsmoryTypeKind::Structure;
    else if (attributes & kStandardModule)
        result.Kind = AsmoryTypeKind::Module;
    else
        result.Kind = AsmoryTypeKind::Class;
    const uint32_t outer = names_.EnclosingType(type);
    result.GenericParameters = GenericText(row, nested ? GenericsOf({CliTable::TypeDef, outer}).size() : 0);
    const CliGenericContext context{&GenericsOf(row), nullptr};
    std::vector<std::u16string> faces;
    for (const CliRow face : interfaces_[type]) {
        try {
            faces.push_back(names_.TypeText(face, context));
        } catch (const VBError&) {
        }
    }
    if (isInterface) {
        result.BaseType = Join(faces, u", ");
    } else {
        result.Implements = Join(faces, u", ");
        if (result.Kind == AsmoryTypeKind::Class && !extends.IsNull() && base != "System.Object") {
            try {
                result.BaseType = names_.TypeText(extends, context);
            } catch (const VBError&) {
            }
        }
    }
    const bool sealed = (flags & 0x100) != 0;
    ReadFields(type, result, context);
    // The members are made where they stay, in room for every method, property and event the
    // type lists (accessors and hidden ones are among them): moved as the room grew, each moved
    // its seven texts.
    result.Members.reserve((methodRanges_[type].second - methodRanges_[type].first) +
                           (propertyRanges_[type].second - propertyRanges_[type].first) +
                           (eventRanges_[type].second - eventRanges_[type].first));
    ReadMethods(type, result, context, isInterface, sealed);
    ReadProperties(type, result, context, isInterface, sealed);
    ReadEvents(type, result, context, isInterface, sealed);
    // Overloaded names: several methods or properties of one name (Visual Basic ignores case).
    // The names are sorted by their hashes, each name hashed once rather than lowered into a text
    // per look-up; the names of one hash are compared.
    std::vector<std::pair<uint64_t, uint32_t>> byName;  // the hash of a name, its member
    for (size_t i = 0; i < result.Members.size(); ++i) {
        const AsmoryMember& member = result.Members[i];
        if (member.Kind == AsmoryMemberKind::Sub || member.Kind == AsmoryMemberKind::Function ||
            member.Kind == AsmoryMemberKind::Property)
            byName.emplace_back(CaseFold::HashLower(member.Name), static_cast<uint32_t>(i));
    }
    std::sort(byName.begin(), byName.end());
    for (size_t from = 0; from < byName.size();) {
        size_t to = from + 1;
        while (to < byName.size() && byName[to].first == byName[from].first) ++to;
        for (size_t i = from; to - from > 1 && i < to; ++i) {
            AsmoryMember& member = result.Members[byName[i].second];
            for (size_t j = from; j < to; ++j)
                if (j != i && CaseFold::EqualsNoCase(member.Name, result.Members[byName[j].second].Name)) {
                    member.Flags |= AsmoryMemberFlags::Overloads;
                    break;
                }
        }
        from = to;
    }
    for (const uint32_t inner : nested_[type]) ReadType(inner, true, result.NestedTypes, result.Enums);
    types.push_back(std::move(result));
    return true;
}

AsmoryAssembly::Contents Builder::Build() {
    Index();
    AsmoryAssembly::Contents contents;
    for (uint32_t type = 1; type <= md_.RowCount(CliTable::TypeDef); ++type) {
        if (names_.EnclosingType(type) != 0) continue;
        try {
            ReadType(type, false, contents.Types, contents.Enums);
        } catch (const VBError&) {
        }
    }
    SortByNamespace(contents);
    return contents;
}

// The namespace of a type's full name: all before its last dot.
std::u16string_view NamespaceOf(std::u16string_view fullName) {
    const size_t dot = fullName.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : fullName.substr(0, dot);
}

void Builder::SortByNamespace(AsmoryAssembly::Contents& contents) {
    // One namespace after the other: the reader of the tables enters each namespace once.
    auto byNamespace = [](const std::u16string& fullName) { return NamespaceOf(fullName); };
    // The types made from a cache file's outlines come in this order already (MakeOutlined).
    const auto typeOrder = [&](const AsmoryType& a, const AsmoryType& b) {
        return byNamespace(a.FullName) < byNamespace(b.FullName);
    };
    if (!std::is_sorted(contents.Types.begin(), contents.Types.end(), typeOrder))
        std::stable_sort(contents.Types.begin(), contents.Types.end(), typeOrder);
    std::stable_sort(contents.Enums.begin(), contents.Enums.end(),
                     [&](const AsmoryEnum& a, const AsmoryEnum& b) {
                         return byNamespace(a.FullName) < byNamespace(b.FullName);
                     });
}

std::u16string Hex(std::span<const uint8_t> bytes) {
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    for (const uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

}  // namespace

std::optional<AsmoryAssembly::Identity> ReadIdentity(const CliMetadata& md) {
    if (md.RowCount(CliTable::Assembly) == 0) return std::nullopt;
    AsmoryAssembly::Identity identity;
    const auto column = [&](int c) { return md.Column(CliTable::Assembly, 1, c); };
    identity.Name = FromUtf8(md.StringColumn(CliTable::Assembly, 1, CliColumn::AssemblyName));
    identity.Version = Decimal(column(CliColumn::AssemblyMajor), false) + u"." +
                       Decimal(column(CliColumn::AssemblyMinor), false) + u"." +
                       Decimal(column(CliColumn::AssemblyBuild), false) + u"." +
                       Decimal(column(CliColumn::AssemblyRevision), false);
    identity.Culture = FromUtf8(md.StringColumn(CliTable::Assembly, 1, CliColumn::AssemblyCulture));
    if (identity.Culture.empty()) identity.Culture = u"neutral";
    // The token names the key: the last eight bytes of its SHA-1 digest, last byte first.
    const std::string_view key = md.BlobColumn(CliTable::Assembly, 1, CliColumn::AssemblyPublicKey);
    if (!key.empty()) {
        const std::array<uint8_t, 20> digest = SHA1::Digest(key);
        std::array<uint8_t, 8> token{};
        for (size_t i = 0; i < 8; ++i) token[i] = digest[19 - i];
        identity.PublicKeyToken = Hex(token);
    }
    identity.RuntimeVersion = FromUtf8(md.RuntimeVersion());
    return identity;
}

NameSet::NameSet(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) insert(name);
}

bool NameSet::Holds(std::string_view name, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = SlotOf(hash);; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.length == kEmpty) return false;
        if (slot.hash == hash && slot.length == name.size() && NameAt(slot) == name) return true;
    }
}

bool NameSet::Insert(std::string_view name, uint32_t hash) {
    // At most half the slots are taken, so that a probe ends soon at an empty one.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t at = SlotOf(hash);; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.length == kEmpty) {
            slot = {bytes_.size(), static_cast<uint32_t>(name.size()), hash};
            bytes_ += name;
            order_.push_back(hash);
            ++count_;
            const uint32_t bit = FilterBit(hash);
            filter_[bit >> 6] |= 1ull << (bit & 63);
            return true;
        }
        if (slot.hash == hash && slot.length == name.size() && NameAt(slot) == name) return false;
    }
}

void NameSet::Grow() {
    std::vector<Slot> old = std::move(slots_);
    const size_t size = old.empty() ? 64 : 2 * old.size();
    slots_.assign(size, Slot{});
    shift_ = 32 - static_cast<uint32_t>(std::countr_zero(size));
    filter_.assign(size / 16, 0);
    const size_t mask = size - 1;
    for (const Slot& slot : old) {
        if (slot.length == kEmpty) continue;
        size_t at = SlotOf(slot.hash);
        while (slots_[at].length != kEmpty) at = (at + 1) & mask;
        slots_[at] = slot;
        const uint32_t bit = FilterBit(slot.hash);
        filter_[bit >> 6] |= 1ull << (bit & 63);
    }
}

void NameSet::InsertAll(const NameSet& other) {
    // A set's names stand in its bytes in the order they came.
    std::vector<const Slot*> taken;
    taken.reserve(other.count_);
    for (const Slot& slot : other.slots_)
        if (slot.length != kEmpty) taken.push_back(&slot);
    std::sort(taken.begin(), taken.end(), [](const Slot* a, const Slot* b) { return a->at < b->at; });
    for (const Slot* slot : taken) Insert(other.NameAt(*slot), slot->hash);
}

void NameSet::clear() {
    slots_.clear();
    filter_.clear();
    bytes_.clear();
    order_.clear();
    count_ = 0;
    shift_ = 32;
}

bool NameSet::operator==(const NameSet& other) const {
    if (count_ != other.count_) return false;
    for (const Slot& slot : slots_)
        if (slot.length != kEmpty && !other.Contains(NameAt(slot), slot.hash)) return false;
    return true;
}

namespace {

// The capitals among lanes of ASCII (each lane's value below 0x80; ones holds a 1 in each lane):
// bit 7 of each lane that holds 'A' to 'Z', as adding to such a lane carries into its bit 7 alone.
constexpr uint64_t CapitalLanes(uint64_t lanes, uint64_t ones) {
    return (lanes + ones * (0x80 - 'A')) & ~(lanes + ones * (0x80 - 'Z' - 1)) & (ones * 0x80);
}

// The type an Inherits statement names, as the bases hold it: the last of its dotted words
// ("System.Windows.Forms.Form" gives "form"), lower-cased, without a type argument list. `fold`
// is the word scan's: a byte as it stands in a lower-cased name, 0 for a byte no name holds.
template <class Fold>
void AddInherited(std::string_view after, NameSet& bases, const Fold& fold) {
    size_t k = 0;
    while (k < after.size() && (after[k] == ' ' || after[k] == '\t')) ++k;
    size_t first = k, last = k;
    while (k < after.size() && fold(after[k])) {
        first = k;
        while (k < after.size() && fold(after[k])) ++k;
        last = k;
        if (k + 1 < after.size() && after[k] == '.' && fold(after[k + 1])) ++k;
    }
    if (last == first) return;
    std::string base(last - first, '\0');
    for (size_t n = 0; n < base.size(); ++n) base[n] = fold(after[first + n]);
    bases.insert(base);
}

#if defined(__SSE2__)
// The bytes a name holds among the sixteen from `p` (letters, digits, "_" and every byte beyond
// ASCII), one bit each. A range of bytes is tested by one signed comparison once the bytes are
// moved so that the range starts at -128.
inline uint32_t NameBytes(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i letter =
        _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x80 - 'a')),
                       _mm_set1_epi8(-128 + 26));
    const __m128i digit =
        _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(0x80 - '0')), _mm_set1_epi8(-128 + 10));
    const __m128i under = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    // A byte beyond ASCII has its high bit set already.
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), _mm_or_si128(under, v))));
}
#endif

// Which of the sixty-four bytes of a text from `from` a name holds (letters, digits, "_" and every
// byte beyond ASCII), one bit each; a byte past the text's end holds none.
template <typename Fold>
inline uint64_t NameBlock(std::string_view text, size_t from, [[maybe_unused]] const Fold& fold) {
    const char* p = text.data() + from;
    char tail[64];
    if (text.size() - from < 64) {
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, p, text.size() - from);
        p = tail;
    }
#if defined(__SSE2__)
    return static_cast<uint64_t>(NameBytes(p)) | static_cast<uint64_t>(NameBytes(p + 16)) << 16 |
           static_cast<uint64_t>(NameBytes(p + 32)) << 32 | static_cast<uint64_t>(NameBytes(p + 48)) << 48;
#else
    uint64_t bits = 0;
    for (int k = 0; k < 64; ++k)
        if (fold(p[k])) bits |= 1ull << k;
    return bits;
#endif
}
}  // namespace

void AddNames(std::string_view text, NameSet& names) {
    AddNames(text, names, nullptr);
}

void AddNames(std::string_view text, NameSet& names, NameSet* bases, RecentWords* shared, TextOf kind) {
    // The byte as it stands in a lower-cased name; 0 for a byte no name holds.
    static const auto kFolded = [] {
        std::array<char, 256> folded{};
        for (int c = 0; c < 256; ++c)
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80)
                folded[c] = static_cast<char>(c);
            else if (c >= 'A' && c <= 'Z')
                folded[c] = static_cast<char>(c - 'A' + 'a');
        return folded;
    }();
    const auto fold = [](char c) { return kFolded[static_cast<unsigned char>(c)]; };
    // A source file writes most of its words many times: a word met earlier in the text is in the
    // names already. The place of the word met last of each key answers most words without
    // lowering and hashing them for the set. A word is keyed by its bytes as written: one of up to
    // eight bytes read as one masked word, a longer one by its first and last eight bytes and its
    // length, which are the whole of a word of up to sixteen; a longer word is compared with the
    // one met in the same text. A word met in other letters is looked up in the names again.
    // A project's files write some ten thousand different words: with fewer places than that,
    // words of one place push each other out and are lowered and looked up again and again.
    constexpr size_t kRecentWords = 16384, kRecentFrom = 256;
    constexpr bool kWordAtOnce = std::endian::native == std::endian::little;
    using Place = RecentWords::Place;
    // As many places as the text may hold words, up to kRecentWords; a short text goes without
    // places of its own. The places of the texts read before into the same names serve as they
    // are, and begin anew where the text wants more.
    const size_t wanted =
        text.size() >= kRecentFrom ? std::min(kRecentWords, std::bit_ceil(text.size() / 8)) : 0;
    std::vector<Place> own;
    std::span<Place> recent;
    uint32_t textNumber = 0;
    if (shared) {
        if (shared->names_ != &names || names.size() < shared->count_ || shared->places_.size() < wanted ||
            ++shared->text_ == 0) {
            shared->places_.assign(std::max(wanted, shared->places_.size()), Place{});
            shared->names_ = &names;
            shared->text_ = 1;
        }
        textNumber = shared->text_;
        recent = shared->places_;
    } else {
        own.resize(wanted);
        recent = own;
    }
    const int recentShift = recent.empty() ? 0 : 64 - std::countr_zero(recent.size());
    std::string word;
    const size_t size = text.size();
    const char* const bytes = text.data();
    // What is rare among the words stays out of the loop (an Inherits statement; a word lowered
    // and hashed for the set, met anew), so that fewer of the loop's values are reloaded for every
    // word.
    const auto inherits = [&](size_t start) __attribute__((noinline)) {
        static constexpr std::string_view kInherits = "inherits";
        size_t k = 0;
        while (k < kInherits.size() && fold(text[start + k]) == kInherits[k]) ++k;
        if (k == kInherits.size()) AddInherited(text.substr(start + kInherits.size()), *bases, fold);
    };
    const auto insert = [&](size_t start, size_t length) __attribute__((noinline)) {
        word.resize(length);
        char* const to = word.data();
        const char* const from = bytes + start;
        uint32_t hash = NameSet::kHashStart;
        size_t k = 0;
        if constexpr (kWordAtOnce) {
            // Eight bytes at a time, each an 8-bit lane: every byte of a word is a name's, so
            // lowering its capitals is all the folding. A lane's low seven bits mark the capitals,
            // a byte beyond ASCII left as it stands.
            constexpr uint64_t kLanes = 0x0101010101010101ull;
            for (; k + 8 <= length; k += 8) {
                uint64_t lanes;
                std::memcpy(&lanes, from + k, 8);
                const uint64_t capital = CapitalLanes(lanes & (kLanes * 0x7F), kLanes) & ~lanes;
                lanes |= capital >> 2;
                std::memcpy(to + k, &lanes, 8);
                for (int b = 0; b < 8; ++b)
                    hash = NameSet::HashStep(hash, static_cast<char>(lanes >> (8 * b)));
            }
        }
        for (; k < length; ++k) {
            const char c = fold(from[k]);
            to[k] = c;
            hash = NameSet::HashStep(hash, c);
        }
        names.Insert(word, hash);
    };
    // The places keep a word's start and length in 32 bits: a text no longer than that uses them.
    const bool placed = !recent.empty() && size <= UINT32_MAX;
    // Each word as its bounds come: where a name's bytes start and where they end.
    // A word that starts with a digit (a number) is no name: it is passed over where it would be
    // lowered, after the places, as most words are answered by their places and a number's place
    // serves it as well as a name's.
    const auto take = [&](size_t start, size_t length) __attribute__((always_inline)) {
        if (length == 8 && bases) inherits(start);
        if (placed) {
            if (kWordAtOnce && length <= 8 && start + 8 <= size) {
                // Written as before in the same bytes.
                uint64_t key;
                std::memcpy(&key, bytes + start, 8);
                key &= ~0ull >> (64 - 8 * length);
                Place& place = recent[(key * 0x9E3779B97F4A7C15ull) >> recentShift];
                if (place.length == length && place.bytes == key) return;
                place = {key, 0, 0, static_cast<uint32_t>(length), 0};
            } else if (length > 8) {
                uint64_t first, last;
                std::memcpy(&first, bytes + start, 8);
                std::memcpy(&last, bytes + start + length - 8, 8);
                Place& place =
                    recent[((first ^ (last * 0xC2B2AE3D27D4EB4Full) ^ length) * 0x9E3779B97F4A7C15ull) >>
                           recentShift];
                if (place.length == length && place.bytes == first && place.last == last &&
                    (length <= 16 ||
                     (place.text == textNumber &&
                      std::memcmp(bytes + place.start + 8, bytes + start + 8, length - 16) == 0)))
                    return;
                place = {first, last, static_cast<uint32_t>(start), static_cast<uint32_t>(length),
                         textNumber};
            }
        }
        if (text[start] >= '0' && text[start] <= '9') return;
        insert(start, length);
    };
    // The words' bounds are found in the bits of a block of sixty-four bytes at a time, not byte
    // by byte: a word starts at a name's byte after another byte, and ends at the first byte
    // after it that no name holds. A word may run on from one block into the next.
    // The words from `begin` to `stop`, where a line starts or the text ends: no word runs on past
    // either.
    const auto scan = [&](size_t begin, size_t stop) {
        const std::string_view part(bytes, stop);  // a block past its end holds no name's byte
        bool within = false;                       // a word runs on from the block before, from `started`
        size_t started = 0;
        for (size_t from = begin; from < stop; from += 64) {
            const uint64_t bits = NameBlock(part, from, fold);
            const uint64_t before = bits << 1 | (within ? 1 : 0);
            uint64_t starts = bits & ~before;
            uint64_t ends = ~bits & before;
            if (within) {
                if (ends == 0) continue;
                const size_t end = from + std::countr_zero(ends);
                ends &= ends - 1;
                within = false;
                take(started, end - started);
            }
            for (; starts != 0; starts &= starts - 1) {
                const size_t start = from + std::countr_zero(starts);
                if (ends == 0) {
                    within = true;
                    started = start;
                    break;
                }
                const size_t end = from + std::countr_zero(ends);
                ends &= ends - 1;
                take(start, end - start);
            }
        }
        if (within) take(started, stop - started);
    };
    if (kind == TextOf::Declarations) {
        scan(0, size);
    } else {
        // The comment lines are found by their apostrophes, which code holds only in comments,
        // strings and character literals: the lines between them are read as they come.
        size_t begin = 0;
        for (size_t quote = text.find('\''); quote != std::string_view::npos;) {
            size_t line = quote;
            while (line > 0 && (bytes[line - 1] == ' ' || bytes[line - 1] == '\t')) --line;
            const size_t next = text.find('\n', quote);
            if (line == 0 || bytes[line - 1] == '\n') {
                scan(begin, line);
                begin = next == std::string_view::npos ? size : next + 1;
            }
            if (next == std::string_view::npos) break;
            quote = text.find('\'', next + 1);
        }
        scan(begin, size);
    }
    if (shared) shared->count_ = names.size();
}

namespace {

// The name as the names hold it: in UTF-8, lower-cased in its ASCII letters, into the buffer;
// gives its hash in the names (NameSet::Hash), made as it is lowered.
uint32_t LowerName(std::u16string_view name, std::string& out) {
    out.resize(name.size());
    uint32_t hash = NameSet::kHashStart;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0x80) {
            out = ToUtf8(name);
            for (char& b : out)
                if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
            return NameSet::Hash(out);
        }
        out[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
        hash = NameSet::HashStep(hash, out[i]);
    }
    return hash;
}

// LowerName of a record's text where it stands (UTF-16, little-endian, as AsmoryCache::Decode
// reads it): a name in ASCII, as nearly every name of the framework is, is lowered from its bytes
// rather than decoded first; another is decoded into the buffer and lowered so.
uint32_t LowerUnits(std::string_view units, std::string& out, std::u16string& buffer) {
    const size_t length = units.size() / 2;
    out.resize(length);
    const auto* p = reinterpret_cast<const unsigned char*>(units.data());
    char* const to = out.data();
    uint32_t hash = NameSet::kHashStart;
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four units at a time, each a 16-bit lane: a lane below 0x80 is ASCII, whose capitals
        // are lowered.
        constexpr uint64_t kLanes = 0x0001000100010001ull;
        for (; i + 4 <= length; i += 4) {
            uint64_t word;
            std::memcpy(&word, p + 2 * i, 8);
            if ((word & (kLanes * 0xFF80)) != 0) return LowerName(AsmoryCache::Decode(units, buffer), out);
            const uint64_t capital = CapitalLanes(word, kLanes);
            word |= capital >> 2;
            for (size_t k = 0; k < 4; ++k) {
                const char c = static_cast<char>(word >> (16 * k));
                to[i + k] = c;
                hash = NameSet::HashStep(hash, c);
            }
        }
    }
    for (; i < length; ++i) {
        const unsigned char low = p[2 * i];
        if ((p[2 * i + 1] | (low & 0x80)) != 0) return LowerName(AsmoryCache::Decode(units, buffer), out);
        const char c =
            static_cast<char>(static_cast<unsigned char>(low - 'A') < 26 ? low + ('a' - 'A') : low);
        to[i] = c;
        hash = NameSet::HashStep(hash, c);
    }
    return hash;
}

// What the analysis looks up of a type without a text writing the name: the members that For Each,
// Using, a collection initializer, Await and a delegate's call stand on, and what a conversion asks.
// The name is of `length` bytes as the names hold it, its byte k given by `at(k)`.
template <class At>
bool ReachedUnwrittenAt(AsmoryMemberKind kind, int32_t flags, size_t length, const At& at) {
    static constexpr std::array<std::string_view, 13> kImplicit = {
        "getenumerator", "current",     "movenext",    "dispose", "invoke", "add",     "getawaiter",
        "getresult",     "iscompleted", "oncompleted", "item",    "value",  "hasvalue"};
    // Asked of nearly every member no text names: the names of each length are found at once.
    static const auto kByLength = [] {
        std::array<uint16_t, 16> lengths{};  // a bit for each name of kImplicit of the length
        for (size_t i = 0; i < kImplicit.size(); ++i) lengths[kImplicit[i].size()] |= 1u << i;
        return lengths;
    }();
    if (kind == AsmoryMemberKind::Operator) return true;
    if ((flags & AsmoryMemberFlags::Default) != 0) return true;
    if (length >= kByLength.size()) return false;
    for (uint32_t bits = kByLength[length]; bits != 0; bits &= bits - 1) {
        const std::string_view implicit = kImplicit[std::countr_zero(bits)];
        size_t k = 0;
        while (k < length && at(k) == implicit[k]) ++k;
        if (k == length) return true;
    }
    return false;
}

bool ReachedUnwritten(AsmoryMemberKind kind, int32_t flags, std::string_view name) {
    return ReachedUnwrittenAt(kind, flags, name.size(), [name](size_t k) { return name[k]; });
}

// The same of a name where it stands in a record (UTF-16, little-endian), as LowerUnits lowers it:
// the names sought are in ASCII, which a unit beyond it (0 here) never matches, and a name with one
// has no ASCII form of as many bytes as units.
bool ReachedUnwrittenUnits(AsmoryMemberKind kind, int32_t flags, std::string_view units) {
    const auto* p = reinterpret_cast<const unsigned char*>(units.data());
    return ReachedUnwrittenAt(kind, flags, units.size() / 2, [p](size_t k) {
        const unsigned char low = p[2 * k];
        if (p[2 * k + 1] != 0 || low >= 0x80) return '\0';
        return static_cast<char>(low >= 'A' && low <= 'Z' ? low + ('a' - 'A') : low);
    });
}

// The texts added, by their contents: a flat table (open addressing, linear probing), as a few
// thousand texts come a few at a time.
class AddedTexts {
  public:
    // True when the text was not held before.
    bool insert(std::string_view text) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        // The texts are types and parameter lists of some tens of bytes: hashed a word at a time, as
        // a hash of a byte a step cost more than the probe.
        const size_t hash = static_cast<size_t>(AsmoryCache::Checksum(text));
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (!slot.held) {
                slot = {text, hash, true};
                ++count_;
                return true;
            }
            if (slot.hash == hash && slot.text == text) return false;
        }
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }

  private:
    struct Slot {
        std::string_view text;
        size_t hash = 0;
        bool held = false;
    };
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 256 : 2 * old.size(), Slot{});
        const size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.held) continue;
            size_t at = slot.hash & mask;
            while (slots_[at].held) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// Appends a declaration's text for AddNames: narrowed where all of it is ASCII, else in UTF-8
// (whose words are those of AddNames as well).
void AppendText(std::u16string_view text, std::string& out) {
    const size_t at = out.size();
    out.resize(at + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 0x80) {
            out.resize(at);
            out += ToUtf8(text);
            return;
        }
        out[at + i] = static_cast<char>(text[i]);
    }
}

// The names a read type's declarations write, with those of its nested types: its base type and
// interfaces, the types of the fields and the results and parameters of the members whose names
// are among the names (a member no text names leads nowhere; the parameters choose overloads).
// The members are chosen by the names as they were before the type's texts add theirs; the texts'
// words are then added, the texts read as one text of lines, as no word runs from one line into
// the next.
void AddTypeNames(const AsmoryType& type, NameSet& names, std::string& name, std::string& joined,
                  std::vector<std::u16string_view>& texts, AddedTexts* added, RecentWords* recent) {
    texts.assign({type.BaseType, type.Implements});
    for (const AsmoryField& field : type.Fields) {
        const uint32_t hash = LowerName(field.Name, name);
        if (names.Contains(name, hash)) texts.push_back(field.TypeName);
    }
    for (const AsmoryMember& member : type.Members) {
        const uint32_t hash = LowerName(member.Name, name);
        if (!names.Contains(name, hash)) continue;
        texts.push_back(member.ReturnType);
        texts.push_back(member.Parameters);
    }
    // Read as one text of lines, as a record's outline is (AddOutlineNames); with `added`, a text
    // added before (the types stay where they are) is passed over.
    joined.clear();
    for (const std::u16string_view text : texts) {
        if (text.empty()) continue;
        if (added && !added->insert(std::string_view(reinterpret_cast<const char*>(text.data()),
                                                     text.size() * sizeof(char16_t))))
            continue;
        AppendText(text, joined);
        joined += '\n';
    }
    if (!joined.empty()) AddNames(joined, names, nullptr, recent);
    for (const AsmoryType& nested : type.NestedTypes)
        AddTypeNames(nested, names, name, joined, texts, added, recent);
}

void AddTypeNames(const AsmoryType& type, NameSet& names) {
    std::string name, joined;
    std::vector<std::u16string_view> texts;
    AddTypeNames(type, names, name, joined, texts, nullptr, nullptr);
}

// The same of a type's record read as an outline (AsmoryCache::TypeOutline), in the same order.
// The names only grow, so a text whose words were added once adds nothing again: the texts added
// (views of the tables' records, which stay while the types are chosen) are passed over, as the
// same parameter lists and types recur in member after member.
struct OutlineBuffers {
    std::string name, joined;
    std::u16string units;
    std::vector<std::string_view> texts;
    AddedTexts added;
    // The types' texts name the same few types again and again.
    RecentWords recent;
};

// AppendText of a record's text where it stands (UTF-16, little-endian): its units narrowed where
// all are ASCII, else the text in UTF-8.
void AppendUnits(std::string_view units, std::string& out, std::u16string& buffer) {
    const size_t length = units.size() / 2;
    const size_t at = out.size();
    out.resize(at + length);
    char* const to = out.data() + at;
    const auto* p = reinterpret_cast<const unsigned char*>(units.data());
    for (size_t i = 0; i < length; ++i) {
        const unsigned char low = p[2 * i];
        if ((p[2 * i + 1] | (low & 0x80)) != 0) {
            out.resize(at);
            out += ToUtf8(AsmoryCache::Decode(units, buffer));
            return;
        }
        to[i] = static_cast<char>(low);
    }
}

void AddOutlineNames(AsmoryCache::TypeOutline& type, NameSet& names, OutlineBuffers& b) {
    b.texts.assign({type.baseType, type.implements});
    for (const AsmoryCache::TypeOutline::Field& field : type.fields) {
        const uint32_t hash = LowerUnits(field.name, b.name, b.units);
        if (names.Contains(b.name, hash)) b.texts.push_back(field.typeName);
    }
    // Each member's hash stays with it: the members kept are chosen by the same names' hashes.
    // The overloads of a name come one after the other: a name as the member before's is not
    // lowered and looked up again.
    std::string_view before;
    uint32_t hash = 0;
    bool lowered = false, named = false;
    for (AsmoryCache::TypeOutline::Member& member : type.members) {
        if (!lowered || member.name != before) {
            lowered = true;
            before = member.name;
            hash = LowerUnits(member.name, b.name, b.units);
            named = names.Contains(b.name, hash);
        }
        member.nameHash = hash;
        member.hashed = true;
        if (!named) continue;
        b.texts.push_back(member.returnType);
        b.texts.push_back(member.parameters);
    }
    // The type's texts are read as one, a line each, so that a word the texts repeat is looked up
    // in the names once (AddNames); no word runs from one line into the next.
    b.joined.clear();
    for (const std::string_view text : b.texts)
        if (!text.empty() && b.added.insert(text)) {
            AppendUnits(text, b.joined, b.units);
            b.joined += '\n';
        }
    if (!b.joined.empty()) AddNames(b.joined, names, nullptr, &b.recent);
    for (AsmoryCache::TypeOutline& nested : type.nested) AddOutlineNames(nested, names, b);
}

// A type's own name as the bases hold it: the last dotted part of its name, without the generic
// arity or a type argument list, lower-cased ("System.Collections.Generic.List`1" gives "list").
std::string TypeWrittenName(std::u16string_view full) {
    // Up to the first "(" or "`", from after the last dot before it: one pass over the name.
    size_t from = 0, to = full.size();
    for (size_t i = 0; i < full.size(); ++i) {
        const char16_t c = full[i];
        if (c == u'(' || c == u'`') {
            to = i;
            break;
        }
        if (c == u'.') from = i + 1;
    }
    std::string name;
    LowerName(full.substr(from, to - from), name);
    return name;
}

// A type's name as a project writes it: without the generic arity ("List`1"), lower-cased.
std::string WrittenName(std::string_view stored) {
    const size_t tick = stored.find('`');
    std::string name(stored.substr(0, tick));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

void AddDeclaredNames(const std::vector<AsmoryType>& types, NameSet& names) {
    std::string name, joined;
    std::vector<std::u16string_view> texts;
    AddedTexts added;
    RecentWords recent;
    for (const AsmoryType& type : types) AddTypeNames(type, names, name, joined, texts, &added, &recent);
}

namespace {

// The visible top-level types an assembly's types are chosen among, in table order, with every
// namespace of them in the order first met.
struct ChoosableType {
    uint32_t type;
    std::string name;
    std::vector<std::string> members;  // lower-cased; only for types found by members
};

std::vector<ChoosableType> ChoosableTypes(const CliMetadata& metadata, const Builder& builder,
                                          std::vector<std::u16string>& namespaceList) {
    std::vector<ChoosableType> choosable;
    const CliTypeNames names(metadata);
    NameSet namespaces;
    for (uint32_t type = 1; type <= metadata.RowCount(CliTable::TypeDef); ++type) {
        try {
            if (names.EnclosingType(type) != 0) continue;
            const uint32_t flags = metadata.Column(CliTable::TypeDef, type, CliColumn::TypeDefFlags);
            const std::string_view name =
                metadata.StringColumn(CliTable::TypeDef, type, CliColumn::TypeDefName);
            if (!IsVisible(TypeScope(flags)) || IsGeneratedName(name)) continue;
            ChoosableType candidate{type, WrittenName(name), {}};
            if (builder.FoundByMembers(type))
                for (const std::string_view method : builder.MemberNames(type))
                    candidate.members.push_back(WrittenName(method));
            choosable.push_back(std::move(candidate));
            const std::string_view ns =
                metadata.StringColumn(CliTable::TypeDef, type, CliColumn::TypeDefNamespace);
            if (!ns.empty() && namespaces.insert(ns)) namespaceList.push_back(FromUtf8(ns));
        } catch (const VBError&) {
        }
    }
    return choosable;
}

bool IsWanted(const std::string& name, const std::vector<std::string>& members, const NameSet& names) {
    bool want = names.contains(name);
    for (size_t i = 0; !want && i < members.size(); ++i) want = names.contains(members[i]);
    return want;
}

}  // namespace

std::string CacheTables(const CliMetadata& metadata, const AsmoryCache::Key& key) {
    Builder builder(metadata);
    builder.Index();
    std::vector<std::u16string> namespaces;
    std::vector<ChoosableType> choosable = ChoosableTypes(metadata, builder, namespaces);
    AsmoryCache::Writer writer(key);
    for (const std::u16string& name : namespaces) writer.AddNamespace(name);
    for (ChoosableType& candidate : choosable) {
        // One type at a time, so that making the file never holds the whole assembly read.
        AsmoryAssembly::Contents one;
        builder.ReadTopLevel(candidate.type, one);
        writer.AddCandidate(candidate.type, std::move(candidate.name), std::move(candidate.members),
                            one.Types.empty() ? nullptr : &one.Types.front(),
                            one.Enums.empty() ? nullptr : &one.Enums.front());
    }
    return writer.Finish();
}

namespace {

// Keeps of a framework type the members that a project's written name reaches: those the names
// hold and the ones above. A type the bases hold keeps all, and so does an interface the files
// write, as a class that implements it answers for each member (the interfaces it inherits are
// among the bases: AddBaseNames). An interface that only the framework's declarations name (those
// of the types a class of the framework implements) keeps what another type keeps, as does a
// MustOverride member of a type that no class of the project stands on: only a written name
// reaches either. A delegate keeps its Invoke, which a call of the delegate reaches without
// writing it, its constructor where New writes its name, and BeginInvoke and EndInvoke where they
// are written.
bool KeptWhole(AsmoryTypeKind kind, const std::string& own, const NameSet& written, const NameSet& bases) {
    return bases.contains(own) || (kind == AsmoryTypeKind::Interface && written.contains(own));
}

// A constructor is called where New writes the type's name (an attribute's, also without its
// "Attribute").
bool ConstructorWritten(const std::string& own, const NameSet& written) {
    constexpr std::string_view kAttribute = "attribute";
    return written.contains(own) || (own.size() > kAttribute.size() && own.ends_with(kAttribute) &&
                                     written.contains(own.substr(0, own.size() - kAttribute.size())));
}

void KeepReached(AsmoryType& type, const NameSet& written, const NameSet& bases, std::string& name) {
    const std::string own = TypeWrittenName(type.FullName);
    if (!KeptWhole(type.Kind, own, written, bases)) {
        const bool typeWritten = ConstructorWritten(own, written);
        std::erase_if(type.Members, [&](const AsmoryMember& member) {
            if (member.Kind == AsmoryMemberKind::Constructor) return !typeWritten;
            const uint32_t hash = LowerName(member.Name, name);
            return !written.Contains(name, hash) && !ReachedUnwritten(member.Kind, member.Flags, name);
        });
        std::erase_if(type.Fields, [&](const AsmoryField& field) {
            const uint32_t hash = LowerName(field.Name, name);
            return !written.Contains(name, hash);
        });
    }
    for (AsmoryType& nested : type.NestedTypes) KeepReached(nested, written, bases, name);
}

// KeepReached as a reading of the tables' records asks it, member by member as they are read.
class ReachedChoice final : public AsmoryCache::MemberChoice {
  public:
    ReachedChoice(const NameSet& written, const NameSet& bases) : written_(written), bases_(bases) {}
    OfType Of(const AsmoryType& type) const override {
        const std::string own = TypeWrittenName(type.FullName);
        if (KeptWhole(type.Kind, own, written_, bases_)) return {};
        return {false, ConstructorWritten(own, written_)};
    }
    bool KeepsField(std::u16string_view name) const override {
        const uint32_t hash = LowerName(name, name_);
        return written_.Contains(name_, hash);
    }
    bool KeepsMember(AsmoryMemberKind kind, int32_t flags, std::u16string_view name) const override {
        const uint32_t hash = LowerName(name, name_);
        return written_.Contains(name_, hash) || ReachedUnwritten(kind, flags, name_);
    }
    // The names where they stand in the records, lowered from their bytes.
    bool KeepsFieldUnits(std::string_view units, std::u16string& buffer) const override {
        const uint32_t hash = LowerUnits(units, name_, buffer);
        return written_.Contains(name_, hash);
    }
    // A member of an outline read for the names carries its name's hash: nearly every name is
    // not written, which the table of bits answers by the hash, and the names an unwritten member
    // is reached by are compared where they stand. Only the others are lowered.
    bool KeepsMemberUnits(const AsmoryCache::TypeOutline::Member& member,
                          std::u16string& buffer) const override {
        if (member.hashed && !written_.MayContain(member.nameHash))
            return ReachedUnwrittenUnits(member.kind, member.flags, member.name);
        const uint32_t hash = LowerUnits(member.name, name_, buffer);
        return written_.Contains(name_, hash) || ReachedUnwritten(member.kind, member.flags, name_);
    }

  private:
    const NameSet& written_;
    const NameSet& bases_;
    mutable std::string name_;
};

}  // namespace

struct NeededTypes::State {
    explicit State(const CliMetadata& md) : md(md) {}
    const CliMetadata& md;
    // Reads the types from the metadata where no cache file's tables do (making those tables
    // reads with a builder of its own): its names of the types are not made otherwise.
    std::optional<Builder> builder;
    std::vector<ChoosableType> waiting;  // the visible top-level types not read yet
    AsmoryAssembly::Contents contents;
    std::vector<std::u16string> namespaces;
    // Read from a cache file: its tables, and the candidates not read yet by their place there.
    std::unique_ptr<AsmoryCache::Tables> tables;
    std::vector<size_t> waitingInTables;
    // The types read from tables, in the order read, as outlines: their names and base (for
    // AddBaseNames) and where their records are, made into types when the members to keep are known.
    struct Outlined {
        const AsmoryCache::Tables* tables;
        size_t at;
        std::u16string fullName, baseType;
        // Its outline, whose members the making takes rather than reading the record's again.
        AsmoryCache::TypeOutline outline;
    };
    std::vector<Outlined> outlined;
    // Tables that new ones took the place of, kept for the records outlined there.
    std::vector<std::unique_ptr<AsmoryCache::Tables>> retired;
    // The outline being read, moved to its type's place among the outlined once read.
    AsmoryCache::TypeOutline outline;
    OutlineBuffers buffers;
    std::string cacheFile;
    AsmoryCache::Key key;
    bool fromCache = false;
    // The hashes of the tables' candidates' names, each followed by those of its members, from
    // hashFrom[at]: every round asks the names for each candidate waiting, hashed once here.
    const AsmoryCache::Tables* hashed = nullptr;
    std::vector<uint32_t> hashes, hashFrom;
    // The names only grow in the rounds: a candidate that the names did not want when the waiting
    // were last asked is wanted only for a name added since. The names asked then, how many they
    // held and of which tables: the next round asks only the candidates that a name added since
    // has a hash of, when it is the same names grown, of the same tables. The hashes are found by
    // a table of chains: `chains[bucket]` the first of a bucket's, `nextOf` the next of each (or
    // kNoHash), `ownerOf` the candidate of each.
    const NameSet* asked = nullptr;
    size_t askedCount = 0;
    const AsmoryCache::Tables* askedTables = nullptr;
    static constexpr uint32_t kNoHash = UINT32_MAX;
    std::vector<uint32_t> chains, nextOf, ownerOf;
    uint32_t chainShift = 32;
    std::vector<uint8_t> isWaiting;  // by the candidates' places
    size_t ChainOf(uint32_t hash) const { return (hash * 0x85EBCA6Bu) >> chainShift; }
    void HashCandidates();
    bool Wanted(size_t at, const NameSet& names) const;

    // Makes the cache file's tables from the metadata and writes them; the candidates still
    // waiting keep their places by their TypeDef rows.
    void MakeTables();
    // Reads a candidate of the tables; false when its record is damaged.
    bool ReadCached(size_t at, NameSet& names);
    // Makes the outlined types, in the order read, with the members the choice keeps.
    void MakeOutlined(const AsmoryCache::MemberChoice& choice);
};

void NeededTypes::State::MakeTables() {
    std::vector<uint32_t> rows;
    for (const size_t at : waitingInTables) rows.push_back(tables->Candidates()[at].type);
    const bool first = !tables;
    std::string bytes = CacheTables(md, key);
    AsmoryCache::Save(cacheFile, bytes);
    if (tables) retired.push_back(std::move(tables));
    // The new tables may take the old ones' place in memory: their hashes are made anew, and
    // every waiting candidate asked again.
    hashed = nullptr;
    asked = nullptr;
    tables = AsmoryCache::Tables::FromBytes(std::move(bytes), key);
    // The bytes were made here a moment ago: tables that do not read back are the writer's and the
    // reader's disagreement, a fault of the program, not a damaged assembly to leave out.
    if (!tables) throw InternalFault("AsmoryContents.MakeTables", "the tables made do not read back");
    waitingInTables.clear();
    const std::vector<AsmoryCache::Candidate>& candidates = tables->Candidates();
    if (first) {
        for (size_t at = 0; at < candidates.size(); ++at) waitingInTables.push_back(at);
        return;
    }
    std::unordered_map<uint32_t, size_t> byRow;
    for (size_t at = 0; at < candidates.size(); ++at) byRow.emplace(candidates[at].type, at);
    for (const uint32_t row : rows)
        if (const auto it = byRow.find(row); it != byRow.end()) waitingInTables.push_back(it->second);
}

void NeededTypes::State::HashCandidates() {
    if (hashed == tables.get()) return;
    hashed = tables.get();
    hashes.clear();
    hashFrom.clear();
    for (const AsmoryCache::Candidate& candidate : tables->Candidates()) {
        hashFrom.push_back(static_cast<uint32_t>(hashes.size()));
        hashes.push_back(NameSet::Hash(candidate.name));
        for (const std::string_view member : tables->Members(candidate))
            hashes.push_back(NameSet::Hash(member));
    }
    const std::vector<AsmoryCache::Candidate>& candidates = tables->Candidates();
    ownerOf.resize(hashes.size());
    for (size_t at = 0; at < candidates.size(); ++at) {
        const size_t end = at + 1 < candidates.size() ? hashFrom[at + 1] : hashes.size();
        std::fill(ownerOf.begin() + hashFrom[at], ownerOf.begin() + end, static_cast<uint32_t>(at));
    }
    const size_t buckets = std::max<size_t>(64, std::bit_ceil(2 * hashes.size()));
    chainShift = 32 - static_cast<uint32_t>(std::countr_zero(buckets));
    chains.assign(buckets, kNoHash);
    nextOf.resize(hashes.size());
    for (size_t i = 0; i < hashes.size(); ++i) {
        uint32_t& first = chains[ChainOf(hashes[i])];
        nextOf[i] = first;
        first = static_cast<uint32_t>(i);
    }
    isWaiting.assign(candidates.size(), 0);
    for (const size_t at : waitingInTables) isWaiting[at] = 1;
}

bool NeededTypes::State::Wanted(size_t at, const NameSet& names) const {
    // Asked of every candidate waiting in every round, and nearly every one waits on: Contains
    // answers most hashes from the names' table of bits before a name is compared.
    const AsmoryCache::Candidate& candidate = tables->Candidates()[at];
    const uint32_t* hash = hashes.data() + hashFrom[at];
    if (names.Contains(candidate.name, hash[0])) return true;
    const std::span<const std::string_view> members = tables->Members(candidate);
    for (size_t i = 0; i < members.size(); ++i)
        if (names.Contains(members[i], hash[i + 1])) return true;
    return false;
}

bool NeededTypes::State::ReadCached(size_t at, NameSet& names) {
    const AsmoryCache::Candidate& candidate = tables->Candidates()[at];
    if (candidate.kind == AsmoryCache::EntryKind::Type) {
        if (!tables->ReadOutline(candidate, outline)) return false;
        AddOutlineNames(outline, names, buffers);
        Outlined& read = outlined.emplace_back();
        read.tables = tables.get();
        read.at = at;
        AsmoryCache::Decode(outline.fullName, read.fullName);
        AsmoryCache::Decode(outline.baseType, read.baseType);
        read.outline = std::move(outline);
    } else if (candidate.kind == AsmoryCache::EntryKind::Enum) {
        AsmoryEnum readEnum;
        if (!tables->ReadEnum(candidate, readEnum)) return false;
        contents.Enums.push_back(std::move(readEnum));
    }
    return true;
}

void NeededTypes::State::MakeOutlined(const AsmoryCache::MemberChoice& choice) {
    // In the order Take sorts the types in (by namespace, else as read), so that the types, large
    // to move, are made in their places: their places are sorted, by the namespaces found once.
    std::vector<std::pair<std::u16string_view, size_t>> order;
    order.reserve(outlined.size());
    for (size_t i = 0; i < outlined.size(); ++i) order.emplace_back(NamespaceOf(outlined[i].fullName), i);
    std::sort(order.begin(), order.end());
    contents.Types.reserve(contents.Types.size() + outlined.size());
    for (const auto& [ns, i] : order) {
        const Outlined& read = outlined[i];
        AsmoryType& type = contents.Types.emplace_back();
        // Its record passed its check when it was outlined, from bytes that stay as they were.
        if (!read.tables->ReadOutlined(read.tables->Candidates()[read.at], read.outline, type, choice))
            throw InternalFault("AsmoryContents.MakeOutlined", "an outlined record does not read");
    }
    outlined.clear();
    buffers.added.clear();
    retired.clear();
}

NeededTypes::NeededTypes(const CliMetadata& metadata) : state_(std::make_unique<State>(metadata)) {
    State& s = *state_;
    s.builder.emplace(metadata);
    s.builder->Index();
    s.waiting = ChoosableTypes(metadata, *s.builder, s.namespaces);
}

NeededTypes::NeededTypes(const CliMetadata& metadata, std::string cacheFile, AsmoryCache::Key key)
    : state_(std::make_unique<State>(metadata)) {
    State& s = *state_;
    s.cacheFile = std::move(cacheFile);
    s.key = std::move(key);
    s.tables = AsmoryCache::Tables::Load(s.cacheFile, s.key);
    if (s.tables) {
        s.fromCache = true;
        for (size_t at = 0; at < s.tables->Candidates().size(); ++at) s.waitingInTables.push_back(at);
    } else {
        s.MakeTables();
    }
    s.namespaces = s.tables->Namespaces();
}

NeededTypes::~NeededTypes() = default;

bool NeededTypes::FromCache() const {
    return state_->fromCache;
}

bool NeededTypes::ReadRound(NameSet& names) {
    State& s = *state_;
    if (s.tables) {
        std::vector<size_t> wanted;
        s.HashCandidates();
        if (s.asked == &names && s.askedTables == s.tables.get() && names.size() >= s.askedCount) {
            // The candidates that a name added since has a hash of, found in any order and read
            // in their order among the waiting (which stay in the order of their places).
            for (const uint32_t hash : names.HashesFrom(s.askedCount)) {
                for (uint32_t i = s.chains[s.ChainOf(hash)]; i != State::kNoHash; i = s.nextOf[i]) {
                    const uint32_t at = s.ownerOf[i];
                    if (s.hashes[i] != hash || !s.isWaiting[at] || !s.Wanted(at, names)) continue;
                    s.isWaiting[at] = 0;
                    wanted.push_back(at);
                }
            }
            if (!wanted.empty()) {
                std::sort(wanted.begin(), wanted.end());
                std::erase_if(s.waitingInTables, [&](size_t at) { return !s.isWaiting[at]; });
            }
        } else {
            std::erase_if(s.waitingInTables, [&](size_t at) {
                const bool want = s.Wanted(at, names);
                if (want) {
                    s.isWaiting[at] = 0;
                    wanted.push_back(at);
                }
                return want;
            });
        }
        s.asked = &names;
        s.askedCount = names.size();
        s.askedTables = s.tables.get();
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (s.ReadCached(wanted[i], names)) continue;
            // A damaged record: the file is made anew from the metadata and the rest read there,
            // each candidate found again by its TypeDef row.
            std::vector<uint32_t> rows;
            for (size_t k = i; k < wanted.size(); ++k) rows.push_back(s.tables->Candidates()[wanted[k]].type);
            s.fromCache = false;
            s.MakeTables();
            std::unordered_map<uint32_t, size_t> byRow;
            for (size_t at = 0; at < s.tables->Candidates().size(); ++at)
                byRow.emplace(s.tables->Candidates()[at].type, at);
            wanted.resize(i);
            for (const uint32_t row : rows)
                if (const auto it = byRow.find(row); it != byRow.end()) wanted.push_back(it->second);
            if (i < wanted.size()) s.ReadCached(wanted[i], names);
        }
        return !wanted.empty();
    }
    std::vector<uint32_t> wanted;
    std::erase_if(s.waiting, [&](const ChoosableType& candidate) {
        const bool want = IsWanted(candidate.name, candidate.members, names);
        if (want) wanted.push_back(candidate.type);
        return want;
    });
    for (const uint32_t type : wanted) {
        const size_t before = s.contents.Types.size();
        s.builder->ReadTopLevel(type, s.contents);
        for (size_t i = before; i < s.contents.Types.size(); ++i) AddTypeNames(s.contents.Types[i], names);
    }
    return !wanted.empty();
}

namespace {

// Adds to the bases each type that the BaseType of a type kept whole names: a class's base, or
// every interface an interface inherits (their names joined by commas, a generic one's type
// arguments in parentheses). The bases of a type kept whole are kept whole: a class's, whose
// heirs' metrics count what they inherit, and an interface's, which a class implementing the
// interface answers for too.
bool AddBasesOf(AsmoryTypeKind kind, std::u16string_view fullName, std::u16string_view baseType,
                NameSet& bases, const NameSet& written) {
    if (baseType.empty() || !KeptWhole(kind, TypeWrittenName(fullName), written, bases)) return false;
    bool added = false;
    for (const std::u16string_view part : TextView::SplitTopLevel(baseType, u',', TextView::kAllBrackets))
        if (const std::u16string_view name = TextView::LTrim(part); !name.empty())
            added = bases.insert(TypeWrittenName(name)) || added;
    return added;
}

}  // namespace

bool AddBaseNames(const std::vector<AsmoryType>& types, NameSet& bases, const NameSet& written) {
    bool added = false;
    for (const AsmoryType& type : types)
        added = AddBasesOf(type.Kind, type.FullName, type.BaseType, bases, written) || added;
    return added;
}

bool NeededTypes::AddBaseNames(NameSet& bases, const NameSet& written) const {
    bool added = AsmoryContents::AddBaseNames(state_->contents.Types, bases, written);
    for (const State::Outlined& type : state_->outlined)
        added = AddBasesOf(type.outline.kind, type.fullName, type.baseType, bases, written) || added;
    return added;
}

namespace {

// Every member kept.
class WholeChoice final : public AsmoryCache::MemberChoice {
  public:
    OfType Of(const AsmoryType&) const override { return {}; }
    bool KeepsField(std::u16string_view) const override { return true; }
    bool KeepsMember(AsmoryMemberKind, int32_t, std::u16string_view) const override { return true; }
};

}  // namespace

AsmoryAssembly::Contents NeededTypes::Take(const NameSet& written, const NameSet& bases) {
    std::string name;
    for (AsmoryType& type : state_->contents.Types) KeepReached(type, written, bases, name);
    state_->MakeOutlined(ReachedChoice(written, bases));
    return Take();
}

AsmoryAssembly::Contents NeededTypes::Take() {
    State& s = *state_;
    s.MakeOutlined(WholeChoice());
    AsmoryAssembly::Contents contents = std::move(s.contents);
    Builder::SortByNamespace(contents);
    contents.Namespaces = std::move(s.namespaces);
    std::sort(contents.Namespaces.begin(), contents.Namespaces.end());
    return contents;
}

AsmoryAssembly::Contents Read(const CliMetadata& metadata) {
    return Builder(metadata).Build();
}

}  // namespace codrovan::AsmoryContents
