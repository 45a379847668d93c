// The main window's keys: the key table and the typed capitals on a recording owner, and the
// preview of the real window on an analysis of Inventory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "devices/formats/StdOutModule.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "windows/main/DazavazKeys.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/tools/ui/ThingList.h"
#include "windows/trees/ui/DazavazTreePane.h"

namespace codrovan {
namespace {

// Logs each action as its name with its arguments, in call order. The two queries,
// IsCopyHTMLEnabled and TreeHasFocus, answer from the public fields and leave no entry, so an
// expected list holds actions only.
class RecordingOwner final : public DazavazKeyOwner {
  public:
    std::vector<std::string> calls;
    bool treeFocus = false, copyHTML = false;

    void BreakAnalysis() override { calls.push_back("Break"); }
    void GoBack() override { calls.push_back("Back"); }
    void GoForward() override { calls.push_back("Forward"); }
    void PanelNextPage() override { calls.push_back("NextPage"); }
    void PanelPrevPage() override { calls.push_back("PrevPage"); }
    void MoveInTree(int32_t direction) override { calls.push_back("Tree" + std::to_string(direction)); }
    void CopySelection() override { calls.push_back("Copy"); }
    bool IsCopyHTMLEnabled() override { return copyHTML; }
    void CopyHTMLToClipboard() override { calls.push_back("CopyHTML"); }
    void StatusReport() override { calls.push_back("Status"); }
    void SetWindowState(int32_t state) override { calls.push_back("State" + std::to_string(state)); }
    void ReleaseHoverButtons() override { calls.push_back("Release"); }
    bool TreeHasFocus() override { return treeFocus; }
    void ViewXRefsTree() override { calls.push_back("XRefs"); }
    void ShowConstants() override { calls.push_back("Constants"); }
    void ShowThingList(int32_t style) override { calls.push_back("List" + std::to_string(style)); }
    void ShowReferencesWindow() override { calls.push_back("References"); }
    // The pane handlers get the key code by reference and could change it. This owner only reads
    // it, so the value left after KeyDown is the work of DazavazKeys alone.
    void PanelKeyDown(int16_t& keyCode, int16_t shift) override { Add("PanelDown", keyCode, shift); }
    void CodeViewKeyDown(int16_t& keyCode, int16_t shift) override { Add("CodeDown", keyCode, shift); }
    void PanelKeyUp(int16_t& keyCode, int16_t shift) override { Add("PanelUp", keyCode, shift); }
    void CodeViewKeyUp(int16_t& keyCode, int16_t shift) override { Add("CodeUp", keyCode, shift); }

