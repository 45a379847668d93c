// Type and value texts of type libraries: intrinsic type names by terminology, array bounds,
// passing modes, parameter counts and declarations, and constant values written as literals.
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/LibInfo.h"
#include "tables/language/Variant.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// These flags are added to an intrinsic type code and must stay clear of its own bits. MSFTReader
// keeps twelve bits of a code, at most 4095, so a fixed array of code 3 becomes 4099 and a safe
// array of code 8 becomes 8200, and both can be taken apart again.
constexpr int32_t kFixedArray = 4096;
constexpr int32_t kSafeArray = 8192;
constexpr int32_t kByRef = 16384;

using TextView::Number;

// A string value as a literal: quotes doubled, and each run of control characters taken out of
// the quotes as ChrW$ terms joined by " & ".
std::u16string StringLiteral(const std::u16string& text, bool keepControls) {
    // Quotes are doubled before the text is split. The split happens at characters below 32, so a
    // doubled pair can't be torn between two terms.
    std::u16string quoted;
    for (char16_t c : text) {
        quoted.push_back(c);
        if (c == u'"') quoted.push_back(u'"');
    }
    if (keepControls) return u"\"" + quoted + u"\"";
    std::u16string result;
    std::u16string segment;
    bool any = false;
    auto add = [&](const std::u16string& term) {
        if (any) result += u" & ";
        result += term;
        any = true;
    };
    // Each control character becomes a term of its own. The text a, line feed, b gives "a" &
    // ChrW$(10) & "b", and two line feeds in a row give two ChrW$ terms with no empty quotes
    // between them.
    for (char16_t c : quoted) {
        if (c < 32) {
            if (!segment.empty()) add(u"\"" + segment + u"\"");
            segment.clear();
            add(u"ChrW$(" + Number(c) + u")");
        } else {
            segment.push_back(c);
        }
    }
    // The last segment is still open here. An empty text has produced no term so far and must come
    // out as a pair of quotes, while a text that ends in a control character needs nothing more.
    if (!segment.empty() || !any) add(u"\"" + segment + u"\"");
    return result;
}

bool SameValue(const Variant& a, const Variant& b) {
    // Numbers are compared by amount, so that an Integer 1 matches a Long 1. A number that can't
    // be converted to Double counts as different and does not end the search in ResolveValueEx.
    if (a.IsNumber() && b.IsNumber()) {
        try {
            return VariantOps::ToDouble(a) == VariantOps::ToDouble(b);
        } catch (const VBError&) {
            return false;
        }
    }
    return a == b;
}

}  // namespace

// Folds a descriptor into one number. A named type gets base 0, which tells the callers to follow
// desc.Ref instead of asking IntrinsicView. The pointer level is not part of the code; PassingMode
// reads it from the descriptor.
int32_t LibInfo::TypeCode(const TypeDesc& desc) {
    int32_t code = desc.VarType == VarTypeCode::UserDefined ? 0 : desc.VarType;
    if (desc.FixedArray) code |= kFixedArray;
    if (desc.SafeArray) code |= kSafeArray;
    return code;
}

// The views point at literals, so they never expire. Code 8195 loses its safe array flag and
// becomes 3, which reads "Long" in terminology 0, "Integer" in 1 and "I4" in 2. A code without an
// entry, 0 among them, gives an empty view.
std::u16string_view LibInfo::IntrinsicView(int32_t code, int32_t terminology) {
    const int32_t base = code & ~(kFixedArray | kSafeArray | kByRef);
    // Outside the range 0 to 2, the types guarded by this test get an empty name, while the others
    // fall back on a fixed one.
    const bool known = terminology >= 0 && terminology <= 2;
    switch (base) {
        case 1:
            return u"Null";
        case 2:
            return !known ? u"" : terminology == 0 ? u"Integer" : terminology == 1 ? u"Short" : u"I2";
        case 3:
            return !known ? u"" : terminology == 0 ? u"Long" : terminology == 1 ? u"Integer" : u"I4";
        case 4:
            return terminology == 2 ? u"Float" : u"Single";
        case 5:
            return u"Double";
        case 6:
            return u"Currency";
        case 7:
            return u"Date";
        case 8:
            return terminology == 2 ? u"BSTR" : u"String";
        case 9:
            return u"IDispatch";
        case 10:
            return u"Error";
        case 11:
            return u"Boolean";
        case 12:
            return u"Variant";
        case 13:
            return u"IUnknown";
        case 14:
            return u"Decimal";
        case 16:
        case 17:
            return u"Byte";
        case 18:
            return terminology == 2 ? u"UI2" : u"UInt16";
        case 19:
            return terminology == 2 ? u"UI4" : u"UInt32";
        case 20:
            return !known ? u"" : terminology == 0 ? u"Int64" : terminology == 1 ? u"Long" : u"I8";
        case 21:
            return terminology == 2 ? u"UI8" : u"UInt64";
        case 22:
            return u"Int";
        case 23:
            return u"UInt";
        case 24:
            return u"Void";
        case 25:
            return u"HRESULT";
        case 26:
            return u"PTR";
        case 27:
            return u"SafeArray";
        case 28:
            return u"Array";
        case 30:
            return !known ? u"" : terminology == 1 ? u"String" : u"LPSTR";
        case 31:
            return u"LPWSTR";
        case 64:
            return u"FILETIME";
        case 65:
            return u"BLOB";
        case 66:
            return u"STREAM";
        case 67:
            return u"STORAGE";
        case 68:
            return u"STREAMED_OBJECT";
        case 69:
            return u"STORED_OBJECT";
        case 70:
            return u"BLOB_OBJECT";
        case 71:
            return u"ClipboardFormat";
        case 72:
            return u"CLSID";
        default:
            return u"";
    }
}

