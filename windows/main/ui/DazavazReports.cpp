// The main window's Report menu commands that check or ask before they write, the report device
// requests' marks, the problem reports popup and the report configuration dialog.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <optional>

#include "devices/formats/ui/ReportOptions.h"
#include "passes/deadcode/ExecutedBy.h"
#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/InternalFault.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "reports/ReportPages.h"
#include "reports/calltrees/ReportCallTrees.h"
#include "tables/Tables.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/Resources.h"
#include "vbruntime/ProgramInfo.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/DazavazReportHost.h"
#include "windows/problemlist/ProbView.h"
#include "windows/trees/ui/DazavazTreePane.h"
#include "windows/trees/ui/NeedSelection.h"

namespace codrovan {
namespace {

// The buttons default to a lone OK, so a caller that only informs can drop the result. ReportNeed
// passes vbYesNo and compares the answer.
MsgBoxResult Box(std::u16string_view text, MsgBoxIcon icon, MsgBoxButtons buttons = MsgBoxButtons::vbOKOnly) {
    return TheHost().Prompts().MsgBox(std::u16string(text), buttons, icon,
                                      std::u16string(ProgramInfo::kTitle));
}

}  // namespace

void Dazavaz::ShowReportDevice(int32_t item, int32_t bitmap) {
    // setChecked emits toggled for each action whose state changes. The flag stays set for the
    // whole update, so code that reads it can tell these changes from a user's choice.
    updatingReportMarks_ = true;
    // Exactly the action numbered item ends up checked: item 3 checks mOutputSwitch3 and clears
    // the others. An item outside 0 to 9 clears them all, and missing or uncheckable actions are
    // skipped.
    for (int32_t i = 0; i < 10; ++i)
        if (QAction* a = Action(QStringLiteral("mOutputSwitch%1").arg(i)); a && a->isCheckable())
            a->setChecked(i == item);
    reportDeviceBitmap_ = bitmap;
    if (HoverButton* button = ToolbarButton(DazavazState::Button::hbReportType))
        button->SetPicture(Resources::ToolbarBitmap(QString::number(bitmap)));
    updatingReportMarks_ = false;
}

void Dazavaz::RunReportPage(std::u16string_view key) {
    const ReportPages::ReportPage* page = ReportPages::Find(key);
    // Every page the menu names is registered by the report folders the program links.
    if (!page || !page->Run) throw InternalFault("Dazavaz.RunReportPage", "no report page " + ToUtf8(key));
    // The call tree of every procedure takes a while.
    std::optional<Hourglass> wait;
    // The optional is declared outside the condition so that the hourglass lasts until the page
    // has run, not just to the end of this statement.
    if (key == u"CallTreeAll") wait.emplace();
    // A page may bring its own menu variant, which then takes precedence. Run must be set even so,
    // because the check above throws without it.
    if (page->RunFromMenu)
        page->RunFromMenu();
    else
        page->Run();
}

void Dazavaz::ReportModuleCallTree() {
    // Module numbers count from 1, so with 5 modules 1 to 5 pass while 0 and 6 only beep.
    if (CurModule() <= 0 || CurModule() > VBModules().Count()) {
        Beep ? Beep() : QApplication::beep();
        return;
    }
    Hourglass wait;
    ReportCallTrees::ReportModuleCallTree(VBModules()[CurModule()].LogModule);
}

void Dazavaz::ReportProcCallTree() {
    if (CurProc() <= 0) {
        Beep ? Beep() : QApplication::beep();
        return;
    }
    Hourglass wait;
    ReportCallTrees::ReportProcCallTree(CurProc());
}

void Dazavaz::ReportNeed() {
    // The count is tested first, so smaller programs get no question. Any answer other than Yes
    // leaves without a report.
    if (Procs().Count() >= DazavazMenus::kNeedReportAskFrom &&
        Box(DazavazMenus::kNeedReportSlow, MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo) !=
            MsgBoxResult::vbYes)
        return;
    // One dialog for the program, kept hidden by the main window between reports.
    auto* dialog =
        Widget()->findChild<NeedSelection*>(QStringLiteral("NeedSelection"), Qt::FindDirectChildrenOnly);
    // Widget() is the parent, which lets the search among direct children find the same dialog on
    // the next call.
    if (!dialog) dialog = new NeedSelection(Widget());
    dialog->Display(tree_->GetImageList());
}

void Dazavaz::ReportExecutedBy() {
    // The range is tested before Procs() is indexed. A number outside it counts as no declarations
    // section and still goes to ExecutedByRefusal.
    const bool declarations =
        CurProc() > 0 && CurProc() <= Procs().Count() && Procs()[CurProc()].IsDeclarations;
    // An empty result means the analysis may run. Otherwise it holds the text to show, and nothing
    // is analyzed.
    if (const auto refusal =
            DazavazMenus::ExecutedByRefusal(AnalysisState().AnalysisPhase, CurProc(), declarations)) {
        Box(*refusal, MsgBoxIcon::vbExclamation);
        return;
    }
    ExecutedBy executedBy;
    // Analyze must come first: Report takes no argument and works on the same object.
    executedBy.Analyze(CurProc());
    executedBy.Report();
}

void Dazavaz::PopupProblemReports(int32_t x, int32_t y) {
    QMenu* menu = Menu(QStringLiteral("mReportProb"));
    if (!menu || !probView_) return;
    const DazavazMenus::Point at = DazavazMenus::ProblemReportsPopupAt(x, y, probView_->y());
    // The point is kept in client coordinates; only the popup call converts it to screen
    // coordinates.
    lastProblemPopup_ = QPoint(at.X, at.Y);
    // The report menu's rules hold for the popup too.
    ApplyOpener(menu);
    menu->popup(client_->mapToGlobal(lastProblemPopup_));
}

void Dazavaz::ConfigureReports() {
    DazavazMainModule::TitleFacts facts;
    facts.ProgramVersion = std::u16string(ProgramInfo::kVersion);
    // Only an accepted edit sets the current format again, with its number unchanged.
    if (ReportOptions::Edit(
            Widget(), [] { return Report::GetReportDirectory(true); }, facts))
        SetReportFormat(reportFormat_);
}

}  // namespace codrovan
