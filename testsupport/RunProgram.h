#pragma once
// Runs a program of the tests (the probe, an independent reader, a fixture generator) from an
// argument vector, with no shell between: a path goes to the program as one argument whatever it
// holds, so a clone under a folder with blanks or quotes in its name runs the same tests. The
// program's standard output is captured; its standard input and standard error are the caller's
// choice.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

extern char** environ;

namespace codrovan::testing {

struct ProgramRun {
    // The exit code; 128 + the signal's number when a signal ended it; -1 when it did not start.
    int status = -1;
    std::string output;  // standard output (and standard error where it was asked for)
    bool Ok() const { return status == 0; }
};

struct RunOptions {
    enum class Errors { Inherit, Discard, WithOutput };
    Errors errors = Errors::Inherit;
    std::string input;       // a file for standard input; empty: /dev/null
    std::string outputFile;  // standard output to this file instead of the captured text
};

inline ProgramRun RunProgram(const std::vector<std::string>& args, const RunOptions& options = {}) {
    ProgramRun run;
    if (args.empty()) return run;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, options.input.empty() ? "/dev/null" : options.input.c_str(),
                                     O_RDONLY, 0);
    if (options.outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (options.errors == RunOptions::Errors::Discard)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    else if (options.errors == RunOptions::Errors::WithOutput)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (err == 0) {
        char buffer[65536];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            run.output.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(pipeFds[0]);
    if (err != 0) return run;
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(wstatus)     ? WEXITSTATUS(wstatus)
                 : WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus)
                                        : -1;
    return run;
}

// The same for a program whose standard output only matters as a status.
inline int RunStatus(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return RunProgram(args, options).status;
}

#ifdef CODROVAN_SOURCE_ROOT
// A classic project of about `lines` lines, Bench.vbp with its modules, that
// tools/generate-large-project.py writes into `folder`; its exit code.
inline int GenerateLargeProject(const std::string& folder, long lines) {
    return RunStatus({"/usr/bin/python3", CODROVAN_SOURCE_ROOT "/tools/generate-large-project.py", folder,
                      std::to_string(lines)});
}
#endif

}  // namespace codrovan::testing
