#pragma once
// The two literal questions the source-text routines ask: how long is the numeric literal at the
// front of a code text, and does a position lie inside a date literal. The literal readers of the
// semantic rules answer them; until one is installed a small built-in reader does.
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

// The built-in reader: the literal forms of each language version, checked by hand.
class BasicLiteralSyntax final : public LiteralSyntaxProvider {
  public:
    int GetLeadingNumber(std::u16string_view text, int vbVersion) const override;
    bool IsInDateLiteral(std::u16string_view text, int pos, int vbVersion) const override;
    // True when the whole text "#...#" is a date literal of the version.
    static bool IsDateLiteral(std::u16string_view text, int vbVersion);
};

namespace LiteralSyntax {

// The provider in use (the built-in one unless another was installed).
const LiteralSyntaxProvider& Current();
// Installs a provider for the whole program; nullptr goes back to the built-in one. The provider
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
