#include "analysis/driver/AnalysisViewServices.h"

#include "analysis/text/VBParseShared.h"
#include "resolution/DeadCode.h"
#include "semantics/ArrayTypes.h"
#include "semantics/COMSupport.h"
#include "semantics/MemberFind.h"
#include "semantics/Scope.h"
#include "semantics/TypeInference.h"
#include "semantics/Widening.h"

namespace codrovan {

// The views ask whether a name is used unqualified; accessibility does not depend on it.
bool AnalysisViewServices::IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr,
                                            ScopeLevel scope, bool /*flag*/, int32_t declaringFileNr,
                                            int32_t accessingFileNr) {
    return Scope::IsAccessibleFrom(declaringVBModuleNr, accessingVBModuleNr, scope, declaringFileNr,
                                   accessingFileNr);
}

bool AnalysisViewServices::IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) {
    return Scope::IsExposedScope(projNr, vbModuleNr, scope);
}

int32_t AnalysisViewServices::FindLibraryClassModule(int32_t projNr, std::u16string_view libId,
                                                     std::u16string_view className) {
    return COMSupport::FindLibraryClassModule(projNr, libId, className);
}

bool AnalysisViewServices::IsInheritedMember(int32_t logModuleNr, int32_t procNr) {
    return MemberFind::IsInheritedMember(logModuleNr, procNr);
}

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
