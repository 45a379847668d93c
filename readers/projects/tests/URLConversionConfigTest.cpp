// The window of the URL mappings, run offscreen.
#if __has_include(<QApplication>)
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "readers/projects/tests/GroupTestSupport.h"
#include "readers/projects/tests/QtTestApp.h"
#include "readers/projects/ui/URLConversionConfig.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

using testing_groups::TemporaryStore;

using QtText::U;

// Plays the folder dialog: returns the preset answer at once and keeps the caption and start path
// of each call. An empty answer acts as a cancelled dialog.
class FakeSelectFolder final : public ISelectFolder {
  public:
    std::u16string GetAnyFolder(const std::u16string& defaultPath, const std::u16string& caption, bool,
                                bool) override {
        captions.push_back(caption);
        starts.push_back(defaultPath);
        return answer;
    }
    std::u16string answer;
    std::vector<std::u16string> captions, starts;
};

// Moves no window; it only notes the object name of the form in each call, so a test can tell
// which window asked for its placement and how often.
class FakeCoordSave final : public ICoordSave {
  public:
    void RestoreWindowPlacement(QWidget& form, bool, int, std::int16_t, bool) override {
        restored.push_back(U(form.objectName()));
    }
    void SaveWindowPlacement(QWidget& form, std::int16_t) override { saved.push_back(U(form.objectName())); }
    std::vector<std::u16string> restored, saved;
};

