/*
 * Adds up the bytes that the data of modules and user-defined types takes and stores the figures
 * in their records. GetItemSize sizes one declared item through GetTypeSize, which either reads
 * the figure of the record the type refers to, computing it on first use, or looks the lowered
 * type name up in the classic or the .NET table. CalcModuleDataSize and CalcStructSize sum such
 * items with AddTypeSize and reach each other again through GetTypeSize. The state they share is
 * DataSize in the tables: its IsComputed mark is set before a sum starts, which ends cycles and
 * lets later calls reuse the result.
 */
#include "phase2/semantics/TypeSize.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/IConstant.h"
#include "tables/language/ParseNum.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::TypeSize {
namespace {

// One row of a size table, found by its lowered name. With minimum set, size is only a lower
// bound: {object, 4, true} adds 4 bytes and marks the total, {string, 0, true} adds nothing but
// the mark.
struct SizeRow {
    std::u16string_view name;
    int32_t size;
    bool minimum;
};

// Classic code (versions up to 7, and 0 for libraries); LongPtr and LongLong depend on the
// version and are handled apart.
constexpr SizeRow kClassicSizes[] = {
    {u"variant", 0, true}, {u"integer", 2, false}, {u"long", 4, false},     {u"string", 0, true},
    {u"single", 4, false}, {u"double", 8, false},  {u"currency", 8, false}, {u"date", 8, false},
    {u"object", 4, true},  {u"boolean", 2, false}, {u"decimal", 14, false}, {u"byte", 1, false},
    {u"ui2", 2, false},    {u"uint16", 2, false},  {u"int16", 2, false},    {u"i2", 2, false},
    {u"ui4", 4, false},    {u"uint32", 4, false},  {u"uint", 4, false},     {u"int32", 4, false},
    {u"i4", 4, false},     {u"float", 4, false},   {u"int", 4, false},      {u"ui8", 8, false},
    {u"uint64", 8, false}, {u"int64", 8, false},   {u"i8", 8, false},       {u"r8", 8, false},
    {u"lpwstr", 4, false}, {u"lpstr", 4, false},
};

// Names are looked up in lower case but otherwise as written, so a type that may be written with
// and without its System prefix needs a row for each spelling. A name without a row counts as 0
// bytes and a minimum.
constexpr SizeRow kNetSizes[] = {
    {u"boolean", 2, false},
    {u"system.boolean", 2, false},
    {u"byte", 1, false},
    {u"system.byte", 1, false},
    {u"sbyte", 1, false},
    {u"system.sbyte", 1, false},
    {u"char", 2, false},
    {u"system.char", 2, false},
    {u"date", 8, false},
    {u"datetime", 8, false},
    {u"system.datetime", 8, false},
    {u"decimal", 16, false},
    {u"system.decimal", 16, false},
    {u"double", 8, false},
    {u"system.double", 8, false},
    {u"integer", 4, false},
    {u"system.int32", 4, false},
    {u"uint32", 4, false},
    {u"system.uint32", 4, false},
    {u"int32", 4, false},
    {u"uinteger", 4, false},
    {u"long", 8, false},
    {u"system.int64", 8, false},
    {u"uint64", 8, false},
    {u"system.uint64", 8, false},
    {u"int64", 8, false},
    {u"ulong", 8, false},
    {u"object", 0, true},
    {u"system.object", 0, true},
    {u"short", 2, false},
    {u"system.int16", 2, false},
    {u"uint16", 2, false},
    {u"system.uint16", 2, false},
    {u"int16", 2, false},
    {u"ushort", 2, false},
    {u"single", 4, false},
    {u"system.single", 4, false},
    {u"string", 0, true},
    {u"system.string", 0, true},
    {u"intptr", 4, false},
    {u"uintptr", 4, false},
    {u"system.intptr", 4, false},
    {u"system.uintptr", 4, false},
};

template <size_t N>
const std::unordered_map<std::u16string_view, const SizeRow*>& IndexOf(const SizeRow (&rows)[N]) {
    static const auto index = [&rows] {
        std::unordered_map<std::u16string_view, const SizeRow*> map;
        // Keys and pointers refer to the constant tables, which live as long as the index. emplace
        // keeps the first row when a name occurs twice, so a later duplicate has no effect.
        for (const SizeRow& row : rows) map.emplace(row.name, &row);
        return map;
    }();
    return index;
}

// The answer for a type whose size cannot be found: 0 bytes and a minimum, so the total it enters
// still shows a figure. IsUnknown stays unset, as that flag makes FormatTypeSize return no text at
// all.
TypeSizeInfo Unknown() {
    TypeSizeInfo info;
    info.IsMinimum = true;
    return info;
}

TypeSizeInfo FromRow(const SizeRow& row) {
    TypeSizeInfo info;
    info.Size = row.size;
    info.IsMinimum = row.minimum;
    return info;
}

// Keeps the low 32 bits and reads them as a signed number: 2147483647 + 1 becomes -2147483648.
// Callers add or multiply in int64_t first, because overflow in a signed 32-bit operation is
// undefined in C++.
int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Gives 0 for a number outside the table. Records are counted from 1, so 0 cannot be mistaken for
// one.
int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

int32_t FileOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].File : 0;
}

