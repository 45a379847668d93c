/*
 * Writes the reports on where procedures, identifiers and structures are used to StdOutModule,
 * stepping a progress gauge as it goes. Report stores the kind and sets up the gauge; Gauge_Start,
 * called directly or through the gauge's OnStart, builds the target index and branches to one of
 * two report writers. Both writers mark dead elements in colour and poll gauge_->StopNow to end
 * early. They rely on gauge_ and, unless the full walk is on, on index_, so they must be entered
 * through Gauge_Start.
 */
#include "reports/references/GaugeReports.h"

#include "devices/formats/StdOutModule.h"
#include "passes/deadcode/DeadCode.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/IdentInfos.h"
#include "tables/IdentMod.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modVBModule.h"
#include "toolkit/logic/GaugeForms.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

constexpr int32_t kDeadColour = 128;  // dark red

// Reads the analysis state at the moment of the call, so DeadnessText gets the present phase and
// running flag, not values kept from the start of the report.
DeadCode::AnalysisProgress Progress() {
    return {AnalysisState().AnalysisPhase, AnalysisState().AnalysisRunning};
}

std::u16string LineText(int32_t line) {
    return U16(std::to_string(line));
}

}  // namespace

// Two-letter codes keep the order in the kind's name: WriteRead gives WR, ReadWrite gives RW. Both
// by-reference kinds count as WR, even the one whose write is only possible. A kind without a case
// of its own, or a number outside the enum, falls to R.
std::u16string GaugeReports::AccessLetter(int32_t referenceKind) {
    switch (static_cast<ReferenceKind>(referenceKind)) {
        case ReferenceKind::Write:
        case ReferenceKind::ReturnValue:
            return u"W";
        case ReferenceKind::WriteRead:
        case ReferenceKind::PassByRefWrittenTo:
        case ReferenceKind::PassByRefPossibleWrite:
            return u"WR";
        case ReferenceKind::ReadWrite:
            return u"RW";
        case ReferenceKind::Instantiate:
            return u"I";
        case ReferenceKind::Clear:
            return u"C";
        case ReferenceKind::Allocate:
            return u"A";
        case ReferenceKind::Use:
            return u"U";
        default:
            return u"R";
    }
}

// The three references reports advance by module, the cross-reference by table entry. With 10
// procedures, 20 identifiers and 5 structures the latter gets 10 + 40 + 5 = 55. An unknown kind
// gets 1, not 0.
int32_t GaugeReports::AmountOfWork(int32_t reportKind) {
    if (reportKind >= 0 && reportKind <= 2) return LogModules().Count();
    if (reportKind == kCrossReference) return Procs().Count() + 2 * Idents().Count() + Structs().Count();
    return 1;
}

// The kind must be stored before either branch, since Gauge_Start takes no argument and reads
// reportKind_.
void GaugeReports::Report(int32_t reportKind, bool noProgressWindow) {
    reportKind_ = reportKind;
    const int32_t work = AmountOfWork(reportKind);
    if (noProgressWindow) {
        // Loaded but never shown: nothing can ask it to stop.
        gauge_ = std::make_shared<GaugeFormLogic>();
        // The maximum has to be in place first: Gauge_Start runs the whole report before it
        // returns and adds to the gauge on the way.
        gauge_->Max(work);
        Gauge_Start();
    } else {
        gauge_ = GaugeForms::NewGaugeForm();
        // Set before Init, so that the handler is there when the window starts the work. It
        // captures this, so the GaugeReports object must outlive a start of the window.
        gauge_->OnStart = [this] { Gauge_Start(); };
        gauge_->Init(work, 0);
    }
}

void GaugeReports::Gauge_Start() {
    // Without an earlier Report there is no gauge yet. This leaves one for Gauge() to return,
    // although the kind, still -1, ends the call at the next check.
    if (!gauge_) gauge_ = std::make_shared<GaugeFormLogic>();
    // A kind outside 0 to 3 ends here, before an index is built or a report is opened.
    if (reportKind_ < 0 || reportKind_ > kCrossReference) return;
    // One index serves every element of the report: the referrers of an element are its slice.
    if (!fullWalk_) index_.emplace(std::initializer_list<int32_t>{1, 3, 5});
    if (reportKind_ == kCrossReference)
        CrossReferenceReport();
    else
        ReferencesReport();
}

