// The missing-file question as a user sees it, run offscreen.
#if __has_include(<QApplication>)
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "readers/projects/SLNRead.h"
#include "readers/projects/tests/GroupTestSupport.h"
#include "readers/projects/tests/QtTestApp.h"
#include "readers/projects/ui/AskFileDialog.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

using testing_groups::CanAnalyzeVBProjFake;
using testing_groups::Fixture;
using testing_groups::TemporaryStore;

using testing_groups::App;

using QtText::U;

// Looks the button up by its Qt object name, not by its caption; the result is null when there is
// no such child.
QPushButton* Button(QWidget& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Runs `step` once the modal loop of the next dialog runs.
void WhenShown(std::function<void(AskFileDialog&)> step) {
    // A zero timer fires only when an event loop runs, here the one of the modal dialog. WhenShown
    // must therefore be called before the call that opens the dialog, since that one blocks until
    // the dialog closes.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<AskFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

class AskFileDialogTest : public ::testing::Test {
  protected:
    // Qt needs an application object before the first widget is built, so this runs ahead of every
    // test body.
    void SetUp() override { App(); }
};

TEST_F(AskFileDialogTest, OffersSkipCancelAndLocate) {
    ScriptedPrompts prompts;
    AskFileDialog dialog;
    dialog.Prepare(u"File not found", u"Cannot find project file mentioned in .sln file",
                   u"Tools & Co\\Gone.vbproj", true);
    // Shown without a modal loop, so the test keeps control and can look at the widgets directly.
    dialog.show();
    EXPECT_EQ(U(dialog.windowTitle()), u"File not found");
    EXPECT_EQ(U(dialog.findChild<QLabel*>(QStringLiteral("Message"))->text()),
              u"Cannot find project file mentioned in .sln file");
    // The ampersand in the name must come back single, neither doubled nor dropped as a shortcut
    // marker. In the button texts below it does mark the shortcut key.
    EXPECT_EQ(U(dialog.findChild<QLabel*>(QStringLiteral("Filename"))->text()), u"Tools & Co\\Gone.vbproj");
    for (auto [name, text] :
         {std::pair{"bLocate", u"&Locate..."}, {"bSkip", u"&Skip"}, {"bCancel", u"Cancel"}}) {
        QPushButton* button = Button(dialog, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_EQ(U(button->text()), text);
    }
    EXPECT_TRUE(Button(dialog, "bLocate")->isDefault());
    // Without a close button in the title bar the user has to answer through a button or Esc.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    // Pictures are saved only when the variable names a folder; unset or empty skips this, here
    // and for the second dialog.
    const char* shots = std::getenv("CODROVAN_SCREENSHOTS");
    if (shots && *shots) {
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(std::string(shots) + "/AskFileDialog.png")));
    }
    dialog.hide();

    // Without Locate only Skip and Cancel show.
    AskFileDialog group;
    group.Prepare(u"Problem analyzing Group.vbg", u"Project file not found.", u"/p/App/App.vbp", false);
    group.show();
    // The button still exists as a child when Locate is not offered; it is only hidden.
    EXPECT_FALSE(Button(group, "bLocate")->isVisible());
    EXPECT_TRUE(Button(group, "bSkip")->isVisible());
    EXPECT_GE(group.width(), 400);
    if (shots && *shots)
        group.grab().save(QString::fromUtf8(std::string(shots) + "/AskFileDialogNoLocate.png"));
    group.hide();
}

TEST_F(AskFileDialogTest, LocateOffersTheExtensionOfTheFileAndStaysWhenTheOpenDialogIsCancelled) {
    ScriptedPrompts prompts;
    // Answers are used up in the order they are queued: the empty name cancels the first open
    // dialog, the second click gets the chosen file.
    prompts.AnswerFile(u"");
    const std::u16string chosen = Fixture("sln/App/App.vbproj");
    prompts.AnswerFile(chosen);
    AskFileDialog dialog;
    dialog.Prepare(u"File not found", u"Cannot find project file mentioned in .sln file",
                   u"Gone\\Gone.vbproj", true);
    dialog.show();
    Button(dialog, "bLocate")->click();
    EXPECT_TRUE(dialog.isVisible());  // back to the question
    // Cancel is also what the dialog reports while no button has settled the question.
    EXPECT_EQ(dialog.Answer(), AskFileAnswer::Cancel);
    Button(dialog, "bLocate")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Answer(), AskFileAnswer::Located);
    EXPECT_EQ(dialog.ChosenFile(), chosen);
    ASSERT_EQ(prompts.Requests().size(), 2u);
    const auto& request = std::get<FileDialogRequest>(prompts.Requests()[0]);
    // Built from the extension of the missing file: Gone.vbproj gives a *.vbproj pair of label and
    // pattern, followed by the pair for all files.
    EXPECT_EQ(request.filter, u"*.vbproj|*.vbproj|All files (*.*)|*.*");
    EXPECT_EQ(request.defaultExtension, u"vbproj");
    EXPECT_TRUE(HasFlag(request.flags, FileDialogFlags::FileMustExist));
    EXPECT_TRUE(HasFlag(request.flags, FileDialogFlags::PathMustExist));
    EXPECT_TRUE(HasFlag(request.flags, FileDialogFlags::HideReadOnly));
    EXPECT_TRUE(HasFlag(request.flags, FileDialogFlags::DontAddToRecent));
    EXPECT_FALSE(request.save);

    // A name without an extension (a URL of a site) offers all files only.
    ScriptedPrompts again;
    // The newer prompts object gets the requests from here on, so the site's request is its first
    // one.
    again.AnswerFile(u"");
    AskFileDialog site;
    site.Prepare(u"URL found in .sln file", u"", u"http://localhost/WebSite1", true);
    site.show();
    Button(site, "bLocate")->click();
    EXPECT_EQ(std::get<FileDialogRequest>(again.Requests()[0]).filter, u"All files (*.*)|*.*");
    site.hide();
}

