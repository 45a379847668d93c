#pragma once
// Helpers of the reader tests: fixture paths, file bytes (the scratch folder is testsupport's).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/ScratchDir.h"

namespace codrovan::testing {

inline std::string Fixture(const std::string& relative) {
    return std::string(CODROVAN_FIXTURES) + "/" + relative;
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The text with the line ends an editor or a checkout on Linux leaves: every CR LF turned into LF,
// or (mixed) all but the first.
inline std::string WithLinuxLineEnds(const std::string& crlf, bool mixed) {
    std::string out;
    bool keep = mixed;
    for (size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n' && !keep) continue;
        if (crlf[i] == '\n') keep = false;
        out += crlf[i];
    }
    return out;
}

}  // namespace codrovan::testing
