#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/FindFrm.h"
#include "toolkit/widgets/Hotkey.h"
#include "toolkit/widgets/Legend.h"
#include "toolkit/widgets/StartupDialogs.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// The event is delivered synchronously, so its effect can be checked on the next line. Only the
// press is sent, no release.
void SendKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &press);
}

// A child's geometry is relative to its parent, hence the comparison with the window's own rect.
// Children count as visible only while the window is shown, so call this on a shown window;
// otherwise nothing is checked.
void ExpectChildrenInside(QWidget& window) {
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) {
            EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
        }
}

TEST(FindFrm, AnEmptyTextShowsTheDialogAndATextIsSearchedWhileHidden) {
    testing_qt::App();
    QWidget owner;
    owner.show();
    FindFrm find(&owner);
    std::vector<QString> searches;
    QObject::connect(&find, &FindFrm::FindEvent, [&](const QString& text, bool matchCase, bool wholeWord) {
        searches.push_back(text + (matchCase ? QStringLiteral("|case") : QString()) +
                           (wholeWord ? QStringLiteral("|word") : QString()));
    });
    EXPECT_FALSE(find.FindNextButton().isEnabled());
    // Without a text there is nothing to repeat, so the dialog appears and no event is sent.
    find.FindAgain(&owner);
    EXPECT_TRUE(find.isVisible());
    EXPECT_TRUE(searches.empty());
    find.FindText().setText(QStringLiteral("Total"));
    EXPECT_TRUE(find.FindNextButton().isEnabled());
    find.CaseSensitive().setChecked(true);
    find.FindNextButton().click();
    EXPECT_TRUE(find.isVisible());
    find.CancelButton().click();
    EXPECT_FALSE(find.isVisible());
    // The text and the case box outlive the closing of the dialog: this search runs with both
    // while it stays hidden, which gives the second identical entry.
    find.FindAgain(&owner);
    EXPECT_FALSE(find.isVisible());
    EXPECT_EQ(searches, (std::vector<QString>{QStringLiteral("Total|case"), QStringLiteral("Total|case")}));
    // Find on a visible dialog only selects the text.
    find.Find(&owner);
    // Clearing the selection first proves that the second Find selects the text itself. The count
    // of searches stays at 2, so it sends no event.
    find.FindText().deselect();
    find.Find(&owner);
    EXPECT_EQ(find.FindText().selectedText(), QStringLiteral("Total"));
    EXPECT_EQ(searches.size(), 2u);
    find.FindText().clear();
    EXPECT_FALSE(find.FindNextButton().isEnabled());
}

TEST(FindFrm, TheBoxKeeps330TwipsAtAnyFontSize) {
    testing_qt::App();
    // The font is set before the dialog is shown, and the height must still be 330 twips, which is
    // 22 pixels at 15 twips per pixel. A large font must not push the other controls out of the
    // window either.
    for (const double points : {8.0, 20.0, 36.0}) {
        FindFrm find;
        QFont font = find.FindText().font();
        font.setPointSizeF(points);
        find.FindText().setFont(font);
        find.Find(nullptr);
        EXPECT_EQ(find.FindText().height(), VISUALFX::TwipsToPixelsY(330)) << points;
        ExpectChildrenInside(find);
        find.hide();
    }
}

TEST(Legend, TogglesItsMenuEntryAndSitsByTheParentsRightEdge) {
    testing_qt::App();
    QWidget parent;
    parent.setGeometry(100, 100, 900, 700);
    parent.show();
    QAction entry(QStringLiteral("Legen&d"));
    entry.setCheckable(true);
    const std::vector<QIcon> icons = Legend::StandInIcons();
    Legend::Toggle(icons, parent, entry);
    Legend* legend = Legend::Current();
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(entry.isChecked());
    EXPECT_EQ(legend->windowTitle(), QStringLiteral("Legend"));
    ASSERT_EQ(legend->IconList().count(), 46);
    EXPECT_EQ(legend->IconList().item(0)->text(), QStringLiteral("Form (.frm)"));
    // The number kept with an entry is not its row: row 0 holds 3 and row 45 holds 97.
    EXPECT_EQ(legend->IconList().item(0)->data(Qt::UserRole).toInt(), 3);
    EXPECT_EQ(legend->IconList().item(45)->data(Qt::UserRole).toInt(), 97);
    EXPECT_FALSE(legend->IconList().item(45)->icon().isNull());
    // The legend's frame ends 5 pixels inside the parent's right edge.
    EXPECT_EQ(legend->frameGeometry().right(), parent.frameGeometry().right() - 5);
    legend->grab().save(QString::fromStdString(testing::TestTempPath("legend.png")));
    // A second toggle closes it and unchecks the entry.
    Legend::Toggle(icons, parent, entry);
    // An object given to deleteLater is destroyed when this event is delivered. No event loop runs
    // in the test, so it is delivered by hand before Current is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(entry.isChecked());
    EXPECT_EQ(Legend::Current(), nullptr);
    // Esc and the close box uncheck it too.
    for (const bool escape : {true, false}) {
        // Each round opens a new legend, since the one before is gone by then.
        Legend::Toggle(icons, parent, entry);
        ASSERT_TRUE(entry.isChecked());
        if (escape)
            SendKey(*Legend::Current(), Qt::Key_Escape);
        else
            Legend::Current()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(entry.isChecked()) << escape;
        EXPECT_EQ(Legend::Current(), nullptr);
    }
}

