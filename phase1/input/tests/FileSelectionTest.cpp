/*
 * Checks the file selection logic without a window, against the Billing fixture tables, a
 * temporary settings store and fake services. A test usually loads the tables, has a FileSelection
 * filled and then restored, changes its lists and checks the result. StoreChoices is checked
 * through the settings, Commit through the file table and the analysis state. The tables hold one
 * reading at a time, so a second reading in one test needs a fresh context. The settings belong to
 * the test object and carry over from one reading to the next.
 */
#include <gtest/gtest.h>

#include "phase1/AnalysisState.h"
#include "phase1/input/AnalysisOptions.h"
#include "phase1/input/FileSelection.h"
#include "phase1/input/tests/FileSelectionTables.h"
#include "tables/AnalysisContext.h"
#include "tables/tests/CaseContext.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using namespace testing_tables;

class FileSelectionTest : public ::testing::Test {
  protected:
    // Whatever Commit or AddProjects wrote to the analysis state must not reach the next test.
    void TearDown() override { AnalysisState() = AnalysisStateRecord(); }
    // Fill and restore, as Display does before the window shows.
    std::unique_ptr<FileSelection> Open() {
        // The tables must be loaded before this. Fill builds the lists from them, and Restore can
        // only untick files that are already listed.
        auto selection = std::make_unique<FileSelection>(services, settings.Store());
        selection->Fill();
        selection->Restore();
        return selection;
    }
    // Gives nullopt when the entry does not exist, which is how the tests tell a removed or never
    // written value from a stored text.
    std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view name) {
        return settings.Store().Read(section, name);
    }

    TempSettings settings;
    FakeServices services;
};

// With an empty store the defaults apply. Of the six files in the tables (the project file, three
// sources, the assembly, the missing module) three reach Source and one reaches Lib.
TEST_F(FileSelectionTest, FirstDisplaySelectsEverySourceFileAndEveryLibrary) {
    Billing b = LoadBilling();
    auto s = Open();
    EXPECT_EQ(s->Caption, u"Select files to analyze: Billing");
    EXPECT_EQ(s->SourceLabel, u"&Source code files\r\n(3/3 selected)");
    EXPECT_FALSE(s->PartialNoteVisible);
    // The project file and the missing module are not offered; the assembly is, selected as the
    // analysis without a user reads it.
    EXPECT_EQ(s->Source.ListCount(), 3);
    EXPECT_FALSE(s->Source.Contains(b.vbp));
    EXPECT_FALSE(s->Source.Contains(b.missing));
    EXPECT_FALSE(s->Lib.Contains(b.missing));
    EXPECT_TRUE(s->Lib.Contains(b.helpers));
    EXPECT_TRUE(s->Lib.Selected(b.helpers));
    EXPECT_EQ(s->Lib.ListCount(), 1);
    EXPECT_TRUE(s->AnalyzeEnabled);
    EXPECT_FALSE(s->AnalyzeDLLs);
    EXPECT_TRUE(s->AnalyzeDLLsEnabled);
    EXPECT_FALSE(s->DependenciesVisible);
    EXPECT_FALSE(s->ConfigVisible);
    // Sorted by display name, letter case ignored.
    ASSERT_EQ(s->Source.Items().size(), 3u);
    EXPECT_EQ(s->Source.Items()[0].Text, u"frmMain.frm");
    EXPECT_EQ(s->Source.Items()[1].Text, u"Invoice.cls");
    EXPECT_EQ(s->Source.Items()[2].Text, u"Main.bas");
}

