#pragma once
// Makes the fixture fonts of tests/fixtures/fonts known to fontconfig beside the system's fonts.
// fontconfig reads its configuration once, when the first font is matched, so a test program
// registers this environment before any test runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "testsupport/TestTemp.h"

namespace codrovan::testing {

class FixtureFontsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        const std::string conf = TestTempPath("fixture-fonts.conf");
        std::ofstream out(conf, std::ios::trunc);
        // The cache of the fixture folder goes to the private folder: the first cache folder
        // listed is the one fontconfig writes.
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            << "<fontconfig>\n  <cachedir>" << TestTempPath("fontconfig-cache") << "</cachedir>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
            << "  <dir>" CODROVAN_SOURCE_ROOT
               "/devices/paper/typesetting/tests/fixtures/fonts</dir>\n</fontconfig>\n";
        out.close();
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
};

// Registers the environment; call from a static initialiser of one test file.
inline bool UseFixtureFonts() {
    ::testing::AddGlobalTestEnvironment(new FixtureFontsEnvironment);
    return true;
}

}  // namespace codrovan::testing
