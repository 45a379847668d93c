/*
 * Answers the report layer's questions about footer, subtitle, fonts and margins from the stored
 * options, the analysed projects and the print setup, and keeps one pointer to the host in charge.
 * Install ties that pointer, the report folder, the CStdOut facade and the creator of paper
 * devices together, and returns the previous host so that a scope can put it back. CountUse stands
 * apart from this and works on the settings store.
 */
#include "reports/ReportHost.h"

#include <cmath>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "devices/paper/PaperDevice.h"
#include "phase1/input/ProjFile.h"
#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "reports/Report.h"
#include "startup/StoredSettings.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/printing/PageSetup.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

constexpr float kDefaultFontSize = 10;

// Not owned. Null before the first Install and again after Install(nullptr).
ReportHost* installed = nullptr;

}  // namespace

void ReportHost::RequireEndText(int16_t ReportStyle, std::u16string& EndText) {
    DazavazMainModule::TitleFacts facts;
    facts.ProgramVersion = std::u16string(ProgramInfo::kVersion);
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(facts.ProjectName, titleUsed, facts.ProjectVersion);
    EndText =
        DazavazMainModule::ExpandTitleTemplate(OptionsModule::Options().Footer, ReportStyle, false, facts);
}

void ReportHost::RequireReportSubtitle(std::u16string& SubTitle) {
    bool titleUsed = false;
    std::u16string version;
    ProjFile::GetDazavazTitle(SubTitle, titleUsed, version);
}

void ReportHost::RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                                 float& FontDefaultSize) {
    // Fixed-width text and code in Courier New's stand-in, other text in Arial's.
    Fontname = FontUse == 0 ? u"Liberation Sans" : u"Liberation Mono";
    FontCharset = 0;
    FontDefaultSize = kDefaultFontSize;
}

void ReportHost::RequirePageMargins(int32_t& TopTwips, int32_t& BottomTwips, int32_t& LeftTwips,
                                    int32_t& RightTwips) {
    // The margins the print setup stores, read afresh for each report.
    const PageSetup setup;
    // nearbyint rounds a half to the even neighbour in the default rounding mode: 566.5 gives 566,
    // 567.5 gives 568.
    TopTwips = static_cast<int32_t>(std::nearbyint(setup.MarginTop));
    BottomTwips = static_cast<int32_t>(std::nearbyint(setup.MarginBottom));
    LeftTwips = static_cast<int32_t>(std::nearbyint(setup.MarginLeft));
    RightTwips = static_cast<int32_t>(std::nearbyint(setup.MarginRight));
}

void ReportHost::RunViewer(std::u16string_view Filename, ReportFileType Filetype) {
    Viewer::OpenReport(Filename, Filetype);
}

ReportHost* ReportHost::Install(ReportHost* host) {
    ReportHost* const replaced = installed;
    installed = host;
    // Without a host this branch sets neither the report folder nor the device creator.
    if (!host) {
        StdOutModule::InitStdOut(nullptr);
        return replaced;
    }
    Report::InstallReportDirectory();
    // Static, because InitStdOut receives its address and the creator below reads it after Install
    // has returned. A later Install assigns a new value to the same object, so the address stays
    // valid.
    static CStdOut stdOut;
    stdOut = CStdOut(host);
    StdOutModule::InitStdOut(&stdOut);
    // Printed and PDF reports are laid out in pages.
    StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, [] {
        auto device = std::make_shared<PaperDevice>();
        // Read when a device is created, not when the host is installed.
        device->SetTOCMinPages(stdOut.GetTOCMinPages());
        return device;
    });
    return replaced;
}

ReportHost& ReportHost::Installed() {
    if (!installed) throw InternalFault("ReportHost.Installed", "No host of the reports is installed");
    return *installed;
}

void ReportHost::CountUse(UsageCounter counter) {
    StoredUsageCounters usage(SettingsStore::Instance());
    usage.Load();
    usage.Add(counter, 1);
}

}  // namespace codrovan