std::u16string LibInfo::IntrinsicName(int32_t code, int32_t terminology) {
    return std::u16string(IntrinsicView(code, terminology));
}

// The base must come without array flags, as 0 is what selects the look-up of a named type. For
// such a type the view points into the resolved type's own name, so it has to be used or copied
// while that type's library is loaded.
std::u16string_view LibInfo::TypeName(const TypeView& type, int32_t base) {
    if (base == 0) {
        const TypeHandle referenced = component_.Resolve(type.Library, type.Desc.Ref);
        return referenced.IsValid() ? std::u16string_view(referenced.Info().Name)
                                    : std::u16string_view(u"<Unregistered External Type>");
    }
    return IntrinsicView(base, terminology_);
}

// Splits a type into its name and its array suffix, so that a caller can place the two apart. For
// a fixed array of Long with bounds 0 to 7, Text is "Long" and ArraySuffix is "(0 To 7)".
LibInfo::TypeText LibInfo::GetTypeText(const TypeView& type, bool allowMissing) {
    TypeText text;
    const int32_t code = TypeCode(type.Desc);
    // A descriptor can carry both array flags. The safe array is tested first, and its suffix then
    // stands without bounds.
    if (code & kSafeArray) {
        text.IsArray = true;
        text.ArraySuffix = u"()";
    } else if (code & kFixedArray) {
        text.IsArray = true;
        text.ArraySuffix = BoundsText(type);
    }
    const int32_t base = code & ~(kFixedArray | kSafeArray);
    // Void and HRESULT stand for a function without a value of its own. Where the caller allows
    // that, HasType is cleared and Text stays unset; otherwise the type is named like the others.
    if (base != 0 && (base == VarTypeCode::Void || base == VarTypeCode::HResult) && allowMissing)
        text.HasType = false;
    else
        text.Text = TypeName(type, base);
    return text;
}

// Replaces the contents of Bounds with one pair of lower and upper bound per dimension and returns
// the number of dimensions. The probe is marked as done before it runs, so a failed one is not
// repeated by this object.
int32_t LibInfo::FixArrayBounds(const TypeView& VTInfo, std::vector<std::pair<int32_t, int32_t>>& Bounds) {
    if (!probeDone_) {
        // Whether the reader reports the upper bound of the eight-byte Data4 array of stdole's
        // GUID as 8 (one too many) decides whether bounds need correcting.
        probeDone_ = true;
        try {
            TypeLibGuid stdole;
            TypeLibGuid::Parse(u"{00020430-0000-0000-C000-000000000046}", stdole);
            const std::u16string file = component_.RegisteredFile(stdole, 2, 0, 0);
            const TypeLibrary* library = file.empty() ? nullptr : component_.OpenOther(file);
            const int32_t guid = library ? library->FindType(u"GUID") : -1;
            // A GUID has its Data4 array as fourth field, hence at least four members and index 3.
            // If the library, the type or the field can't be found, the bounds stay uncorrected.
            if (guid >= 0 && library->Types[guid].Vars.size() >= 4) {
                const TypeDesc& data4 = library->Types[guid].Vars[3].Type;
                if (!data4.Bounds.empty() &&
                    static_cast<int64_t>(data4.Bounds[0].Lower) + data4.Bounds[0].Elements - 1 == 8)
                    correctionNeeded_ = true;
            }
        } catch (...) {
            InternalError::PassOver("LibInfoTexts.FixArrayBounds");
            correctionNeeded_ = false;
        }
    }
    Bounds.clear();
    // The file holds a lower bound and an element count: 0 with 8 elements gives the upper bound 0
    // + 8 - 1 = 7. The sum is formed in 64 bits, so it can't overflow before it is narrowed.
    for (const ArrayBound& bound : VTInfo.Desc.Bounds)
        Bounds.emplace_back(bound.Lower,
                            static_cast<int32_t>(static_cast<int64_t>(bound.Lower) + bound.Elements - 1));
    const int32_t count = static_cast<int32_t>(Bounds.size());
    if (correctionNeeded_)
        for (auto& [lower, upper] : Bounds) upper = upper + 2 * lower - 1;
    return count;
}

