// The problem filter dialogs and the problem report options, shown offscreen over a problem store
// whose user filters live in the test's own settings folder; the user's answers are scripted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "passes/problems/FilterPages.h"
#include "passes/problems/Problems.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/NumBox.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/QuilTab.h"
#include "windows/problemlist/ProblemReportOptions.h"
#include "windows/problemlist/ui/ProbFilterConfig.h"
#include "windows/problemlist/ui/ProblemOptions.h"

namespace codrovan {
namespace {

// Works the real modal dialogs from inside their own event loops: a test queues a lambda with
// WhenShown and then calls a function that blocks until the dialog closes, while the lambda finds
// the controls by object name, uses them and presses a closing button. Message boxes take their
// answers from ScriptedPrompts, queued before the step that raises them and compared afterwards.
// Results are then read from the problem store or the settings. The store, the settings section
// and the editor memory outlive a single test, so the fixture resets them around each one.
constexpr std::u16string_view kSection = u"Options\\Problems";
// Numbers of the built-in filters "<Hide all problems>" and "<Default>" in the store, which counts
// its filters from 1.
constexpr int32_t kHideAll = 1, kDefault = 10;

// The test program has one application object.
class DialogsQt final : public ::testing::Environment {
  public:
    // Runs after the last test, so the application object goes while Qt is still usable and not
    // during the destruction of static objects.
    void TearDown() override { own.reset(); }
    // Makes the application at the first test that needs it and leaves one that exists already
    // alone, since Qt allows a single instance. The argument count and array are static because
    // QApplication keeps referring to them for as long as it lives.
    static void Ensure() {
        if (QApplication::instance()) return;
        static int argc = 1;
        static char name[] = "problems_ui_tests";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    static inline std::unique_ptr<QApplication> own;
};
// Registered while static objects are set up, before the tests run. The test framework takes
// ownership of the pointer, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const dialogsQt = ::testing::AddGlobalTestEnvironment(new DialogsQt);

// A missing child is reported with its name, but the function still returns null, because a fatal
// check cannot be used in a function with a result. Callers use the pointer at once, so a misspelt
// name shows first as this failure.
template <class T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Runs the action once the next modal loop runs.
void WhenShown(std::function<void()> action) {
    // A timer of zero waits until events are processed next, which is inside the dialog's loop. So
    // the action must be queued before the call that opens the dialog; queued after it, the action
    // would wait for a dialog that nobody closes.
    QTimer::singleShot(0, [action] { action(); });
}

// The window that is shown modally now.
QWidget& Modal() {
    // Valid inside an action queued with WhenShown; outside a modal loop there is no such widget
    // and the reference would have nothing to stand on.
    QWidget* modal = QApplication::activeModalWidget();
    EXPECT_NE(modal, nullptr);
    return *modal;
}

using QtText::U;

// Hands the key to the given widget whether or not it has the focus, and returns when the event
// has been handled.
void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

void SelectItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    // Exactly one match is required, so a filter listed twice fails as well as a missing one. A
    // failure leaves this helper alone: the calling test goes on.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

Prompt Info(std::u16string text) {
    return Prompt::Message(u"Before you save...", std::move(text), MsgBoxIcon::vbInformation,
                           MsgBoxButtons::vbOKOnly);
}

class ProblemDialogsTest : public ::testing::Test {
  protected:
    // Old user filters are deleted before CreateNew, which reads them from the settings, and the
    // three files are in the tables before the file selection is filled from them.
    void SetUp() override {
        DialogsQt::Ensure();
        SettingsStore::Instance().DeleteSection(kSection);
        DetectionServices services;
        services.FindOptionsKey = [] { return std::u16string(); };
        services.HasVBADazavaz = [] { return false; };
        Problems::SetDetection({}, services);
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        const int32_t proj = tables.Project(u"Werkstatt", u"/src/Werkstatt.vbp");
        for (const char16_t* name : {u"/src/Kunden.bas", u"/src/Lager.bas", u"/src/Rechnung.bas"})
            files.push_back(tables.File(name, FileKind::Module, proj));
        Problems::CreateNew();
        Problems::Current().SelectedFilesInvisible.Populate(true);
    }
    // The editor is destroyed before the memory it was built on is reset. Both are static, so
    // without this the next test would start with this one's page and text size. The imported
    // filters leave with the settings section.
    void TearDown() override {
        own.reset();
        memory = {};
        Problems::SetDirectiveQuery(nullptr);
        SettingsStore::Instance().DeleteSection(kSection);
    }

