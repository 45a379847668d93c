/*
 * Drives the file selection window through its real widgets, from the stored settings to the
 * tables and back. Each case loads a small set of projects, queues the user's actions and, except
 * for the one that only reads texts, calls Display, which blocks until the queued action presses
 * Analyze or Cancel. The results are then read from the file table, the analysis state and the
 * settings store. The action has to be queued before Display, since nothing else closes the
 * window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "phase1/AnalysisState.h"
#include "phase1/input/AnalysisOptions.h"
#include "phase1/input/tests/FileSelectionTables.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "phase1/input/ui/ChooseFilesList.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using namespace testing_tables;

// Finds a widget by its object name and type, so renaming a widget in the window breaks these
// tests. A missing one is reported with its name; EXPECT is used because ASSERT cannot leave a
// function that returns a value.
template <class T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Runs the action on the window once its modal loop runs.
void WhenShown(std::function<void()> action) {
    // A timer of zero fires only once an event loop runs, which here is the one inside Display.
    // The action is copied into the timer's lambda because this function returns long before it is
    // called.
    QTimer::singleShot(0, [action] { action(); });
}

using QtText::U;

class AnalyzeSelectTest : public ::testing::Test {
  protected:
    // Qt needs its application object before the first widget is constructed, so it is obtained
    // ahead of each test body.
    void SetUp() override { testing_qt::App(); }
    // The analysis state outlives the fixture; without this reset, the configurations and the
    // choice made in one test would show up in the next one's window.
    void TearDown() override { AnalysisState() = AnalysisStateRecord(); }
    TempSettings settings;
    FakeServices services;
};

TEST_F(AnalyzeSelectTest, FirstDisplayDeselectAnalyzeAndRestore) {
    Billing b = LoadBilling();
    // Proves that the queued action ran at all, since expectations inside a lambda that is never
    // called cannot fail.
    bool shown = false;
    {
        // The block destroys this window before the tables are renewed for the second display.
        AnalyzeSelect window(services, settings.Store());
        WhenShown([&] {
            shown = true;
            EXPECT_EQ(window.windowTitle(), QStringLiteral("Select files to analyze: Billing"));
            auto* label = Child<QLabel>(window, "lblSource");
            EXPECT_EQ(label->text(), QStringLiteral("&Source code files\n(3/3 selected)"));
            EXPECT_FALSE(Child<QLabel>(window, "lblPartial")->isVisible());
            EXPECT_FALSE(Child<QPushButton>(window, "bDependencies")->isVisible());
            EXPECT_FALSE(Child<QComboBox>(window, "cboConfig")->isVisible());
            EXPECT_FALSE(Child<QCheckBox>(window, "cAnalyzeDLLs")->isChecked());

            auto* list = Child<QListWidget>(window, "ChooseFiles");
            ASSERT_EQ(list->count(), 3);
            EXPECT_EQ(list->item(1)->text(), QStringLiteral("Invoice.cls"));
            for (int i = 0; i < 3; ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
            auto* libs = Child<QListWidget>(window, "LibFiles");
            ASSERT_EQ(libs->count(), 1);
            EXPECT_EQ(libs->item(0)->checkState(), Qt::Checked);
            // With no source file there is nothing to analyse.
            Child<QPushButton>(window, "bNone")->click();
            EXPECT_FALSE(Child<QPushButton>(window, "bAnalyze")->isEnabled());
            Child<QPushButton>(window, "bAll")->click();
            EXPECT_TRUE(Child<QPushButton>(window, "bAnalyze")->isEnabled());

            // The user clears the class.
            list->item(1)->setCheckState(Qt::Unchecked);
            // Clearing one of three files updates the count to 2/3 at once and brings up the note
            // on partial analysis, which was hidden while all were ticked.
            EXPECT_EQ(label->text(), QStringLiteral("&Source code files\n(2/3 selected)"));
            EXPECT_TRUE(Child<QLabel>(window, "lblPartial")->isVisible());
            ASSERT_TRUE(window.grab().save(
                QString::fromStdString(testing::TestTempPath("filesel-AnalyzeSelect.png"))));
            Child<QPushButton>(window, "bAnalyze")->click();
        });
        EXPECT_TRUE(window.Display());
    }
    ASSERT_TRUE(shown);
    // Only the cleared file is stored, by its full path and numbered from 1; the ticked ones leave
    // no value.
    EXPECT_EQ(settings.Store().Read(u"AnalysisOptions\\1", u"NotFile1"), Fixture("Invoice.cls"));
    EXPECT_FALSE(Files()[b.invoice].Selected);
    // Analyze changes the kind of a deselected file as well as its Selected flag, so code that
    // goes by Kind sees the difference too.
    EXPECT_EQ(Files()[b.invoice].Kind, FileKind::UnanalyzedFile);
    EXPECT_TRUE(Files()[b.main].Selected);

    // The next display of the same project has the class cleared.
    codrovan::testing::CaseContext next;
    // The tables start afresh while the settings store stays, so the cleared class can only come
    // back from the store. The row numbers in b are fetched again because they belong to the new
    // tables.
    next.Next();
    b = LoadBilling();
    AnalyzeSelect again(services, settings.Store());
    WhenShown([&] {
        auto* list = Child<QListWidget>(again, "ChooseFiles");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(Child<QLabel>(again, "lblSource")->text(),
                  QStringLiteral("&Source code files\n(2/3 selected)"));
        Child<QPushButton>(again, "bCancel")->click();
    });
    // Cancel makes Display return False, and the class keeps its kind, where Analyze had turned it
    // into UnanalyzedFile.
    EXPECT_FALSE(again.Display());
    // Cancel changes nothing.
    EXPECT_TRUE(Files()[b.invoice].Selected == false && Files()[b.invoice].Kind == FileKind::Class);
}

TEST_F(AnalyzeSelectTest, AllDefaultsRemoveTheStoredSection) {
    Billing b = LoadBilling();
    // GetOptionsKey creates the section first, so the window finds a stored choice and opens with
    // Main.bas, row 2, unticked.
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), AnalysisOptions::GetOptionsKey(settings.Store()),
                                     u"NotFile1", Fixture("Main.bas")));
    AnalyzeSelect window(services, settings.Store());
    WhenShown([&] {
        EXPECT_EQ(Child<QListWidget>(window, "ChooseFiles")->item(2)->checkState(), Qt::Unchecked);
        Child<QPushButton>(window, "bAll")->click();
        Child<QPushButton>(window, "bLibAll")->click();
        EXPECT_EQ(Child<QListWidget>(window, "LibFiles")->item(0)->checkState(), Qt::Checked);
        Child<QPushButton>(window, "bAnalyze")->click();
    });
    EXPECT_TRUE(window.Display());
    // With every file ticked, DLL analysis off and no configuration, nothing differs from the
    // defaults, so the whole section goes, its Name included.
    EXPECT_TRUE(settings.Store().EnumSubKeys(u"AnalysisOptions").empty());
    EXPECT_TRUE(Files()[b.main].Selected);
}

TEST_F(AnalyzeSelectTest, StoredConfigurationMissingFromTheListSelectsTheSecond) {
    LoadBilling(VBVersionCode::VB2010);
    AddReports();
    AnalysisState().BuildConfigurations = {u"Debug|Any CPU", u"Release|Any CPU"};
    // This creates a section for the set without a Config value. The window then finds stored
    // options but no configuration that matches the list, and takes the second entry; with no
    // section at all it takes the first, as the next test shows.
    EXPECT_TRUE(PROFILE32::WriteText(settings.Store(), AnalysisOptions::GetOptionsKey(settings.Store()),
                                     u"DLLs", u"False"));
    AnalyzeSelect window(services, settings.Store());
    WhenShown([&] {
        auto* combo = Child<QComboBox>(window, "cboConfig");
        EXPECT_TRUE(combo->isVisible());
        EXPECT_TRUE(Child<QLabel>(window, "lConfig")->isVisible());
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Release|Any CPU"));
        // The combo is as wide as its longest entry needs, and stays left of Analyze.
        EXPECT_GE(combo->width(), combo->sizeHint().width());
        EXPECT_LT(combo->geometry().right(), Child<QPushButton>(window, "bAnalyze")->x());
        EXPECT_GT(combo->width(), combo->fontMetrics().horizontalAdvance(QStringLiteral("Release|Any CPU")));
        EXPECT_TRUE(Child<QPushButton>(window, "bDependencies")->isVisible());
        // The click reaches the fake service, which only counts the call, and leaves the window
        // open for the steps that follow.
        Child<QPushButton>(window, "bDependencies")->click();
        ASSERT_TRUE(window.grab().save(
            QString::fromStdString(testing::TestTempPath("filesel-AnalyzeSelect-configs.png"))));
        Child<QPushButton>(window, "bAnalyze")->click();
    });
    EXPECT_TRUE(window.Display());
    EXPECT_EQ(services.dependencyViews, 1);
    // The preselected entry counts as chosen although the user never touched the combo: Analyze
    // puts it into the analysis state and the store.
    EXPECT_EQ(AnalysisState().ChosenConfiguration, u"Release|Any CPU");
    EXPECT_EQ(settings.Store().Read(u"AnalysisOptions\\1", u"Config"), u"Release|Any CPU");
}

TEST_F(AnalyzeSelectTest, ChoosingAConfigurationAndTheDLLSwitch) {
    LoadBilling(VBVersionCode::VB2010);
    AnalysisState().BuildConfigurations = {u"Debug|Any CPU", u"Release|Any CPU"};
    AnalyzeSelect window(services, settings.Store());
    WhenShown([&] {
        auto* combo = Child<QComboBox>(window, "cboConfig");
        // Nothing is stored for this set, so the first configuration is preselected; index 1 then
        // moves to Release.
        EXPECT_EQ(combo->currentText(), QStringLiteral("Debug|Any CPU"));
        combo->setCurrentIndex(1);
        Child<QCheckBox>(window, "cAnalyzeDLLs")->click();
        Child<QPushButton>(window, "bAnalyze")->click();
    });
    EXPECT_TRUE(window.Display());
    EXPECT_EQ(AnalysisState().ChosenConfiguration, u"Release|Any CPU");
    // The box starts unticked, so one click turns the switch on; it goes to the state as a Boolean
    // and to the store as the text "True".
    EXPECT_TRUE(AnalysisState().AnalyzeDeclaredDLLs);
    EXPECT_EQ(settings.Store().Read(u"AnalysisOptions\\1", u"DLLs"), u"True");
}

TEST_F(AnalyzeSelectTest, TextsOfTheWindow) {
    LoadBilling();
    AnalyzeSelect window(services, settings.Store());
    // Display is not called here: the selection is filled directly and the texts are read without
    // a modal loop.
    window.Selection().Fill();
    // The texts include the ampersand that marks the shortcut letter: "A&ll" answers to Alt+L,
    // while the library list's plain "All" has no shortcut.
    const std::pair<const char*, const char*> buttons[] = {
        {"bAll", "A&ll"},
        {"bNone", "&None"},
        {"bLibAll", "All"},
        {"bLibNone", "None"},
        {"bAdd", "Add &project(s)..."},
        {"bDependencies", "D&ependencies..."},
        {"bAnalyze", "&Analyze"},
        {"bCancel", "Cancel"},
    };
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(Child<QPushButton>(window, name)->text(), text) << name;
    EXPECT_EQ(Child<QLabel>(window, "Label1")->text(), QStringLiteral("&COM files and .NET assemblies"));
    EXPECT_EQ(Child<QLabel>(window, "lConfig")->text(), QStringLiteral("Con&figuration:"));
    EXPECT_EQ(Child<QLabel>(window, "lblPartial")->text(),
              QStringLiteral("Note: Partial analysis results in excess dead code and other warnings."));
    auto* dlls = Child<QCheckBox>(window, "cAnalyzeDLLs");
    EXPECT_EQ(dlls->text(), QStringLiteral("Analyze &DLL files (Declare'd)"));
    EXPECT_EQ(dlls->toolTip(),
              QStringLiteral("Enable analysis of DLL files that appear in Declare statements."));
    EXPECT_EQ(Child<QPushButton>(window, "bDependencies")->toolTip(),
              QStringLiteral("Verify project dependencies"));
    EXPECT_EQ(Child<QPushButton>(window, "bAnalyze")->toolTip(),
              QStringLiteral("Analyze files with current settings"));
    EXPECT_EQ(
        Child<QComboBox>(window, "cboConfig")->toolTip(),
        QStringLiteral("Solution or project configuration to use for conditional compilation settings"));
    EXPECT_TRUE(Child<QPushButton>(window, "bAnalyze")->isDefault());
    // These are lower bounds, so a window that needs more room for its contents still passes.
    EXPECT_GE(window.width(), AnalyzeSelect::Px(8175));
    EXPECT_GE(window.height(), AnalyzeSelect::Px(6375));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    (void)U;
}

}  // namespace
}  // namespace codrovan
