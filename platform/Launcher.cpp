#include "platform/Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace codrovan {

namespace {

bool IsAddress(const std::string& text) {
    size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = text[i];
        bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '+' || c == '-' || c == '.';
        if (!schemeChar) return false;
    }
    return true;
}

}  // namespace

int Launcher::OpenDocument(const std::string& pathOrAddress) {
    if (pathOrAddress.empty()) return ENOENT;
    if (!IsAddress(pathOrAddress) && !pathOrAddress.starts_with("mailto:")) {
        struct stat st;
        if (::stat(pathOrAddress.c_str(), &st) != 0) return errno;
    }
    return Start({"xdg-open", pathOrAddress});
}

int SpawnLauncher::Start(const std::vector<std::string>& argv, const std::string& workingFolder) {
    if (argv.empty() || argv[0].empty()) return ENOENT;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (int err = posix_spawn_file_actions_init(&actions)) return err;
    int err = 0;
    if (!workingFolder.empty()) err = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    if (!err) err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err) return err;
    // Nobody waits for a started program; this thread collects it so it leaves no zombie.
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

}  // namespace codrovan
