/*
 * Asking for the current report output with none installed must throw InternalFault naming its
 * source; the previous output is put back for later tests.
 */
#include <gtest/gtest.h>

#include "platform/InternalFault.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {
namespace {

TEST(ReportSink, WritingWithNoReportOutputInstalledIsAnInternalError) {
    ReportSink* previous = ReportSink::Install(nullptr);
    try {
        ReportSink::Current();
        ADD_FAILURE() << "no error";
    } catch (const InternalFault& e) {
        EXPECT_FALSE(e.Source().empty());
    }
    ReportSink::Install(previous);
}

}  // namespace
}  // namespace codrovan