// Finds a child button by its object name. findChild gives null when no such button exists, and
// the tests click the result without a check, so a renamed button crashes here rather than failing
// an expectation.
QPushButton* Button(QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

class URLConversionConfigTest : public ::testing::Test {
  protected:
    // Qt needs its application object before a widget is built, so App() runs ahead of everything
    // else. The two rows are the table that the window loads in the tests below; their counts and
    // row numbers rely on exactly these two.
    void SetUp() override {
        testing_groups::App();
        URLConversion conversion(store.Store());
        conversion.SaveURL(u"http://h/a/", u"/srv/a/");
        conversion.SaveURL(u"http://h/b/", u"/srv/b/");
    }
    // The window gets the addresses of these three. As fixture members they outlive the window,
    // which is a local of the test body.
    TemporaryStore store;
    FakeSelectFolder folders;
    FakeCoordSave placements;
};

TEST_F(URLConversionConfigTest, ListsAddsRemovesAndSaves) {
    ScriptedPrompts prompts;
    URLConversionConfig window(nullptr, &store.Store(), &folders, &placements);
    window.show();
    EXPECT_EQ(U(window.windowTitle()), u"URL conversion for web projects");
    EXPECT_EQ(placements.restored, std::vector<std::u16string>{u"URLConversionConfig"});
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("List"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(U(list->headerItem()->text(0)), u"Local directory");
    EXPECT_EQ(U(list->headerItem()->text(1)), u"URL");
    // A row holds the directory first and the URL second, the reverse of the argument order of
    // SaveURL.
    EXPECT_EQ(window.Rows(),
              (std::vector<URLConversionRow>{{u"/srv/a/", u"http://h/a/"}, {u"/srv/b/", u"http://h/b/"}}));

    // Add: the URL as typed, then its folder.
    prompts.AnswerInput(u"http://Host/New/");
    // Both answers must be in place before the click: click() runs the handler before it returns,
    // and the input box and the folder dialog are answered inside it.
    folders.answer = u"/srv/new";
    Button(window, "bAdd")->click();
    prompts.ExpectPrompts({Prompt::Input(u"Add new URL", u"URL:")});
    EXPECT_EQ(folders.captions, std::vector<std::u16string>{u"Select path of http://Host/New/"});
    // The new row becomes the current one and shows the URL with its capitals, not in lower case.
    EXPECT_EQ(U(list->currentItem()->text(1)), u"http://Host/New/");

    // An empty answer or a cancelled folder adds nothing.
    prompts.AnswerInput(u"");
    // The empty URL ends the add before a folder matters; folders.answer still holds "/srv/new"
    // here, so a row would appear if the window went on.
    Button(window, "bAdd")->click();
    prompts.AnswerInput(u"http://h/c/");
    // Now the URL is given but the folder is not, the other way to leave an add half done.
    folders.answer.clear();
    Button(window, "bAdd")->click();
    // Two prompts, one for each click since the last check; the prompt checked earlier is not
    // counted again.
    prompts.ExpectPrompts({Prompt::Input(u"Add new URL", u"URL:"), Prompt::Input(u"Add new URL", u"URL:")});
    // Two rows from SetUp and the one added above.
    EXPECT_EQ(list->topLevelItemCount(), 3);

    // Remove the first row.
    list->setCurrentItem(list->topLevelItem(0));
    // Acts on the current row, here "/srv/a/", which is why the selection is set first.
    Button(window, "bRemove")->click();
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // The picture is optional: with the variable unset or empty nothing is written. It is taken
    // before bSave, since saving hides the window.
    const char* shots = std::getenv("CODROVAN_SCREENSHOTS");
    if (shots && *shots) {
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(window.grab().save(QString::fromUtf8(std::string(shots) + "/URLConversionConfig.png")));
    }

    Button(window, "bSave")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(placements.saved, std::vector<std::u16string>{u"URLConversionConfig"});
    // A new URLConversion reads the store afresh, so this checks what was written and not what the
    // window holds. The folder "/srv/new" stays without a closing slash, as the dialog gave it.
    EXPECT_EQ(
        URLConversion(store.Store()).List(),
        (std::vector<URLConversionRow>{{u"/srv/b/", u"http://h/b/"}, {u"/srv/new", u"http://Host/New/"}}));
    // The lookup ignores letter case ("host/new" finds "Host/New") and puts in the slash the
    // stored folder lacks: "/srv/new" and "x.vbproj" give "/srv/new/x.vbproj".
    EXPECT_EQ(URLConversion(store.Store()).LocateURL(u"http://host/new/x.vbproj"), u"/srv/new/x.vbproj");
}

// Removing a row changes only the list in the window; the store is written by bSave alone, so
// after bCancel it must equal the copy taken at the start.
TEST_F(URLConversionConfigTest, CancelKeepsTheStoredTable) {
    ScriptedPrompts prompts;
    const auto before = URLConversion(store.Store()).List();
    URLConversionConfig window(nullptr, &store.Store(), &folders, &placements);
    window.show();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("List"));
    list->setCurrentItem(list->topLevelItem(1));
    Button(window, "bRemove")->click();
    Button(window, "bCancel")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(URLConversion(store.Store()).List(), before);
}

TEST_F(URLConversionConfigTest, F2EditsTheDirectoryOfTheSelectedRow) {
    ScriptedPrompts prompts;
    URLConversionConfig window(nullptr, &store.Store(), &folders, &placements);
    window.show();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("List"));
    list->setCurrentItem(list->topLevelItem(0));
    // The key goes straight to the list by sendEvent, so the test does not depend on the window
    // having the keyboard focus, and the editor is open when the call returns.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(list, &f2);
    // Item views create their editor as a child of the viewport, not of the list itself. Null
    // means that F2 opened no editor.
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(U(editor->text()), u"/srv/a/");  // the directory, not the URL
    window.hide();
}

TEST_F(URLConversionConfigTest, AFailingStoreIsReportedAndTheWindowKeepsTheEdits) {
    ScriptedPrompts prompts;
    // Read while the store still works, for the comparison at the end.
    const auto before = URLConversion(store.Store()).List();
    URLConversionConfig window(nullptr, &store.Store(), &folders, &placements);
    window.show();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("List"));
    list->setCurrentItem(list->topLevelItem(0));
    Button(window, "bRemove")->click();
    // Writes break only after SetUp has stored its rows and the window has loaded them, so the
    // save is the one step that fails.
    store.BreakWrites();
    // The error message waits for an answer, which must be queued before the click that raises it.
    prompts.Answer(MsgBoxResult::vbOK);
    Button(window, "bSave")->click();
    prompts.ExpectPrompts(
        {Prompt::Message(u"URL conversion for web projects", u"The URL conversions could not be saved.",
                         MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(window.isVisible());
    // The window shows its one remaining row while the store still has two: the edit is not lost,
    // and the user can try to save again.
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(URLConversion(store.Store()).List(), before);
    window.hide();
}

}  // namespace
}  // namespace codrovan
#endif