// String lengths and array bounds mean what their names mean where the item is declared: enum
// members, constants of other modules and of referenced libraries included.
std::optional<int32_t> EvaluateLongAt(std::u16string_view text, VBVersionCode version, int32_t vbModuleNr) {
    // A plain number needs no resolver.
    if (const std::optional<int32_t> plain =
            ParseNum::EvaluateLong(text, static_cast<int32_t>(version), nullptr))
        return plain;
    // Reached only when the text is no number by itself, such as a bound given by a constant's
    // name. The name is looked up from vbModuleNr; the result is empty when that fails too.
    const std::unique_ptr<IConstant> resolver = EvalWithPhase2::MakeResolver(2, vbModuleNr, 0, false);
    return ParseNum::EvaluateLong(text, static_cast<int32_t>(version), resolver.get());
}

// "String * n" in any letter case, blanks around the star; the length expression, or nothing.
std::optional<std::u16string_view> FixedStringLength(std::u16string_view lower) {
    // Expects lowered text and returns a view into it, so that text must outlive the result. In
    // "string * 20" the star is at index 7 and the view starts at index 9, giving "20".
    constexpr std::u16string_view kString = u"string";
    if (lower.substr(0, kString.size()) != kString) return std::nullopt;
    size_t i = kString.size();
    const size_t blanksBefore = i;
    while (i < lower.size() && lower[i] == u' ') ++i;
    // At least one blank is required on each side of the star. "string*20" ends here, and so does
    // a longer name such as "stringbuilder", since no blank follows its first six letters.
    if (i == blanksBefore || i >= lower.size() || lower[i] != u'*') return std::nullopt;
    const size_t blanksAfter = ++i;
    while (i < lower.size() && lower[i] == u' ') ++i;
    if (i == blanksAfter || i >= lower.size()) return std::nullopt;
    return lower.substr(i);
}

