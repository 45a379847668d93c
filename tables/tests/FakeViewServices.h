/*
 * Answers view code from values a test sets, or from small fixed rules, so no real subsystem has
 * to run. Construction puts the object in the slot held by ViewServices and destruction puts the
 * earlier entry back. Instances may therefore nest, but must be destroyed in reverse order of
 * creation.
 */
#pragma once
// A scripted stand-in for the services the views ask of other subsystems. Installed for the
// lifetime of the object.
#include <functional>
#include <string>

#include "tables/ViewServices.h"

namespace codrovan::testing {

class FakeViewServices : public IViewServices {
  public:
    FakeViewServices() : previous_(ViewServices::Wired()) { ViewServices::Set(this); }
    ~FakeViewServices() override { ViewServices::Set(previous_); }

    // Left empty, this answers false for every scope, and libraryClass below answers 0.
    std::function<bool(int32_t, int32_t, ScopeLevel)> exposedScope;
    std::function<int32_t(int32_t, std::u16string_view, std::u16string_view)> libraryClass;
    std::u16string logicalLine;
    int32_t logicalLineLines = 0;
    std::u16string arraySuffix;

    bool IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) override {
        return exposedScope ? exposedScope(projNr, vbModuleNr, scope) : false;
    }
    int32_t FindLibraryClassModule(int32_t projNr, std::u16string_view libId,
                                   std::u16string_view name) override {
        return libraryClass ? libraryClass(projNr, libId, name) : 0;
    }
    bool IsDead(int32_t state, bool) override { return state >= 20; }
    // Differs from IsDead at one state only: 24 and 26 are true in both, 25 is false here.
    bool IsDeadNotExposed(int32_t state, bool) override { return state >= 20 && state != 25; }
    std::u16string GetLogicalLineAt(int32_t, int32_t) override { return logicalLine; }
    // Cuts leading <...> groups off the caller's view and joins their insides without a separator:
    // "<A> <B>x" returns "AB" and leaves "x".
    std::u16string PopAttributes(std::u16string_view& text) override {
        std::u16string popped;
        while (!text.empty() && text.front() == u'<') {
            const size_t close = text.find(u'>');
            // An unclosed group stays in the text; without this exit the loop would never end.
            if (close == std::u16string_view::npos) break;
            popped += std::u16string(text.substr(1, close - 1));
            text.remove_prefix(close + 1);
            while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
        }
        return popped;
    }
    int32_t CountLogicalLineLines(std::u16string_view, int32_t, VBVersionCode) override {
        return logicalLineLines;
    }
    std::u16string GetArraySuffix(std::u16string_view, VBVersionCode) override { return arraySuffix; }
    // Counts opening parentheses only, so "(1)(2)" gives 2, balanced or not.
    int32_t CountArrayParentheses(std::u16string_view text) override {
        int32_t count = 0;
        for (char16_t c : text) count += c == u'(' ? 1 : 0;
        return count;
    }

  private:
    // Not owned; it must outlive this object.
    IViewServices* previous_;
};

}  // namespace codrovan::testing
