#include "testsupport/TestHost.h"

#include "gui/core/TipOfTheDayLogic.h"
#include "platform/VBError.h"
#include "windows/dialogs/HtmlHelp.h"

namespace codrovan {
namespace {

TestHost* instance = nullptr;

// --- Windows of the program ---
class NoTipHelp final : public TipHelp {
  public:
    void ShowTopic(const std::u16string&, const std::u16string&) override {}
};

}  // namespace

TestHost::TestHost() {
    instance = this;

    // --- Windows of the program ---
    noHelpWindow_ = std::make_unique<htmlhelp::NoHelpWindow>();
    helpViewer_ = noHelpWindow_.get();
    noTipHelp_ = std::make_unique<NoTipHelp>();
    tipHelp_ = noTipHelp_.get();
}

TestHost::~TestHost() {
    instance = nullptr;
}

// --- Windows of the program ---
htmlhelp::HelpViewer& TestHost::HelpViewer() {
    return *helpViewer_;
}

DocumentationWizard& TestHost::Tomewright() {
    if (tomewright_ == nullptr)
        throw VBError(51, "TestHost.Tomewright", "Internal error: the test gave no documentation wizard");
    return *tomewright_;
}

Report::ProblemReportOptionsDialog& TestHost::ProblemReportOptions() {
    if (problemReportOptions_ == nullptr)
        throw VBError(51, "Report.ProblemReport", "Internal error: no problem report options dialog installed");
    return *problemReportOptions_;
}

XRefModule::ReferencesOpener& TestHost::References() {
    if (references_ == nullptr)
        throw VBError(51, "XRefModule.ShowReferences", "Internal error: no references window installed");
    return *references_;
}

LimitSetEditors& TestHost::LimitEditors() {
    if (limitEditors_ == nullptr)
        throw VBError(51, "TestHost.LimitEditors", "Internal error: the test gave no limit set editor");
    return *limitEditors_;
}

TestHost& TestHost::Instance() {
    if (instance == nullptr) throw VBError(51, "TestHost.Instance", "Internal error: the tests' main made no test host");
    return *instance;
}

}  // namespace codrovan