  private:
    // Writes entries such as "PanelDown(37,2)", key code first and then the shift state.
    void Add(const char* what, int16_t keyCode, int16_t shift) {
        calls.push_back(std::string(what) + "(" + std::to_string(keyCode) + "," + std::to_string(shift) +
                        ")");
    }
};

// The flags are combined with | in the rows below. Ctrl alone is 2, as the KeyUp check at the end
// of the next test shows.
constexpr int16_t S = DazavazKeys::kShift, C = DazavazKeys::kCtrl, A = DazavazKeys::kAlt;

// Each row gives a key, the one action it should cause and whether the key is consumed. Consuming
// means that the key code becomes 0, while both panes are still called.
TEST(DazavazKeys, EveryKeyActsAsTheTableSaysAndReachesBothPanes) {
    struct Case {
        int16_t keyCode, shift;
        std::string action;  // "" for none
        bool consumed;
    };
    const Case cases[] = {
        {37, C | A, "Back", true},  // Alt is tested first
        {37, A, "Back", true},
        {37, C, "Tree2", true},
        {38, C | S, "Tree0", true},
        {38, C, "Tree0", true},
        {39, A, "Forward", true},
        {39, C, "Tree3", true},
        {40, C, "Tree1", true},
        {38, 0, "", false},
        {8, C, "Back", false},
        {8, 0, "Back", false},
        {8, S, "Forward", false},
        {9, C, "NextPage", false},
        {9, C | S, "PrevPage", false},
        {9, 0, "", false},
        {45, C, "Copy", false},
        {67, C, "Copy", false},
        {67, C | S, "", false},  // copy as HTML is only for the code view, and it cannot copy now
        {67, 0, "", false},
        {83, C | A, "Status", true},
        {83, C | A | S, "Status", true},
        {83, C, "", false},
        {116, A, "State0", true},
        {121, A, "State2", true},
        {121, 0, "Release", false},
        {18, A, "Release", false},
        {93, 0, "Release", false},
        {3, C, "Break", false},  // Ctrl+Break
        {19, 0, "", false},      // Pause acts only inside the development environment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyCode) + " shift " + std::to_string(c.shift));
        // A fresh owner for each row keeps the calls of earlier rows out of the comparison.
        RecordingOwner owner;
        // KeyDown writes 0 through its reference for a consumed key, so it works on a copy and the
        // row keeps the code to compare with.
        int16_t keyCode = c.keyCode;
        DazavazKeys::KeyDown(keyCode, c.shift, owner);
        // The panes see the key after the table has acted. Ctrl+38 is consumed and gives "Tree0",
        // "PanelDown(0,2)", "CodeDown(0,2)"; Ctrl+67 is not and gives "Copy", "PanelDown(67,2)",
        // "CodeDown(67,2)". The shift state is passed on unchanged in both cases.
        const std::string forwarded =
            "(" + std::to_string(c.consumed ? 0 : c.keyCode) + "," + std::to_string(c.shift) + ")";
        std::vector<std::string> expected;
        if (!c.action.empty()) expected.push_back(c.action);
        expected.push_back("PanelDown" + forwarded);
        expected.push_back("CodeDown" + forwarded);
        EXPECT_EQ(owner.calls, expected);
        EXPECT_EQ(keyCode, c.consumed ? 0 : c.keyCode);
    }
    RecordingOwner owner;
    // The same key as the Ctrl+Shift+67 row above, which did nothing because this flag was false.
    owner.copyHTML = true;
    int16_t keyCode = 67;
    DazavazKeys::KeyDown(keyCode, C | S, owner);
    EXPECT_EQ(owner.calls.front(), "CopyHTML");
    // Inside the development environment Pause stops, Ctrl+Break does not.
    for (const auto& [code, shift, action] :
         {std::tuple{int16_t(19), int16_t(0), "Break"}, {int16_t(3), C, ""}}) {
        RecordingOwner ide;
        keyCode = code;
        // The last argument says that the program runs inside the development environment; the
        // calls above leave it at its default.
        DazavazKeys::KeyDown(keyCode, shift, ide, true);
        // Two calls are the panes, which hear of the key either way; a third is the action. Pause
        // therefore gives 3 and Ctrl+Break 2.
        EXPECT_EQ(ide.calls.size(), std::string(action).empty() ? 2u : 3u);
    }
    RecordingOwner up;
    keyCode = 37;
    // A release causes no action. Ctrl+37 moves in the tree when pressed, but on release it only
    // goes to the panel and then to the code view, with its code intact.
    DazavazKeys::KeyUp(keyCode, C, up);
    EXPECT_EQ(up.calls, (std::vector<std::string>{"PanelUp(37,2)", "CodeUp(37,2)"}));
}

// The typed character decides here, not the key, so "P" opens a list and "p" does nothing. Code 24
// acts only while the tree has the focus.
TEST(DazavazKeys, TypedCapitalsOpenTheLists) {
    struct Case {
        char16_t typed;
        bool treeFocus;
        std::string action;
        bool consumed;
    };
    const Case cases[] = {
        {u'P', false, "List1", true},      {u'p', false, "", false},     {u'V', false, "List0", true},
        {u'D', false, "List2", true},      {u'M', false, "List3", true}, {u'R', false, "References", true},
        {u'C', false, "Constants", false},  // and still typed into the pane
        {u'c', false, "", false},          {24, true, "XRefs", false},   {24, false, "", false},
        {u'X', false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed));
        RecordingOwner owner;
        owner.treeFocus = c.treeFocus;
        int16_t keyAscii = int16_t(c.typed);
        DazavazKeys::KeyPress(keyAscii, owner);
        // Comparing the whole list also shows that KeyPress, unlike KeyDown, makes no pane calls
        // on the owner: a row gives one entry or none.
        EXPECT_EQ(owner.calls,
                  c.action.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.action});
        // A consumed character becomes 0 and is not typed. "P" ends as 0, while "C" opens the
        // constants and keeps its code.
        EXPECT_EQ(keyAscii, c.consumed ? 0 : int16_t(c.typed));
    }
}

// Sends a press and its release straight to the widget. sendEvent delivers before it returns and
// does not take ownership, so the events can live on the stack and the caller can check the effect
// at once.
bool Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    return press.isAccepted();
}

