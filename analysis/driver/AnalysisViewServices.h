#pragma once
// The view objects' services as this program answers them: the scope rules, the library class
// lookup, inherited members, the dead-code tests of the liveness states, the array type texts, the
// logical-line routines of the source parser, the widening rules and local type inference. The
// problem queries keep the neutral answers of IViewServices until their subsystem exists.
#include "database/ViewServices.h"

namespace codrovan {

class AnalysisViewServices final : public IViewServices {
  public:
    bool IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr, ScopeLevel scope,
                          bool flag, int32_t declaringFileNr, int32_t accessingFileNr) override;
    bool IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) override;
    int32_t FindLibraryClassModule(int32_t projNr, std::u16string_view libId,
                                   std::u16string_view className) override;
    bool IsInheritedMember(int32_t logModuleNr, int32_t procNr) override;
    bool IsDead(int32_t state, bool signatureUseIsLive) override;
    bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive) override;
    std::u16string PopAttributes(std::u16string_view& text) override;
    int32_t CountLogicalLineLines(std::u16string_view text, int32_t pos, VBVersionCode version) override;
    std::u16string GetArraySuffix(std::u16string_view typeName, VBVersionCode version) override;
    int32_t CountArrayParentheses(std::u16string_view text) override;
    bool IsWideningConversion(const WidensToEntry& from, const WidensToEntry& to, VBVersionCode version,
                              bool skipModuleList) override;
    std::u16string GetIdentTypeName(int32_t identNr, bool isLocal) override;
};

}  // namespace codrovan
