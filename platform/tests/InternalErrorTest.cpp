#include "platform/InternalError.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/VBError.h"

namespace codrovan {
namespace {

// Each caught failure is logged once with its place and its text: the VB number of a VBError,
// the text of any other exception.
TEST(InternalError, LogsTheCaughtFailureWithItsPlace) {
    struct Case {
        std::exception_ptr error;
        std::string expected;
    };
    const Case cases[] = {
        {std::make_exception_ptr(VBError(75, "Test.Run", "Path/File access error")),
         "Internal error in Viewer.TakeSettings: Error #75: Path/File access error\n"},
        {std::make_exception_ptr(std::bad_alloc()), "Internal error in Viewer.TakeSettings: Error #7: Out of memory\n"},
        {std::make_exception_ptr(std::logic_error("broken")), "Internal error in Viewer.TakeSettings: broken\n"},
        {std::make_exception_ptr(42), "Internal error in Viewer.TakeSettings: unknown exception\n"},
    };
    for (const Case& c : cases) {
        const int before = InternalError::Count();
        ::testing::internal::CaptureStderr();
        try {
            std::rethrow_exception(c.error);
        } catch (...) {
            InternalError::LogCurrent("Viewer.TakeSettings");
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        EXPECT_EQ(InternalError::Count(), before + 1);
    }
}

}  // namespace
}  // namespace codrovan