// Two dimensions with the pairs 0, 7 and 1, 3 give "(0 To 7, 1 To 3)". An array without dimensions
// gets the empty parentheses of a dynamic one.
std::u16string LibInfo::BoundsText(const TypeView& type) {
    std::vector<std::pair<int32_t, int32_t>> bounds;
    if (FixArrayBounds(type, bounds) == 0) return u"()";
    std::u16string text = u"(";
    for (size_t i = 0; i < bounds.size(); ++i) {
        if (i > 0) text += u", ";
        text += Number(bounds[i].first) + u" To " + Number(bounds[i].second);
    }
    return text + u")";
}

// Returns the two words apart because AppendParamDeclaration writes the direction before, and the
// mode after, the Optional or ParamArray keyword. Both end in a space or are empty.
std::pair<std::u16string_view, std::u16string_view> LibInfo::PassingMode(const MemberParam& param) {
    const TypeDesc& desc = param.Type.Desc;
    bool isObject = false;
    // Base 0 is a named type, and its kind must be known before the pointer level can be judged,
    // because object types carry one level more.
    if ((TypeCode(desc) & ~(kFixedArray | kSafeArray)) == 0) {
        const TypeHandle referenced = component_.Resolve(param.Type.Library, desc.Ref);
        if (referenced.IsValid()) {
            const TypeKind kind = referenced.Info().Kind;
            isObject = kind == TypeKind::Interface || kind == TypeKind::Dispatch || kind == TypeKind::CoClass;
        } else if (desc.Ref.RefKind == TypeRef::Kind::Imported && param.Type.Library &&
                   desc.Ref.Index < static_cast<int32_t>(param.Type.Library->ImportedTypes.size())) {
            // The import records the kind even when its library cannot be found.
            const TypeKind kind = param.Type.Library->ImportedTypes[desc.Ref.Index].Kind;
            isObject = kind == TypeKind::Interface || kind == TypeKind::Dispatch || kind == TypeKind::CoClass;
        }
    }
    // An object is itself reached through a pointer, so that level says nothing about passing. A
    // Long at level 1 is ByRef, an interface at level 1 is ByVal and at level 2 ByRef. Levels
    // outside 0 to 2 get no mode.
    const int level = desc.PointerLevel - (isObject ? 1 : 0);
    const std::u16string_view mode = level == 0 ? u"ByVal " : (level == 1 || level == 2) ? u"ByRef " : u"";
    std::u16string_view direction;
    const bool in = (param.Flags & TypeLibFlags::ParamIn) != 0;
    const bool out = (param.Flags & TypeLibFlags::ParamOut) != 0;
    // Both flags together are what ByRef already means, so a direction is written just when one of
    // them stands alone.
    if (mode == u"ByRef " && !(in && out)) direction = in ? u"[in] " : out ? u"[out] " : u"";
    return {mode, direction};
}

// Parameters with a default are counted apart from OptionalCount and added to it: four parameters
// with OptionalCount 1 and one default make two required and two optional ones.
LibInfo::ParamCounts LibInfo::CountParams(const MemberObject& member) {
    ParamCounts counts;
    int count = static_cast<int>(member.Params.size());
    int defaults = 0;
    int out = 0;
    for (const MemberParam& param : member.Params) {
        if (param.HasDefault) ++defaults;
        if (param.Flags & TypeLibFlags::ParamOut) ++out;
    }
    counts.DataOut = static_cast<uint8_t>(out);
    // An OptionalCount of -1 marks a parameter array and is no number to calculate with. The array
    // itself stays among the required parameters: three parameters without defaults give 3 and 0.
    if (member.OptionalCount == -1) {
        counts.RequiredParams = static_cast<int16_t>(count - defaults);
        counts.OptionalParams = static_cast<int16_t>(defaults);
        counts.HasParamArray = true;
    } else {
        counts.RequiredParams = static_cast<int16_t>(count - member.OptionalCount - defaults);
        counts.OptionalParams = static_cast<int16_t>(member.OptionalCount + defaults);
    }
    return counts;
}

