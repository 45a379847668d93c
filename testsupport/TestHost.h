#pragma once
// The host of the tests: the doubles every test program gets (prompts answered as Enter would, a
// clipboard of memory, a launcher that records, printers of paper that is never printed, ...),
// bound by the tests' main before any test runs. A test that wants a double of its own puts it in
// for its scope with TestHost::Use and gets the earlier one back afterwards.
#include <memory>

#include "platform/Host.h"

namespace codrovan {

class TestHost final : public Host {
  public:
    TestHost();
    ~TestHost() override;

    // --- The user's questions and the stop request ---

    // --- Printing and reports ---

    // --- Windows an analysis opens ---

    // --- Windows of the program ---
    htmlhelp::HelpViewer& HelpViewer() override;
    // No help window: every page counts as not shown, as in a program without one.
    htmlhelp::HelpViewer* helpViewer_ = nullptr;
    // None: a test of the documentation command gives its own.
    DocumentationWizard& Tomewright() override;
    DocumentationWizard* tomewright_ = nullptr;
    // None, as in a program whose window is not yet there: asking for it is an internal error.
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override;
    Report::ProblemReportOptionsDialog* problemReportOptions_ = nullptr;
    // The help topics of the tips go nowhere.
    TipHelp& TipOfTheDayHelp() override { return *tipHelp_; }
    TipHelp* tipHelp_ = nullptr;
    // None, as before the main window has its code view: asking is an internal error.
    XRefModule::ReferencesOpener& References() override;
    XRefModule::ReferencesOpener* references_ = nullptr;
    // None: a test of the limit set editor gives its own.
    LimitSetEditors& LimitEditors() override;
    LimitSetEditors* limitEditors_ = nullptr;

    // The test host the tests' main bound.
    static TestHost& Instance();

    // Puts `service` in the host's slot `slot` for the lifetime of this object.
    template <class T>
    class Use {
      public:
        Use(T*& slot, T& service) : slot_(slot), previous_(slot) { slot_ = &service; }
        ~Use() { slot_ = previous_; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        T*& slot_;
        T* previous_;
    };

  private:
    // --- Windows of the program ---
    std::unique_ptr<htmlhelp::HelpViewer> noHelpWindow_;
    std::unique_ptr<TipHelp> noTipHelp_;
};

}  // namespace codrovan
