// A window's command ends at its error and the program goes on: the program's own errors show in
// a message box with their number, out of memory as error 7, and a fault of the program is an
// internal error of the command's place, never a box with the exception's own text.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/VBError.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/CommandGuard.h"

namespace codrovan {
namespace {

TEST(CommandGuard, ShowsTheProgramsErrorsAndRecordsItsFaults) {
    struct Case {
        std::function<void()> command;
        std::u16string shown;  // empty: no box
        std::string recorded;  // empty: no internal error
    };
    const std::vector<Case> cases = {
        {[] { throw VBError(53, "Test.Open", "File not found"); }, u"Error 53: File not found", ""},
        {[] { throw std::bad_alloc(); }, u"Error 7: Out of memory", ""},
        {[] { throw std::out_of_range("basic_string::_M_create"); }, u"", "basic_string::_M_create"},
        {[] { throw 42; }, u"", "unknown exception"},
        {[] { throw InternalFault("Test.Service", "not wired"); }, u"", "Test.Service: not wired"},
        {[] {}, u"", ""},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        std::vector<Prompt> expected;
        if (!c.shown.empty()) {
            prompts.Answer(MsgBoxResult::vbOK);
            expected.push_back(
                Prompt::Message(u"", c.shown, MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly));
        }
        const int before = InternalError::Count();
        RunCommand(c.command, "Test.Command");
        prompts.ExpectPrompts(expected);
        const std::vector<InternalError::Entry> recorded = InternalError::Recorded(before);
        if (c.recorded.empty()) {
            EXPECT_TRUE(recorded.empty()) << recorded.front().Text;
        } else {
            ASSERT_EQ(recorded.size(), 1u);
            EXPECT_EQ(recorded[0].Where, "Test.Command");
            EXPECT_EQ(recorded[0].Text, c.recorded);
        }
    }
}

}  // namespace
}  // namespace codrovan
