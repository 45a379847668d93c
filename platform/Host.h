#pragma once
// The host of a program: what the program around the analysis and the windows provides to them
// (the user's questions, progress and the stop request, the clipboard, the launcher, printers, the
// report screen, help, the windows an analysis opens). Each program builds its host once, in its
// main (its composition root), and binds it for the life of the process; the analysis and the
// windows ask the host, never a slot of their own. Every service is a pure virtual function, so a
// program that forgets one does not compile; a program that has no such service (the probe prints
// nothing on paper) says so in its root, where calling it is an internal error that shows.
//
// The services are declared here by name only: the layers that use one include its interface.
#include <string_view>

namespace codrovan {

// The services of the windows of the program.
namespace htmlhelp {
class HelpViewer;
}  // namespace htmlhelp
class DocumentationWizard;
namespace Report {
class ProblemReportOptionsDialog;
}  // namespace Report
class TipHelp;
namespace XRefModule {
class ReferencesOpener;
}  // namespace XRefModule
class LimitSetEditors;

class Host {
  public:
    virtual ~Host() = default;

    // --- The user's questions and the stop request ---

    // --- Printing and reports ---

    // --- Windows an analysis opens ---

    // --- Windows of the program ---
    // The window that shows pages of the program's compiled help file.
    virtual htmlhelp::HelpViewer& HelpViewer() = 0;
    // The documentation wizard Tomewright, which the documentation command opens.
    virtual DocumentationWizard& Tomewright() = 0;
    // The problem report options dialog, where the report of chosen files is asked for.
    virtual Report::ProblemReportOptionsDialog& ProblemReportOptions() = 0;
    // The help topic of a tip of the day's "More info...".
    virtual TipHelp& TipOfTheDayHelp() = 0;
    // The references window of one program element, which the lists and the code view open.
    virtual XRefModule::ReferencesOpener& References() = 0;
    // The metrics viewer's limit set editor window, which MetricLimits.Edit and View open.
    virtual LimitSetEditors& LimitEditors() = 0;
};

// The host the program's root bound. With none bound, an internal error (VBError 51): the program
// was started without its root, which is a fault of the program, not of the user.
Host& TheHost();

// Binds a host for the lifetime of this object (a program's main, the tests' main); the host bound
// before is bound again afterwards.
class HostBinding {
  public:
    explicit HostBinding(Host& host);
    ~HostBinding();
    HostBinding(const HostBinding&) = delete;
    HostBinding& operator=(const HostBinding&) = delete;

  private:
    Host* previous_;
};

// What a root answers for a service its program does not have: an internal error (VBError 51)
// naming the service, so that a call that should never come shows instead of doing nothing.
[[noreturn]] void NotProvided(std::string_view service);

}  // namespace codrovan