// Follows one choice all the way round: from the lists to the settings and the tables, then back
// from the settings into a second reading of the project.
TEST_F(FileSelectionTest, DeselectedFileIsStoredCommittedAndRestored) {
    Billing b = LoadBilling();
    auto s = Open();
    // The first argument is a file number, not a position in the list. With a second argument the
    // call sets the tick, without one it reads it.
    s->Source.Selected(b.invoice, false);
    s->Lib.Selected(b.helpers, false);
    EXPECT_EQ(s->SourceLabel, u"&Source code files\r\n(2/3 selected)");
    EXPECT_TRUE(s->PartialNoteVisible);

    s->StoreChoices();
    s->Commit();
    // The store was empty, so the choices land in section 1. Its Name entry ties the section to
    // the set of projects.
    const std::u16string key = u"AnalysisOptions\\1";
    EXPECT_EQ(Stored(key, u"Name"), AnalysisOptions::GetSetName());
    // False is also the default, but it is written out here because the deselected files call for
    // a section anyway.
    EXPECT_EQ(Stored(key, u"DLLs"), u"False");
    // Files in number order: the class, then the unselected assembly.
    EXPECT_EQ(Stored(key, u"NotFile1"), Fixture("Invoice.cls"));
    EXPECT_EQ(Stored(key, u"NotFile2"), Fixture("Helpers.dll"));
    EXPECT_EQ(Stored(key, u"NotFile3"), std::nullopt);
    EXPECT_EQ(Stored(key, u"Config"), std::nullopt);

    EXPECT_TRUE(Files()[b.main].Selected);
    EXPECT_TRUE(Files()[b.form].Selected);
    EXPECT_FALSE(Files()[b.invoice].Selected);
    // Commit changes the kind of a deselected source file as well as its flag, so code that goes
    // by the kind sees the difference too.
    EXPECT_EQ(Files()[b.invoice].Kind, FileKind::UnanalyzedFile);
    // An unselected assembly keeps its kind.
    EXPECT_FALSE(Files()[b.helpers].Selected);
    EXPECT_EQ(Files()[b.helpers].Kind, FileKind::LibraryReferenced);
    EXPECT_FALSE(AnalysisState().AnalyzeDeclaredDLLs);

    // The next analysis of the same project reads it afresh and gets the stored choices.
    codrovan::testing::CaseContext next;
    // Empties the tables, which LoadBilling insists on. The settings stay, and the file numbers in
    // b are taken anew because the old ones belong to the previous reading.
    next.Next();
    b = LoadBilling();
    auto again = Open();
    EXPECT_FALSE(again->Source.Selected(b.invoice));
    EXPECT_TRUE(again->Source.Selected(b.main));
    EXPECT_TRUE(again->Source.Selected(b.form));
    EXPECT_FALSE(again->Lib.Selected(b.helpers));
    EXPECT_EQ(again->SourceLabel, u"&Source code files\r\n(2/3 selected)");
}

// Restore is lenient about entry names: notfile7 counts in spite of its small letters and the
// missing numbers 1 to 6. NotFile8 names a path outside the project and changes nothing.
TEST_F(FileSelectionTest, RestoreSelectsLibrariesNotStoredAsDeselectedAndIgnoresUnknownPaths) {
    Billing b = LoadBilling();
    const std::u16string key = AnalysisOptions::GetOptionsKey(settings.Store());
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), key, u"notfile7", Fixture("Main.bas")));
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), key, u"NotFile8", u"/no/such/Module1.bas"));
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), key, u"DLLs", u"True"));
    auto s = Open();
    EXPECT_FALSE(s->Source.Selected(b.main));
    EXPECT_TRUE(s->Source.Selected(b.invoice));
    EXPECT_TRUE(s->Lib.Selected(b.helpers));
    EXPECT_TRUE(s->AnalyzeDLLs);
    // Commit without StoreChoices: the restored choices alone are enough to set the tables and the
    // state.
    s->Commit();
    EXPECT_TRUE(Files()[b.helpers].Selected);
    EXPECT_TRUE(AnalysisState().AnalyzeDeclaredDLLs);
}

// When every choice is back at its default, StoreChoices deletes the whole section instead of
// leaving one that says nothing.
TEST_F(FileSelectionTest, DefaultsRemoveTheStoredSection) {
    LoadBilling();
    {
        // This selection ends with the block, so the next one can know the DLL choice only from
        // the settings.
        auto s = Open();
        s->SetAnalyzeDLLs(true);
        s->StoreChoices();
    }
    // Makes sure there is a section to remove; otherwise the checks at the end would pass without
    // proving anything.
    ASSERT_EQ(Stored(u"AnalysisOptions\\1", u"DLLs"), u"True");
    auto s = Open();
    ASSERT_TRUE(s->AnalyzeDLLs);
    s->SetAnalyzeDLLs(false);
    s->Lib.SelectAll();  // every library selected is the default
    s->StoreChoices();
    EXPECT_TRUE(settings.Store().EnumSubKeys(u"AnalysisOptions").empty());
    EXPECT_EQ(Stored(u"AnalysisOptions\\1", u"Name"), std::nullopt);
}

// The problem exclusions are stored below the same numbered section. Removing the section for
// default choices would lose them, so only the selection's own entries go.
TEST_F(FileSelectionTest, DefaultsKeepASectionThatHoldsProblemExclusions) {
    Billing b = LoadBilling();
    {
        auto s = Open();
        s->Source.Selected(b.main, false);
        s->StoreChoices();
    }
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), u"AnalysisOptions\\1\\Problems", u"ExcludeFile1",
                                     Fixture("Main.bas")));
    auto s = Open();
    s->Source.SelectAll();
    s->Lib.SelectAll();
    s->StoreChoices();
    // Name has to stay with the exclusions, because it tells which projects the section belongs
    // to.
    EXPECT_EQ(Stored(u"AnalysisOptions\\1", u"Name"), AnalysisOptions::GetSetName());
    EXPECT_EQ(Stored(u"AnalysisOptions\\1", u"NotFile1"), std::nullopt);
    EXPECT_EQ(Stored(u"AnalysisOptions\\1", u"DLLs"), std::nullopt);
    EXPECT_EQ(Stored(u"AnalysisOptions\\1\\Problems", u"ExcludeFile1"), Fixture("Main.bas"));
}

