/*
 * Runs an outside program with its output captured, reads and writes whole files byte for byte,
 * and works out the path of the trash folder. Run sends both output streams of the child into one
 * pipe, drains the pipe, and collects the exit status last. The functions share no state.
 */
#pragma once
// Helpers of the PDF writer tests: running the independent readers and reading written files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace codrovan::pdftest {

struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

// Runs a program from an argument vector and collects what it prints.
inline RunResult Run(const std::vector<std::string>& args) {
    RunResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // read returns 0 only once every write end is closed, so the parent's own had to go first.
    // Draining before waitpid keeps a child that prints more than the pipe holds from blocking.
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    ::close(fds[0]);
    // Nothing was spawned: there is no child to wait for, and exitCode stays -1.
    if (rc != 0) return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1 too.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string TrashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base = data && *data ? data : std::string(std::getenv("HOME")) + "/.local/share";
    return base + "/Trash";
}

}  // namespace codrovan::pdftest
