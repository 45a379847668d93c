#pragma once
// The two literal questions the source-text routines ask: how long is the numeric literal at the
// front of a code text, and does a position lie inside a date literal. The literal readers of the
// semantic rules (ParseNum, VBDateLiterals) answer them unless another provider is installed.
#include <string_view>

namespace codrovan {

class LiteralSyntaxProvider {
  public:
    virtual ~LiteralSyntaxProvider() = default;
    // Length of the numeric literal (with its type suffix) at the start of text; 0 when none.
    virtual int GetLeadingNumber(std::u16string_view text, int vbVersion) const = 0;
    // True when the 1-based position lies strictly inside a valid date literal "#...#".
    virtual bool IsInDateLiteral(std::u16string_view text, int pos, int vbVersion) const = 0;
};

namespace LiteralSyntax {

// The provider in use (the semantic literal readers unless another was installed).
const LiteralSyntaxProvider& Current();
// Installs a provider for the whole program; nullptr goes back to the default one. The provider
// must outlive its use.
void Install(const LiteralSyntaxProvider* provider);

inline int GetLeadingNumber(std::u16string_view text, int vbVersion) {
    return Current().GetLeadingNumber(text, vbVersion);
}
inline bool IsInDateLiteral(std::u16string_view text, int pos, int vbVersion) {
    return Current().IsInDateLiteral(text, pos, vbVersion);
}

}  // namespace LiteralSyntax
}  // namespace codrovan
