/*
 * Checks how an analysis error becomes the message text and how the answer to it decides what
 * happens to the pending error. The fixture registers one file and one procedure, whose numbers
 * the calls turn back into a path and a name. A scripted dialog stands in for the user: it hands
 * out prepared answers and keeps the texts it was shown. The last test installs no dialog and
 * expects an internal fault.
 */
#include <gtest/gtest.h>

#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "phase1/classic/tests/Phase1TestSupport.h"
#include "platform/InternalFault.h"

namespace codrovan::testing {
namespace {

class ErrorMessageTest : public Phase1Test {
  protected:
    void SetUp() override {
        Phase1Test::SetUp();
        fileNr = FileModule::AddFile(u"/home/dev/Projekt/modMain.bas", FileKind::Module);
        ProcRecord proc;
        proc.Name = u"Main";
        procNr = Procs().Append(proc);
    }
    // Numbers of the records added in SetUp; a procedure number of 0 stands for module level in
    // the calls below.
    int32_t fileNr = 0;
    int32_t procNr = 0;
    ScriptedErrorDialog dialog;
};

TEST_F(ErrorMessageTest, TextOfAnErrorInAProcedure) {
    EXPECT_EQ(ErrorMessage::ComposeErrorText(u"Error #9: Subscript out of range", 2, fileNr, procNr, 42,
                                             u"x = a(3)"),
              u"Codrovan v10.3.02\r\n"
              u"Error #9: Subscript out of range\r\n"
              u"\r\n"
              u"Phase: 2/2\r\n"
              u"File: /home/dev/Projekt/modMain.bas\r\n"
              u"Procedure: Main\r\n"
              u"Line: 42\r\n"
              u"Code: x = a(3)\r\n"
              u"\r\n"
              u"To hide this message run Codrovan as\r\n"
              u"dazavaz /ERRORIGNORE");
}

TEST_F(ErrorMessageTest, ModuleLevelHasNoProcedureLine) {
    std::u16string text = ErrorMessage::ComposeErrorText(u"m", 1, fileNr, 0, 3, u"Dim x");
    EXPECT_EQ(text.find(u"Procedure:"), std::u16string::npos);
    // Searching for the three lines as one string also proves that nothing stands between File and
    // Line when there is no procedure.
    EXPECT_NE(text.find(u"File: /home/dev/Projekt/modMain.bas\r\nLine: 3\r\nCode: Dim x\r\n"),
              std::u16string::npos);
}

TEST_F(ErrorMessageTest, CodeIsCutTo30000Characters) {
    std::u16string code(30005, u'x');
    std::u16string text = ErrorMessage::ComposeErrorText(u"m", 1, fileNr, 0, 3, code);
    // Steps over the six characters of the label, so that the distance to the next line end is the
    // length of the code alone: 30000 of the 30005 passed in.
    const size_t start = text.find(u"Code: ") + 6;
    EXPECT_EQ(text.find(u"\r\n", start) - start, 30000u);
}

TEST_F(ErrorMessageTest, HandleAnalysisErrorAsksAndClears) {
    // The dialog must be installed before the error is handled, since HandleAnalysisError is not
    // given one as an argument.
    ScopedErrorDialog installed(dialog);
    PendingAnalysisError pending{53, u"File not found"};
    dialog.answers = {AnalysisErrorAction::SkipRestOfFile};
    EXPECT_EQ(ErrorMessage::HandleAnalysisError(pending, 2, fileNr, procNr, 7, u"Open f For Input As 1"),
              AnalysisErrorAction::SkipRestOfFile);
    // The skip answer leaves the error set; the same object is used again below, where the
    // continue answer clears it.
    EXPECT_TRUE(pending.IsSet());
    ASSERT_EQ(dialog.texts.size(), 1u);
    // The number 53 and its description are joined into the error line, followed by the blank line
    // and the phase.
    EXPECT_NE(dialog.texts[0].find(u"\r\nError #53: File not found\r\n\r\nPhase: 2/2\r\n"),
              std::u16string::npos);

    dialog.answers = {AnalysisErrorAction::ContinueAnalysis};
    EXPECT_EQ(ErrorMessage::HandleAnalysisError(pending, 2, fileNr, procNr, 7, u"Open f For Input As 1"),
              AnalysisErrorAction::ContinueAnalysis);
    EXPECT_FALSE(pending.IsSet());
}

TEST_F(ErrorMessageTest, ErrorIgnoreClearsWithoutDialog) {
    // With this set, the installed dialog gets no text and needs no scripted answer; the result is
    // the same as for a user who continues.
    StartupState::Current().IgnoreAnalysisErrors = true;
    ScopedErrorDialog installed(dialog);
    PendingAnalysisError pending{5, u"Invalid procedure call or argument"};
    EXPECT_EQ(ErrorMessage::HandleAnalysisError(pending, 1, fileNr, 0, 1, u"x"),
              AnalysisErrorAction::ContinueAnalysis);
    EXPECT_FALSE(pending.IsSet());
    EXPECT_TRUE(dialog.texts.empty());
}

// A program whose host has no dialog for the error fails loudly instead of going on unasked (the
// probe answers "continue" itself).
TEST_F(ErrorMessageTest, WithoutADialogInTheHostTheErrorIsAnInternalError) {
    try {
        ErrorMessage::ShowError(u"Error #5: x", 1, fileNr, 0, 1, u"x");
        ADD_FAILURE() << "no internal error";
    } catch (const InternalFault& error) {
        EXPECT_FALSE(error.Source().empty());
    }
    // The error is recorded before the fault is thrown, and with the text as passed in, without
    // the lines composed around it.
    ASSERT_FALSE(AnalysisState().Errors.empty());
    EXPECT_EQ(AnalysisState().Errors.back().Text, u"Error #5: x");
}

}  // namespace
}  // namespace codrovan::testing
