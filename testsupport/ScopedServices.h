#pragma once
// A test's own double of a host service for the lifetime of the object: it is the test host's
// service until the object goes, and the one before is the host's again. ScriptedPrompts and
// RecordingLauncher put themselves in so. Declared apart from TestHost.h, so that a test that only
// scripts its prompts does not see the name Host (several tests have a class of that name).
#include <utility>

#include "platform/Clipboard.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan {

// The test host's slot of a service of this kind; defined beside the test host.
template <class T>
T*& TestHostSlot();
template <>
UserPrompts*& TestHostSlot<UserPrompts>();
template <>
Clipboard*& TestHostSlot<Clipboard>();
template <>
Launcher*& TestHostSlot<Launcher>();
template <>
FileDialogBackend*& TestHostSlot<FileDialogBackend>();

template <class T>
class ScopedHostService {
  public:
    explicit ScopedHostService(T& service) : previous_(std::exchange(TestHostSlot<T>(), &service)) {}
    ~ScopedHostService() { TestHostSlot<T>() = previous_; }
    ScopedHostService(const ScopedHostService&) = delete;
    ScopedHostService& operator=(const ScopedHostService&) = delete;

  private:
    T* previous_;
};

using ScopedUserPrompts = ScopedHostService<UserPrompts>;
using ScopedClipboard = ScopedHostService<Clipboard>;
using ScopedLauncher = ScopedHostService<Launcher>;
using ScopedFileDialogs = ScopedHostService<FileDialogBackend>;

}  // namespace codrovan