TEST_F(FileSelectionTest, Configurations) {
    // The stored field has three states: nullopt writes no section, an empty text writes a section
    // without Config, and any other text is written as Config.
    struct Case {
        const char* name;
        std::vector<std::u16string> configs;
        std::optional<std::u16string> stored;  // a section with this "Config" ("" none)
        std::vector<std::u16string> listed;
        std::u16string selected;
    };
    const std::u16string debug = u"Debug|Any CPU", release = u"Release|Any CPU";
    // The entries are listed alphabetically whatever order the project names them in, while the
    // preselection follows the project's order. In the first case Release is named first, is
    // listed second (index 1) and is still the one selected.
    const Case cases[] = {
        {"without a stored section the first named stays selected",
         {release, debug},
         std::nullopt,
         {debug, release},
         release},
        {"without a stored section, Debug named first",
         {debug, release},
         std::nullopt,
         {debug, release},
         debug},
        {"a section without Config: Release is not an entry, the second entry is chosen",
         {debug, release},
         u"",
         {debug, release},
         release},
        {"a stored name is found without regard to case",
         {debug, release},
         u"debug|any cpu",
         {debug, release},
         debug},
        {"a stored name missing from a single entry selects that entry",
         {debug},
         u"Release|x86",
         {debug},
         debug},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A store for each case: StoreChoices below writes Config, and in a shared store the next
        // case would no longer start without a section.
        TempSettings own;
        const FreshAnalysisContext analysis;
        Billing b = LoadBilling(VBVersionCode::VB2010);
        // Set after LoadBilling, which resets the whole analysis state and would wipe the
        // configurations.
        AnalysisState().BuildConfigurations = c.configs;
        if (c.stored) {
            std::u16string key = AnalysisOptions::GetOptionsKey(own.Store());
            // Gives the section an entry of its own, so that it has content even in the case
            // without Config.
            EXPECT_TRUE(PROFILE32::WriteText(own.Store(), key, u"NotFile1", Fixture("Main.bas")));
            if (!c.stored->empty()) {
                EXPECT_TRUE(PROFILE32::WriteText(own.Store(), key, u"Config", *c.stored));
            }
        }
        FileSelection s(services, own.Store());
        s.Fill();
        s.Restore();
        EXPECT_TRUE(s.ConfigVisible);
        std::vector<std::u16string> listed;
        for (const auto& entry : s.Configs) listed.push_back(entry.Text);
        EXPECT_EQ(listed, c.listed);
        // Stops here on a negative index, which the cast in the next check would turn into a huge
        // one.
        ASSERT_GE(s.SelectedConfig, 0);
        EXPECT_EQ(s.Configs[static_cast<size_t>(s.SelectedConfig)].Text, c.selected);
        s.StoreChoices();
        s.Commit();
        EXPECT_EQ(AnalysisState().ChosenConfiguration, c.selected);
        // The configuration is written even when every other choice is a default, as in the first
        // two cases.
        EXPECT_EQ(own.Store().Read(u"AnalysisOptions\\1", u"Config"), c.selected);
        (void)b;
    }
}

TEST_F(FileSelectionTest, OnlyVB3ProjectsDisableTheDLLCheckBox) {
    LoadBilling(VBVersionCode::VB3);
    auto s = std::make_unique<FileSelection>(services, settings.Store());
    // Ticked before Fill to show that Fill itself clears the choice for a VB3 project. That is why
    // Open is not used here.
    s->AnalyzeDLLs = true;
    s->Fill();
    EXPECT_FALSE(s->AnalyzeDLLs);
    EXPECT_FALSE(s->AnalyzeDLLsEnabled);

    codrovan::testing::CaseContext next;
    next.Next();
    LoadBilling(VBVersionCode::VB5);
    // The same object is filled again, so the disabled state must be worked out afresh and not
    // kept from the VB3 reading.
    s->Fill();
    EXPECT_TRUE(s->AnalyzeDLLsEnabled);
}

