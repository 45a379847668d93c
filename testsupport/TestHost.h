#pragma once
// The host of the tests: the doubles every test program gets (prompts answered as Enter would, a
// clipboard of memory, the launcher that starts programs, printers of paper that is never printed, ...),
// bound by the tests' main before any test runs. A test that wants a double of its own puts it in
// for its scope with TestHost::Use and gets the earlier one back afterwards.
#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserYield.h"
#include "testsupport/EnterPrompts.h"
#include "testsupport/ScopedServices.h"
#include "windows/dialogs/FileDlg.h"

namespace codrovan {

// --- The user's questions and the stop request ---

// The file dialog of the tests' host: no desktop dialog, so FileDlg's questions go to the test's
// prompts, as the program's own questions reach the desktop's dialog through its prompts.
class PromptedFileDialogs final : public FileDialogBackend {
  public:
    FileDialogOutcome Show(const FileDialogCall& call) override;
};

class TestHost final : public Host {
  public:
    TestHost();
    ~TestHost() override;

    // --- The user's questions and the stop request ---
    UserPrompts& Prompts() override { return *prompts_; }
    EnterPrompts enterPrompts_;
    UserPrompts* prompts_ = &enterPrompts_;
    // The windows a test opens put their hooks in place as in the program.
    UserYield& Yield() override { return yield_; }
    WindowYield yield_;
    Clipboard& TheClipboard() override { return *clipboard_; }
    MemoryClipboard memoryClipboard_;
    Clipboard* clipboard_ = &memoryClipboard_;
    // Programs really start, as they did for the tests before the host; a test that looks at what
    // was started puts in a RecordingLauncher.
    Launcher& TheLauncher() override { return *launcher_; }
    SpawnLauncher spawnLauncher_;
    Launcher* launcher_ = &spawnLauncher_;
    FileDialogBackend& FileDialogs() override { return *fileDialogs_; }
    PromptedFileDialogs promptedFileDialogs_;
    FileDialogBackend* fileDialogs_ = &promptedFileDialogs_;

    // --- Printing and reports ---

    // --- Windows an analysis opens ---

    // --- Windows of the program ---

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
};

}  // namespace codrovan
