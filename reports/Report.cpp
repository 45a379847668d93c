#include "reports/Report.h"

#include <utility>

#include "analysis/input/ChooseFiles.h"
#include "analysis/phase1/AnalysisState.h"
#include "database/FileModule.h"
#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "problems/store/Problems.h"

namespace codrovan::Report {
namespace {

constexpr char16_t kTitle[] = u"Problem report";

ProblemReportOptionsDialog& OptionsDialog() {
    static ProblemReportOptionsDialog dialog;
    return dialog;
}

}  // namespace

ProblemReportOptionsDialog SetProblemReportOptions(ProblemReportOptionsDialog dialog) {
    return std::exchange(OptionsDialog(), std::move(dialog));
}

void ProblemReport(int32_t fileNr) {
    if (!AnalysisState().AnalysisCompleted) {
        UserPrompts::Current().MsgBox(u"Analysis not completed.", MsgBoxButtons::vbOKOnly,
                                      MsgBoxIcon::vbExclamation, kTitle);
        return;
    }
    Problems& problems = Problems::Current();
    if (problems.VisibleCount() == 0) {
        UserPrompts::Current().MsgBox(u"No problems to report.", MsgBoxButtons::vbOKOnly,
                                      MsgBoxIcon::vbInformation, kTitle);
        return;
    }
    if (fileNr == 0) {
        if (!OptionsDialog())
            throw VBError(51, "Report.ProblemReport",
                          "Internal error: no problem report options dialog installed");
        OptionsDialog()();
        return;
    }
    ChooseFiles oneFile;
    oneFile.OnAddFile = [fileNr](int32_t candidate, bool& cancel) { cancel = candidate != fileNr; };
    oneFile.Populate(true);
    problems.ReportProblems(false, oneFile, FileModule::GetDisplayName(fileNr));
}

}  // namespace codrovan::Report
