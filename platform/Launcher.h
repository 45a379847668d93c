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
    // the one argument). A local path that does not exist gives ENOENT without starting anything.
    int OpenDocument(const std::string& pathOrAddress);
};

// Starts programs with posix_spawn; a waiter thread collects each child when it ends.
class SpawnLauncher final : public Launcher {
  public:
    int Start(const std::vector<std::string>& argv, const std::string& workingFolder = {}) override;
};

}  // namespace codrovan
