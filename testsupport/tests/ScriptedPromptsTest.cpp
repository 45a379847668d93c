/*
 * Checks the prompt double that answers from a queue and records what was asked. Each test queues
 * answers, asks through the bound host as program code would, and then compares the record with
 * ExpectPrompts. Misuse must itself fail a test, so those cases wrap the call in
 * EXPECT_NONFATAL_FAILURE, which passes only if the expected failure is raised.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Host.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using B = MsgBoxButtons;
using I = MsgBoxIcon;
using R = MsgBoxResult;

// A piece of code as analysis code would be: it reaches the user only through TheHost().Prompts().
bool ConfirmOverwrite(const std::u16string& file) {
    return TheHost().Prompts().MsgBox(u"Overwrite " + file + u"?", B::vbYesNo, I::vbQuestion, u"Codrovan") ==
           R::vbYes;
}

TEST(ScriptedPrompts, RecordsPromptsAndReturnsQueuedAnswersInOrder) {
    ScriptedPrompts prompts;
    // Answers of all kinds are used up in the order queued, so this order must match the order of
    // the questions below.
    prompts.Answer(R::vbNo).Answer(R::vbYes).AnswerInput(u"Größe").CancelInput();
    prompts.AnswerFile(u"/t/report.html", 3).AnswerFile(u"").AnswerFolder(u"/t/out");
    EXPECT_FALSE(ConfirmOverwrite(u"a.txt"));
    EXPECT_TRUE(ConfirmOverwrite(u"b.txt"));
    UserPrompts& current = TheHost().Prompts();
    EXPECT_EQ(current.InputBox({u"Name:", u"Add new", u""}), std::optional<std::u16string>(u"Größe"));
    // The request takes the text before the title, while Prompt::Input in the expected list takes
    // the title first.
    EXPECT_EQ(current.InputBox({u"Rename as", u"Rename standard X", u"X"}), std::nullopt);
    FileDialogRequest save;
    save.save = true;
    save.title = u"Save report as";
    save.filter = u"HTML page|*.html;*.htm|Text file|*.txt";
    FileDialogAnswer saved = current.FileDialog(save);
    EXPECT_EQ(saved.path, u"/t/report.html");
    // The filter has only two entries, so the queued index is handed on without a check against
    // it.
    EXPECT_EQ(saved.filterIndex, 3);
    FileDialogRequest open;
    open.title = u"Import problem filter from file";
    open.filter = u"Problem filters (*.flt)|*.flt|All files|*.*";
    open.filterIndex = 2;
    FileDialogAnswer cancelled = current.FileDialog(open);
    EXPECT_EQ(cancelled.path, u"");
    // An empty path means cancelled, and the index is then the one the request came with.
    EXPECT_EQ(cancelled.filterIndex, 2);
    EXPECT_EQ(current.FolderDialog({u"Select report directory", u"/t", true}), u"/t/out");

    ASSERT_EQ(prompts.Requests().size(), 7u);
    // Requests are numbered over all kinds: 0 and 1 are the message boxes, 2 and 3 the input
    // boxes, 4 and 5 the file dialogs, 6 the folder dialog.
    EXPECT_EQ(std::get<InputBoxRequest>(prompts.Requests()[3]).defaultText, u"X");
    EXPECT_TRUE(std::get<FolderDialogRequest>(prompts.Requests()[6]).requireWritable);
    prompts.ExpectPrompts({
        Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo),
        Prompt::Message(u"Codrovan", u"Overwrite b.txt?", I::vbQuestion, B::vbYesNo),
        Prompt::Input(u"Add new", u"Name:"),
        Prompt::Input(u"Rename standard X", u"Rename as"),
        Prompt::Save(u"Save report as", u"HTML page|*.html;*.htm|Text file|*.txt"),
        Prompt::Open(u"Import problem filter from file", u"Problem filters (*.flt)|*.flt|All files|*.*"),
        Prompt::Folder(u"Select report directory"),
    });
    // ExpectPrompts empties the record, so a later call would compare only newer prompts.
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST(ScriptedPrompts, InstallsItselfOnlyWhileItLives) {
    UserPrompts* before = &TheHost().Prompts();
    {
        ScriptedPrompts prompts;
        EXPECT_EQ(&TheHost().Prompts(), &prompts);
    }
    // The earlier prompts are back once the inner scope has ended.
    EXPECT_EQ(&TheHost().Prompts(), before);
}

TEST(ScriptedPrompts, UnexpectedPromptFailsTheTest) {
    ScriptedPrompts prompts;
    bool confirmed = false;
    EXPECT_NONFATAL_FAILURE(confirmed = ConfirmOverwrite(u"a.txt"),
                            "unexpected prompt (no answer queued): message box title \"Codrovan\" text "
                            "\"Overwrite a.txt?\" icon 32 buttons 4");
    EXPECT_TRUE(confirmed) << "without a queued answer the default button (Yes here) answers";
    FolderDialogRequest pick;
    pick.title = u"Pick";
    EXPECT_NONFATAL_FAILURE(TheHost().Prompts().FolderDialog(pick), "unexpected prompt");
    // Prompts that had no queued answer are recorded all the same.
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo),
                           Prompt::Folder(u"Pick")});
}

TEST(ScriptedPrompts, AnswerOfTheWrongKindOrButtonFailsTheTest) {
    ScriptedPrompts prompts;
    prompts.AnswerInput(u"text");
    EXPECT_NONFATAL_FAILURE(ConfirmOverwrite(u"a.txt"), "the next queued answer is not for a message box");
    // The input answer was used up by the failed question above; otherwise it, not vbOK, would
    // meet the next one.
    prompts.Answer(R::vbOK);
    EXPECT_NONFATAL_FAILURE(ConfirmOverwrite(u"b.txt"), "queued answer vbOK is no button of message box");
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo),
                           Prompt::Message(u"Codrovan", u"Overwrite b.txt?", I::vbQuestion, B::vbYesNo)});
}

TEST(ScriptedPrompts, ExpectPromptsFailsOnAnyDifference) {
    const Prompt asked = Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo);
    // Apart from the empty and the doubled list, each entry differs from the asked prompt in one
    // respect: icon, buttons, default button, title, text or kind.
    const std::vector<std::vector<Prompt>> wrongLists = {
        {},
        {asked, asked},
        {Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbExclamation, B::vbYesNo)},
        {Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNoCancel)},
        {Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo,
                         MsgBoxDefaultButton::vbDefaultButton2)},
        {Prompt::Message(u"Other", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo)},
        {Prompt::Message(u"Codrovan", u"Overwrite a.txt", I::vbQuestion, B::vbYesNo)},
        {Prompt::Input(u"Codrovan", u"Overwrite a.txt?")},
    };
    for (const std::vector<Prompt>& wrong : wrongLists) {
        // A new object for each list, because the comparison uses up the record.
        ScriptedPrompts prompts;
        prompts.Answer(R::vbYes);
        ConfirmOverwrite(u"a.txt");
        EXPECT_NONFATAL_FAILURE(prompts.ExpectPrompts(wrong), "prompts differ from the expected ones");
    }
    ScriptedPrompts prompts;
    prompts.Answer(R::vbYes);
    ConfirmOverwrite(u"a.txt");
    // The matching list passes, which shows that the failures above come from the differences.
    prompts.ExpectPrompts({asked});
}

TEST(ScriptedPrompts, UnusedAnswersFailTheTest) {
    // The inner block ends inside the macro, so the failure raised by the destructor is caught
    // there.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            prompts.Answer(R::vbYes);
        },
        "1 queued prompt answer(s) were never asked for");
    ScriptedPrompts prompts;
    prompts.Answer(R::vbYes).Answer(R::vbNo);
    ConfirmOverwrite(u"a.txt");
    // The list matches the one prompt asked; the failure comes from the second answer, vbNo, still
    // in the queue.
    EXPECT_NONFATAL_FAILURE(
        prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Overwrite a.txt?", I::vbQuestion, B::vbYesNo)}),
        "1 queued prompt answer(s) were never asked for");
}

}  // namespace
}  // namespace codrovan