// Appends the whole list with its parentheses to what out already holds. AppendValueParameter
// relies on the closing one being the last character.
void LibInfo::AppendParamDeclaration(const MemberObject& member, std::u16string& out) {
    out += u'(';
    const size_t count = member.Params.size();
    for (size_t i = 0; i < count; ++i) {
        const MemberParam& param = member.Params[i];
        std::u16string_view keyword;
        // With a parameter array the last parameter takes ParamArray or no keyword at all, even if
        // it has a default. The parameters before it can still be Optional.
        if (member.OptionalCount == -1 && i + 1 == count) {
            if (param.Optional) keyword = u"ParamArray ";
        } else if (param.HasDefault || param.Optional) {
            keyword = u"Optional ";
        }
        if (i > 0) out += u", ";
        if (param.TypeValid) {
            // The direction ([in], [out]) leads, before the keyword.
            const auto [mode, direction] = PassingMode(param);
            out += direction;
            out += keyword;
            out += mode;
            out += param.Name;
            const int32_t code = TypeCode(param.Type.Desc);
            if (code & kSafeArray)
                out += u"()";
            else if (code & kFixedArray)
                out += BoundsText(param.Type);
            out += u" As ";
            out += TypeName(param.Type, code & ~(kFixedArray | kSafeArray));
        } else {
            out += keyword;
            out += param.Name;
        }
        // A default without literal form, such as Null, resolves to an empty text, and then the
        // equals sign is left out too. Without a readable type the value can't be matched with
        // enum members, so null is passed.
        if (param.HasDefault) {
            const std::u16string value =
                ResolveValueEx(*param.Default, param.TypeValid ? &param.Type : nullptr);
            if (!value.empty()) {
                out += u" = ";
                out += value;
            }
        }
    }
    out += u')';
}

// Adds the assigned value as last parameter of a property procedure. With terminology 0, "()" and
// String become "(ByVal NewValue As String)".
void LibInfo::AppendValueParameter(std::u16string& declaration, size_t paramCount,
                                   std::u16string_view valueType) const {
    // Without a value type the list stays as it is.
    if (valueType.empty()) return;
    // Takes off the closing parenthesis, which is written again at the end. The declaration must
    // therefore end with it and can't be empty.
    declaration.pop_back();
    if (paramCount > 0) declaration += u", ";
    declaration += terminology_ == 1 ? u"ByVal Value As " : u"ByVal NewValue As ";
    declaration += valueType;
    declaration += u")";
}

// Returns an empty text where a value has no literal form or can't be converted; callers take that
// as no value.
std::u16string LibInfo::ResolveValue(const ConstValue& Value) const {
    if (Value.Nothing) return u"Nothing";
    const Variant& value = Value.Value;
    try {
        switch (value.Type()) {
            case VariantType::Date:
                return u"#" + VBBuiltins::FormatDate(value.DoubleValue(), u"m/d/yyyy h:nn:ss AM/PM") + u"#";
            case VariantType::String:
                // Terminology 2 keeps control characters inside the quotes, the other two write
                // them as ChrW$ terms.
                return StringLiteral(value.StringValue(), terminology_ == 2);
            case VariantType::Boolean:
                return value.BooleanValue() ? u"True" : u"False";
            case VariantType::Empty:
                return u"0";
            case VariantType::Null:
            case VariantType::Error:
                return u"";
            default:
                return VariantOps::NumberLiteralText(value);
        }
    } catch (const VBError&) {
        return u"";
    }
}

// Prefers the name of an enum member to the bare number. An array of the enum has a flag in its
// type code, so it is not 0 and the value is written as a literal.
std::u16string LibInfo::ResolveValueEx(const ConstValue& Value, const TypeView* VarTypeInfo) {
    if (VarTypeInfo && TypeCode(VarTypeInfo->Desc) == 0) {
        const TypeHandle type = component_.Resolve(VarTypeInfo->Library, VarTypeInfo->Desc.Ref);
        if (type.IsValid() && type.Info().Kind == TypeKind::Enum) {
            // When several members share a value, the first one in the library's order gives the
            // name.
            for (const VarInfo& member : type.Info().Vars)
                if (SameValue(member.Value.Value, Value.Value)) return member.Name;
        }
    }
    return ResolveValue(Value);
}

}  // namespace codrovan