TEST(Hotkey, TheDialogSelectsByKeyAndChooseHotkeyLeavesOutTheProgramsKeys) {
    testing_qt::App();
    {
        Hotkey dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Codrovan v10.3 hotkey"));
        EXPECT_EQ(dialog.Label().text(), QStringLiteral("Set hotkey that brings up Codrovan v10.3."));
        EXPECT_EQ(dialog.HotCombo().findText(QStringLiteral("F13")), -1);
        // A key press selects the entry of that key combination, and Delete goes back to "None".
        SendKey(dialog.HotCombo(), Qt::Key_F9, Qt::ShiftModifier);
        EXPECT_EQ(dialog.HotCombo().currentText(), QStringLiteral("Shift+F9"));
        SendKey(dialog.HotCombo(), Qt::Key_Delete);
        EXPECT_EQ(dialog.HotCombo().currentText(), QStringLiteral("None"));
        ExpectChildrenInside(dialog);
    }
    QWidget main;
    main.show();
    // The low byte of the option is the key code, where F1 is 112, and the modifiers are counted
    // in units of 256. F5 is thus 112 + 4 = 116 with no modifier.
    OptionsModule::Options().Hotkey = 112 + 4;  // F5, which the program uses itself
    QString opened, afterCtrlF6, chosen;
    // This runs inside the dialog's own event loop. A failing ASSERT leaves only the lambda, not
    // the test, so the values are copied out and compared after the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Hotkey*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->HelpContext(), 320);
        // The stored F5 is not among the choices, so the dialog opens on "None".
        opened = dialog->HotCombo().currentText();
        EXPECT_EQ(dialog->HotCombo().findText(QStringLiteral("Ctrl+F6")), -1);
        EXPECT_EQ(dialog->HotCombo().findText(QStringLiteral("Shift+F7")), -1);
        // A combination that is not in the list leaves the selection as it was.
        SendKey(dialog->HotCombo(), Qt::Key_F6, Qt::ControlModifier);
        afterCtrlF6 = dialog->HotCombo().currentText();
        SendKey(dialog->HotCombo(), Qt::Key_F9, Qt::ControlModifier);
        chosen = dialog->HotCombo().currentText();
        dialog->accept();
    });
    HotkeySettings::ChooseHotkey(main);
    EXPECT_EQ(opened, QStringLiteral("None"));
    EXPECT_EQ(afterCtrlF6, QStringLiteral("None"));
    EXPECT_EQ(chosen, QStringLiteral("Ctrl+F9"));
    // Ctrl counts 2 and F9 is 112 + 8 = 120, so Ctrl+F9 is stored as 2 * 256 + 120 = 632.
    EXPECT_EQ(OptionsModule::Options().Hotkey, 2 * 256 + 120);
    // Cancel keeps the option.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    HotkeySettings::ChooseHotkey(main);
    EXPECT_EQ(OptionsModule::Options().Hotkey, 2 * 256 + 120);
    // The key is registered again after the dialog (offscreen: only stored, no grab).
    EXPECT_EQ(HotkeySettings::RegisteredHotkey(), 2 * 256 + 120);
    // Both the registration and the option are global and would otherwise carry over into later
    // tests.
    HotkeySettings::SetWindowHotkey(main, false);
    OptionsModule::Options().Hotkey = 0;
}