TypeSizeInfo ClassicSize(const std::u16string& lower, VBVersionCode version, int32_t vbModuleNr) {
    TypeSizeInfo info;
    const bool vba7 = version == VBVersionCode::VBA7;
    if (lower == u"longptr") {
        // A LongPtr takes 4 bytes in 32-bit and 8 in 64-bit VBA, so 4 is a lower bound and the
        // mark is set even for VBA7.
        info.Size = vba7 ? 4 : 0;
        info.IsMinimum = true;
        return info;
    }
    if (lower == u"longlong") {
        // LongLong has one fixed size, so under VBA7 the figure is exact. For other versions the
        // name is treated like an unknown type.
        info.Size = vba7 ? 8 : 0;
        info.IsMinimum = !vba7;
        return info;
    }
    const auto& index = IndexOf(kClassicSizes);
    // Plain "string" is answered here with 0 and a minimum; only a String with a length gets as
    // far as the next test.
    if (const auto row = index.find(lower); row != index.end()) return FromRow(*row->second);
    if (const auto length = FixedStringLength(lower)) {
        const std::optional<int32_t> n = EvaluateLongAt(*length, version, vbModuleNr);
        if (!n) return Unknown();
        // VB3 keeps strings in the ANSI form in memory too.
        if (version == VBVersionCode::VB3) {
            info.Size = *n;
        } else {
            // AnsiDelta is what must be added to Size to get the ANSI figure: String * 20 gives 40
            // and -20, hence 20. As a difference it stays 0 for items without fixed strings, so
            // sums of both kinds need no special case.
            info.Size = Wrap(2 * static_cast<int64_t>(*n));
            info.AnsiDelta = Wrap(-static_cast<int64_t>(*n));
        }
        return info;
    }
    return Unknown();
}

TypeSizeInfo NetSize(const std::u16string& lower) {
    const auto& index = IndexOf(kNetSizes);
    if (const auto row = index.find(lower); row != index.end()) return FromRow(*row->second);
    return Unknown();
}

VBVersionCode VersionOfModule(int32_t vbModuleNr) {
    const int32_t logModuleNr = LogModuleOf(vbModuleNr);
    return LogModules().IsValid(logModuleNr) ? LogModules()[logModuleNr].VBVersion : VBVersionCode::None;
}

// The display type of a module-level identifier whose type is known by name only.
std::u16string IdentTypeText(const IdentRecord& ident) {
    const VBVersionCode version = FileModule::GetVBVersion(ident.FileNr);
    // A type character decides before a written type, and the Def default comes last. The result
    // is a bare type name: bounds written with the type are cut off here and come back through
    // IdentArraySuffix, so they count once.
    if (!ident.TypeChar.empty() && Types::IsTypeChar(ident.TypeChar.str().substr(0, 1)))
        return Types::GetSuffixType(ident.TypeChar.str().substr(0, 1), version);
    if (!ident.TypeName.empty())
        return ArrayTypes::StripArraySuffix(ident.TypeName, static_cast<int32_t>(version));
    return DefType::GetDefaultType(ident.Name, ident.FileNr);
}

std::u16string IdentArraySuffix(const IdentRecord& ident) {
    ArrayTypes::ArrayIdent array;
    // An array may be declared at the name, a(9) As Long, or at the type, a As Long(), so both the
    // bounds and the full type name are handed over.
    array.IsArray = ident.IsArray;
    array.BoundsText = ident.Bounds;
    array.TypeText = ident.TypeName;
    array.ModifierLetters = ident.ModifierLetters;
    array.IsConst = ident.IsConst;
    array.VBVersion = static_cast<int32_t>(FileModule::GetVBVersion(ident.FileNr));
    return ArrayTypes::GetIdentArraySuffix(array);
}

}  // namespace

void AddTypeSize(TypeSizeInfo& total, const TypeSizeInfo& item) {
    // The mark is only ever set, not cleared: one item of open size leaves the whole sum a lower
    // bound.
    if (item.IsMinimum) total.IsMinimum = true;
    total.Size = Wrap(static_cast<int64_t>(total.Size) + item.Size);
    total.AnsiDelta = Wrap(static_cast<int64_t>(total.AnsiDelta) + item.AnsiDelta);
}

