#include "testsupport/TestHost.h"

#include <utility>

#include "platform/UserPrompts.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

TestHost* instance = nullptr;

}  // namespace

ScopedUserPrompts::ScopedUserPrompts(UserPrompts& prompts)
    : previous_(std::exchange(TestHost::Instance().prompts_, &prompts)) {}
ScopedUserPrompts::~ScopedUserPrompts() {
    TestHost::Instance().prompts_ = previous_;
}

ScopedClipboard::ScopedClipboard(Clipboard& clipboard)
    : previous_(std::exchange(TestHost::Instance().clipboard_, &clipboard)) {}
ScopedClipboard::~ScopedClipboard() {
    TestHost::Instance().clipboard_ = previous_;
}

ScopedLauncher::ScopedLauncher(Launcher& launcher)
    : previous_(std::exchange(TestHost::Instance().launcher_, &launcher)) {}
ScopedLauncher::~ScopedLauncher() {
    TestHost::Instance().launcher_ = previous_;
}

ScopedFileDialogs::ScopedFileDialogs(FileDialogBackend& dialogs)
    : previous_(std::exchange(TestHost::Instance().fileDialogs_, &dialogs)) {}
ScopedFileDialogs::~ScopedFileDialogs() {
    TestHost::Instance().fileDialogs_ = previous_;
}

FileDialogOutcome PromptedFileDialogs::Show(const FileDialogCall& call) {
    FileDialogRequest request;
    request.save = call.isSave;
    request.title = call.title;
    request.filter = call.filter;
    request.filterIndex = call.filterIndex;
    request.initialFolder = call.initialFolder;
    request.initialName = call.initialName;
    request.defaultExtension = call.defaultExtension;
    request.flags = FileDialogFlags(call.flags);
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    return {0, answer.path, answer.filterIndex, call.flags};
}

TestHost::TestHost() {
    instance = this;
}

TestHost::~TestHost() {
    instance = nullptr;
}

TestHost& TestHost::Instance() {
    if (instance == nullptr) throw VBError(51, "TestHost.Instance", "Internal error: the tests' main made no test host");
    return *instance;
}

}  // namespace codrovan
