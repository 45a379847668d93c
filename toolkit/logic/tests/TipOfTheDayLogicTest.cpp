/*
 * Drives the tip window's logic with a fixed clock and a settings file of its own for each test,
 * without a window. Several logic objects are made in turn over one store, as if the program were
 * started again, so what one object stores decides what the next one shows. The tests cover the
 * numbering of tips, the notes for special days and their precedence, the target behind "More
 * info" and the startup setting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/SettingsStore.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/DateAstronomic.h"
#include "toolkit/logic/TipOfTheDayLogic.h"
#include "toolkit/logic/TipResources.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

// Builds the serial date for noon unless an hour is given. The result is dereferenced unchecked,
// so the date must exist in the calendar.
double At(int y, int m, int d, int h = 12) {
    return *DateFunc::DateToSerial({y, m, d, h, 0, 0});
}

class TipOfTheDayLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed zone keeps the moon and sun dates from moving with the zone of the machine that
        // runs the tests.
        setenv("TZ", "UTC0", 1);
        tzset();
        // The counter is static because a new fixture object is made for every test. It gives each
        // one a separate folder and settings file.
        static int counter = 0;
        const std::string name = "tips-" + std::to_string(++counter);
        folder_ = testing::TestTempPath(name);
        std::filesystem::create_directories(folder_);
        store_ = std::make_unique<SettingsStore>(folder_ + "/settings.ini");
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
    // The clock is captured by value and stands still for the life of the object. The folder is
    // widened byte by byte, which suits an ASCII path.
    TipOfTheDayLogic Logic(double now) {
        return TipOfTheDayLogic(
            *store_, [now] { return now; }, std::u16string(folder_.begin(), folder_.end()));
    }
    std::optional<std::u16string> Stored(std::u16string_view key) {
        return store_->Read(u"TipOfTheDay", key);
    }
    void Store(std::u16string_view key, std::u16string_view value) {
        store_->Write(u"TipOfTheDay", key, value);
    }

    std::string folder_;
    std::unique_ptr<SettingsStore> store_;
    // A plain day: no moon, sun or calendar note.
    const double plainDay_ = At(2024, 5, 7);
};

TEST_F(TipOfTheDayLogicTest, TheSeriesRunsFromOneTo43AndStartsAgain) {
    struct Case {
        std::optional<std::u16string_view> last;
        std::u16string caption;
    };
    // No stored number, the last number 43, and values outside the series (1001, 1000, -7) all
    // lead to tip 1. Only 12 goes on, to 13.
    const std::vector<Case> cases{{std::nullopt, u"Tip of the day #1"}, {u"43", u"Tip of the day #1"},
                                  {u"1001", u"Tip of the day #1"},      {u"1000", u"Tip of the day #1"},
                                  {u"-7", u"Tip of the day #1"},        {u"12", u"Tip of the day #13"}};
    for (const Case& c : cases) {
        if (c.last)
            Store(u"Last", *c.last);
        else
            store_->DeleteValue(u"TipOfTheDay", u"Last");
        TipOfTheDayLogic logic = Logic(plainDay_);
        ASSERT_TRUE(logic.Prepare(true));
        EXPECT_EQ(logic.Caption(), c.caption);
        // "Tip of the day #" has 16 characters, so the number starts at index 16.
        const int n = std::stoi(std::string(c.caption.begin() + 16, c.caption.end()));
        EXPECT_EQ(logic.TipText(), TipResources::LoadResString(TipResources::TextId(n)));
        EXPECT_EQ(Stored(u"Last"), std::u16string(c.caption.substr(16)));
    }
    // "&Next tip" advances the stored number further.
    TipOfTheDayLogic logic = Logic(plainDay_);
    // The last case stored 13. A new object that was never prepared goes on from the store and
    // shows 14.
    logic.ShowNextTip();
    EXPECT_EQ(logic.Caption(), u"Tip of the day #14");
}

TEST_F(TipOfTheDayLogicTest, TheTipResourcesHaveTheirLayout) {
    int topics = 0, links = 0, documents = 0;
    // Each tip owns a block of ten ids: the text at the start, then a help topic at + 1, a link at
    // + 2 and a document at + 3, the last three optional. Tip 43 starts at 20000 + 42 * 10 =
    // 20420, and 20430 would be a tip 44.
    for (int n = 1; n <= TipResources::kTipCount; ++n) {
        ASSERT_TRUE(TipResources::LoadResString(TipResources::TextId(n))) << n;
        topics += TipResources::LoadResString(TipResources::TextId(n) + 1).has_value();
        links += TipResources::LoadResString(TipResources::TextId(n) + 2).has_value();
        documents += TipResources::LoadResString(TipResources::TextId(n) + 3).has_value();
    }
    EXPECT_EQ(TipResources::TextId(1), 20000);
    EXPECT_EQ(TipResources::TextId(43), 20420);
    EXPECT_FALSE(TipResources::LoadResString(20430));
    EXPECT_EQ((std::tuple{topics, links, documents}), (std::tuple{34, 2, 1}));
    EXPECT_EQ(TipResources::LoadResString(19998), u"www/");
}

TEST_F(TipOfTheDayLogicTest, AFullMoonDayShowsItsNoteOnce) {
    // A day note waits until some tip has been shown, so a stored number is needed before the note
    // can appear.
    Store(u"Last", u"5");
    const double fullMoon = At(2023, 8, 1);
    {
        TipOfTheDayLogic logic = Logic(fullMoon);
        ASSERT_TRUE(logic.Prepare(true));
        EXPECT_EQ(logic.Caption(),
                  u"Tip of the day " + FormatNum::FormatShortDate(DateFunc::DateOnly(fullMoon)));
        EXPECT_EQ(logic.TipText(),
                  u"It's full moon today. Look up in the sky.\r\nFor more information press \"More info...\" "
                  u"\r\n\r\nWhy did Codrovan v10.3 tell you this? To keep you amused. Click \"Next tip\" to "
                  u"proceed "
                  u"with tips about Codrovan v10.3.");
        EXPECT_TRUE(logic.MoreInfoVisible());
        EXPECT_EQ(logic.MoreInfo().kind, TipOfTheDayLogic::MoreInfoTarget::Kind::Link);
        // The note does not use up a tip: the stored number stays 5 and the next window shows tip
        // 6.
        EXPECT_EQ(Stored(u"Last"), u"5");
    }
    // 0.2 of a day after noon is 16:48 on the same date, so the note counts as shown for the whole
    // day and not for one moment.
    TipOfTheDayLogic again = Logic(fullMoon + 0.2);
    ASSERT_TRUE(again.Prepare(true));
    EXPECT_EQ(again.Caption(), u"Tip of the day #6");
}

TEST_F(TipOfTheDayLogicTest, DayNotesWaitForTheFirstTipAndFollowTheirOrder) {
    // No tip shown yet: no note, even on a full-moon day.
    {
        TipOfTheDayLogic logic = Logic(At(2023, 8, 1));
        // This call also stores tip 1, which opens the way for the notes in the cases below.
        logic.Prepare(true);
        EXPECT_EQ(logic.Caption(), u"Tip of the day #1");
    }
    // A 29 February that is a full-moon day shows the moon note, not the calendar note.
    double leapFullMoon = 0;
    // The search stops at the first 29 February with a full moon; 0 means that none was found.
    for (int year = 1992; year <= 2100 && !leapFullMoon; year += 4)
        if (DateAstronomic::IsFullMoonDay(At(year, 2, 29))) leapFullMoon = At(year, 2, 29);
    ASSERT_NE(leapFullMoon, 0);
    struct Case {
        double now;
        std::u16string_view start;
    };
    // Most cases compare only the opening words. The last one runs on into "Why did", which shows
    // that the calendar note has no sentence about more information, unlike the full moon note.
    const std::vector<Case> cases{
        {At(2023, 8, 31), u"It's blue moon today, the second full moon this month."},
        {At(2024, 1, 3), u"Today the Earth is nearest to the sun in the whole of 2024."},
        {leapFullMoon, u"It's full moon today. Look up in the sky."},
        {At(2024, 6, 20), u"It's a special day with the sun: solstice happens today."},
        {At(2024, 3, 20), u"It's equinox today. Day and night are equally long."},
        {At(2026, 2, 13), u"It's Friday 13th, your lucky day."},
        {At(2028, 2, 29), u"Hey it's February 29. A rare date.\r\n\r\nWhy did"},
    };
    for (const Case& c : cases) {
        TipOfTheDayLogic logic = Logic(c.now);
        // The note is asked for directly, without Prepare, so each date tests the choice of note
        // alone.
        ASSERT_TRUE(logic.ShowDayNote()) << c.now;
        EXPECT_EQ(logic.TipText().substr(0, c.start.size()), c.start);
    }
}

TEST_F(TipOfTheDayLogicTest, MoreInfoNeedsATopicALinkOrAnExistingDocument) {
    // With 42 stored the next tip is 43, whose document is README.md in the program folder. The
    // file does not exist yet, so there is nothing to offer.
    Store(u"Last", u"42");
    {
        TipOfTheDayLogic logic = Logic(plainDay_);
        logic.Prepare(true);
        EXPECT_EQ(logic.Caption(), u"Tip of the day #43");
        EXPECT_FALSE(logic.MoreInfoVisible());
        EXPECT_EQ(logic.MoreInfo().kind, TipOfTheDayLogic::MoreInfoTarget::Kind::None);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the logic looks for it.
    std::ofstream(folder_ + "/README.md") << "read me\n";
    // The first pass stored 43, so the number is set back to show the same tip again.
    Store(u"Last", u"42");
    TipOfTheDayLogic logic = Logic(plainDay_);
    logic.Prepare(true);
    EXPECT_TRUE(logic.MoreInfoVisible());
    EXPECT_EQ(logic.MoreInfo().target, std::u16string(folder_.begin(), folder_.end()) + u"/README.md");
    // A tip with a help topic opens it inside the help file, the online copy as the fallback.
    logic.ShowNextTip();
    // The series has wrapped from 43 to tip 1, which has a help topic.
    EXPECT_EQ(logic.MoreInfo().kind, TipOfTheDayLogic::MoreInfoTarget::Kind::HelpTopic);
    EXPECT_EQ(logic.MoreInfo().target, u"www/analyze.html");
    EXPECT_EQ(logic.MoreInfo().fallback, u"https://www.codrovan.example/help/analyze.html");
    // The contact address is shown without the blanks the tip stores around its at sign.
    Store(u"Last", u"38");
    logic.ShowNextTip();
    EXPECT_NE(logic.TipText().find(u"support@codrovan.example"), std::u16string::npos);
}

TEST_F(TipOfTheDayLogicTest, DisplayFollowsTheStartupSettingAndClosingStoresTheBox) {
    Store(u"ShowAtStartup", u"0");
    EXPECT_FALSE(Logic(plainDay_).Prepare(false));
    // A window that is refused at startup must not use up a tip, so no number is stored.
    EXPECT_FALSE(Stored(u"Last"));
    {
        TipOfTheDayLogic logic = Logic(plainDay_);
        // With true, Prepare goes ahead although the setting is off, and the check box still shows
        // the stored 0.
        ASSERT_TRUE(logic.Prepare(true));
        EXPECT_FALSE(logic.CheckBox());
        logic.SetCheckBox(true);
        logic.Unload();
        // A ticked box is stored as -1, the numeric value of True in Visual Basic.
        EXPECT_EQ(Stored(u"ShowAtStartup"), u"-1");
        // The default passed here is false, so the true result must come from the store.
        EXPECT_TRUE(TipOfTheDayLogic::ShowAtStartup(*store_, false));
    }
    TipOfTheDayLogic logic = Logic(plainDay_);
    ASSERT_TRUE(logic.Prepare(false));
    logic.SetCheckBox(false);
    logic.Unload();
    EXPECT_EQ(Stored(u"ShowAtStartup"), u"0");
    // A window that Display did not show stores nothing.
    Store(u"ShowAtStartup", u"-1");
    TipOfTheDayLogic unshown = Logic(plainDay_);
    unshown.Unload();
    EXPECT_EQ(Stored(u"ShowAtStartup"), u"-1");
}

}  // namespace
}  // namespace codrovan
