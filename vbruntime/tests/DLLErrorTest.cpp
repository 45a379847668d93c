/*
 * Checks that the last system error is read from errno, and that its message box appears with the
 * number, the system's text and the caller's line.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/DLLError.h"

namespace codrovan {
namespace {

TEST(DLLErrorTest, LastErrorIsErrnoWithItsText) {
    errno = ENOENT;
    EXPECT_EQ(DLLError::LastDllError(), ENOENT);
    EXPECT_EQ(DLLError::LastDllErrorText(), u"No such file or directory");
    errno = 0;
    EXPECT_EQ(DLLError::LastDllErrorText(), u"");
}

TEST(DLLErrorTest, ShowLastDllErrorWarnsOnlyWithAnError) {
    ScriptedPrompts prompts;
    // One answer is scripted for two calls, because the call made with errno at 0 must show
    // nothing. The second shows EACCES, number 13 on Linux.
    prompts.Answer(MsgBoxResult::vbOK);
    errno = 0;
    DLLError::ShowLastDllError(u"Failed to start print job");
    errno = EACCES;
    DLLError::ShowLastDllError(u"Failed to start print job");
    errno = 0;
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Error #13: Permission denied\r\nFailed to start print job",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

}  // namespace
}  // namespace codrovan
