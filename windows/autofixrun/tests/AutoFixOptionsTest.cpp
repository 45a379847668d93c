// The "Problem Auto-fix" dialog: its logic over tables and problems the tests fill, and the form
// offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "passes/problems/Problems.h"
#include "platform/Utf.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/PROFILE32.h"
#include "windows/autofixrun/AutoFixOptionsLogic.h"
#include "windows/autofixrun/ui/AutoFixOptions.h"

namespace codrovan {
namespace {

// Runs the dialog's logic object directly, and the Qt form built on it, against process-wide
// tables, problems and stored settings. System() fills the tables and the current Problems object.
// A test then prepares the logic, changes options or the file selection, and reads counts,
// captions or the settings handed on. Because the stored settings section outlives a test, it is
// deleted both before and after each one.
class AutoFixOptionsTest : public ::testing::Test {
  protected:
    // Deleting the section first makes LoadSettings fall back to first-use values. CreateNew has
    // to come before Current(), so that the phase is set on the new object and not on the one an
    // earlier test left.
    void SetUp() override {
        PROFILE32::DeleteSetting(AutoFixOptionsLogic::kSection);
        Problems::CreateNew();
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        Problems::Current().phase(3);
    }
    // The query is static state, so it would stay installed after the fixture is gone. Prefixes
    // stored by one test would likewise turn up as another test's defaults.
    void TearDown() override {
        Problems::SetDirectiveQuery(nullptr);
        PROFILE32::DeleteSetting(AutoFixOptionsLogic::kSection);
    }
    // A project of the version with two files that have problems and one that has none.
    void System(VBVersionCode version) {
        // Tests that switch the language address this project as Projs()[1], so it has to be the
        // first one created.
        const int32_t proj = tables.Project(u"App", u"/src/App.vbp", {.version = version});
        // The ids of the first two files are kept because the chooser and the file selection are
        // addressed by id. The third file only has to exist: a ListCount of 2 shows that it is not
        // offered.
        first = tables.File(u"/src/A.bas", FileKind::Module, proj, version);
        second = tables.File(u"/src/B.bas", FileKind::Module, proj, version);
        tables.File(u"/src/C.bas", FileKind::Module, proj, version);
        Problems& problems = Problems::Current();
        // Two fixable problems and a manual one in the first file, one fixable in the second.
        problems.Add(Rules::CallStatement, first, 0, 3, 0, ProblemRefType::None, 0, u"", 0, 0);
        problems.Add(Rules::TrailingComment, first, 0, 4, 0, ProblemRefType::None, 0, u"", 0, 0);
        // This is the one problem counted as manual. It sits in the first file, so deselecting
        // that file takes the manual count from 1 to 0 and the automatic count from 3 to 1.
        problems.Add(Rules::ErrorHandlerMissing, first, 0, 5, 0, ProblemRefType::None, 0, u"", 0, 0);
        problems.Add(Rules::CallStatement, second, 0, 2, 0, ProblemRefType::None, 0, u"", 0, 0);
        // ApplyFilter works from the file selection and the chosen filter, so both are set before
        // it. Without visible problems Prepare would have no files to offer.
        problems.SelectedFiles.Populate(true);
        problems.SelectFilter(u"<Strict - Show all problems>");
        problems.ApplyFilter();
    }