TEST_F(FileSelectionTest, TypeLibrariesAreOfferedWhenTheComponentExistsTestedOnce) {
    for (bool available : {false, true}) {
        SCOPED_TRACE(available);
        const FreshAnalysisContext analysis;
        Billing b = LoadBilling();
        int32_t tlb = AddMember(b.proj, "Charts.tlb", FileKind::LibraryReferenced);
        Files()[tlb].LibraryReferences.push_back(
            {Fixture("Charts.tlb"), u"{5A1E2B3C-0000-4000-8000-00AA00BB00CC}", u"Charts", u"1.0"});
        // The file ending does not decide: this library reference ends in .bas and is still
        // offered or held back together with Charts.tlb.
        int32_t tlb2 = AddMember(b.proj, "Printing.bas", FileKind::LibraryReferenced);
        Files()[tlb2].LibraryReferences.push_back({Fixture("Printing.bas"), u"{1}", u"Other", u"1.0"});
        FakeServices fake;
        fake.tlbAvailable = available;
        FileSelection s(fake, settings.Store());
        s.Fill();
        s.Fill();
        // Two libraries and two fills still ask for the component once, because the selection
        // keeps the answer.
        EXPECT_EQ(fake.tlbTests, 1);
        EXPECT_EQ(s.Lib.Contains(tlb), available);
        EXPECT_EQ(s.Lib.Contains(tlb2), available);
        EXPECT_TRUE(s.Lib.Contains(b.helpers));
    }
}

TEST_F(FileSelectionTest, AddingAProjectKeepsSelectionsAndSelectsItsFiles) {
    Billing b = LoadBilling();
    int32_t reportsFile = 0;
    services.askAnswer = Fixture("Reports.vbp");
    // Plays the project reader: the tables grow while AddProjects is running, and the new file's
    // number is kept for the checks below.
    services.open = [&](std::u16string_view path) {
        EXPECT_EQ(path, Fixture("Reports.vbp"));
        AddReports();
        reportsFile = FileModule::FindFile(Fixture("Printing.bas"), true);
        return true;
    };
    auto s = Open();
    s->Source.Selected(b.form, false);
    s->Lib.Selected(b.helpers, true);
    s->AddProjects();
    EXPECT_EQ(AnalysisState().Kind, InputKind::Several);
    EXPECT_EQ(s->Caption, u"Select files to analyze: Billing + Reports");
    EXPECT_TRUE(s->DependenciesVisible);
    EXPECT_FALSE(s->Source.Selected(b.form));
    EXPECT_TRUE(s->Lib.Selected(b.helpers));
    // Still 0 if the callback never ran or the file was not found.
    ASSERT_NE(reportsFile, 0);
    EXPECT_TRUE(s->Source.Selected(reportsFile));
    // Three files minus the deselected form leaves two; the added module makes it 3 of 4.
    EXPECT_EQ(s->SourceLabel, u"&Source code files\r\n(3/4 selected)");
    // The new file comes after the files listed before.
    EXPECT_EQ(s->Source.Items().back().FileNr, reportsFile);

    // Nothing chosen: nothing opened.
    services.askAnswer.clear();
    services.open = [](std::u16string_view) -> bool {
        ADD_FAILURE() << "opened without a file";
        return false;
    };
    // The first addition left Kind at Several. Another value is set so that an unwanted change
    // would show.
    AnalysisState().Kind = InputKind::ClassicDazavaz;
    s->AddProjects();
    EXPECT_EQ(AnalysisState().Kind, InputKind::ClassicDazavaz);
}

// Without a source file there is nothing to analyse: Analyze is not offered, so an empty
// selection is neither analysed nor remembered.
TEST_F(FileSelectionTest, AnalyzeNeedsOneSourceFile) {
    LoadBilling();
    auto s = Open();
    s->Source.DeselectAll();
    // The assembly in Lib is still selected here, so a library alone does not enable Analyze.
    EXPECT_FALSE(s->AnalyzeEnabled);
    EXPECT_EQ(s->SourceLabel, u"&Source code files\r\n(0/3 selected)");
    s->Source.Selected(s->Source.Items()[0].FileNr, true);
    EXPECT_TRUE(s->AnalyzeEnabled);
}

TEST_F(FileSelectionTest, AFileThatVanishedIsNotOffered) {
    Billing b = LoadBilling();
    // Recorded as present, gone from disk by the time the window opens.
    int32_t ghost = FileModule::AddFile(Fixture("Vanished.cls"), FileKind::Class);
    ProjModule::AddFileToDazavaz(ghost, b.proj);
    // With the flag cleared, only a look at the disk can tell that the file is gone.
    Files()[ghost].Missing = false;
    auto s = Open();
    EXPECT_FALSE(s->Source.Contains(ghost));
    EXPECT_EQ(s->Source.ListCount(), 3);
}

}  // namespace
}  // namespace codrovan
