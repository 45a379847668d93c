// Phase 1 with workers that read the next files and cut their lines fills the tables as phase 1 on
// one thread: the fixture projects analysed through the real wiring with one and with four threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/tests/AnalysedFixture.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"

namespace codrovan {
namespace {

const std::string kShared = CODROVAN_SOURCE_ROOT "/testsupport/fixtures";
const std::string kDriver = CODROVAN_FIXTURES "/driver";

// What phase 1 wrote of every file, module and procedure, the references phase 2 found and the
// errors met, as one text.
std::string TablesText() {
    std::u16string text;
    for (const FileRecord& file : Files())
        text += file.Path + u"|" + std::u16string(file.Contents.View()) + u"|" +
                FromUtf8(std::to_string(file.CodePage)) + u"|" + FromUtf8(std::to_string(file.LineCount)) +
                u"|" + (file.ContentsLoaded ? u"loaded" : u"") + u"\n";
    for (const VBModuleRecord& module : VBModules())
        text += module.Name + u"|" + FromUtf8(std::to_string(module.File)) + u"|" +
                FromUtf8(std::to_string(module.LastLine)) + u"\n";
    for (const ProcRecord& proc : Procs())
        text += proc.Name + u"|" + FromUtf8(std::to_string(proc.FileNr)) + u"|" +
                FromUtf8(std::to_string(proc.FirstLine)) + u"-" + FromUtf8(std::to_string(proc.LastLine)) +
                u"\n";
    // What phase 2 found in the files whose lines the workers cut for phase 1.
    for (int32_t nr = 1; nr <= XRefs().Count(); ++nr) {
        const XRefRecord& ref = XRefs()[nr];
        text += FromUtf8(std::to_string(ref.Kind) + " " + std::to_string(ref.FileNr) + " " +
                         std::to_string(ref.LineNr) + " " + std::to_string(ref.TargetNr) + "\n");
    }
    for (const AnalysisErrorRecord& error : AnalysisState().Errors)
        text += error.File + u"|" + FromUtf8(std::to_string(error.LineNr)) + u"|" + error.Text + u"\n";
    return ToUtf8(text);
}

class Phase1Workers : public testing::AnalysedFixture {};

TEST_F(Phase1Workers, FillTheTablesAsOneThread) {
    for (const std::string& input :
         {kShared + "/Inventory/Inventory.vbg", kShared + "/Ledger/Ledger.sln", kDriver + "/NetFolder/",
          kDriver + "/NetLines/NetLines.vbproj", kDriver + "/Walk/Walk.vbp"}) {
        SCOPED_TRACE(input);
        AnalysisState().Phase1Workers = 1;
        Analyze(input);
        const std::string alone = TablesText();
        EXPECT_GT(Files().Count(), 2);
        AnalysisState().Phase1Workers = 4;
        Analyze(input);
        // The count of a new analysis comes along with it.
        EXPECT_EQ(AnalysisState().Phase1Workers, 4);
        EXPECT_EQ(TablesText(), alone);
    }
}

}  // namespace
}  // namespace codrovan
