/*
 * Checks how the stored options of a set of projects are found, numbered and cleared. Each case
 * fills the project table with paths alone and then asks AnalysisOptions for the section that
 * belongs to that set in a temporary settings store. The name built from the paths links the two:
 * it is kept as the section's Name value and compared on the next search.
 */
#include <gtest/gtest.h>

#include "phase1/input/AnalysisOptions.h"
#include "phase1/input/tests/FileSelectionTables.h"
#include "tables/tests/CaseContext.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using namespace testing_tables;

class AnalysisOptionsTest : public ::testing::Test {
  protected:
    // The projects of an analysis of their own.
    void SetProjects(std::initializer_list<const char16_t*> paths) {
        // Starting a new analysis first makes a second call within one test replace the set
        // instead of adding to it.
        analysis_.Next();
        for (const char16_t* path : paths) Projs()[Projs().Append()].ProjFilename = path;
    }
    TempSettings settings;
    codrovan::testing::CaseContext analysis_;
};

TEST_F(AnalysisOptionsTest, SetNameIgnoresOrderAndLetterCase) {
    SetProjects({u"/src/Zeta/Z.vbp", u"/src/Alpha/A.vbp"});
    EXPECT_EQ(AnalysisOptions::GetSetName(), u"/src/alpha/a.vbp + /src/zeta/z.vbp");
    // GetOptionsKey creates the section when the set has none, whereas FindOptionsKey only
    // searches: below, the subset first yields an empty key and then gets number 2.
    const std::u16string key = AnalysisOptions::GetOptionsKey(settings.Store());
    EXPECT_EQ(key, u"AnalysisOptions\\1");
    SetProjects({u"/src/ALPHA/A.vbp", u"/src/Zeta/Z.VBP"});
    EXPECT_EQ(AnalysisOptions::FindOptionsKey(settings.Store()), key);
    // A subset is another set.
    SetProjects({u"/src/Alpha/A.vbp"});
    EXPECT_EQ(AnalysisOptions::FindOptionsKey(settings.Store()), u"");
    EXPECT_EQ(AnalysisOptions::GetOptionsKey(settings.Store()), u"AnalysisOptions\\2");
}

TEST_F(AnalysisOptionsTest, NewSetTakesTheLowestFreeNumber) {
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), u"AnalysisOptions\\1", u"Name", u"/a.vbp"));
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), u"AnalysisOptions\\3", u"Name", u"/c.vbp"));
    SetProjects({u"/b.vbp"});
    // Numbers 1 and 3 are taken, so the gap at 2 is filled rather than 4 appended, and the new
    // section receives its Name at once.
    EXPECT_EQ(AnalysisOptions::GetOptionsKey(settings.Store()), u"AnalysisOptions\\2");
    EXPECT_EQ(settings.Store().Read(u"AnalysisOptions\\2", u"Name"), u"/b.vbp");
}

TEST_F(AnalysisOptionsTest, TwoSetsOfOneNameUseTheLastEnumerated) {
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), u"AnalysisOptions\\4", u"Name", u"/b.vbp"));
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), u"AnalysisOptions\\2", u"Name", u"/B.vbp"));
    SetProjects({u"/b.vbp"});
    // Both names match because case is ignored; section 2, written after section 4, is the one
    // that counts.
    EXPECT_EQ(AnalysisOptions::FindOptionsKey(settings.Store()), u"AnalysisOptions\\2");
}

TEST_F(AnalysisOptionsTest, ClearOptionValues) {
    SettingsStore& store = settings.Store();
    const std::u16string key = u"AnalysisOptions\\1";
    auto fill = [&] {
        EXPECT_TRUE(PROFILE32::WriteText(store, key, u"Name", u"/b.vbp"));
        EXPECT_TRUE(PROFILE32::WriteText(store, key, u"NotFile1", u"/x.bas"));
        EXPECT_TRUE(PROFILE32::WriteText(store, key, u"notfile2", u"/y.bas"));
        EXPECT_TRUE(PROFILE32::WriteText(store, key, u"DLLs", u"True"));
        EXPECT_TRUE(PROFILE32::WriteText(store, key, u"Config", u"Debug"));
        EXPECT_TRUE(PROFILE32::WriteText(store, key, u"Other", u"kept"));
    };
    fill();
    AnalysisOptions::ClearOptionValues(key, false, store);
    // Of the six values, both NotFile entries (the prefix matches in either case), DLLs and Config
    // are gone; Name and the unknown Other stay.
    auto values = store.ReadSection(key);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].first, u"Name");
    EXPECT_EQ(values[1].first, u"Other");

    fill();
    AnalysisOptions::ClearOptionValues(key, true, store);
    EXPECT_TRUE(store.ReadSection(key).empty());

    fill();
    EXPECT_TRUE(PROFILE32::WriteText(store, key + u"\\Problems", u"ExcludeFile1", u"/x.bas"));
    AnalysisOptions::ClearOptionValues(key, true, store);
    // A subsection still depends on this section, so Name survives even with True, while the
    // option values go.
    EXPECT_EQ(store.Read(key, u"Name"), u"/b.vbp");
    EXPECT_EQ(store.Read(key, u"NotFile1"), std::nullopt);
    EXPECT_EQ(store.Read(key + u"\\Problems", u"ExcludeFile1"), u"/x.bas");
}

}  // namespace
}  // namespace codrovan