// Two routes to the same answer at different cost. The full walk tests the whole table per call
// and adds its length to visited_: 200 elements against 5000 entries make 1,000,000. The index
// adds just the length of the slice found. Nothing resets visited_, so it sums over all reports of
// the object.
std::vector<int32_t> GaugeReports::EntriesTo(int32_t targetKind, int32_t targetNr) {
    std::vector<int32_t> found;
    if (fullWalk_) {
        const XRefTable& table = XRefs();
        for (int32_t nr = 1; nr <= table.Count(); ++nr)
            if (table[nr].TargetKind == targetKind && table[nr].TargetNr == targetNr) found.push_back(nr);
        visited_ += table.Count();
        return found;
    }
    // index_ must hold a value here. Gauge_Start fills it only when the full walk is off, so
    // switching the walk off between that start and this call would dereference an empty optional.
    const std::span<const int32_t> slice = index_->EntriesTo(targetKind, targetNr);
    visited_ += static_cast<int64_t>(slice.size());
    return {slice.begin(), slice.end()};
}

// Neighbouring entries of one referrer share an italic heading. Only the previous name is
// compared, so entries from A, A, B, A print the headings A, B and A again.
void GaugeReports::PrintReferrers(int32_t targetKind, int32_t targetNr) {
    bool first = true;
    std::u16string previous;
    for (int32_t nr : EntriesTo(targetKind, targetNr)) {
        const XRefRecord& x = XRefs()[nr];
        if (targetKind == static_cast<int32_t>(TargetKind::Proc)) {
            // A procedure's calls of itself are no use of it by others.
            if (x.ProcNr == targetNr) continue;
            // Parts the referrers from the declaration line that ReferencesReport prints above
            // them. It waits for the first entry that is kept, so a procedure called only by
            // itself gets no blank line.
            if (first) StdOutModule::PrintLine();
        }
        first = false;
        // With the colon appended the name can't be empty, so the first entry differs from the
        // empty previous and gets its heading.
        const std::u16string name = XRefModule::XRefReferrerName(nr, 0) + u":";
        if (name != previous) {
            StdOutModule::Italics(true);
            StdOutModule::PrintLine(name);
            StdOutModule::Italics(false);
            previous = name;
        }
        // Printed once per entry: two references on one logical line show that line twice.
        const std::u16string line = FileModule::GetLogicalLineAt(x.FileNr, x.LineNr);
        StdOutModule::PrintLine(u"  " + std::u16string(TextView::Trim(line)));
    }
}

// A live element prints nothing. The colour is put back at once, as it is meant for this one line
// and not for those that follow.
void GaugeReports::PrintDeadLine(int32_t state) {
    if (!DeadCode::IsDead(state, false)) return;
    StdOutModule::Color(kDeadColour);
    StdOutModule::PrintLine(DeadCode::DeadnessText(state, u"", Progress()));
    StdOutModule::Color();
}

// Has to run before EndReport, so that the notice still belongs to the report.
void GaugeReports::EndStopped() {
    if (!gauge_->StopNow) return;
    StdOutModule::Italics(true);
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(u"<Report not complete>");
    StdOutModule::Italics(false);
}

