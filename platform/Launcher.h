#pragma once
// Starting other programs and opening documents with the desktop's program for them. A program is
// started from an argument vector, never from a command string given to a shell, so no file name
// or argument can change what runs. Analysis and GUI code go through the program's host
// (TheHost().TheLauncher()); tests that look at what was started put in a recording fake.
#include <string>
#include <vector>

namespace codrovan {

class Launcher {
  public:
    virtual ~Launcher() = default;

    // Starts argv[0] (looked up in PATH when it holds no "/") with the remaining arguments, in
    // workingFolder (empty: the current folder), without waiting for it. Returns 0 when the
    // program started, else the errno value of the failure (ENOENT: no such program).
    virtual int Start(const std::vector<std::string>& argv, const std::string& workingFolder = {}) = 0;

    // Opens a document, folder or web address with the desktop's program for it ("xdg-open" with
    // the one argument). A local path that does not exist gives ENOENT without starting anything;
    // an opener that ends with a failure (no program for the file, no browser) gives
    // kOpenerFailed plus its exit status.
    int OpenDocument(const std::string& pathOrAddress);

    // The desktop's opener: started as Start does, and given a moment to say that it found no
    // program (its exit status, as kOpenerFailed plus the status); one still running by then has
    // handed the file to a program. The default only starts it.
    virtual int StartOpener(const std::vector<std::string>& argv) { return Start(argv); }

    static constexpr int kOpenerFailed = 0x10000;
    // Words for the user: the system's text of an errno value, or what the opener's status means.
    static std::string ErrorText(int error);
};

// Starts programs with posix_spawn; a waiter thread collects each child when it ends.
class SpawnLauncher final : public Launcher {
  public:
    int Start(const std::vector<std::string>& argv, const std::string& workingFolder = {}) override;
    // Waits up to two seconds for the opener's exit status.
    int StartOpener(const std::vector<std::string>& argv) override;
};

}  // namespace codrovan
