#pragma once
// What the libFuzzer targets share. Header only: a fuzz target links the library of its own folder
// and nothing else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "testsupport/ScratchDir.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan::fuzz {

// Answers every prompt as Enter (or Esc for dialogs) would, without printing anything.
class SilentPrompts final : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        return DefaultAnswer(request.buttons, request.defaultButton);
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {}; }
    std::u16string FolderDialog(const FolderDialogRequest&) override { return {}; }
};

// Starts nothing: a start is answered as started, so the code after it runs as in the program, but
// no input of the fuzzer makes a program run.
class NoStartLauncher final : public Launcher {
  public:
    int Start(const std::vector<std::string>&, const std::string& = {}) override { return 0; }
};

// Every Open and Save As dialog cancelled.
class CancelledFileDialogs final : public FileDialogBackend {
  public:
    FileDialogOutcome Show(const FileDialogCall&) override { return {}; }
};

// The host of a fuzz target: no user and no desktop. A service whose interface lies in a later
// folder than this one is a slot the target fills with its answer (FuzzOpenInput.h skips a missing
// project and goes on after an analysis error); an empty slot that is asked is an internal error,
// so a target that forgets one shows.
class FuzzHost final : public Host {
  public:
    // --- The user's questions and the stop request ---
    UserPrompts& Prompts() override { return prompts_; }
    // Nothing to yield to: no window runs beside the target.
    UserYield& Yield() override { return yield_; }
    Clipboard& TheClipboard() override { return clipboard_; }
    Launcher& TheLauncher() override { return launcher_; }
    FileDialogBackend& FileDialogs() override { return fileDialogs_; }

    // --- Printing and reports ---
    // No fuzz target prints or shows a report.
    PrinterSystem& Printers() override { NotProvided("printer system"); }
    ReportScreen& ReportWindow() override { NotProvided("report window"); }
    ReportPrinting& ReportPrinter() override { NotProvided("printing of screen reports"); }
    PageSetupForm& PrintSetupWindow() override { NotProvided("print setup window"); }
    SystemPrinterMaker& SystemPrinters() override { NotProvided("system printer"); }
    CurrentPrinterSource& CurrentPrinter() override { NotProvided("current printer"); }
    TabMsgBoxPrinters& MessagePrinters() override { NotProvided("printer of the message window"); }
    GaugeFormMaker& ProgressWindows() override { NotProvided("progress windows"); }

    // --- Windows an analysis opens ---
    // No fuzz target shows a picture.
    PictureViewerOpener& PictureViewers() override { NotProvided("picture viewer"); }
    IAskFileDialog& AskFile() override {
        if (askFile == nullptr) NotProvided("missing-project question");
        return *askFile;
    }
    IAskFileDialog* askFile = nullptr;
    AnalysisErrorDialog& AnalysisErrors() override {
        if (analysisErrors == nullptr) NotProvided("analysis error dialog");
        return *analysisErrors;
    }
    AnalysisErrorDialog* analysisErrors = nullptr;
    // No fuzz target opens a window.
    SuperProjectOpener& SuperProjects() override { NotProvided("super project window"); }
    // Nor draws a diagram.
    GraphvizSetupPrompt& GraphvizSetup() override { NotProvided("Graphviz setup prompt"); }

    // --- Windows of the program ---
    // Nor shows help or any window of the program.
    htmlhelp::HelpViewer& HelpViewer() override { NotProvided("help viewer"); }
    DocumentationWizard& Tomewright() override { NotProvided("documentation wizard"); }
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override { NotProvided("problem report"); }
    TipHelp& TipOfTheDayHelp() override { NotProvided("tip of the day"); }
    XRefModule::ReferencesOpener& References() override { NotProvided("references window"); }
    LimitSetEditors& LimitEditors() override { NotProvided("limit set editor"); }

  private:
    SilentPrompts prompts_;
    NothingToYieldTo yield_;
    MemoryClipboard clipboard_;
    NoStartLauncher launcher_;
    CancelledFileDialogs fileDialogs_;
};

// Binds a FuzzHost for the rest of the process and returns it. A fuzz target has no main of its
// own, so each calls this first in LLVMFuzzerTestOneInput (or LLVMFuzzerInitialize); later calls
// only return it.
inline FuzzHost& BindFuzzHost() {
    static FuzzHost host;
    static HostBinding bound(host);
    return host;
}

// A new folder of this process below $TMPDIR (or /tmp), removed with everything in it at exit.
inline const testing::ScratchDir& Scratch() {
    static const testing::ScratchDir folder;
    return folder;
}

// Writes the bytes as a file of that name (relative, folders made as needed) in the scratch
// folder and returns its path.
inline std::u16string WriteScratch(std::string_view name, std::string_view bytes) {
    Scratch().Write(name, bytes);
    return Scratch().U16(name);
}

// The input as bytes; Byte and UpToNul take them off the front.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    // The first byte (0 when none is left), taken off.
    uint8_t Byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // The bytes up to the first NUL (all when there is none), taken off with the NUL.
    std::string_view UpToNul() {
        const size_t nul = rest_.find('\0');
        const std::string_view part = rest_.substr(0, nul);
        rest_.remove_prefix(nul == std::string_view::npos ? rest_.size() : nul + 1);
        return part;
    }
    std::string_view Rest() const { return rest_; }

  private:
    std::string_view rest_;
};

}  // namespace codrovan::fuzz