void GaugeReports::ReferencesReport() {
    LogModInfos modules = InfoSupport::GetLogModInfosSorted();
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(reportKind_ == kProcedureReferences  ? u"Procedure references"
                        : reportKind_ == kVariableReferences ? u"Variable references"
                                                             : u"Constant references");
    for (int32_t m = 1; m <= modules.Count(); ++m) {
        const LogModInfo& module = modules.Item(m);
        if (reportKind_ == kProcedureReferences) {
            ProcInfos procs = module.GetProcInfos(false, u"");
            if (procs.Count() > 0) {
                StdOutModule::MainHeading(module.QualifiedName());
                procs.SortByDisplayName();
                for (int32_t p = 1; p <= procs.Count(); ++p) {
                    const ProcInfo& proc = procs.Item(p);
                    // The entry for a module's declarations is listed among its procedures but
                    // gets no section.
                    if (proc.IsDeclarations()) continue;
                    StdOutModule::SubHeading(ProcModule::GetDisplayName(proc.Nr(), false, false));
                    StdOutModule::PrintLine(proc.DeclarationLine());
                    PrintReferrers(static_cast<int32_t>(TargetKind::Proc), proc.Nr());
                    PrintDeadLine(Procs()[proc.Nr()].Dead);
                    StdOutModule::PrintLine();
                }
                StdOutModule::Ruler();
            }
        } else {
            const bool variables = reportKind_ == kVariableReferences;
            // The last two flags are opposites, so one call asks for either the variables or the
            // constants of the module.
            IdentInfos idents = module.GetIdentInfos(true, false, variables, !variables);
            if (idents.Count() > 0) {
                idents.SortByName();
                StdOutModule::MainHeading(module.QualifiedName());
                for (int32_t i = 1; i <= idents.Count(); ++i) {
                    const int32_t nr = idents.Item(i).Nr();
                    StdOutModule::SubHeading(IdentMod::GetDeclarationText(Idents()[nr], true, false));
                    PrintReferrers(static_cast<int32_t>(TargetKind::Ident), nr);
                    PrintDeadLine(Idents()[nr].LivenessState);
                    StdOutModule::PrintLine();
                }
                StdOutModule::Ruler();
            }
        }
        // The stop is looked at between modules only. The module in progress is written to its
        // end, ruler included, and the break still leads to the closing calls below.
        if (gauge_->StopNow) break;
        gauge_->Add(1);
    }
    EndStopped();
    gauge_->Quit();
    StdOutModule::EndReport(false);
}