TypeSizeInfo GetTypeSize(std::u16string_view typeText, std::u16string_view typeChar, TypeRefKind refKind,
                         int32_t refNr, VBVersionCode version, int32_t vbModuleNr) {
    // A valid record number goes before the name. Sizing on first use means callers need no order
    // between types; a record still being summed has its mark set already and is read as it
    // stands. An invalid number falls through to the lookup by name.
    if (refKind == TypeRefKind::LogModule && LogModules().IsValid(refNr)) {
        if (!LogModules()[refNr].DataSize.IsComputed) CalcModuleDataSize(refNr);
        return LogModules()[refNr].DataSize;
    }
    if (refKind == TypeRefKind::Struct && Structs().IsValid(refNr)) {
        if (!Structs()[refNr].DataSize.IsComputed) CalcStructSize(refNr);
        return Structs()[refNr].DataSize;
    }
    // The suffix type's text may be a temporary. It lives until the end of this statement, and by
    // then lower holds its own copy.
    const std::u16string lower = TextView::Lower(
        typeChar.empty() ? typeText : std::u16string_view(Types::GetSuffixType(typeChar, version)));
    return IsNetVersion(version) ? NetSize(lower) : ClassicSize(lower, version, vbModuleNr);
}

TypeSizeInfo GetItemSize(std::u16string_view typeText, std::u16string_view typeChar, TypeRefKind refKind,
                         int32_t refNr, std::u16string_view arraySuffix, int32_t vbModuleNr) {
    // The version is that of the declaring module, so an Integer counts 2 bytes in classic code
    // and 4 in .NET code.
    const VBVersionCode version = VersionOfModule(vbModuleNr);
    TypeSizeInfo info = GetTypeSize(typeText, typeChar, refKind, refNr, version, vbModuleNr);
    if (arraySuffix.empty()) return info;
    const int32_t fileNr = FileOf(vbModuleNr);
    // Option Base supplies a lower bound that is not written: a(9) has 10 elements under base 0
    // and 9 under base 1.
    const int optionBase = Files().IsValid(fileNr) ? Files()[fileNr].OptionBase : 0;
    const int32_t n = ArrayTypes::CountElements(arraySuffix, optionBase, [&](std::u16string_view bound) {
        return EvaluateLongAt(bound, version, vbModuleNr);
    });
    if (n == 0) {
        // Dynamic, or bounds that cannot be evaluated: one element counts.
        info.IsMinimum = true;
    } else {
        // Both figures are multiplied so that the ANSI size stays right: 10 elements of String *
        // 20 give 400 and -200, hence 200 bytes.
        info.Size = Wrap(static_cast<int64_t>(info.Size) * n);
        info.AnsiDelta = Wrap(static_cast<int64_t>(info.AnsiDelta) * n);
    }
    return info;
}

void CalcModuleDataSize(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr) || LogModules()[logModuleNr].DataSize.IsComputed) return;
    // Marked before the sum: a module that reaches itself through its variables or its base
    // sees the part summed so far, and the recursion ends.
    LogModules()[logModuleNr].DataSize.IsComputed = true;
    if (LogModules()[logModuleNr].Kind == ModuleKind::Interface) {
        LogModules()[logModuleNr].DataSize.IsUnknown = true;
        return;
    }
    TypeSizeInfo total;
    // A copy, so the loop holds no reference into the module table while nested calculations write
    // to it.
    const std::vector<int32_t> variables = LogModules()[logModuleNr].IdentList;
    for (const int32_t identNr : variables) {
        if (!Idents().IsValid(identNr)) continue;
        const IdentRecord& ident = Idents()[identNr];
        // Constants take no storage here, and an identifier that belongs to another logical module
        // is not counted for this one.
        if (ident.IsConst || LogModuleOf(ident.VBModuleNr) != logModuleNr) continue;
        AddTypeSize(total, GetItemSize(IdentTypeText(ident), u"", static_cast<TypeRefKind>(ident.TypeRefKind),
                                       ident.TypeRefNr, IdentArraySuffix(ident), ident.VBModuleNr));
    }
    // The data of a base module is part of each derived one and is added whole. When the Inherits
    // text names a base that has no usable record, its share is missing and the total becomes a
    // minimum.
    const int32_t base = LogModules()[logModuleNr].BaseModule;
    if (LogModules().IsValid(base) && base != logModuleNr) {
        if (!LogModules()[base].DataSize.IsComputed) CalcModuleDataSize(base);
        AddTypeSize(total, LogModules()[base].DataSize);
    } else if (!LogModules()[logModuleNr].InheritsText.empty()) {
        total.IsMinimum = true;
    }
    // Only now do the figures reach the record. They are copied one by one, which leaves the
    // IsComputed mark set above untouched.
    TypeSizeInfo& stored = LogModules()[logModuleNr].DataSize;
    stored.Size = total.Size;
    stored.AnsiDelta = total.AnsiDelta;
    stored.IsMinimum = total.IsMinimum;
}

