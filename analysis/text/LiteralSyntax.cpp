#include "analysis/text/LiteralSyntax.h"

#include "semantics/ParseNum.h"
#include "semantics/VBDateLiterals.h"

namespace codrovan {

namespace {

class SemanticLiteralSyntax final : public LiteralSyntaxProvider {
  public:
    int GetLeadingNumber(std::u16string_view text, int vbVersion) const override {
        return static_cast<int>(ParseNum::LeadingNumberLength(text, vbVersion));
    }
    bool IsInDateLiteral(std::u16string_view text, int pos, int vbVersion) const override {
        return pos >= 1 && VBDateLiterals::IsInDateLiteral(text, static_cast<size_t>(pos), vbVersion);
    }
};

const SemanticLiteralSyntax kDefault;
const LiteralSyntaxProvider* gProvider = &kDefault;

}  // namespace

namespace LiteralSyntax {

const LiteralSyntaxProvider& Current() {
    return *gProvider;
}
void Install(const LiteralSyntaxProvider* provider) {
    gProvider = provider ? provider : &kDefault;
}

}  // namespace LiteralSyntax
}  // namespace codrovan