// Only a visible list counts. A hidden one may still exist among the top-level widgets, which is
// why hiding the list is enough to make this return null again.
ThingList* VisibleList() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<ThingList*>(top); list && list->isVisible()) return list;
    return nullptr;
}

TEST(DazavazKeys, TheWindowPreviewsTheKeysOfItsPanes) {
    // The startup state and the program-end state outlive a single window, so they are reset here
    // and again at the end, to keep this test and others from affecting each other.
    StartupState::Current().Reset();
    DazavazMainModule::ResetProgramEnd();
    InstallAnalysisServices();
    AnalysisState().ResetInput();
    ScriptedPrompts prompts;
    Dazavaz window;
    window.Load();
    window.Show();
    // The timer has to be set before StartAnalysis, which shows the modal file selection and
    // returns only after it closes. The dialog's own event loop then fires the timer and clicks
    // its button.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
            dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
    });
    window.StartAnalysis(
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Inventory.vbg"));
    // The rest of the test works on the analysed tree, so a failed analysis ends it here.
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    QTreeView& tree = window.Tree()->View();
    window.Widget()->activateWindow();
    tree.setFocus();
    // Activation and focus changes arrive as events, and focusWidget names the tree only once its
    // window is active. The events are therefore processed before the check.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &tree);

    // Ctrl+Down moves the tree's selection, which shows the item.
    const auto before = window.Tree()->Logic().SelectedItem();
    Press(&tree, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_NE(window.Tree()->Logic().SelectedItem(), before);
    // Shift does not change the move, as in the Ctrl+Shift+38 row of the key table, so this goes
    // back to the item selected before.
    Press(&tree, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.Tree()->Logic().SelectedItem(), before);

    // With Caps Lock on a plain "p" types "P": the procedure list opens.
    ASSERT_EQ(VisibleList(), nullptr);
    Press(&tree, Qt::Key_P, Qt::NoModifier, QStringLiteral("P"));
    ThingList* list = VisibleList();
    ASSERT_NE(list, nullptr);
    // The list must be out of sight before the next press, or the null check after "p" would find
    // this one.
    list->hide();
    // The key and modifiers are the same as before and only the text differs, so the result rests
    // on the typed character.
    Press(&tree, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
    EXPECT_EQ(VisibleList(), nullptr);

    // Ctrl+Alt+S writes the status report to the current report device.
    std::vector<std::string> calls;
    // The earlier creator is kept and put back right after the key press. The recording one writes
    // into the local calls, which does not outlive this test.
    const auto previous =
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
    Press(&tree, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, previous);
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("Title(Status|");
    })) << ::testing::PrintToString(calls);

    // Alt+F5 gives the normal state, Alt+F10 maximises; F10 alone leaves the window as it is.
    Press(&tree, Qt::Key_F5, Qt::AltModifier);
    EXPECT_FALSE(window.Widget()->isMaximized());
    // The window is in its normal state at this point, so a plain F10 that wrongly maximised it
    // would show.
    Press(&tree, Qt::Key_F10, Qt::NoModifier);
    EXPECT_FALSE(window.Widget()->isMaximized());
    Press(&tree, Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(window.Widget()->windowState() & Qt::WindowMaximized);

    // Ctrl+Break stops an analysis under way: X gives it as the keysym Break (0xff6b), which Qt
    // names no key of its own.
    AnalysisState().AnalysisRunning = true;
    // Cleared first, so that a true value afterwards can only come from the key.
    AnalysisState().StopRequested = false;
    // The key is 0 and tells nothing. The last three arguments are the native scan code, virtual
    // key and modifiers, so the window has to recognise Break by the native virtual key.
    QKeyEvent ctrlBreak(QEvent::KeyPress, 0, Qt::ControlModifier, 110, 0xff6b, 0x4);
    QApplication::sendEvent(&tree, &ctrlBreak);
    EXPECT_TRUE(AnalysisState().StopRequested);
    // Both flags are shared state and are put back before the window closes, so the close does not
    // meet an analysis that seems to be running.
    AnalysisState().AnalysisRunning = false;
    AnalysisState().StopRequested = false;

    window.CloseDazavaz();
    // Deferred deletions wait for an event loop, and none runs here. Sending them now destroys
    // such objects before the shared state is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DazavazMainModule::ResetProgramEnd();
    StartupState::Current().Reset();
}

}  // namespace
}  // namespace codrovan