void CalcStructSize(int32_t structNr) {
    if (!Structs().IsValid(structNr) || Structs()[structNr].DataSize.IsComputed) return;
    // Set before the fields are sized, so that a type which reaches itself through a field does
    // not recurse without end.
    Structs()[structNr].DataSize.IsComputed = true;
    const StructRecord& rec = Structs()[structNr];
    TypeSizeInfo total;
    switch (rec.Kind) {
        case StructKind::Type:
            // A Type with a Long and a String * 10 in classic code sums to 4 + 20 = 24 with a
            // delta of -10, so 14 bytes in the ANSI form.
            for (const StructEntry& entry : rec.Entries)
                AddTypeSize(total, GetItemSize(entry.Text, u"", static_cast<TypeRefKind>(entry.TypeRefKind),
                                               entry.TypeRefNr, entry.Bounds, rec.VBModuleNr));
            break;
        case StructKind::Enum:
            // An Enum without a written type takes 4 bytes. One with a type goes on to the alias
            // case and is sized by that name, so Enum E As Byte takes 1.
            if (rec.UnderlyingType.empty()) {
                total.Size = 4;
                break;
            }
            [[fallthrough]];
        case StructKind::Alias:
            total = GetTypeSize(rec.UnderlyingType, u"", TypeRefKind::ByName, 0,
                                FileModule::GetVBVersion(rec.FileNr), rec.VBModuleNr);
            break;
        default:
            break;
    }
    TypeSizeInfo& stored = Structs()[structNr].DataSize;
    stored.Size = total.Size;
    stored.AnsiDelta = total.AnsiDelta;
    stored.IsMinimum = total.IsMinimum;
}

void CalcTypeSizes() {
    // Enums and aliases are left out of this loop; GetTypeSize sizes them when an item refers to
    // one.
    for (int32_t s = 1; s <= Structs().Count(); ++s)
        if (Structs()[s].Kind == StructKind::Type && !Structs()[s].DataSize.IsComputed) CalcStructSize(s);
    for (int32_t m = 1; m <= LogModules().Count(); ++m)
        if (!LogModules()[m].DataSize.IsComputed) CalcModuleDataSize(m);
}

std::u16string FormatTypeSize(const TypeSizeInfo& info, VBVersionCode /*version*/) {
    if (info.IsUnknown) return {};
    std::u16string text = VBBuiltins::Format(info.Size, u"#,##0");
    // The ANSI figure is added in double, so it cannot overflow 32 bits. Without a delta only the
    // plain number is written.
    if (info.AnsiDelta != 0)
        text += u" [Unicode], " +
                VBBuiltins::Format(static_cast<double>(info.Size) + info.AnsiDelta, u"#,##0") + u" [Ansi]";
    if (info.IsMinimum) text += u" (minimum)";
    return text;
}

void ReportModuleDataSize() {
    StdOutModule::StartReport(0);
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        // Missing sizes are computed here, so the report does not depend on an earlier
        // CalcTypeSizes.
        if (!LogModules()[m].DataSize.IsComputed) CalcModuleDataSize(m);
        const LogModuleRecord& rec = LogModules()[m];
        StdOutModule::PrintNameValue(InfoSupport::NewLogModInfo(m).DisplayName(0),
                                     FormatTypeSize(rec.DataSize, rec.VBVersion));
    }
    StdOutModule::EndReport();
}

}  // namespace codrovan::TypeSize