// Run under xvfb-run on the X11 platform (the test hotkey_x11); elsewhere there is no key grab.
TEST(HotkeyX11, TheRegisteredKeyRaisesTheWindow) {
    testing_qt::App();
    if (!HotkeySettings::CanGrabKeys()) GTEST_SKIP() << "no X11 display";
    QWidget main;
    main.resize(300, 200);
    main.show();
    QWidget cover;
    cover.resize(400, 300);
    cover.show();
    cover.raise();
    OptionsModule::Options().Hotkey = 2 * 256 + 120;  // Ctrl+F9
    HotkeySettings::SetWindowHotkey(main, true);
    EXPECT_EQ(HotkeySettings::RegisteredHotkey(), 2 * 256 + 120);
    QApplication::processEvents();
    // The count is read before the key is sent, so that only raises caused by this key press are
    // measured.
    const int before = HotkeySettings::RaiseCount();
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F9")}), 0);
    QElapsedTimer timer;
    timer.start();
    // The key comes back through the X server some time after xdotool has ended, so events are
    // processed until the count changes, for 10 seconds at most.
    while (HotkeySettings::RaiseCount() == before && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(HotkeySettings::RaiseCount(), before + 1);
    HotkeySettings::SetWindowHotkey(main, false);
    EXPECT_EQ(HotkeySettings::RegisteredHotkey(), 0);
    OptionsModule::Options().Hotkey = 0;
}

TEST(BrowserRun, TellsWhetherTheEditedAddressWasOpened) {
    testing_qt::App();
    RecordingLauncher launcher;
    // The dialog is modal: the test looks at it and presses its buttons once it runs.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<BrowserRun*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Fixes"));
        EXPECT_EQ(dialog->CancelButton().text(), QStringLiteral("&Close"));
        dialog->close();
    });
    // Closing the dialog without pressing the open button gives false, and nothing is launched.
    EXPECT_FALSE(BrowserRun::Display(QStringLiteral("Fixes"), QStringLiteral("An error occurred."),
                                     QStringLiteral("https://a.example/"), QStringLiteral("&Close")));
    EXPECT_TRUE(launcher.Calls().empty());
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<BrowserRun*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The address is edited before opening: the recorded command must carry this one, not the
        // one passed to Display. The dialog stays open after the click, so it has to be closed for
        // Display to return true.
        dialog->URL().setText(QStringLiteral("https://b.example/fix"));
        dialog->OpenURL().click();
        EXPECT_TRUE(dialog->Opened());
        dialog->grab().save(QString::fromStdString(testing::TestTempPath("browser-run.png")));
        ExpectChildrenInside(*dialog);
        dialog->close();
    });
    EXPECT_TRUE(BrowserRun::Display(QStringLiteral("Fixes"), QStringLiteral("An error occurred."),
                                    QStringLiteral("https://a.example/"), QStringLiteral("&Close")));
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", "https://b.example/fix"}));
}

TEST(ErrorStarting, OffersDownloadAndStartsVettomatOnlyFromTheProgramsFolder) {
    testing_qt::App();
    const std::filesystem::path programFolder = testing::TestTempPath("program");
    const std::filesystem::path projectFolder = testing::TestTempPath("project");
    std::filesystem::create_directories(programFolder);
    std::filesystem::create_directories(projectFolder);
    // A file of the same name lies in the folder that becomes the current one. The recorded start
    // must still name the full path in the program folder and use that as its working folder.
    std::ofstream(projectFolder / "vettomat") << "planted";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(projectFolder);

    RecordingLauncher launcher;
    ErrorStarting dialog(programFolder.u16string());
    dialog.SetErrorMessage(
        QStringLiteral("Component 'MSCOMCTL.OCX' or one of its dependencies not correctly registered"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error starting Codrovan"));
    dialog.show();
    dialog.grab().save(QString::fromStdString(testing::TestTempPath("error-starting.png")));
    ExpectChildrenInside(dialog);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // A label that wraps has a height that depends on its width; for others heightForWidth is
        // not positive and the size hint is used. Two pixels of tolerance are allowed when
        // checking that no text is cut off.
        const QSize needed = label->heightForWidth(label->width()) > 0
                                 ? QSize(label->width(), label->heightForWidth(label->width()))
                                 : label->sizeHint();
        EXPECT_LE(needed.height(), label->height() + 2) << label->objectName().toStdString();
    }

    dialog.Vettomat().click();
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{(programFolder / "vettomat").string()}));
    EXPECT_EQ(launcher.Calls()[0].workingFolder, programFolder.string());
    EXPECT_TRUE(dialog.isVisible());
    // A missing program: the launcher's failure in a message, the dialog stays.
    launcher.FailWith(ENOENT);
    ScriptedPrompts prompts;
    // The answer must be in place before the click, because the message is asked for during the
    // click.
    prompts.Answer(MsgBoxResult::vbOK);
    dialog.Vettomat().click();
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan", (programFolder / "vettomat").u16string() + u"\r\nNo such file or directory",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // Clears the failure, so that starts succeed again.
    launcher.FailWith(0);

    QString title, message, cancel;
    // The click on Download opens a modal dialog and returns only when it is closed, so the step
    // that reads and closes it is queued first.
    QTimer::singleShot(0, [&] {
        auto* browser = qobject_cast<BrowserRun*>(QApplication::activeModalWidget());
        ASSERT_NE(browser, nullptr);
        title = browser->windowTitle();
        message = browser->Text().text();
        cancel = browser->CancelButton().text();
        browser->close();
    });
    dialog.Download().click();
    EXPECT_EQ(title, QStringLiteral("Download"));
    EXPECT_EQ(
        message,
        QStringLiteral("Download run-time library package. Before installing it, please close Codrovan."));
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    // The current folder belongs to the whole process, so later tests would otherwise run in the
    // project folder.
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace codrovan
