#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/InternalError.h"
#include "platform/InternalFault.h"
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
        {std::make_exception_ptr(std::bad_alloc()),
         "Internal error in Viewer.TakeSettings: Error #7: Out of memory\n"},
        {std::make_exception_ptr(std::logic_error("broken")),
         "Internal error in Viewer.TakeSettings: broken\n"},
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

namespace codrovan {
namespace {

// The one translation of the exception being handled: a VBError keeps its number and text, out of
// memory is 7, anything else is internal error 51, whose text the record keeps but the user's
// message does not.
TEST(InternalError, TranslatesTheCaughtException) {
    struct Case {
        std::exception_ptr error;
        int number;
        std::string description;
        std::string text;
        bool internal;
        bool outOfMemory;
    };
    const Case cases[] = {
        {std::make_exception_ptr(VBError(53, "Test.Run", "File not found")), 53, "File not found",
         "Error #53: File not found", false, false},
        {std::make_exception_ptr(std::bad_alloc()), 7, "Out of memory", "Error #7: Out of memory", false,
         true},
        {std::make_exception_ptr(std::out_of_range("vector::_M_range_check")), 51, "Internal error",
         "vector::_M_range_check", true, false},
        {std::make_exception_ptr(42), 51, "Internal error", "unknown exception", true, false},
        // The program's own fault (a service nobody wired) is no VB error, whatever it describes.
        {std::make_exception_ptr(InternalFault("Host.TheHost", "the program bound no host")), 51,
         "Internal error", "Host.TheHost: the program bound no host", true, false},
    };
    for (const Case& c : cases) {
        try {
            std::rethrow_exception(c.error);
        } catch (...) {
            const InternalError::Caught caught = InternalError::Translate();
            EXPECT_EQ(caught.Number, c.number);
            EXPECT_EQ(caught.Description, c.description);
            EXPECT_EQ(caught.Text, c.text);
            EXPECT_EQ(caught.Internal, c.internal);
            EXPECT_EQ(caught.OutOfMemory, c.outOfMemory);
        }
    }
}

// A handler that goes on counts a VBError as passed over, records anything else with its place
// (listed, and handed to the window's handler once each), and lets out of memory through; the
// handler variant for events records out of memory instead of throwing.
TEST(InternalError, PassOverRecordsFaultsAndLetsOutOfMemoryThrough) {
    std::vector<InternalError::Entry> shown;
    InternalError::SetShowHandler([&shown](const InternalError::Entry& entry) { shown.push_back(entry); });
    const int recorded = InternalError::Count();
    const int passed = InternalError::PassedOverCount();
    ::testing::internal::CaptureStderr();
    try {
        throw VBError(75, "Test.Run", "Path/File access error");
    } catch (...) {
        InternalError::PassOver("Test.VB");
    }
    try {
        throw std::logic_error("a bug");
    } catch (...) {
        InternalError::PassOver("Test.Bug");
    }
    try {
        throw InternalFault("Test.Service", "not wired");
    } catch (...) {
        InternalError::PassOver("Test.Fault");
    }
    bool rethrown = false;
    try {
        try {
            throw std::bad_alloc();
        } catch (...) {
            InternalError::PassOver("Test.Memory");
        }
    } catch (const std::bad_alloc&) {
        rethrown = true;
    }
    try {
        throw std::bad_alloc();
    } catch (...) {
        InternalError::PassOverInHandler("Test.Paint");
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    InternalError::SetShowHandler(nullptr);
    EXPECT_TRUE(rethrown);
    EXPECT_EQ(InternalError::PassedOverCount(), passed + 1);
    const std::vector<InternalError::Entry> entries = InternalError::Recorded(recorded);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Where, "Test.Bug");
    EXPECT_EQ(entries[0].Text, "a bug");
    EXPECT_EQ(entries[1].Where, "Test.Fault");
    EXPECT_EQ(entries[1].Text, "Test.Service: not wired");
    EXPECT_EQ(entries[2].Where, "Test.Paint");
    EXPECT_EQ(entries[2].Text, "Error #7: Out of memory");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].Where, "Test.Paint");
    EXPECT_EQ(logged,
              "Internal error in Test.Bug: a bug\nInternal error in Test.Fault: Test.Service: not wired\n"
              "Internal error in Test.Paint: Error #7: Out of memory\n");
}

}  // namespace
}  // namespace codrovan
