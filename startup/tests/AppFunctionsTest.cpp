/*
 * Checks how version numbers become text, and that the program's own version text agrees with the
 * constants in ProgramInfo.
 */
#include <gtest/gtest.h>

#include "startup/AppFunctions.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

TEST(AppFunctions, VersionText) {
    struct Case {
        // The revision shows exactly two digits: 5 becomes "05" and 123 keeps its last two, "23".
        // Without the revision flag that part and its dot are left out.
        int major, minor, revision;
        bool withRevision;
        std::u16string expected;
    } cases[] = {
        {10, 3, 5, true, u"v10.3.05"}, {10, 3, 5, false, u"v10.3"},  {2, 0, 0, true, u"v2.0.00"},
        {4, 2, 123, true, u"v4.2.23"}, {4, 2, 40, true, u"v4.2.40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppFunctions::GetVersionText(c.major, c.minor, c.revision, c.withRevision), c.expected);
    // The program's own numbers are those its version text shows everywhere else.
    EXPECT_EQ(AppFunctions::GetVersionText(true), u"v" + std::u16string(ProgramInfo::kVersion));
    EXPECT_EQ(u"Codrovan " + AppFunctions::GetVersionText(true), ProgramInfo::kTitleWithVersion);
}

}  // namespace
}  // namespace codrovan
