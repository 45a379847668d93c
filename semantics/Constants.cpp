/*
 * Turns the value of a constant into literal text. GetValueText returns string literals as they
 * are written, evaluates other expressions in the scope where the constant is declared, and
 * formats the result with Quoted or ValueToLiteral; if evaluation fails, the written text is the
 * answer.
 */
#include "semantics/Constants.h"

#include <memory>

#include "database/FileModule.h"
#include "semantics/CodeScan.h"
#include "semantics/Eval2.h"
#include "semantics/EvalWithPhase2.h"
#include "semantics/ParseNum.h"

namespace codrovan::Constants {
namespace {

std::u16string Quoted(const std::u16string& text) {
    std::u16string literal = u"\"";
    for (const char16_t c : text) {
        literal += c;
        // Quotes inside are doubled, so say "hi" becomes "say ""hi""".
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
    // The narrowest scope wins: procedure (3), then module (2), then file (1). A constant with
    // both numbers set is resolved from its procedure.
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
    // Answered before the version is read or a resolver is made.
    if (CodeScan::IsStringLiteral(written)) return written;
    const VBVersionCode version = FileModule::GetVBVersion(constant.FileNr);
    // Below VB2002 such text is not accepted as a literal and goes on to evaluation.
    if (CodeScan::IsCharLiteral(written) && version >= VBVersionCode::VB2002) return written;
    const std::unique_ptr<IConstant> resolver =
        EvalWithPhase2::MakeResolver(locationType, locationNr, 0, false);
    // The resolver is only lent here; the unique_ptr keeps it until the function returns.
    const Variant value = ParseNum::EvaluateValue(written, static_cast<int32_t>(version), resolver.get());
    if (value.IsError()) return written;
    if (value.IsString()) return Quoted(value.StringValue());
    std::u16string text = Eval2().ValueToLiteral(value);
    // Reached by neither strings nor errors; types without a type character add nothing.
    if (withTypeChar) text += TypeCharOf(value.Type());
    return text;
}

}  // namespace codrovan::Constants