TEST_F(AskFileDialogTest, AnswersSkipCancelAndEsc) {
    struct Case {
        const char* button;  // null: press Esc
        AskFileAnswer answer;
    };
    for (const Case& c : {Case{"bSkip", AskFileAnswer::Skip}, Case{"bCancel", AskFileAnswer::Cancel},
                          Case{nullptr, AskFileAnswer::Cancel}}) {
        SCOPED_TRACE(c.button ? c.button : "Esc");
        // Capturing c by reference works because AskSkipFile returns only after the step has
        // closed the dialog, still within this round of the loop.
        WhenShown([&c](AskFileDialog& dialog) {
            if (c.button) {
                Button(dialog, c.button)->click();
            } else {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&dialog, &esc);
            }
        });
        AskFileDialog dialog;
        std::u16string filename = u"Gone\\Gone.vbproj";
        EXPECT_EQ(dialog.AskSkipFile(u"File not found", u"?", filename, true), c.answer);
        // The name is passed in and out; an answer other than Locate must leave it untouched.
        EXPECT_EQ(filename, u"Gone\\Gone.vbproj");
    }
}

TEST_F(AskFileDialogTest, ASolutionReadGoesOnWithTheLocatedFile) {
    ScriptedPrompts prompts;
    const std::u16string chosen = Fixture("sln/App/App.vbproj");
    prompts.AnswerFile(chosen);
    AskFileDialogPrompt prompt;
    // Puts the real dialog in the host's place for this question, so it has to exist before Read
    // is called.
    TestHost::Use<IAskFileDialog> installed(TestHost::Instance().askFile_, prompt);
    // One step is scheduled, enough for the single question this solution raises.
    WhenShown([](AskFileDialog& dialog) {
        EXPECT_EQ(U(dialog.windowTitle()), u"File not found");
        Button(dialog, "bLocate")->click();
    });
    TemporaryStore store;
    SLNRead reader(CanAnalyzeVBProjFake, &store.Store());
    // The second argument is true so that Read may ask; the file that the user locates lets it end
    // as a normal solution.
    ASSERT_EQ(reader.Read(Fixture("sln/MissingProject.sln"), true), ProjGroupReadResult::Solution);
    std::vector<std::u16string> paths;
    int32_t startUp = 0;
    reader.GetDazavazs(paths, startUp);
    // The located file takes the place of the missing project, ahead of the one that was found.
    EXPECT_EQ(paths, (std::vector<std::u16string>{chosen, Fixture("sln/Lib/Lib.vbproj")}));
}

}  // namespace
}  // namespace codrovan
#endif
