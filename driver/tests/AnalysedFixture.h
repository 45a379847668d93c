#pragma once
// A fixture project analysed through the real wiring: by the driver as the program does, with the
// program's hooks installed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/ANALYSIS2.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"

namespace codrovan::testing {

class AnalysedFixture : public ::testing::Test {
  protected:
    FreshAnalysis analysis_;

    void Analyze(const std::string& path) {
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(path), false, host), AnalysisStartResult::Completed);
    }
    // The file of the analysis whose path ends with name; 0 when there is none.
    static int32_t FileNamed(std::u16string_view name) {
        for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
            const std::u16string& path = Files()[nr].Path;
            if (path.size() >= name.size() &&
                path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                (path.size() == name.size() || path[path.size() - name.size() - 1] == u'/'))
                return nr;
        }
        return 0;
    }
    // The 1-based line of a file that holds text; 0 when none does.
    static int32_t LineOf(const std::string& path, const std::string& text) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        for (int32_t nr = 1; std::getline(in, line); ++nr)
            if (line.find(text) != std::string::npos) return nr;
        return 0;
    }
};

}  // namespace codrovan::testing
