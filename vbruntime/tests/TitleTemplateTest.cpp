// The report clock and the title template that report footers expand with it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/LocaleNumbers.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

// Fixes the clock and the locale's dates (month/day/year of the C locale) for one test.
class TitleTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("LC_ALL");
        if (old) old_ = old;
        hadOld_ = old != nullptr;
        ::setenv("LC_ALL", "C", 1);
        ReportClock::Set(DateTimeParts{2024, 5, 1, 10, 30, 0});
    }
    void TearDown() override {
        ReportClock::Set(std::nullopt);
        if (hadOld_)
            ::setenv("LC_ALL", old_.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(ReportClock, ParsesDatesAndMoments) {
    EXPECT_EQ(ReportClock::Parse(u"2024-05-01"), (DateTimeParts{2024, 5, 1, 0, 0, 0}));
    EXPECT_EQ(ReportClock::Parse(u"2024-05-01T23:59:58"), (DateTimeParts{2024, 5, 1, 23, 59, 58}));
    for (const char16_t* bad : {u"", u"2024-5-1", u"2024-02-30", u"2024-05-01 10:00:00",
                                u"2024-05-01T24:00:00", u"2024-05-01T10:00", u"20x4-05-01"})
        EXPECT_FALSE(ReportClock::Parse(bad)) << std::u16string(bad).size();
}

TEST_F(TitleTemplateTest, FixedClockAndUnsetAgain) {
    EXPECT_EQ(ReportClock::Now(), (DateTimeParts{2024, 5, 1, 10, 30, 0}));
    EXPECT_DOUBLE_EQ(ReportClock::NowSerial(), *DateFunc::DateToSerial({2024, 5, 1, 10, 30, 0}));
    ReportClock::Set(std::nullopt);
    EXPECT_GT(ReportClock::Now().Year, 2000);
}

TEST_F(TitleTemplateTest, ExpandsEachCodeOnce) {
    const DazavazMainModule::TitleFacts facts{u"10.3.02", u"Inventory", u"1.2"};
    struct Case {
        std::u16string templ;
        int16_t product;
        bool sample;
        DazavazMainModule::TitleFacts facts;
        std::u16string expected;
    };
    const DazavazMainModule::TitleFacts none{u"10.3.02", u"", u""};
    const Case cases[] = {
        {u"%p (%d) %n %v", 0, false, facts, u"Codrovan v10.3.02 (05/01/2024) Inventory v1.2"},
        {u"%p", 2, false, facts, u"Tomewright v10.3.02"},
        {u"%p %n", 3, false, facts, u"Graphavel v10.3.02 Inventory"},
        // The super project names no single project.
        {u"%p|%n|%v", 1, false, facts, u"Codrovan v10.3.02||"},
        {u"%n %v", 0, false, none, u" "},
        {u"%n %v", 0, true, none, u"MyProgram v1.2.3"},
        {u"%n %v", 0, true, facts, u"Inventory v1.2"},
        // A project named like a code stays as it is named; unknown codes and a last "%" stay.
        {u"%n %x 100%", 0, false, {u"1", u"%d", u""}, u"%d %x 100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DazavazMainModule::ExpandTitleTemplate(c.templ, c.product, c.sample, c.facts), c.expected);
}

TEST(DazavazMainModule, ProgramTitleNamesTheMajorAndMinorVersion) {
    EXPECT_EQ(DazavazMainModule::ProgramTitle(), u"Codrovan v10.3");
}

// "Open tutorial.pdf" opens the file when the program folder has one, and otherwise says the program comes
// without it, without naming the folder the program was built in.
TEST(TutorialPdfTest, OpensTheFileOrSaysTheProgramComesWithoutIt) {
    const std::string folder = testing::TestTempPath("tutorial");
    std::filesystem::create_directories(folder);
    {
        RecordingLauncher launcher;
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbOK);
        DazavazMainModule::ShowTutorialPDF(folder);
        EXPECT_TRUE(launcher.Calls().empty());
        prompts.ExpectPrompts({Prompt::Message(
            u"Codrovan",
            u"This version of Codrovan comes without the printable tutorial (tutorial.pdf).\r\n\r\n"
            u"Help > Interactive tutorial takes you through a first analysis step by step.",
            MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    }
    std::ofstream(folder + "/tutorial.pdf") << "%PDF-1.4\n";
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    DazavazMainModule::ShowTutorialPDF(folder);
    EXPECT_EQ(launcher.Calls(),
              (std::vector<RecordingLauncher::Call>{{{"xdg-open", folder + "/tutorial.pdf"}, ""}}));
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