    static Problems& Store() { return Problems::Current(); }
    // A deleted filter keeps its number and is merely marked as removed, so it has to be skipped
    // here. The result 0 means that no filter has the name, as numbers start at 1.
    static int32_t FilterNamed(std::u16string_view name) {
        for (int32_t n = 1; n <= Store().FilterCount(); ++n)
            if (Store().Filter(n).Name == name && !Store().Filter(n).Removed) return n;
        return 0;
    }
    // Copies the values that make up a rule, so a filter can be compared with its earlier state
    // after an editor has changed the store.
    static std::vector<std::tuple<bool, int32_t, bool>> RulesOf(int32_t filterNr) {
        std::vector<std::tuple<bool, int32_t, bool>> rules;
        for (const ProblemFilterRule& rule : Store().Filter(filterNr).Rules)
            rules.emplace_back(rule.Enabled, rule.Limit, rule.Flag);
        return rules;
    }
    // The user filter of the fixture file, imported as the user does.
    int32_t Import() {
        // The import ends with a message box, so its answer must be queued before the call.
        // Checking the prompts here leaves the calling test with those of its own steps.
        prompts.Answer(MsgBoxResult::vbOK);
        const int32_t filter = Store().FilterImport(FromUtf8(CODROVAN_FIXTURES "/Werkstatt.flt"));
        prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Problem filter \"Werkstatt\" imported.",
                                               MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
        return filter;
    }
    // The editor shown now (one opened from the filter list), else the test's own.
    static ProbFilterConfig& Editor() {
        // Inside a dialog's loop this is the window on top, whichever code opened it. Without one,
        // the test's own editor is made at first use and kept until TearDown, so repeated calls
        // give the same object.
        if (auto* shown = qobject_cast<ProbFilterConfig*>(QApplication::activeModalWidget())) return *shown;
        if (!own) own = std::make_unique<ProbFilterConfig>(memory, nullptr);
        return *own;
    }
    static QCheckBox* Box(const char* name) { return Child<QCheckBox>(Editor(), name); }
    static QLineEdit* Line(const char* name) { return Child<QLineEdit>(Editor(), name); }
    static bool Red(QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }

