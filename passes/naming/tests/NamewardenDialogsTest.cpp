/*
 * Drives the naming dialogs through their real widgets and the process-wide settings store:
 * selecting, renaming, removing, importing, exporting, editing and trying standards. A modal
 * window blocks the call that opens it, so a test queues its step with WhenModal, and the answers
 * to prompts with ScriptedPrompts, before the click or call that needs them. The step has to close
 * its window, or the blocked call does not return. Afterwards the tests look at the widgets, the
 * prompts shown and what Standards loads back from the store.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "passes/naming/Namewarden.h"
#include "passes/naming/Standards.h"
#include "passes/naming/ui/DialogSupport.h"
#include "passes/naming/ui/NamewardenConfig.h"
#include "passes/naming/ui/NamewardenSelect.h"
#include "passes/naming/ui/NamewardenTry.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/ui/ListSelect.h"
#include "toolkit/widgets/QuilTabPages.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Labels and patterns alternate between the bars. Export and import are expected to show the same
// filter.
constexpr const char16_t* kFilter = u"Standards (*.std)|*.std|All files|*.*";

// Runs the step on the modal window of that type as soon as it is up; a window of another type
// in front (the one that opens it) makes the step wait for the next turn of the event loop.
template <typename Window>
void WhenModal(std::function<void(Window&)> step) {
    // The zero timer fires inside the event loop of the modal window, while the caller is still
    // blocked. The step is copied into the timer's function, but whatever it captured by reference
    // must live until it has run.
    QTimer::singleShot(0, [step] {
        // With no modal window, or one of another type, the cast gives null and the wait goes on.
        // This lets a test queue steps for two windows that open one after the other.
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window && window->isVisible())
            step(*window);
        else
            WhenModal<Window>(step);
    });
}

// Finds a widget by its object name, so the names given in the dialogs are part of what these
// tests rely on. A missing one is recorded as a failure and returned as null.
template <typename T>
T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

void SelectText(QListWidget& list, const QString& text) {
    // A text that is not in the list gives row -1, which leaves the list without a current row.
    list.setCurrentRow(ListBoxFunc::FindText(list, text));
}

// Saves a picture of the window for a person to look at. Only a failed save counts as an error;
// the picture is not compared with anything.
void Grab(QWidget& window, const char* name) {
    window.adjustSize();
    EXPECT_TRUE(window.grab().save(
        QString::fromStdString(testing::TestTempPath(std::string("namedlg-") + name + ".png"))));
}

void PressKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // The event is delivered at once and straight to the target, so the result does not depend on
    // which widget has the focus or whether the window is active.
    QApplication::sendEvent(&target, &press);
}

// Queues the answer to the list of default settings and must be called before the click that opens
// it. The row counts from 0, so 2 picks VB.NET; a negative row cancels the list.
void ChooseDefaults(int row) {
    WhenModal<ListSelect>([row](ListSelect& select) {
        EXPECT_EQ(select.windowTitle(), QStringLiteral("Select appropriate default settings"));
        EXPECT_EQ(Items(*select.List()), (QStringList{"All VB versions", "VB 3-6", "VB.NET", "VBA"}));
        if (row < 0) {
            select.reject();
            return;
        }
        select.List()->setCurrentRow(row);
        Child<QPushButton>(select, "bOK")->click();
    });
}

// Starts without stored standards or a selected one. The store itself lives on between tests, so
// what a test needs it writes itself, mostly through StoreOnly.
class NamewardenDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QApplication::instance()) testing_qt::App();
        store.DeleteSection(u"Options\\Namewarden");
    }
    // The try dialog is a single instance that keeps its inputs while hidden. Dropping it here
    // keeps the names typed in one test out of the next.
    void TearDown() override { NamewardenTry::Unload(); }
    // Only the given standards are stored, and the built-in ones count as generated.
    void StoreOnly(std::initializer_list<std::u16string_view> names) {
        store.DeleteSection(u"Options\\Namewarden");
        // The flag keeps the selector from adding the built-in standards to the ones written
        // below. It works only together with at least one stored standard, since an empty store
        // has them generated again.
        store.Write(u"Options\\Namewarden", u"v2Generated", u"True");
        for (std::u16string_view name : names) {
            Standards standard;
            // A newly constructed standard is saved under each name, so the stored standards
            // differ in name but not in content.
            standard.SaveToRegistry(name, true);
        }
    }

    SettingsStore& store = SettingsStore::Instance();
    ScriptedPrompts prompts;
    testing::ScratchDir dir;
};

TEST_F(NamewardenDialogsTest, TheListGeneratesTheBuiltInStandardsWhenNoneAreStored) {
    {
        NamewardenSelect select;
        // Prepare fills the dialog without showing it, so the test can look at it and click its
        // buttons with no modal loop running.
        select.Prepare(u"Default");
        EXPECT_EQ(Items(*select.List()), (QStringList{"VB 3-6", "VB 3-6 & NET", "VB.NET"}));
        EXPECT_EQ(store.Read(u"Options\\Namewarden", u"v2Generated"), u"True");
        // Default is not among the three generated names. Nothing is selected then, and the
        // buttons that need a selection stay off.
        EXPECT_EQ(select.List()->selectedItems().size(), 0);
        EXPECT_FALSE(Child<QPushButton>(select, "bRename")->isEnabled());
        Grab(select, "select");
    }
    // Deleted outside the dialog, they come back; the flag alone does not stop that.
    store.DeleteSection(u"Options\\Namewarden\\Standards");
    {
        NamewardenSelect select;
        select.Prepare(u"VB.NET");
        EXPECT_EQ(Items(*select.List()).size(), 3);
        EXPECT_EQ(ListBoxFunc::GetSelectedText(*select.List()), QStringLiteral("VB.NET"));
        EXPECT_TRUE(Child<QPushButton>(select, "bExport")->isEnabled());
    }
    // Settings that keep nothing: the folder of the settings file is a file. The list stays
    // empty, and filling it ends.
    store.DeleteSection(u"Options\\Namewarden\\Standards");
    const std::filesystem::path folder = std::filesystem::path(store.FilePath()).parent_path();
    const std::filesystem::path aside = folder.string() + ".aside";
    // The settings folder is moved aside and a plain file takes its name, so nothing can be
    // written below it. A loop that generated standards until some were stored would never end
    // here.
    std::filesystem::rename(folder, aside);
    { std::ofstream(folder.string()) << "x"; }
    {
        NamewardenSelect select;
        select.Prepare(u"VB.NET");
        EXPECT_EQ(select.List()->count(), 0);
    }
    // The folder goes back before the test ends because later tests use the same store. The check
    // above does not abort on failure, so this is reached even when the list was not empty.
    std::filesystem::remove(folder);
    std::filesystem::rename(aside, folder);
}

TEST_F(NamewardenDialogsTest, RemovingTheSelectedStandardLeavesOnlyTheMenuToClose) {
    StoreOnly({u"Solo"});
    {
        NamewardenSelect select;
        select.Prepare(u"Solo");
        select.List()->setCurrentRow(0);
        // Setting the row from code sends no click, so the signal is emitted by hand to run what a
        // user's click would run.
        emit select.List()->itemClicked(select.List()->item(0));
        // Solo is the last standard left, and the last one cannot be removed.
        EXPECT_FALSE(Child<QPushButton>(select, "bRemove")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(select, "bModify")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(select, "bSelect")->isEnabled());
    }
    StoreOnly({u"Ours", u"Theirs"});
    Namewarden::SetSelectedStandard(u"Ours");
    // This answers the question whether to remove the standard, which comes up inside the step
    // below.
    prompts.Answer(MsgBoxResult::vbYes);
    bool closedByMenu = false;
    WhenModal<NamewardenSelect>([&](NamewardenSelect& select) {
        auto* bRemove = Child<QPushButton>(select, "bRemove");
        EXPECT_TRUE(bRemove->isEnabled());
        bRemove->click();
        EXPECT_EQ(Items(*select.List()), QStringList{"Theirs"});
        // The selected standard is gone, so the close button is off until another is selected. The
        // menu action still closes the dialog, and Display then returns an empty name.
        EXPECT_FALSE(Child<QPushButton>(select, "bClose")->isEnabled());
        EXPECT_EQ(select.CurStdName()->text(), QStringLiteral("Current standard: <not selected>"));
        closedByMenu = true;
        select.CloseAction()->trigger();
    });
    EXPECT_EQ(NamewardenSelect::Display(u"Ours"), u"");
    // Shows that the step ran to its end; without this, checks in a step that was never called
    // would pass unnoticed.
    EXPECT_TRUE(closedByMenu);
    prompts.ExpectPrompts({Prompt::Message(u"Namewarden", u"Remove the standard 'Ours'?",
                                           MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    EXPECT_FALSE(store.Read(u"Options\\Namewarden\\Standards", u"Ours"));
}

TEST_F(NamewardenDialogsTest, RenameFollowsTheSelectedStandardOnly) {
    StoreOnly({u"R&D", u"Other"});
    // The selected name and the one noted at the start are both set, because a rename has to carry
    // both along.
    Namewarden::SetSelectedStandard(u"R&D");
    Namewarden::SetSelectedAtStart(u"R&D");
    NamewardenSelect select;
    select.Prepare(u"R&D");
    // The label doubles the ampersand, so the user sees R&D.
    EXPECT_EQ(select.CurStdName()->text(), QStringLiteral("Current standard: R&&D"));

    prompts.AnswerInput(u"R&D 2");
    Child<QPushButton>(select, "bRename")->click();
    EXPECT_EQ(select.CurStdName()->text(), QStringLiteral("Current standard: R&&D 2"));
    EXPECT_EQ(Namewarden::GetSelectedStandard(), u"R&D 2");
    EXPECT_EQ(Namewarden::SelectedAtStart(), u"R&D 2");
    // The renamed standard moves to its sorted place, behind Other, and stays the selected row.
    EXPECT_EQ(Items(*select.List()), (QStringList{"Other", "R&D 2"}));
    EXPECT_EQ(ListBoxFunc::GetSelectedText(*select.List()), QStringLiteral("R&D 2"));

    // Renaming a standard that is not the selected one must leave the label and the stored
    // selection alone.
    SelectText(*select.List(), QStringLiteral("Other"));
    prompts.AnswerInput(u"Else");
    Child<QPushButton>(select, "bRename")->click();
    EXPECT_EQ(select.CurStdName()->text(), QStringLiteral("Current standard: R&&D 2"));
    EXPECT_EQ(Namewarden::GetSelectedStandard(), u"R&D 2");
    // A new spelling of the same name keeps the standard.
    prompts.AnswerInput(u"ELSE");
    Child<QPushButton>(select, "bRename")->click();
    Standards renamed;
    // Names are matched without regard to case, so Else and ELSE are one entry. A rename that
    // wrote the new name and then deleted the old would lose the standard; loading it and counting
    // two items shows that it is still there.
    EXPECT_TRUE(renamed.LoadFromRegistry(u"Else", false));
    EXPECT_EQ(Items(*select.List()).size(), 2);
    prompts.ExpectPrompts({Prompt::Input(u"Rename standard R&D", u"Rename as"),
                           Prompt::Input(u"Rename standard Other", u"Rename as"),
                           Prompt::Input(u"Rename standard Else", u"Rename as")});

    // A double-click chooses the item clicked.
    WhenModal<NamewardenSelect>([](NamewardenSelect& shown) {
        QListWidgetItem* item =
            shown.List()->item(ListBoxFunc::FindText(*shown.List(), QStringLiteral("Other")));
        // Other was renamed above, so the search gives -1 and item returns null. The first row is
        // taken instead, which is the renamed standard since it sorts before R&D 2.
        if (!item) item = shown.List()->item(0);
        shown.List()->setCurrentItem(item);
        emit shown.List()->itemDoubleClicked(item);
    });
    // Either spelling may come back after the rename that changed only the case, so the comparison
    // is made in lower case.
    EXPECT_EQ(TextView::Lower(NamewardenSelect::Display(u"R&D 2")), u"else");
}

// The naming command shows the selector; a rename of the selected standard in it is no change of
// selection, so problem detection does not run again.
TEST_F(NamewardenDialogsTest, TheCommandTakesARenamedSelectionAsUnchanged) {
    // A host that opens the real selector and counts the detection runs. The other calls do
    // nothing, and its questions are answered with yes so that they cannot be the reason for a run
    // left out.
    class Host final : public NamewardenHost {
      public:
        std::u16string SelectStandard(std::u16string_view selected) override {
            return NamewardenSelect::Display(selected);
        }
        bool ProblemStoreExists() override { return true; }
        bool NamewardenEnabled() override { return true; }
        void ShowProblemOptions() override {}
        bool AnalysisComplete() override { return true; }
        void ShowHourglass() override {}
        void RestoreMousePointer() override {}
        void ReGenerate() override { ++regenerated; }
        void PopulateProblems() override {}
        void UpdateHypertext() override {}
        int regenerated = 0;
    } host;
    StoreOnly({u"Mine", u"Spare"});
    Namewarden::SetSelectedStandard(u"Mine");
    prompts.AnswerInput(u"Ours");
    WhenModal<NamewardenSelect>([](NamewardenSelect& select) {
        // The rename moves the stored selection from Mine to Ours while the command still holds
        // the name it opened the dialog with. Selecting Ours then returns a name that differs from
        // that one, yet it must count as the same standard.
        Child<QPushButton>(select, "bRename")->click();
        Child<QPushButton>(select, "bSelect")->click();
    });
    EXPECT_TRUE(Namewarden::ShowNamewarden(host, true));
    EXPECT_EQ(Namewarden::GetSelectedStandard(), u"Ours");
    EXPECT_EQ(host.regenerated, 0);
}

TEST_F(NamewardenDialogsTest, ExportWritesTheStoredStandardAndImportAddsOne) {
    StoreOnly({u"VB.NET"});
    NamewardenSelect select;
    select.Prepare(u"VB.NET");
    // The answers are used in the order they are queued: first the file, then the message that
    // reports the export.
    prompts.AnswerFile(dir.U16("net.std")).Answer(MsgBoxResult::vbOK);
    Child<QPushButton>(select, "bExport")->click();
    prompts.ExpectPrompts({Prompt::Save(u"Export standard VB.NET as", kFilter),
                           Prompt::Message(u"Namewarden", u"Standard VB.NET exported to file net.std",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    Standards stored;
    ASSERT_TRUE(stored.LoadFromRegistry(u"VB.NET", false));
    stored.SaveToFile(dir.U16("direct.std"));
    // The exported file must be the same as one written directly from the stored standard, so the
    // dialog adds and drops nothing.
    EXPECT_EQ(dir.Read("net.std"), dir.Read("direct.std"));

    if (::geteuid() != 0) {  // root writes anywhere
        // The folder is left readable but not writable, so creating a file in it fails for an
        // ordinary user. The full rights are given back at the end of the block.
        dir.MakeDir("locked");
        ::chmod(dir.Native("locked").c_str(), 0500);
        prompts.AnswerFile(dir.U16("locked/x.std")).Answer(MsgBoxResult::vbOK);
        Child<QPushButton>(select, "bExport")->click();
        ASSERT_EQ(prompts.Prompts().size(), 2u);
        EXPECT_TRUE(prompts.Prompts()[1].text.starts_with(u"Error #70 while exporting standard: "));
        // The wording after the error number depends on the system, so only the start was checked.
        // Passing the recorded prompts back marks them as expected, and the counts below start
        // from zero again.
        prompts.ExpectPrompts({prompts.Prompts()[0], prompts.Prompts()[1]});
        ::chmod(dir.Native("locked").c_str(), 0700);
    }

    const std::u16string fixture = FromUtf8(std::string(CODROVAN_FIXTURES) + "/Team Rules.std");
    prompts.AnswerFile(fixture).AnswerInput(u"Team Rules");
    Child<QPushButton>(select, "bImport")->click();
    ASSERT_EQ(prompts.Requests().size(), 2u);
    // The name offered is the file's name without folder and extension, so Team Rules.std gives
    // Team Rules.
    EXPECT_EQ(std::get<InputBoxRequest>(prompts.Requests()[1]).defaultText, u"Team Rules");
    prompts.ExpectPrompts(
        {Prompt::Open(u"Import standard", kFilter), Prompt::Input(u"Namewarden", u"Import standard as:")});
    EXPECT_EQ(Items(*select.List()), (QStringList{"Team Rules", "VB.NET"}));
    EXPECT_EQ(ListBoxFunc::GetSelectedText(*select.List()), QStringLiteral("Team Rules"));
    Standards imported;
    ASSERT_TRUE(imported.LoadFromRegistry(u"Team Rules", false));
    // The default standard does test controls, so Ignore shows that the switches came from the
    // file.
    EXPECT_EQ(imported.Switches.CheckCtrls, CheckLevel::Ignore);
}

// The first use, as a new user goes: a standard from the VB.NET defaults, a prefix changed, a
// name tried, saved under a name asked for, and selected.
TEST_F(NamewardenDialogsTest, ANewStandardIsMadeTriedSavedAndSelected) {
    NamewardenSelect select;
    select.Prepare(u"Default");
    // Cancel in the defaults list adds nothing.
    ChooseDefaults(-1);
    // The click returns only after the queued step has cancelled the list, so the count below
    // already shows the outcome: the three built-in standards and no more.
    Child<QPushButton>(select, "bAdd")->click();
    EXPECT_EQ(select.List()->count(), 3);

    // Two windows follow from one click, the list of defaults and then the editor. Both steps are
    // queued now, and the editor's step keeps waiting while the list is in front.
    ChooseDefaults(2);
    bool edited = false;
    WhenModal<NamewardenConfig>([&](NamewardenConfig& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Standard configuration"));
        EXPECT_EQ(editor.SaveButton()->text(), QStringLiteral("Save..."));
        Grab(editor, "config-scopes");
        // A prefix of the Private scope changed.
        SelectText(*editor.MainList(0), QStringLiteral("Private"));
        editor.Prefix(0)->setText(QStringLiteral("p_"));
        // A cancelled name prompt keeps the dialog open.
        prompts.CancelInput();
        editor.SaveButton()->click();
        EXPECT_TRUE(editor.isVisible());
        // Queued from inside the editor's step, because the try dialog opens on top of the editor
        // and blocks the click on its button in the same way.
        WhenModal<NamewardenTry>([&](NamewardenTry& test) {
            test.ScopeList(0)->setCurrentIndex(1);  // Private
            // The name is built from p_ for the Private scope and i for Integer. Nothing has been
            // saved yet, so a pass shows that the try dialog works on the edited copy.
            test.NameBox(0)->setText(QStringLiteral("p_iCount"));
            EXPECT_EQ(test.Result(0)->text(), QStringLiteral("Passed Namewarden"));
            Grab(test, "try");
            Child<QPushButton>(test, "bClose")->click();
        });
        Child<QPushButton>(editor, "bTest")->click();
        prompts.AnswerInput(u"Team .NET");
        // This time a name is given, so the editor saves and closes, and the click on the add
        // button below can return.
        editor.SaveButton()->click();
        edited = true;
    });
    Child<QPushButton>(select, "bAdd")->click();
    EXPECT_TRUE(edited);
    // Two equal prompts are expected: the one that was cancelled and the one that was answered.
    prompts.ExpectPrompts({Prompt::Input(u"Namewarden", u"Name standard as:"),
                           Prompt::Input(u"Namewarden", u"Name standard as:")});
    EXPECT_EQ(ListBoxFunc::GetSelectedText(*select.List()), QStringLiteral("Team .NET"));
    Standards saved;
    ASSERT_TRUE(saved.LoadFromRegistry(u"Team .NET", false));
    std::u16string valid;
    // The same name is checked against the standard read back from the store, which shows that the
    // changed prefix was saved with it.
    EXPECT_TRUE(saved.CheckValid(NameKind::Variable, u"p_iCount", NameScope::Private, false, u"Integer",
                                 VBVersionCode::VBA7, valid));
    Child<QPushButton>(select, "bSelect")->click();
    EXPECT_EQ(select.Result(), u"Team .NET");
}

// One long session in a single editor window, so the order of the steps matters: a later step
// builds on the tab, records and boxes that the earlier ones left.
TEST_F(NamewardenDialogsTest, TheEditorKeepsItsRules) {
    StoreOnly({u"Mine"});
    // The code font of dialog fields, capped at 9 points in the editor's lists.
    store.Write(u"Options\\Fonts\\1", u"Name", u"DejaVu Sans");
    // The size is above the cap on purpose: 12 is asked for and 9 is expected in the lists, while
    // the family is taken over as it is.
    store.Write(u"Options\\Fonts\\1", u"DefaultSize", u"12");
    WhenModal<NamewardenConfig>([&](NamewardenConfig& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Mine - Standard configuration"));
        EXPECT_EQ(editor.MainList(1)->font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(editor.MainList(1)->font().pointSizeF(), 9.0);
        EXPECT_EQ(editor.SaveButton()->text(), QStringLiteral("Save"));
        // A key of another kind is refused.
        editor.Tabs()->SetCurrentIndex(1);
        prompts.AnswerInput(u"textbox").Answer(MsgBoxResult::vbOK);
        // A key may occur once in the whole standard, not once per page, and case does not count:
        // textbox collides with the existing TextBox record although that belongs to another tab.
        editor.AddRecord(1)->click();
        prompts.ExpectPrompts({Prompt::Input(u"Add new", u"Name:"),
                               Prompt::Message(u"Namewarden", u"Setting for textbox already exists.",
                                               MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        // Built-in records cannot be removed; added ones can.
        SelectText(*editor.MainList(1), QStringLiteral("Integer"));
        EXPECT_FALSE(editor.RemoveRecord(1)->isEnabled());
        prompts.AnswerInput(u"Money");
        editor.AddRecord(1)->click();
        // The new record is selected at once, so the prefix typed below goes to Money and not to
        // Integer.
        EXPECT_EQ(ListBoxFunc::GetSelectedText(*editor.MainList(1)), QStringLiteral("Money"));
        EXPECT_TRUE(editor.RemoveRecord(1)->isEnabled());
        prompts.ExpectPrompts({Prompt::Input(u"Add new", u"Name:")});
        editor.Prefix(1)->setText(QStringLiteral("mny"));
        // The item data holds the record's number. A change in the prefix box reaches the working
        // copy at once, while the store keeps the old state until the editor saves.
        EXPECT_EQ(editor.WorkingCopy().Record(ListBoxFunc::GetSelectedItemData(*editor.MainList(1))).Prefixes,
                  u"mny");
        Grab(editor, "config-types");
        editor.Tabs()->SetCurrentIndex(4);
        Grab(editor, "config-special");

        // Ctrl+Tab stops at the last tab, Ctrl+Shift+Tab at the first, wherever the focus is.
        editor.Tabs()->SetCurrentIndex(6);
        Grab(editor, "config-misc");
        // The key goes to a check box on the page and not to the tabs, so the editor has to catch
        // it on its way from a child widget. Index 6 is the last tab and stays current.
        PressKey(*Child<QCheckBox>(editor, "chkScope"), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(editor.Tabs()->CurrentIndex(), 6);
        // Qt reports Tab together with Shift as Key_Backtab, so this is Ctrl+Shift+Tab.
        PressKey(*Child<QCheckBox>(editor, "chkScope"), Qt::Key_Backtab,
                 Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor.Tabs()->CurrentIndex(), 5);
        // The help number follows the current tab: 660 for tab 5 here, 662 for tab 1 below.
        EXPECT_EQ(editor.HelpContext(), 660);
        editor.Tabs()->SetCurrentIndex(0);
        PressKey(*editor.MainList(0), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(editor.Tabs()->CurrentIndex(), 0);
        PressKey(*editor.MainList(0), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(editor.Tabs()->CurrentIndex(), 1);
        EXPECT_EQ(editor.HelpContext(), 662);
        // Alt with a tab's access key selects it: "M&odules", "&Ignore".
        EXPECT_EQ(editor.Tabs()->TabText(3), QStringLiteral("Modules"));
        QApplication::setActiveWindow(&editor);  // shortcuts reach the active window only
        // Activation arrives through the event loop and not with the call above, so the test waits
        // for it before it sends keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        // QTest's key functions go through shortcut handling, which PressKey leaves out. An access
        // key can only be tested this way.
        QTest::keyClick(editor.MainList(1), Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(editor.Tabs()->CurrentIndex(), 3);
        QTest::keyClick(editor.MainList(3), Qt::Key_I, Qt::AltModifier);
        EXPECT_EQ(editor.Tabs()->CurrentIndex(), 5);
        Grab(editor, "config-ignore-by-alt");
        editor.Tabs()->SetCurrentIndex(1);

        // "Check scope" off: the order is type and name only, and the scope options are off.
        auto* chkScope = Child<QCheckBox>(editor, "chkScope");
        // A click runs the same handlers as a user's click, which is what updates the sample text
        // and the dependent options.
        chkScope->click();
        EXPECT_EQ(editor.OrderSample()->text(), QStringLiteral("Type+Name or\r\nName+Type"));
        for (const char* name : {"optScopeType0", "optScopeType1"})
            EXPECT_FALSE(Child<QRadioButton>(editor, name)->isEnabled()) << name;
        for (const char* name : {"chkIgnoreStructScope", "chkIgnoreConstScope"})
            EXPECT_FALSE(Child<QCheckBox>(editor, name)->isEnabled()) << name;
        // Array types concern the type check and not the scope, so this option stays on while the
        // scope options go off.
        EXPECT_TRUE(Child<QCheckBox>(editor, "chkIgnoreArrayType")->isEnabled());
        Child<QCheckBox>(editor, "chkType")->click();
        EXPECT_EQ(editor.OrderSample()->text(), QStringLiteral("No check"));
        // The type check goes back on because the name tried next relies on it: the i of iCount
        // stands for Integer.
        Child<QCheckBox>(editor, "chkType")->click();

        // The test sees the unsaved Misc page: without the scope check, iCount passes.
        WhenModal<NamewardenTry>([](NamewardenTry& test) {
            // Entry 1 is Private. With the scope check on, a private variable would need a scope
            // prefix before the i.
            test.ScopeList(0)->setCurrentIndex(1);
            test.NameBox(0)->setText(QStringLiteral("iCount"));
            EXPECT_EQ(test.Result(0)->text(), QStringLiteral("Passed Namewarden"));
            test.close();
        });
        Child<QPushButton>(editor, "bTest")->click();

        // Default: the records and switches of the chosen defaults again.
        ChooseDefaults(0);
        prompts.Answer(MsgBoxResult::vbOK);
        Child<QPushButton>(editor, "bDefault")->click();
        prompts.ExpectPrompts({Prompt::Message(u"Namewarden", u"Default settings restored.",
                                               MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
        // The result -1 means not found: restoring the defaults drops added records along with
        // changed prefixes.
        EXPECT_EQ(ListBoxFunc::FindText(*editor.MainList(1), QStringLiteral("Money")), -1);
        EXPECT_TRUE(chkScope->isChecked());
        Child<QPushButton>(editor, "bCancel")->click();
    });
    // The name comes back although the editor was cancelled, so the result does not tell whether
    // anything was saved.
    EXPECT_EQ(NamewardenConfig::DisplayReg(u"Mine", nullptr), u"Mine");
    // Cancel wrote nothing.
    Standards stored;
    ASSERT_TRUE(stored.LoadFromRegistry(u"Mine", false));
    EXPECT_TRUE(stored.Switches.CheckScope);
    // Records are numbered from 1 to RecordCount, both included.
    for (int32_t nr = 1; nr <= stored.RecordCount(); ++nr) EXPECT_NE(stored.Record(nr).Key, u"Money");
}

TEST_F(NamewardenDialogsTest, TheTestRowsBuildTheirChecks) {
    Standards standard;  // all versions: Private "priv,m", Integer "i", Variant "v", Object "obj"
    // One step of the scripted session: act changes the inputs, then the result of the given row
    // is compared. Where valid is set, its text is the expected one; otherwise expected is used as
    // it stands.
    struct Step {
        std::function<void(NamewardenTry&)> act;
        int row;
        QString expected;  // empty: the valid forms the standard gives for the row's check
        std::function<std::u16string()> valid;
    };
    // Makes a function that asks the standard itself for the valid forms, so the expected text
    // need not be spelled out here. It also expects the check to fail, since a name that passes
    // has no such forms. The standard is captured by reference and has to outlive the steps.
    auto validNames = [&](NameKind kind, std::u16string name, NameScope scope, bool array,
                          std::u16string type, VBVersionCode version) {
        return [&standard, kind, name, scope, array, type, version] {
            std::u16string valid;
            EXPECT_FALSE(standard.CheckValid(kind, name, scope, array, type, version, valid));
            return valid;
        };
    };
    // The version that applies while no project is loaded.
    const VBVersionCode none = VBVersionCode::VBA7;
    const std::vector<Step> steps = {
        {[](NamewardenTry& t) {
             t.ScopeList(0)->setCurrentIndex(1);
             // Private allows priv or m, and Integer needs i, so m + i + Count passes. The next
             // step leaves out the m and fails.
             t.NameBox(0)->setText("miCount");
         },
         0, "Passed Namewarden", nullptr},
        {[](NamewardenTry& t) { t.NameBox(0)->setText("iCount"); }, 0, "",
         validNames(NameKind::Variable, u"iCount", NameScope::Private, false, u"Integer", none)},
        // Without a type the implicit type counts: Variant without a project.
        {[](NamewardenTry& t) {
             t.TypeBox(0)->clear();
             // With the type box empty the name needs v, the prefix of Variant, after the m.
             t.NameBox(0)->setText("mvCount");
         },
         0, "Passed Namewarden", nullptr},
        {[](NamewardenTry& t) { t.NameBox(3)->setText("Anything"); }, 3, "",
         validNames(NameKind::Control, u"Anything", NameScope::None, false, u"TextBox", none)},
        // The property array box is an input for property entries only.
        {[](NamewardenTry& t) {
             t.ScopeList(4)->setCurrentIndex(4);  // Public Function
             t.NameBox(4)->setText("miTotal");
             // Ticked while a function is selected, the box has no effect and miTotal passes. The
             // next step only switches to a property, and the same tick then counts, so its check
             // is made with the array argument true.
             t.ArrayBox(4)->setChecked(true);
         },
         4, "Passed Namewarden", nullptr},
        {[](NamewardenTry& t) { t.ScopeList(4)->setCurrentIndex(10); }, 4, "",  // Public Property
         validNames(NameKind::Property, u"miTotal", NameScope::Public, true, u"Integer", none)},
    };
    // The steps share one open dialog and keep what earlier ones entered. The second, for example,
    // relies on the Private scope chosen by the first, so they cannot be reordered freely.
    WhenModal<NamewardenTry>([&](NamewardenTry& test) {
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].act(test);
            // The text is worked out here and not when the list is built, just before it is
            // compared with the label.
            const QString expected = steps[i].valid ? ToQString(steps[i].valid()) : steps[i].expected;
            EXPECT_EQ(test.Result(steps[i].row)->text(), expected) << "step " << i;
        }
        test.close();
    });
    // The call blocks until the step above has closed the dialog, so the standard can be changed
    // below for a second round.
    NamewardenTry::Instance().Try(standard);

    // Controls ignored: row 3 passes any name. With a VB.NET project the implicit type is Object.
    standard.Switches.CheckCtrls = CheckLevel::Ignore;
    // The version of the loaded project now replaces the one used without a project.
    Projs()[Projs().Append()].VBVersion = VBVersionCode::VB2008;
    WhenModal<NamewardenTry>([&](NamewardenTry& test) {
        // The inputs stayed as they were left when the close box hid the dialog.
        EXPECT_EQ(test.NameBox(0)->text(), QStringLiteral("mvCount"));
        EXPECT_EQ(test.TypeBox(0)->text(), QString());
        EXPECT_EQ(test.ScopeList(4)->currentIndex(), 10);
        // The box still holds Anything from the first round, which failed then. It passes now
        // because controls are no longer tested.
        EXPECT_EQ(test.Result(3)->text(), QStringLiteral("Passed Namewarden"));
        EXPECT_NE(test.Result(0)->text(), QStringLiteral("Passed Namewarden"));
        // The empty type now means Object, whose prefix is obj. So mvCount has become wrong, and m
        // + obj + Count is right.
        test.NameBox(0)->setText("mobjCount");
        EXPECT_EQ(test.Result(0)->text(), QStringLiteral("Passed Namewarden"));
        Child<QPushButton>(test, "bClose")->click();
    });
    NamewardenTry::Instance().Try(standard);
}

}  // namespace
}  // namespace codrovan
