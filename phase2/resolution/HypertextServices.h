#pragma once
// What the hypertext pass of the code views needs besides the phase-2 walk: the resolution of
// the word at the walk's current place without recording references (with the parse-context
// operations that go with it), and the gauge box a long pass may draw its progress in.
#include <cstdint>
#include <string_view>

namespace codrovan {

class Phase2;

class HypertextWordResolver {
  public:
    virtual ~HypertextWordResolver() = default;
    // Clears the parse-context block; full also restores and drops every saved block and lets
    // the next word start a statement.
    virtual void ParseContext_Reset(Phase2& walk, bool full) = 0;
    // Resolves the word through the walk's open scopes into its aws* results; records nothing.
    virtual bool LookUpWordNoRef(Phase2& walk, std::u16string_view word) = 0;
    // "(" follows the last word: applies it to the default member of the word's type
    // (WordMeaning::kDefaultMember).
    virtual bool ApplyDefaultMember(Phase2& walk, bool recordRefs) = 0;
    // Pushes a lambda scope for "iterator", "sub" or "function" (keyword numbers 85, 313, 314).
    virtual bool EnterLambda(Phase2& walk, int32_t lineNr, int32_t keyword) = 0;
    // The rest of the walk's LineText begins with a member access.
    virtual bool LineTextIsPostDotted(Phase2& walk) = 0;
};

// A box the pass draws a progress bar into.
class HypertextGaugeBox {
  public:
    virtual ~HypertextGaugeBox() = default;
    virtual double Width() const = 0;
    // A filled bar from the box's left edge.
    virtual void FillBar(double width) = 0;
};

}  // namespace codrovan
