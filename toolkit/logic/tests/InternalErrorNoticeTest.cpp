#include <gtest/gtest.h>

#include "toolkit/logic/InternalErrorNotice.h"

namespace codrovan {
namespace {

// The first error of a place queues one box; more of the same burst join it; a place shown once
// is never shown again.
TEST(InternalErrorNotice, ShowsEachPlaceOnceInOneBoxPerBurst) {
    InternalErrorNotice notice;
    EXPECT_TRUE(notice.Add({"CodeFlowReview.ConstantConditions", "bad index"}));
    EXPECT_FALSE(notice.Add({"Namewarden.RunSubPass", "gauge failed"}));
    EXPECT_FALSE(notice.Add({"CodeFlowReview.ConstantConditions", "bad index again"}));
    EXPECT_EQ(notice.TakeText(),
              u"The program met internal errors:\r\n"
              u"Internal error in CodeFlowReview.ConstantConditions: bad index\r\n"
              u"Internal error in Namewarden.RunSubPass: gauge failed\r\n\r\n"
              u"What it shows may be incomplete.");
    EXPECT_EQ(notice.TakeText(), u"");
    EXPECT_FALSE(notice.Add({"Namewarden.RunSubPass", "gauge failed"}));
    EXPECT_TRUE(notice.Add({"LibInfo.WalkType", "walk failed"}));
    EXPECT_EQ(notice.TakeText(),
              u"The program met an internal error:\r\n"
              u"Internal error in LibInfo.WalkType: walk failed\r\n\r\n"
              u"What it shows may be incomplete.");
}

}  // namespace
}  // namespace codrovan
