/*
 * Runs programs through posix_spawnp and turns the result into one int with two ranges: errno
 * values below kOpenerFailed, an opener's exit status above it. OpenDocument checks its argument,
 * then calls the virtual StartOpener, so a subclass decides how the opener is run; ErrorText tells
 * the two ranges apart again. A child left running is handed to a detached thread that waits for
 * it.
 */
#include "platform/Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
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
    // "mailto:" is tested apart because it lacks the "//" that IsAddress looks for; neither kind
    // has a local file for stat to find.
    if (!IsAddress(pathOrAddress) && !pathOrAddress.starts_with("mailto:")) {
        struct stat st;
        if (::stat(pathOrAddress.c_str(), &st) != 0) return errno;
    }
    return StartOpener({"xdg-open", pathOrAddress});
}

std::string Launcher::ErrorText(int error) {
    if (error < kOpenerFailed) return std::strerror(error);
    // Exit status 3 arrives as 0x10003, so the subtraction gives 3.
    switch (error - kOpenerFailed) {
        case 1:
            return "xdg-open was given a wrong argument (exit status 1)";
        case 2:
            return "xdg-open did not find the file (exit status 2)";
        case 3:
            return "no program on this system opens it: xdg-open found none (exit status 3); install a "
                   "browser or viewer for it, or set one in the desktop's default applications";
        case 4:
            return "the program xdg-open chose to open it failed (exit status 4)";
        default:
            return "xdg-open ended with exit status " + std::to_string(error - kOpenerFailed);
    }
}

int SpawnLauncher::Start(const std::vector<std::string>& argv, const std::string& workingFolder) {
    if (argv.empty() || argv[0].empty()) return ENOENT;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's own strings, which outlive the spawn call.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (int err = posix_spawn_file_actions_init(&actions)) return err;
    int err = 0;
    // The folder change happens in the child, so this process keeps its own current folder.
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

int SpawnLauncher::StartOpener(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return ENOENT;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)) return err;
    // xdg-open answers at once when it finds no program; with one it either hands the file over
    // and ends, or runs that program until it ends, which is no failure.
    for (int waited = 0; waited < 2000; waited += 20) {
        int status = 0;
        // WNOHANG gives 0 while the opener still runs; 100 rounds of 20 ms make up the two
        // seconds.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return kOpenerFailed + WEXITSTATUS(status);
            // An opener ended by signal 9 gives kOpenerFailed + 137, as a shell would count it.
            return WIFSIGNALED(status) ? kOpenerFailed + 128 + WTERMSIG(status) : 0;
        }
        // The status can no longer be learned here, so the start counts as a success.
        if (done < 0 && errno != EINTR) return 0;
        ::usleep(20000);
    }
    std::thread([pid] {
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

}  // namespace codrovan
