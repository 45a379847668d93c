#pragma once
// The private temporary folder of a test program: files a test writes (screenshots, copies of
// fixtures, outputs) go there, never to a fixed path, the source tree or the build folder. Under
// CTest, TMPDIR is the private folder the test environment gives each test and removes after it;
// the folder is made once per program inside it.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace codrovan::testing {

inline const std::string& TestTempFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/codrovan-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder: " + pattern);
        return pattern;
    }();
    return folder;
}

// The path of name inside the private temporary folder.
inline std::string TestTempPath(std::string_view name) {
    return TestTempFolder() + "/" + std::string(name);
}

}  // namespace codrovan::testing
