#include "reports/ReferenceReports.h"

#include "driver/AnalysisSetup.h"
#include "passes/naming/Naming.h"
#include "platform/InternalFault.h"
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
    if (!compCond) throw InternalFault("Report.ReportNameDictionary", "no analysis services installed");
    Naming naming(*compCond);
    naming.ReportDictionary();
}

void RegisterReferenceReportPages() {
    using ReportPages::Register;
    Register({12, u"Dictionary", u"Dictionary", ReportNameDictionary, [] { return true; }});
    // The site and the command line write them without the progress window; the Report menu runs
    // them in it, so that a long one can be stopped.
    const auto page = [](int32_t order, std::u16string key, std::u16string title, int32_t kind) {
        ReportPages::ReportPage row{order, std::move(key), std::move(title)};
        const auto run = [kind](bool showProgress) {
            if (kind == GaugeReports::kCrossReference)
                ReportCrossReference(showProgress);
            else
                ReportReferences(kind, showProgress);
        };
        row.Run = [run] { run(false); };
        row.RunFromMenu = [run] { run(true); };
        row.Condition = ReportPages::AnalysisComplete;
        return row;
    };
    Register(page(13, u"Xref", u"Cross-reference report", GaugeReports::kCrossReference));
    Register(page(14, u"XrefProc", u"Procedure references report", GaugeReports::kProcedureReferences));
    Register(page(15, u"XrefVar", u"Variable references report", GaugeReports::kVariableReferences));
    Register(page(16, u"XrefConst", u"Constant references report", GaugeReports::kConstantReferences));
}

}  // namespace codrovan::Report