    static inline FilterEditorMemory memory;
    static inline std::unique_ptr<ProbFilterConfig> own;
    ScriptedPrompts prompts;
    testing::TableBuilder tables;
    std::vector<int32_t> files;
};

TEST_F(ProblemDialogsTest, ModifyingDefaultSavesANewFilterUnderANewName) {
    // Taken before any editing, to prove at the end that saving under a new name left the built-in
    // filter alone.
    const auto defaultRules = RulesOf(kDefault);
    prompts.Answer(MsgBoxResult::vbOK);
    bool edited = false;
    WhenShown([&] {
        QWidget& options = Modal();
        auto* list = Child<QListWidget>(options, "List");
        SelectItem(list, QStringLiteral("<Default>"));
        // Built-in filters are neither exported nor deleted.
        EXPECT_FALSE(Child<QPushButton>(options, "bExport")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(options, "bRemove")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(options, "bModify")->isEnabled());
        // Queued before the click on Modify, because that click does not return until the editor
        // it opens is closed.
        WhenShown([&] {
            edited = true;
            QLineEdit* name = Line("tFilterName");
            EXPECT_EQ(name->text(), QStringLiteral("<Default>"));
            EXPECT_TRUE(name->isEnabled());
            // Saving under the built-in name is refused: a message appears, the editor stays open
            // and a proposed name is selected, ready to be typed over. The second click saves, as
            // the name is new by then.
            Child<QPushButton>(Editor(), "bSave")->click();
            EXPECT_EQ(name->text(), QStringLiteral("New filter"));
            EXPECT_EQ(name->selectedText(), QStringLiteral("New filter"));
            EXPECT_TRUE(Editor().isVisible());
            name->setText(QStringLiteral("Meine Prüfung"));
            Child<QPushButton>(Editor(), "bSave")->click();
        });
        Child<QPushButton>(options, "bModify")->click();
        // The list shows the new filter, selected; a user filter can be exported and deleted.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Meine Prüfung"));
        EXPECT_TRUE(Child<QPushButton>(options, "bExport")->isEnabled());
        EXPECT_TRUE(Child<QPushButton>(options, "bRemove")->isEnabled());
        Child<QPushButton>(options, "bClose")->click();
    });
    // The result is false although a filter was added, since the filter in use is still
    // "<Default>".
    EXPECT_FALSE(ProblemOptions::Display(memory));
    ASSERT_TRUE(edited);
    prompts.ExpectPrompts({Info(u"You're about to save a new filter. Give a new name to this filter.")});
    const int32_t mine = FilterNamed(u"Meine Prüfung");
    ASSERT_GT(mine, 13);
    EXPECT_FALSE(Store().Filter(mine).BuiltIn);
    EXPECT_EQ(RulesOf(kDefault), defaultRules);
    // The saved filter holds the values of "<Default>" that the editor shows.
    EXPECT_EQ(Store().Filter(mine).Rules[146].Enabled, Store().Filter(kDefault).Rules[146].Enabled);
    EXPECT_EQ(Store().Filter(mine).Rules[201].Limit, Store().Filter(kDefault).Rules[201].Limit);
    EXPECT_EQ(Store().CurFilter(), FilterNamed(U(QStringLiteral("<Default>"))));
}

TEST_F(ProblemDialogsTest, NewOnHideAllStartsWithoutANameAndAsksForOne) {
    // "No" declines "<Dead code>" as the basis, which leaves "<Hide all problems>" to start from.
    // "OK" then closes the message about the missing name.
    prompts.Answer(MsgBoxResult::vbNo).Answer(MsgBoxResult::vbOK);
    bool edited = false;
    WhenShown([&] {
        QWidget& options = Modal();
        SelectItem(Child<QListWidget>(options, "List"), QStringLiteral("<Dead code>"));
        WhenShown([&] {
            edited = true;
            EXPECT_EQ(Line("tFilterName")->text(), QString());
            // "<Hide all problems>" enables no rule of a box.
            for (const auto& box : Editor().TaggedBoxes())
                EXPECT_EQ(Editor().Value(box.control), 0) << ToUtf8(box.control);
            EXPECT_FALSE(Box("cProcDead")->isChecked());
            Child<QPushButton>(Editor(), "bSave")->click();
            EXPECT_TRUE(Editor().isVisible());
            Child<QPushButton>(Editor(), "bCancel")->click();
        });
        Child<QPushButton>(options, "bNew")->click();
        Child<QPushButton>(options, "bClose")->click();
    });
    // Read before Display starts the loop that runs the queued action, so this is the count from
    // before the edit. Cancelling must leave it unchanged.
    const int32_t filters = Store().FilterCount();
    EXPECT_FALSE(ProblemOptions::Display(memory));
    ASSERT_TRUE(edited);
    prompts.ExpectPrompts(
        {Prompt::Message(u"New filter", u"Use filter <Dead code> as a basis for the new filter?",
                         MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNoCancel),
         Info(u"Give a name to this filter.")});
    EXPECT_EQ(Store().FilterCount(), filters);
}

// Deleting the filter in use makes "<Hide all problems>" current and filters the store again: the
// caller hears of it although the user closes the dialog. Deleting another filter leaves the one
// in use current.
TEST_F(ProblemDialogsTest, DeleteThenCloseReportsTheChangedFilter) {
    ASSERT_NE(Import(), 0);
    prompts.Answer(MsgBoxResult::vbOK);
    // The name is taken by the first import, so the same file comes in a second time as "Werkstatt
    // (2)".
    ASSERT_NE(Store().FilterImport(FromUtf8(CODROVAN_FIXTURES "/Werkstatt.flt")), 0);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Problem filter \"Werkstatt (2)\" imported.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    const int32_t inUse = Store().CurFilter();
    prompts.Answer(MsgBoxResult::vbYes);
    WhenShown([&] {
        QWidget& options = Modal();
        auto* list = Child<QListWidget>(options, "List");
        SelectItem(list, QStringLiteral("Werkstatt (2)"));
        Child<QPushButton>(options, "bRemove")->click();
        // After the deletion the list goes back to the filter in use, not to a neighbour of the
        // deleted entry.
        EXPECT_EQ(list->currentItem()->text(), QString::fromStdU16String(Store().GetCurFilterName()));
        Child<QPushButton>(options, "bClose")->click();
    });
    EXPECT_FALSE(ProblemOptions::Display(memory));
    EXPECT_EQ(Store().CurFilter(), inUse);
    EXPECT_EQ(FilterNamed(u"Werkstatt (2)"), 0);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Delete the selected filter?\r\nWerkstatt (2)",
                                           MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});

