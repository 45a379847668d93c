// The report section of a project web site: the analyzer's standard reports, each a page of the
// site, under group headings that the Reports page lists. The reports themselves are the rows of
// the one report table; this file decides their order, groups, conditions and progress.
#include <array>
#include <exception>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "passes/problems/Problems.h"
#include "phase1/input/ChooseFiles.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "toolkit/logic/GaugeFormLogic.h"

namespace codrovan {
namespace {

constexpr int32_t kLastPage = 61;
constexpr int32_t kFirstMemberPage = 27, kLastMemberPage = 43;

// The report table's pages by their place in the series.
std::array<const ReportPages::ReportPage*, kLastPage + 1> PagesByOrder() {
    std::array<const ReportPages::ReportPage*, kLastPage + 1> pages{};
    for (const ReportPages::ReportPage& page : ReportPages::Pages())
        if (page.Order >= 1 && page.Order <= kLastPage && page.Run)
            pages[static_cast<size_t>(page.Order)] = &page;
    return pages;
}

bool EveryProjectVB6() {
    if (Projs().Count() == 0) return false;
    for (const ProjRecord& proj : Projs())
        if (proj.VBVersion != VBVersionCode::VB6) return false;
    return true;
}

// Switches the open-in-viewer flag off while the pages are written, and back however the series
// ends: each page ends a report, and a viewer opened there would take the device off the site.
class ViewFlagOff {
  public:
    ViewFlagOff() : saved_(StdOutModule::ViewAfterReport()) { StdOutModule::SetViewAfterReport(false); }
    ~ViewFlagOff() { StdOutModule::SetViewAfterReport(saved_); }
    ViewFlagOff(const ViewFlagOff&) = delete;
    ViewFlagOff& operator=(const ViewFlagOff&) = delete;

  private:
    bool saved_;
};

}  // namespace

void Tomesmith::BeginReportPage(const std::u16string& key, const std::u16string& title) {
    ReportList.emplace_back(key, title);
    StdOutModule::BeginDocument(key);
}

void Tomesmith::AddReportGroup(const std::u16string& title) {
    ReportList.emplace_back(std::u16string(), title);
}

bool Tomesmith::ReportStep(int32_t amount, bool doEvents) {
    if (gauge_) {
        // Setting the value again lets the window's pending events run.
        if (doEvents) gauge_->Value(gauge_->Value());
        if (amount != 0) gauge_->Add(amount);
        stopped_ = stopped_ || gauge_->StopNow;
    }
    return stopped_;
}

void Tomesmith::RunReportPage(const std::u16string& key, const std::u16string& title,
                              const std::function<void()>& report) {
    BeginReportPage(key, title);
    try {
        report();
    } catch (const std::exception&) {
        // One report's fault costs its own page, not the site: the page says what went wrong and
        // the series goes on. Out of memory ends the series; a fault of the program is recorded.
        InternalError::RethrowOutOfMemory();
        const std::u16string description =
            FromUtf8(InternalError::TranslateAndLog("Tomesmith.RunReportPage").Description);
        if (!StdOutModule::ReportFileOpen()) StdOutModule::StartReport(0, true);
        StdOutModule::PrintLine(u"Error: this report could not be written. " + description);
        StdOutModule::EndReport(false);
    }
}

bool Tomesmith::WriteReportPage(const ReportPages::ReportPage* page, bool doEvents) {
    if (!page || (page->Condition && !page->Condition())) return false;
    // The caption of the type menu names the kinds this analysis holds.
    const std::u16string title = page->Key == u"Structs" ? StructMod::GetMenuCaption(false) : page->Title;
    std::function<void()> report = page->Run;
    // The problem pages cover the files chosen in the wizard.
    if (files_ && (page->Key == u"ProblemsByLocation" || page->Key == u"ProblemsByDescription")) {
        const bool byLocation = page->Key == u"ProblemsByLocation";
        report = [this, byLocation] { Problems::Current().ReportProblems(byLocation, *files_, u""); };
    }
    RunReportPage(page->Key, title, report);
    if (doEvents) ReportStep(0, true);
    return true;
}

void Tomesmith::WriteReports() {
    ReportList.clear();
    if (!options_.CreateReports || ReportStep(0, false)) return;
    const ViewFlagOff viewOff;
    // A page still open before the series is finished without ending the document; with none
    // open there is nothing to finish, and ending a report then would end an archive.
    if (StdOutModule::ReportFileOpen()) StdOutModule::EndReport(false);
    if (gauge_) {
        gauge_->Max(55);
        gauge_->Value(0);
        gauge_->Caption(u"Creating reports...");
    }
    const auto pages = PagesByOrder();
    auto write = [&](int32_t order, bool doEvents) {
        return WriteReportPage(pages[static_cast<size_t>(order)], doEvents);
    };
    const bool complete = ReportPages::AnalysisComplete();
    // A page followed by the usual step: events, one more on the bar, the stop test.
    auto page = [&](int32_t order) {
        write(order, false);
        return ReportStep(1, true);
    };
    // A page whose step lets events run only when it was written.
    auto quietPage = [&](int32_t order) {
        write(order, true);
        return ReportStep(1, false);
    };

    AddReportGroup(u"Lists");
    for (int32_t order = 1; order <= 12; ++order)
        if ((order == 4 || order == 6) ? quietPage(order) : page(order)) return;

    if (complete) {
        AddReportGroup(u"Reference reports");
        for (int32_t order = 13; order <= 22; ++order)
            if (page(order)) return;
    } else if (ReportStep(6, false)) {
        return;
    }

    AddReportGroup(u"Module interface");
    for (int32_t order = 23; order <= 25; ++order)
        if (page(order)) return;
    AddReportGroup(u"Interfaces");
    if (page(26)) return;

    // One step per member type, written or not.
    AddReportGroup(u"Module members");
    for (int32_t order = kFirstMemberPage; order <= kLastMemberPage; ++order) {
        write(order, true);
        if (ReportStep(1, false)) return;
    }

    AddReportGroup(u"Compiler directives and libraries");
    if (page(44) || page(45)) return;

    // One analysis of the literals serves both pages of the group.
    AddReportGroup(u"String literals");
    if (const ReportPages::PageGroup* literals = ReportPages::FindGroup(u"StringLiterals")) {
        (*literals)([&](std::u16string_view key, const std::function<void()>& report) {
            const ReportPages::ReportPage* row = ReportPages::Find(key);
            RunReportPage(std::u16string(key), row ? row->Title : std::u16string(key), report);
        });
    } else {
        write(46, false);
        write(47, false);
    }
    if (ReportStep(1, true)) return;

    if (Ctrls().Count() > 0) {
        AddReportGroup(u"Forms and controls");
        write(48, false);
        if (ReportStep(1, true)) return;
        for (int32_t order = 49; order <= 51; ++order)
            if (page(order)) return;
    } else if (ReportStep(4, false)) {
        return;
    }

    if (complete) {
        AddReportGroup(u"Problem reports");
        for (int32_t order = 52; order <= 56; ++order)
            if (page(order)) return;
    } else if (ReportStep(4, false)) {
        return;
    }

    AddReportGroup(u"Summaries");
    if (quietPage(57) || page(58) || !complete) return;

    const bool vb6 = EveryProjectVB6();
    AddReportGroup(vb6 ? u"Metrics and compatibility" : u"Metrics");
    if (vb6) write(59, false);
    if (ReportStep(1, true) || page(60)) return;
    write(61, false);
    ReportStep(1, true);
}

}  // namespace codrovan
