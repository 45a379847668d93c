#pragma once
// A test's own double of a host service for the lifetime of the object: it is the test host's
// service until the object goes, and the one before is the host's again. ScriptedPrompts and
// RecordingLauncher put themselves in so. Declared apart from TestHost.h, so that a test that only
// scripts its prompts does not see the name Host (several tests have a class of that name).
#include "platform/Clipboard.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "windows/dialogs/FileDlg.h"

namespace codrovan {

class ScopedUserPrompts {
  public:
    explicit ScopedUserPrompts(UserPrompts& prompts);
    ~ScopedUserPrompts();
    ScopedUserPrompts(const ScopedUserPrompts&) = delete;
    ScopedUserPrompts& operator=(const ScopedUserPrompts&) = delete;

  private:
    UserPrompts* previous_;
};

class ScopedClipboard {
  public:
    explicit ScopedClipboard(Clipboard& clipboard);
    ~ScopedClipboard();
    ScopedClipboard(const ScopedClipboard&) = delete;
    ScopedClipboard& operator=(const ScopedClipboard&) = delete;

  private:
    Clipboard* previous_;
};

class ScopedLauncher {
  public:
    explicit ScopedLauncher(Launcher& launcher);
    ~ScopedLauncher();
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

  private:
    Launcher* previous_;
};

class ScopedFileDialogs {
  public:
    explicit ScopedFileDialogs(FileDialogBackend& dialogs);
    ~ScopedFileDialogs();
    ScopedFileDialogs(const ScopedFileDialogs&) = delete;
    ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

  private:
    FileDialogBackend* previous_;
};

}  // namespace codrovan