    testing::TableBuilder tables;
    int32_t first = 0, second = 0;
};

struct DefaultCase {
    VBVersionCode version;
    const char16_t* autoPrefix;
    const char16_t* manualPrefix;
    const char16_t* settingsPrefix;
};

// First use: "&Fix && comment" and "Co&mment", and the prefixes of the language.
TEST_F(AutoFixOptionsTest, FirstUseDefaults) {
    // The classic row has the same prefix twice, while the VB.NET row has two different ones, so a
    // mix-up of the two shows only there. The dead-code prefix does not depend on the language and
    // has no column.
    const DefaultCase cases[] = {{VBVersionCode::VB6, u"'! ", u"'! ", u"VB.Classic."},
                                 {VBVersionCode::VB2005, u"'HACK: ", u"'TODO: ", u"VB.NET."}};
    for (const DefaultCase& c : cases) {
        // Declared before the builder, so the project is created inside this context and the
        // builder is destroyed first.
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        testing::TableBuilder fresh;
        fresh.Project(u"App", u"/src/App.vbp", {.version = c.version});
        AutoFixOptionsLogic logic;
        logic.LoadSettings();
        EXPECT_EQ(logic.AutoOption, 0);
        EXPECT_EQ(logic.ManualOption, 1);
        EXPECT_EQ(logic.AutoPrefix, c.autoPrefix);
        EXPECT_EQ(logic.DeadPrefix, u"'+ ");
        EXPECT_EQ(logic.ManualPrefix, c.manualPrefix);
        EXPECT_EQ(AutoFixOptionsLogic::GetSettingsPrefix(), c.settingsPrefix);
    }
}

// Prefixes chosen for VB.NET are stored under their own names; the classic ones stay.
TEST_F(AutoFixOptionsTest, PrefixesAreStoredApartPerLanguage) {
    System(VBVersionCode::VB2005);
    AutoFixOptionsLogic net;
    net.LoadSettings();
    net.Prepare(u"/out");
    net.AutoPrefix = u"'UNDONE: ";
    net.ManualPrefix = u"'mine ";
    net.ManualOption = 2;
    // The stored values are read back only after both Accept and Result have run.
    ASSERT_TRUE(net.Accept());
    net.Result();
    EXPECT_EQ(PROFILE32::ReadSetting(AutoFixOptionsLogic::kSection, u"VB.NET.AutoPrefix", std::u16string()),
              u"'UNDONE: ");
    // The manual option has no language in its name, so both languages share it. That is why the
    // classic object below also gets 2.
    EXPECT_EQ(PROFILE32::ReadSetting(AutoFixOptionsLogic::kSection, u"MFO", 0), 2);
    // ReadSetting would hide a missing value behind its default. ReadText shows whether anything
    // was stored under the classic name.
    EXPECT_FALSE(PROFILE32::ReadText(SettingsStore::Instance(), AutoFixOptionsLogic::kSection,
                                     u"VB.Classic.AutoPrefix"));
    // Changing the version in the table is enough to make the next LoadSettings read the classic
    // names; no new analysis is needed.
    Projs()[1].VBVersion = VBVersionCode::VB6;
    AutoFixOptionsLogic classic;
    classic.LoadSettings();
    EXPECT_EQ(classic.AutoPrefix, u"'! ");
    EXPECT_EQ(classic.ManualPrefix, u"'! ");
    EXPECT_EQ(classic.ManualOption, 2);
    Projs()[1].VBVersion = VBVersionCode::VB2005;
    // A third object is used so that the prefix can only come from the store, not from the members
    // of the first one.
    AutoFixOptionsLogic again;
    again.LoadSettings();
    EXPECT_EQ(again.ManualPrefix, u"'mine ");
}

// The prefixes here are the expected results. The inputs are the same in each case: 'A for
// automatic, 'D for dead code and 'M for manual.
struct HandOnCase {
    int32_t autoOption, manualOption;
    const char16_t* autoPrefix;
    const char16_t* manualPrefix;
};

// What the run gets: "$ " for an alert, the manual prefix for fixes treated as manual.
TEST_F(AutoFixOptionsTest, HandsOnThePrefixesTheOptionsUse) {
    System(VBVersionCode::VB6);
    // In the first row manual option 0 replaces 'M with "$ ". The second row passes both prefixes
    // through. In the third, automatic option 2 treats fixes as manual, so 'M takes the place of
    // 'A.
    const HandOnCase cases[] = {{0, 0, u"'A ", u"$ "}, {1, 1, u"'A ", u"'M "}, {2, 2, u"'M ", u"'M "}};
    for (const HandOnCase& c : cases) {
        AutoFixOptionsLogic logic;
        logic.Prepare(u"/out");
        logic.AutoOption = c.autoOption;
        logic.ManualOption = c.manualOption;
        logic.AutoPrefix = u"'A ";
        logic.DeadPrefix = u"'D ";
        logic.ManualPrefix = u"'M ";
        ASSERT_TRUE(logic.Accept());
        const AutoFixSettings settings = logic.Result();
        // Result adds the trailing slash: "/out" becomes "/out/".
        EXPECT_EQ(settings.Destination, u"/out/");
        EXPECT_EQ(settings.AutoFixOption, c.autoOption);
        EXPECT_EQ(settings.ManualFixOption, c.manualOption);
        EXPECT_EQ(settings.AutoPrefix, c.autoPrefix);
        EXPECT_EQ(settings.DeadPrefix, u"'D ");
        EXPECT_EQ(settings.ManualPrefix, c.manualPrefix);
    }
}

// Only files with visible problems are offered, all selected; the counts follow the selection.
TEST_F(AutoFixOptionsTest, CountsFollowTheSelection) {
    System(VBVersionCode::VB6);
    AutoFixOptionsLogic logic;
    logic.Prepare(u"");
    EXPECT_EQ(logic.Chooser.ListCount(), 2);
    EXPECT_EQ(logic.Chooser.SelectedCount(), 2);
    EXPECT_EQ(logic.AutoFrameCaption, u"Auto-fix problems: Approx. 3");
    EXPECT_EQ(logic.ManualFrameCaption, u"Manual fix problems: Approx. 1");
    // The selection is changed on the chooser itself, with no call to the logic in between, so the
    // captions have to follow the chooser's own change. The one automatic problem left is the one
    // in the second file.
    logic.Chooser.Selected(first, false);
    EXPECT_EQ(logic.AutoFrameCaption, u"Auto-fix problems: Approx. 1");
    EXPECT_EQ(logic.ManualFrameCaption, u"Manual fix problems: Approx. 0");
    logic.DeselectAll();
    EXPECT_EQ(logic.AutoCount, 0);
    logic.SelectAll();
    EXPECT_EQ(logic.AutoCount, 3);
}

// "&Change..." of the filter: the list follows the problems the new filter shows. "Chang&e..." of
// the destination: the folder the picker returns, started from the program's project directory.
TEST_F(AutoFixOptionsTest, FilterAndDestinationChanges) {
    System(VBVersionCode::VB6);
    AutoFixOptionsLogic logic;
    logic.Prepare(u"");
    // Stands in for the filter dialog; true means it was accepted. It drops the second file and
    // applies the filter again, which leaves only the first file with visible problems.
    logic.ProblemOptions = [this] {
        Problems& problems = Problems::Current();
        problems.SelectedFiles.Selected(second, false);
        problems.ApplyFilter();
        return true;
    };
    logic.ChangeFilter();
    EXPECT_EQ(logic.Chooser.ListCount(), 1);
    EXPECT_TRUE(logic.Chooser.Contains(first));
    EXPECT_EQ(logic.FilterName, u"<Strict - Show all problems>");
    const std::u16string chosen = FromUtf8(::testing::TempDir());
    std::u16string started;
    logic.PickEmptyFolder = [&](const std::u16string& start) {
        started = start;
        return chosen;
    };
    logic.ChangeDestination();
    EXPECT_FALSE(started.empty());
    EXPECT_EQ(logic.Destination, chosen);
    // An empty result is a cancelled picker: the destination must survive it. The second call also
    // shows that the picker now starts from the current destination.
    logic.PickEmptyFolder = [&](const std::u16string& start) {
        started = start;
        return std::u16string();
    };
    logic.ChangeDestination();
    EXPECT_EQ(started, chosen);
    EXPECT_EQ(logic.Destination, chosen);
}

// A destination typed into the box is taken, and checked as the picker checks a chosen folder.
TEST_F(AutoFixOptionsTest, TypedDestinationIsTakenWhenItIsAnEmptyFolder) {
    System(VBVersionCode::VB6);
    testing_qt::App();
    const std::string root = testing::TestTempPath("autofix-typed");
    // Leftovers of an earlier test run would change which folders count as empty.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/empty");
    std::filesystem::create_directories(root + "/full");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // folder is checked.
    std::ofstream(root + "/full/A.bas") << "x";
    // What an earlier run of a project group left: no file of its own, a folder per project.
    std::filesystem::create_directories(root + "/earlier/App");
    std::ofstream(root + "/earlier/App/App.vbp") << "x";
    const std::u16string base = FromUtf8(root);
    struct Case {
        std::u16string typed, refusal;
    };
    const Case cases[] = {{base + u"/empty", u""},
                          {base + u"/full", u"Directory not empty."},
                          {base + u"/earlier", u"Directory " + base + u"/earlier has sub-directories."},
                          {base + u"/missing", base + u"/missing is not a directory."},
                          {u"relative/out", u"relative/out is not a directory."}};
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        AutoFixOptions form;
        // Prepared without a destination, so the path can only come from the typed text.
        form.Logic().Prepare(u"");
        auto* box = form.findChild<QLineEdit*>(QStringLiteral("txtDestination"));
        ASSERT_FALSE(box->isReadOnly());
        // Typed as one key press carrying the whole text, as an input method hands it over.
        QKeyEvent typing(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromStdU16String(c.typed));
        QApplication::sendEvent(box, &typing);
        // The box hands over even a path that will be refused; the check comes with the click on
        // Autofix.
        EXPECT_EQ(form.Logic().Destination, c.typed);
        // The answer has to be queued first, because click() runs the handler, message box
        // included, before it returns.
        if (!c.refusal.empty()) prompts.Answer(MsgBoxResult::vbOK);
        form.findChild<QPushButton*>(QStringLiteral("Autofix"))->click();
        if (c.refusal.empty()) {
            EXPECT_TRUE(form.Logic().Ok);
            EXPECT_EQ(form.Logic().Result().Destination, c.typed + u"/");
        } else {
            prompts.ExpectPrompts({Prompt::Message(u"Codrovan", c.refusal, MsgBoxIcon::vbExclamation,
                                                   MsgBoxButtons::vbOKOnly)});
            EXPECT_FALSE(form.Logic().Ok);
        }
    }
}

// The form: the stored choices shown, "&None" and then "Aut&ofix" refused, no destination refused.
TEST_F(AutoFixOptionsTest, FormRefusesWithoutFilesOrDestination) {
    System(VBVersionCode::VB6);
    testing_qt::App();
    ScriptedPrompts prompts;
    AutoFixOptions form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Problem Auto-fix"));
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("AutoPrefix"))->currentText(), QStringLiteral("'! "));
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("DeadPrefix"))->currentText(), QStringLiteral("'+ "));
    EXPECT_FALSE(form.findChild<QComboBox*>(QStringLiteral("ManualPrefix"))->currentText().isEmpty());
    form.Logic().Prepare(u"/out");
    form.findChild<QPushButton*>(QStringLiteral("bSelectAll"))->click();
    EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("fraAutoFix"))->title(),
              QStringLiteral("Auto-fix problems: Approx. 3"));
    form.findChild<QPushButton*>(QStringLiteral("bDeselectAll"))->click();
    EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("fraManuFix"))->title(),
              QStringLiteral("Manual fix problems: Approx. 0"));
    prompts.Answer(MsgBoxResult::vbOK);
    form.findChild<QPushButton*>(QStringLiteral("Autofix"))->click();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Select files to process.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The files are still deselected from above, yet the next message is about the destination, so
    // the destination is checked before the selection.
    form.Logic().Destination.clear();
    prompts.Answer(MsgBoxResult::vbOK);
    form.findChild<QPushButton*>(QStringLiteral("Autofix"))->click();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Select a destination directory.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(form.Logic().Ok);
    // "&Treat as manual fix" disables the boxes of automatic fixes.
    form.findChild<QRadioButton*>(QStringLiteral("optAuto(2)"))->setChecked(true);
    EXPECT_FALSE(form.findChild<QComboBox*>(QStringLiteral("AutoPrefix"))->isEnabled());
    EXPECT_FALSE(form.findChild<QComboBox*>(QStringLiteral("DeadPrefix"))->isEnabled());
    // The form is never shown, so it gets its preferred size here before a picture may be taken.
    // The picture is saved only when the environment variable names a file.
    form.resize(form.sizeHint());
    if (const char* shot = std::getenv("AUTOFIX_SCREENSHOT")) form.grab().save(QString::fromUtf8(shot));
}

}  // namespace
}  // namespace codrovan