    // The filter to be deleted must be the current one for the second half of the test.
    ASSERT_NE(Store().SelectFilter(u"Werkstatt"), 0);
    prompts.Answer(MsgBoxResult::vbYes);
    WhenShown([&] {
        QWidget& options = Modal();
        auto* list = Child<QListWidget>(options, "List");
        SelectItem(list, QStringLiteral("Werkstatt"));
        Child<QPushButton>(options, "bRemove")->click();
        EXPECT_TRUE(list->findItems(QStringLiteral("Werkstatt"), Qt::MatchExactly).isEmpty());
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("<Hide all problems>"));
        Child<QPushButton>(options, "bClose")->click();
    });
    // Close alone gives false, as the end of this test shows, so true here comes from the
    // deletion.
    EXPECT_TRUE(ProblemOptions::Display(memory));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Delete the selected filter?\r\nWerkstatt",
                                           MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    EXPECT_EQ(Store().CurFilter(), kHideAll);
    EXPECT_EQ(FilterNamed(u"Werkstatt"), 0);

    // Selecting a filter makes it current; Close alone changes nothing.
    WhenShown([&] {
        SelectItem(Child<QListWidget>(Modal(), "List"), QStringLiteral("<Style>"));
        Child<QPushButton>(Modal(), "bSelect")->click();
    });
    EXPECT_TRUE(ProblemOptions::Display(memory));
    EXPECT_EQ(Store().GetCurFilterName(), u"<Style>");
    WhenShown([&] { Child<QPushButton>(Modal(), "bClose")->click(); });
    EXPECT_FALSE(ProblemOptions::Display(memory));
}

// A user filter with limits, clearing requirements and flags, shown and saved unchanged.
TEST_F(ProblemDialogsTest, ShowingAndSavingAFilterKeepsIt) {
    const int32_t filter = Import();
    ASSERT_NE(filter, 0);
    FilterEditorModel loads;
    // Shows the filter to a plain model first. The rules are copied after that, so whatever this
    // step does to them is in the copy already and cannot pass for a change made by the editor.
    Store().FilterDisplay(loads, filter);
    const auto before = RulesOf(filter);
    const std::u16string key = std::u16string(kSection) + u"\\" + Store().Filter(filter).Key;

    WhenShown([&] {
        EXPECT_EQ(Line("tFilterName")->text(), QStringLiteral("Werkstatt"));
        EXPECT_EQ(Editor().SelectedItemData(u"cboClearReq(1)"), 3);
        EXPECT_TRUE(Box("cClearReq(8)")->isChecked());
        EXPECT_EQ(Child<NumBox>(Editor(), "tLineTooLong")->Value(), 120);
        Child<QPushButton>(Editor(), "bSave")->click();
    });
    // Display gives the number of the saved filter, and 0 after Cancel.
    EXPECT_EQ(Editor().Display(filter, false), filter);
    EXPECT_EQ(RulesOf(filter), before);
    // What is written follows from the rules; the clearing requirements are among them.
    EXPECT_EQ(SettingsStore::Instance().Read(key, u"Limit125"), u"43");
    EXPECT_EQ(SettingsStore::Instance().Read(key, u"Name"), u"Werkstatt");
}

