#include "analysis/driver/AnalysisViewServices.h"

#include "analysis/text/VBParseShared.h"
#include "resolution/DeadCode.h"
#include "semantics/ArrayTypes.h"
#include "semantics/TypeInference.h"
#include "semantics/Widening.h"

namespace codrovan {

bool AnalysisViewServices::IsDead(int32_t state, bool signatureUseIsLive) {
    return DeadCode::IsDead(state, signatureUseIsLive);
}

bool AnalysisViewServices::IsDeadNotExposed(int32_t state, bool signatureUseIsLive) {
    return DeadCode::IsDeadNotExposed(state, signatureUseIsLive);
}

std::u16string AnalysisViewServices::PopAttributes(std::u16string_view& text) {
    return VBParseShared::PopAttributes(text);
}

int32_t AnalysisViewServices::CountLogicalLineLines(std::u16string_view text, int32_t pos,
                                                    VBVersionCode version) {
    if (pos < 1 || pos > static_cast<int32_t>(text.size())) return 0;
    std::u16string line;
    return VBParseShared::ReadLogicalLine(pos, text, line, static_cast<int>(version),
                                          LogicalLineMode::KeepRaw);
}

std::u16string AnalysisViewServices::GetArraySuffix(std::u16string_view typeName, VBVersionCode version) {
    return ArrayTypes::GetArraySuffix(typeName, static_cast<int32_t>(version));
}

int32_t AnalysisViewServices::CountArrayParentheses(std::u16string_view text) {
    return ArrayTypes::CountArrayParentheses(text);
}

bool AnalysisViewServices::IsWideningConversion(const WidensToEntry& from, const WidensToEntry& to,
                                                VBVersionCode version, bool skipModuleList) {
    return Widening::WidensTo(from, to, version, skipModuleList);
}

std::u16string AnalysisViewServices::GetIdentTypeName(int32_t identNr, bool isLocal) {
    return TypeInference::GetIdentTypeName(identNr, isLocal);
}

}  // namespace codrovan
