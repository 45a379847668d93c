#include "vbruntime/ReportSink.h"

#include "platform/InternalFault.h"

namespace codrovan {
namespace {
ReportSink*& Slot() {
    static ReportSink* installed = nullptr;
    return installed;
}
}  // namespace

ReportSink& ReportSink::Current() {
    ReportSink* sink = Slot();
    // A report written with no facade installed would vanish without a trace.
    if (!sink) throw InternalFault("ReportSink.Current", "no report output installed");
    return *sink;
}

ReportSink* ReportSink::Install(ReportSink* sink) {
    ReportSink* previous = Slot();
    Slot() = sink;
    return previous;
}

}  // namespace codrovan