TEST_F(ProblemDialogsTest, EditorRulesBetweenControls) {
    const int32_t filter = Import();
    WhenShown([&] {
        // The floors follow from the pairs: 2 is red and 3 is not for "tLOC", so its floor is 2,
        // while the floor of "tCyclomaticComplexity" is 0. The text "2.9" is red because it counts
        // as the whole number 2, and "abc" because it gives no number above the floor.
        ProbFilterConfig& editor = Editor();
        // Limit boxes turn red while their number is not above the floor.
        const std::tuple<const char*, const char*, bool> limits[] = {{"tLOC", "2", true},
                                                                     {"tLOC", "3", false},
                                                                     {"tCyclomaticComplexity", "0", true},
                                                                     {"tCyclomaticComplexity", "1", false},
                                                                     {"tLOC", "2.9", true},
                                                                     {"tFileLOC", "abc", true}};
        for (const auto& [name, text, red] : limits) {
            Line(name)->setText(QString::fromUtf8(text));
            EXPECT_EQ(Red(Line(name)), red) << name << " " << text;
        }
        // Clearing "Dead Enum" clears its dependants, which may be ticked again.
        for (const char* name : {"cEnumDead", "cEnumUsersDead", "cEnumConstDead", "cEnumConstUsersDead"})
            Box(name)->setChecked(true);
        // The boxes were ticked first, so that clearing the leading one has something to undo. The
        // rule acts at the moment of the change and does not hold the dependants down afterwards.
        Box("cEnumDead")->setChecked(false);
        for (const char* name : {"cEnumUsersDead", "cEnumConstDead", "cEnumConstUsersDead"})
            EXPECT_FALSE(Box(name)->isChecked()) << name;
        Box("cEnumConstDead")->setChecked(true);
        EXPECT_TRUE(Box("cEnumConstDead")->isChecked());
        // Ticking the code-fix category ticks its five boxes.
        const char* needed[] = {"cByValByRef", "cGenericTypeVar", "cGenericTypeParam", "cOptionExplicit",
                                "cNoType"};
        for (const char* name : needed) Box(name)->setChecked(false);
        // Cleared first, because setting a box that is ticked already changes nothing and sends no
        // signal, and the rule under test hangs on that change.
        Box("cCodeFixSuggestedBefore")->setChecked(false);
        Box("cCodeFixSuggestedBefore")->setChecked(true);
        for (const char* name : needed) EXPECT_TRUE(Box(name)->isChecked()) << name;

        // Ctrl+Tab and Ctrl+Shift+Tab move between pages without wrapping.
        auto* tabs = &Child<QuilTab>(editor, "Tabs")->Logic();
        auto* pages = Child<QStackedWidget>(editor, "");
        // Tabs are counted from 1 and pages from 0, so the sum "1 + 0" reads as the tab of page 0.
        tabs->SelectedTab(1 + 0);
        // On the first page the backward key stays where it is, and on page 10, the last, the
        // forward key does. The steps in between show that the keys do work away from the ends.
        Key(Box("cProcDead"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tabs->SelectedTab() - 1, 0);
        Key(Box("cProcDead"), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->SelectedTab() - 1, 1);
        EXPECT_EQ(editor.HelpTopic(), 611);
        tabs->SelectedTab(1 + 10);
        Key(&editor, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->SelectedTab() - 1, 10);
        EXPECT_EQ(editor.HelpTopic(), 617);
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->currentIndex(), 10);
        // The tabs show their access keys: Alt with one selects its tab and page.
        EXPECT_EQ(tabs->TabCaption(6), u"Classes");
        // The result is a position counted from 0: letter 2 of "Classes" is the "a", which is why
        // Alt+A below selects tab 6 and with it page 5.
        EXPECT_EQ(tabs->TabAccessKey(6), 2);
        // Access keys are shortcuts of the active window: a user types them in the editor.
        editor.activateWindow();
        // Shortcuts go to the active window alone, and activation takes effect in the event loop,
        // so the test has to wait for it before typing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        QTest::keyClick(Box("cProcDead"), Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(tabs->SelectedTab(), 6);
        EXPECT_EQ(pages->currentIndex(), 5);
        QTest::keyClick(Child<QuilTab>(editor, "Tabs"), Qt::Key_2, Qt::AltModifier);
        EXPECT_EQ(pages->currentIndex(), 3);

        // Ctrl and "+" enlarge the text up to 18 points, Ctrl and "-" shrink it down to 4.
        for (int i = 0; i < 15; ++i) Key(Line("tFilterName"), Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(editor.FontPointSize(), 18);
        EXPECT_EQ(Box("cProcDead")->font().pointSize(), 18);
        EXPECT_TRUE(Box("cIgnoreExposed")->font().bold());
        for (int i = 0; i < 20; ++i) Key(&editor, Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(editor.FontPointSize(), 4);
        for (int i = 0; i < 4; ++i) Key(&editor, Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(editor.FontPointSize(), 8);
        tabs->SelectedTab(1 + 0);
        Child<QPushButton>(editor, "bCancel")->click();
    });
    EXPECT_EQ(Editor().Display(filter, false), 0);
}

// Each use makes an editor of its own; the memory the main window owns keeps the page shown and the
// text size from one editor to the next.
TEST_F(ProblemDialogsTest, TheNextEditorStartsWhereTheLastWasLeft) {
    const int32_t filter = Import();
    {
        // The inner block destroys this editor before the next is made, so the page and the text
        // size can reach the second one through memory alone.
        ProbFilterConfig first(memory, nullptr);
        WhenShown([&] {
            Child<QuilTab>(first, "Tabs")->Logic().SelectedTab(1 + 7);
            Key(&first, Qt::Key_Plus, Qt::ControlModifier);
            Child<QPushButton>(first, "bCancel")->click();
        });
        EXPECT_EQ(first.Display(filter, false), 0);
    }
    ProbFilterConfig next(memory, nullptr);
    EXPECT_EQ(Child<QuilTab>(next, "Tabs")->Logic().SelectedTab(), 1 + 7);
    EXPECT_EQ(Child<QStackedWidget>(next, "")->currentIndex(), 7);
    // One press of "+" took the first editor from 8 to 9 points.
    EXPECT_EQ(next.FontPointSize(), 9);
    EXPECT_EQ(next.HelpTopic(), 622);
    EXPECT_EQ(Child<QCheckBox>(next, "cProcDead")->font().pointSize(), 9);
}

// While a filter is shown, a ticked upgrade category does not tick the boxes it needs.
TEST_F(ProblemDialogsTest, ShowingAFilterTicksNothingElse) {
    // Looks for the first upgrade rule of category 3, the one behind the code-fix box, so that the
    // test needs no fixed rule number. It stays 0 if there is none.
    int32_t codeFix = 0;
    for (int32_t kind = 1; kind <= kFilterStoredRules && codeFix == 0; ++kind)
        if (Store().GetType(kind) == static_cast<int32_t>(ProblemType::VBNETCompatibility) &&
            Store().GetVBNETProblemType(kind, false) == 3)
            codeFix = kind;
    ASSERT_NE(codeFix, 0);
    SettingsStore::Instance().Write(u"Options\\Problems\\UserDefinedFilters", u"UserDefinedFilter1",
                                    u"Upgrade");
    // This rule is the only one that the section switches on, so any further ticked box would come
    // from the editor itself.
    SettingsStore::Instance().ReplaceSection(
        u"Options\\Problems\\UserDefinedFilter1",
        {{u"Name", u"Upgrade"}, {u"Enabled" + FromUtf8(std::to_string(codeFix)), u"True"}});
    Problems::CreateNew();
    const int32_t filter = FilterNamed(u"Upgrade");
    ASSERT_NE(filter, 0);
    WhenShown([&] {
        // The category box shows as ticked because one of its rules is on. The boxes it would tick
        // for a user stay clear: otherwise opening and saving a filter would change it.
        EXPECT_TRUE(Box("cCodeFixSuggestedBefore")->isChecked());
        EXPECT_FALSE(Box("cOptionExplicit")->isChecked());
        EXPECT_FALSE(Box("cByValByRef")->isChecked());
        Child<QPushButton>(Editor(), "bCancel")->click();
    });
    EXPECT_EQ(Editor().Display(filter, false), 0);
}

// Every rule is on exactly the pages its rows name: ticking every check box of one page of the
// editor, and no other, and saving switches on the rules that the rows of that page name (by tag,
// by binding, by upgrade category, or as the rule they follow) and no other rule.
TEST_F(ProblemDialogsTest, EveryRuleIsOnThePagesItsRowsName) {
    using FilterPages::Bind;
    const int32_t filter = Import();
    ASSERT_NE(filter, 0);
    const auto pages = FilterPages::Pages();
    // Maps each rule to the pages whose rows name it. A rule can be on several pages, so the value
    // is a set.
    std::map<int32_t, std::set<int>> named;
    for (int page = 0; page < static_cast<int>(pages.size()); ++page) {
        std::set<int32_t> rules;
        for (const FilterPages::Row& row : pages[static_cast<size_t>(page)].rows) {
            if (row.tag != 0) rules.insert(row.tag);
            // Bindings of other kinds do not switch a rule on and are passed over. A rule number
            // of 0 marks an unused place in a row.
            const Bind bind = row.binding.bind;
            if (bind == Bind::Enabled || bind == Bind::EnabledExactly || bind == Bind::EnabledFromAny)
                for (const int32_t rule : row.binding.rules)
                    if (rule != 0) rules.insert(rule);
            if (bind == Bind::Category)
                for (int32_t kind = 1; kind <= kFilterRuleSlots; ++kind)
                    if (Store().GetType(kind) == static_cast<int32_t>(ProblemType::VBNETCompatibility) &&
                        Store().GetVBNETProblemType(kind, false) == row.binding.bits)
                        rules.insert(kind);
        }
        // A follower has no box of its own to name it: it goes on with its leader and so belongs
        // to the leader's page.
        for (const FilterPages::Follower& follower : FilterPages::Followers())
            if (rules.count(follower.leader)) rules.insert(follower.rule);
        for (const int32_t rule : rules) named[rule].insert(page);
    }
    // Guards against an empty or nearly empty table, with which the comparisons below would pass
    // without testing much.
    ASSERT_GT(named.size(), 150u);

    // The rules on after saving with the boxes of one page ticked (-1: no box).
    auto savedWithPage = [&](int page) {
        WhenShown([&] {
            QWidget* shown =
                page < 0
                    ? nullptr
                    : Child<QWidget>(Editor(), QStringLiteral("Page(%1)").arg(page).toUtf8().constData());
            for (QCheckBox* box : Editor().findChildren<QCheckBox*>()) {
                // The rules between the boxes stay out of it: each box is set alone.
                const QSignalBlocker quiet(box);
                box->setChecked(shown && shown->isAncestorOf(box));
            }
            Child<QPushButton>(Editor(), "bSave")->click();
        });
        EXPECT_EQ(Editor().Display(filter, false), filter);
        std::set<int32_t> on;
        for (int32_t kind = 1; kind <= kFilterRuleSlots; ++kind)
            if (Store().Filter(filter).Rules[static_cast<size_t>(kind)].Enabled) on.insert(kind);
        return on;
    };
    // Some rules stay on with no box ticked. They say nothing about a page, so they are left out
    // on both sides of the comparison.
    const std::set<int32_t> always = savedWithPage(-1);
    std::map<int32_t, std::set<int>> shown;
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
        for (const int32_t rule : savedWithPage(page))
            if (!always.count(rule)) shown[rule].insert(page);
    for (const int32_t rule : always) named.erase(rule);
    // A rule that no page switched on gets an empty set here and so fails against the pages that
    // name it. The loop after it covers the other direction, rules that went on without being
    // named.
    for (const auto& [rule, onPages] : named) EXPECT_EQ(shown[rule], onPages) << "rule " << rule;
    for (const auto& [rule, onPages] : shown) EXPECT_TRUE(named.count(rule)) << "rule " << rule;
}

// Every page grabbed to a picture, at the first and at the largest text size: each control lies
// inside the dialog.
TEST_F(ProblemDialogsTest, EveryPageShowsEveryControlInsideTheDialog) {
    WhenShown([&] {
        ProbFilterConfig& editor = Editor();
        auto* tabs = &Child<QuilTab>(editor, "Tabs")->Logic();
        for (const int points : {8, 18}) {
            while (editor.FontPointSize() < points) Key(&editor, Qt::Key_Plus, Qt::ControlModifier);
            ASSERT_EQ(editor.FontPointSize(), points);
            for (int page = 0; page < tabs->TabCount(); ++page) {
                // Showing a page also hides the controls of the others, which the visibility check
                // then skips. The events are processed first, so positions come from the finished
                // layout.
                tabs->SelectedTab(1 + page);
                QApplication::processEvents();
                const QRect inside = editor.rect();
                for (QWidget* child : editor.findChildren<QWidget*>()) {
                    if (!child->isVisible()) continue;
                    // Positions are relative to the direct parent, so they are mapped to the
                    // dialog before they are compared with its area.
                    const QRect area(child->mapTo(&editor, QPoint(0, 0)), child->size());
                    EXPECT_TRUE(inside.contains(area))
                        << points << " points, page " << page << ": " << child->objectName().toStdString();
                    // A caption wider than its box would be cut. At the largest size the dialog
                    // may outgrow the small offscreen screen, which then narrows the columns.
                    auto* box = qobject_cast<QCheckBox*>(child);
                    if (box && points == 8) {
                        EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
                    }
                }
                // The page number is padded to two digits, which keeps the pictures in order: page
                // 3 at 18 points becomes "ProbFilterConfig-18pt-page03.png".
                const std::string name = QStringLiteral("ProbFilterConfig-%1pt-page%2.png")
                                             .arg(points)
                                             .arg(page, 2, 10, QLatin1Char('0'))
                                             .toStdString();
                EXPECT_TRUE(editor.grab().save(QString::fromStdString(testing::TestTempPath(name))));
            }
        }
        while (editor.FontPointSize() > 8) Key(&editor, Qt::Key_Minus, Qt::ControlModifier);
        tabs->SelectedTab(1 + 0);
        Child<QPushButton>(editor, "bCancel")->click();
    });
    EXPECT_EQ(Editor().Display(-kDefault, true), 0);
}

// Uses the three files of the base fixture, so that one file without problems stands between two
// that have one.
class ProblemReportOptionsTest : public ProblemDialogsTest {
  protected:
    // Problems in the first and the last file; the middle one has none.
    void AddProblems() {
        Store().Add(17, files[0], 0, 3, 0, ProblemRefType::None, 0, u"", 0, 0);
        Store().Add(17, files[2], 0, 5, 0, ProblemRefType::None, 0, u"", 0, 0);
        // The strict filter lets both problems through, and the check on the visible count makes
        // sure of it: the report offers files by their visible problems.
        Store().CurFilter(FilterNamed(u"<Strict - Show all problems>"));
        ASSERT_EQ(Store().VisibleCount(), 2);
    }
};

TEST_F(ProblemReportOptionsTest, OffersFilesWithProblemsAndRefusesAnEmptyChoice) {
    AddProblems();
    prompts.Answer(MsgBoxResult::vbOK);
    bool shown = false;
    WhenShown([&] {
        shown = true;
        QWidget& dialog = Modal();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Problem report: <Strict - Show all problems>"));
        auto* list = Child<QListWidget>(dialog, "ChooseFiles");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Kunden.bas"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Rechnung.bas"));
        for (int i = 0; i < 2; ++i) EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "optOrderBy(0)")->isChecked());
        // With no file ticked, the report button and the button just used go grey, so a click
        // cannot ask for an empty report.
        Child<QPushButton>(dialog, "bDeselectAll")->click();
        EXPECT_FALSE(Child<QPushButton>(dialog, "bReport")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(dialog, "bDeselectAll")->isEnabled());
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        // A double click on an order option is a second way to start the report, and it does not
        // pass through the disabled button. The empty choice is refused there with a message, and
        // the dialog stays open.
        QApplication::sendEvent(Child<QRadioButton>(dialog, "optOrderBy(1)"), &doubleClick);
        EXPECT_TRUE(dialog.isVisible());
        Child<QPushButton>(dialog, "bSelectAll")->click();
        EXPECT_TRUE(Child<QPushButton>(dialog, "bReport")->isEnabled());
        Child<QPushButton>(dialog, "bCancel")->click();
    });
    ProblemReportOptions::Report();
    // Without this a Report that returned at once, with no dialog, would leave the checks in the
    // action unrun and the test would still look good.
    ASSERT_TRUE(shown);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"No files selected!", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
}

TEST_F(ProblemReportOptionsTest, CaptionNamesTheCurrentFilter) {
    // Sets the filter directly in the store. No problems are added, so the dialog must open with
    // its caption even when there is nothing to report.
    Store().CurFilter(kDefault);
    WhenShown([&] {
        EXPECT_EQ(Modal().windowTitle(), QStringLiteral("Problem report: <Default>"));
        Child<QPushButton>(Modal(), "bCancel")->click();
    });
    ProblemReportOptions::Report();
}

}  // namespace
}  // namespace codrovan
