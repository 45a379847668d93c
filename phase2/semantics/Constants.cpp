/*
 * Turns the value expression of a constant or an Enum member into display text. Both functions
 * work out where the name is declared, build a name resolver for that place, evaluate the
 * expression under the file's VB version and write the result as a VB literal. They differ when
 * evaluation fails: a constant falls back to its text as written, an Enum member to
 * GetEnumEntryValue.
 */
#include "phase2/semantics/Constants.h"

#include <memory>

#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/StructMod.h"
#include "tables/language/CodeScan.h"
#include "tables/language/Eval2.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/ParseNum.h"

namespace codrovan::Constants {
namespace {

// Doubles each quote inside the text, so that a value of a"b comes out as "a""b".
std::u16string Quoted(const std::u16string& text) {
    std::u16string literal = u"\"";
    for (const char16_t c : text) {
        literal += c;
        if (c == u'"') literal += c;
    }
    return literal + u"\"";
}

// The type character VB itself writes after a number of that kind (7% Integer, 7& Long ...).
std::u16string_view TypeCharOf(VariantType type) {
    switch (type) {
        case VariantType::Integer:
            return u"%";
        case VariantType::Long:
            return u"&";
        case VariantType::Single:
            return u"!";
        case VariantType::Double:
            return u"#";
        case VariantType::Currency:
            return u"@";
        default:
            return {};
    }
}

}  // namespace

std::u16string GetValueText(const IdentRecord& constant, bool withTypeChar) {
    // The innermost declaring place wins: 3 is a procedure, 2 a physical module, 1 the file. A
    // constant with both ProcNr and VBModuleNr set is resolved from its procedure.
    int32_t locationType = 1;
    int32_t locationNr = constant.FileNr;
    if (constant.ProcNr != 0) {
        locationType = 3;
        locationNr = constant.ProcNr;
    } else if (constant.VBModuleNr != 0) {
        locationType = 2;
        locationNr = constant.VBModuleNr;
    }
    const std::u16string& written = constant.ValueText;
    if (CodeScan::IsStringLiteral(written)) return written;
    const VBVersionCode version = FileModule::GetVBVersion(constant.FileNr);
    if (CodeScan::IsCharLiteral(written) && version >= VBVersionCode::VB2002) return written;
    const std::unique_ptr<IConstant> resolver =
        EvalWithPhase2::MakeResolver(locationType, locationNr, 0, false);
    const Variant value = ParseNum::EvaluateValue(written, static_cast<int32_t>(version), resolver.get());
    if (value.IsError()) return written;
    // Reached by string expressions that are not a single literal, such as "a" & "b", which shows
    // as "ab".
    if (value.IsString()) return Quoted(value.StringValue());
    std::u16string text = Eval2().ValueToLiteral(value);
    if (withTypeChar) text += TypeCharOf(value.Type());
    return text;
}

}  // namespace codrovan::Constants

namespace codrovan::StructMod {

std::u16string EvalEnumEntryValue(int32_t structNr, int32_t entryIndex) {
    if (!Structs().IsValid(structNr)) return {};
    const StructRecord& rec = Structs()[structNr];
    if (entryIndex < 1 || entryIndex > static_cast<int32_t>(rec.Entries.size())) return {};
    // Walks back to the nearest member with a written value; 0 stays if there is none. With A = 5,
    // B, C, entry 3 gives explicitIndex 1 and distance 2, so C becomes 5 + 2 = 7.
    int32_t explicitIndex = 0;
    for (int32_t i = entryIndex; i >= 1 && explicitIndex == 0; --i)
        if (!rec.Entries[static_cast<size_t>(i) - 1].Text.empty()) explicitIndex = i;
    const int32_t distance = entryIndex - explicitIndex;
    if (explicitIndex == 0) return GetEnumEntryValue(structNr, entryIndex);
    const VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    const int32_t locationType = rec.VBModuleNr != 0 ? 2 : 1;
    const int32_t locationNr = rec.VBModuleNr != 0 ? rec.VBModuleNr : rec.FileNr;
    const std::unique_ptr<IConstant> resolver =
        EvalWithPhase2::MakeResolver(locationType, locationNr, structNr, false);
    Variant value = ParseNum::EvaluateValue(rec.Entries[static_cast<size_t>(explicitIndex) - 1].Text,
                                            static_cast<int32_t>(version), resolver.get());
    // An error, a string, Null or Empty gives no number to count on from.
    if (value.IsError() || value.IsString() || value.IsNull() || value.IsEmpty())
        return GetEnumEntryValue(structNr, entryIndex);
    if (distance > 0) {
        try {
            value = VariantOps::Add(value, Variant::FromLong(distance));
        } catch (const VBError&) {
            return GetEnumEntryValue(structNr, entryIndex);
        }
    }
    return Eval2().ValueToLiteral(value);
}

}  // namespace codrovan::StructMod
