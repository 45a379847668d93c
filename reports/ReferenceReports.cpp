#include "reports/ReferenceReports.h"

#include "driver/AnalysisSetup.h"
#include "passes/naming/Naming.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "reports/references/GaugeReports.h"

namespace codrovan::Report {

void ReportCrossReference(bool showProgress) {
    GaugeReports reports;
    reports.Report(GaugeReports::kCrossReference, !showProgress);
}

void ReportReferences(int32_t reportKind, bool showProgress) {
    GaugeReports reports;
    reports.Report(reportKind, !showProgress);
}

void ReportNameDictionary() {
    CompCond* compCond = CurrentCompCond();
    if (!compCond)
        throw VBError(51, "Report.ReportNameDictionary", "Internal error: no analysis services installed");
    Naming naming(*compCond);
    naming.ReportDictionary();
}

void RegisterReferenceReportPages() {
    using ReportPages::Register;
    Register({12, u"Dictionary", u"Dictionary", ReportNameDictionary, [] { return true; }});
    // The site writes them without the progress window, as the command line does.
    Register({13, u"Xref", u"Cross-reference report", [] { ReportCrossReference(false); },
              ReportPages::AnalysisComplete});
    Register({14, u"XrefProc", u"Procedure references report", [] { ReportReferences(0, false); },
              ReportPages::AnalysisComplete});
    Register({15, u"XrefVar", u"Variable references report", [] { ReportReferences(1, false); },
              ReportPages::AnalysisComplete});
    Register({16, u"XrefConst", u"Constant references report", [] { ReportReferences(2, false); },
              ReportPages::AnalysisComplete});
}

}  // namespace codrovan::Report
