#include <gtest/gtest.h>

#include "platform/VBError.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {
namespace {

TEST(ReportSink, WritingWithNoReportOutputInstalledIsAnInternalError) {
    ReportSink* previous = ReportSink::Install(nullptr);
    try {
        ReportSink::Current();
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 51);
    }
    ReportSink::Install(previous);
}

}  // namespace
}  // namespace codrovan