// Writes procedures, variables, constants, then types and enums, each as a table. A stopped loop
// still reaches its TableEnd, so no table is left open when the next heading or the closing notice
// is printed.
void GaugeReports::CrossReferenceReport() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Cross-reference report");

    StdOutModule::MainHeading(u"Procedure references");
    // Access letter, name and module: 2 + 53 + 25 = 80.
    StdOutModule::TableStart({2, 53, 25});
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        // The tick comes before the skip below, so declaration entries and undeclared exports move
        // the gauge too, matching the full Procs().Count() in AmountOfWork.
        gauge_->Add(1);
        if (gauge_->StopNow) break;
        const ProcRecord& proc = Procs()[nr];
        if (proc.IsDeclarations || proc.IsUndeclaredExport) continue;
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(true, {u"", ProcModule::GetKindName(nr, false) + u" " + proc.Name,
                                        modVBModule::ModuleDisplayName(proc.FileNr, proc.VBModuleNr)});
        // Callees come from the procedure's own record and callers from GetCallers, so this
        // section doesn't use EntriesTo. Unlike PrintReferrers, it has no test that drops a
        // procedure's calls of itself.
        for (int32_t callee : proc.Callees) {
            const ProcRecord& c = Procs()[callee];
            StdOutModule::TablePrint(false, {u"C", ProcModule::GetDisplayName(callee, false, false),
                                             modVBModule::ModuleDisplayName(c.FileNr, c.VBModuleNr)});
        }
        std::vector<int32_t> callers;
        if (ProcModule::GetCallers(nr, callers) > 0)
            for (int32_t caller : callers) {
                const ProcRecord& c = Procs()[caller];
                StdOutModule::TablePrint(false, {u"B", ProcModule::GetDisplayName(caller, false, false),
                                                 modVBModule::ModuleDisplayName(c.FileNr, c.VBModuleNr)});
            }
        if (DeadCode::IsDead(proc.Dead, false)) {
            StdOutModule::Color(kDeadColour);
            StdOutModule::TablePrint(false, {u"", DeadCode::DeadnessText(proc.Dead, u"", Progress())});
            StdOutModule::Color();
        }
    }
    StdOutModule::TableEnd();
    StdOutModule::Italics(true);
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(u"C = Calls");
    StdOutModule::PrintLine(u"B = Called by");
    StdOutModule::Italics(false);
    StdOutModule::PrintLine();

    // Idents() holds variables and constants together, so it is walked twice: pass 0 takes the
    // entries with IsConst false, pass 1 the others.
    for (int pass = 0; pass < 2; ++pass) {
        const bool constants = pass == 1;
        // A stop during the variables leaves the constants out; the variables section itself is
        // always written, empty when the stop came before it.
        if (constants && gauge_->StopNow) break;
        StdOutModule::MainHeading(constants ? u"Constant references" : u"Variable references");
        // The line-number column takes its 4 from the name: 2 + 49 + 4 + 25 is again 80. The
        // alignment list below needs one value per column in the same order.
        StdOutModule::TableStart({2, 49, 4, 25});
        StdOutModule::SetColumnAlignment({0, 0, 1, 0});
        for (int32_t nr = 1; nr <= Idents().Count(); ++nr) {
            const IdentRecord& ident = Idents()[nr];
            if (ident.IsConst != constants) continue;
            gauge_->Add(1);
            // Leaves only the loop over the identifiers. The table is still ended and the legend
            // printed, and the check at the top of the next pass drops the constants.
            if (gauge_->StopNow) break;
            StdOutModule::TablePrint(false, {u""});
            StdOutModule::TablePrint(true, {u"", IdentMod::GetFullDeclaration(ident, true, false), u"",
                                            modVBModule::ModuleDisplayName(ident.FileNr, ident.VBModuleNr)});
            for (int32_t x : EntriesTo(static_cast<int32_t>(TargetKind::Ident), nr))
                StdOutModule::TablePrint(false,
                                         {AccessLetter(XRefs()[x].Kind), XRefModule::XRefReferrerName(x, 1),
                                          LineText(XRefs()[x].LineNr), XRefModule::XRefReferrerName(x, 2)});
            if (DeadCode::IsDead(ident.LivenessState, false)) {
                StdOutModule::Color(kDeadColour);
                StdOutModule::TablePrint(false,
                                         {u"", DeadCode::DeadnessText(ident.LivenessState, u"", Progress())});
                StdOutModule::Color();
            }
        }
        StdOutModule::TableEnd();
        StdOutModule::Italics(true);
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(u"R = Read by");
        // The legend explains single letters; WR and RW are read as two of them together.
        if (!constants) {
            StdOutModule::PrintLine(u"W = Written by");
            StdOutModule::PrintLine(u"I = Instantiated by");
            StdOutModule::PrintLine(u"A = Array allocated by");
            StdOutModule::PrintLine(u"C = Cleared by");
            StdOutModule::PrintLine(u"U = Used by");
        }
        StdOutModule::Italics(false);
        StdOutModule::PrintLine();
    }

    StdOutModule::MainHeading(u"Type and enum references");
    // Without an access letter its 2 go to the name: 51 + 4 + 25 = 80.
    StdOutModule::TableStart({51, 4, 25});
    StdOutModule::SetColumnAlignment({0, 1, 0});
    for (int32_t nr = 1; nr <= Structs().Count(); ++nr) {
        // Catches a stop from an earlier section before a tick is added; the second check catches
        // one seen after the tick. Either way the heading and a closed table remain.
        if (gauge_->StopNow) break;
        gauge_->Add(1);
        if (gauge_->StopNow) break;
        const StructRecord& rec = Structs()[nr];
        StdOutModule::TablePrint(true, {StructMod::GetDeclaration(nr, false), u"",
                                        modVBModule::ModuleDisplayName(rec.FileNr, rec.VBModuleNr)});
        for (int32_t x : EntriesTo(static_cast<int32_t>(TargetKind::Struct), nr))
            StdOutModule::TablePrint(false, {XRefModule::XRefReferrerName(x, 1), LineText(XRefs()[x].LineNr),
                                             XRefModule::XRefReferrerName(x, 2)});
        if (DeadCode::IsDead(rec.LivenessState, false)) {
            StdOutModule::Color(kDeadColour);
            StdOutModule::TablePrint(false, {DeadCode::DeadnessText(rec.LivenessState, u"", Progress())});
            StdOutModule::Color();
        }
        // Here the blank row follows the element, whereas the tables above put it in front.
        StdOutModule::TablePrint(false, {u""});
    }
    StdOutModule::TableEnd();
    EndStopped();
    gauge_->Quit();
    StdOutModule::EndReport(false);
}

}  // namespace codrovan
