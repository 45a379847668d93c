#pragma once
// Test double of the program launcher: is the test host's launcher while it lives, records every program
// start (argument vector and working folder) and starts nothing.
#include <string>
#include <vector>

#include "platform/Launcher.h"
#include "testsupport/ScopedServices.h"

namespace codrovan {

class RecordingLauncher final : public Launcher {
  public:
    struct Call {
        std::vector<std::string> argv;
        std::string workingFolder;
        bool operator==(const Call&) const = default;
    };

    int Start(const std::vector<std::string>& argv, const std::string& workingFolder = {}) override {
        calls_.push_back({argv, workingFolder});
        return result_;
    }

    const std::vector<Call>& Calls() const { return calls_; }
    // The errno value the following starts report (0: started).
    void FailWith(int error) { result_ = error; }

  private:
    ScopedLauncher installed_{*this};
    std::vector<Call> calls_;
    int result_ = 0;
};

}  // namespace codrovan
