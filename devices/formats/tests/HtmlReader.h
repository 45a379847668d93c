#pragma once
// The independent readers of the HTML tests: devices/formats/tests/html5check.py and multifile-check.py,
// run with Debian's python3, html5lib and PIL. Started with an argument vector; its standard output is the
// answer.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace codrovan::testing {

// The standard output of a python3 script of devices/formats/tests run with the arguments; the script
// must exit 0.
inline std::string RunReader(const std::string& script, const std::vector<std::string>& arguments) {
    std::vector<std::string> args = {"/usr/bin/python3",
                                     std::string(CODROVAN_SOURCE_ROOT) + "/devices/formats/tests/" + script};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << " failed on " << arguments[0];
    return out;
}

// The checker's output for the file with the extra arguments (--attr TAG NAME, --text TAG).
inline std::string ReadHtml(const std::string& file, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), file);
    return RunReader("html5check.py", extra);
}

}  // namespace codrovan::testing
