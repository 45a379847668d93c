#pragma once
// The program's answers to the report layer (the host of the report facade), without a window:
// the end text from the report footer option expanded with the report clock, the analysed
// projects' display name as subtitle, the default report fonts, the print setup's margins, a
// finished file shown with the viewer program of its type (when the report layer asks: after
// "Save report as"), and the paper device of printed and PDF reports. The
// program and the analysis probe install the same host, so a report from the command line is the
// report a user saves; only the usage record of the user's settings is the program's own.
#include <cstdint>
#include <string>

#include "devices/formats/CStdOut.h"
#include "startup/StartupServices.h"

namespace codrovan {

class ReportHost : public CStdOutEvents {
  public:
    void RequireEndText(int16_t ReportStyle, std::u16string& EndText) override;
    void RequireReportSubtitle(std::u16string& SubTitle) override;
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize) override;
    void RequirePageMargins(int32_t& TopTwips, int32_t& BottomTwips, int32_t& LeftTwips,
                            int32_t& RightTwips) override;
    void RunViewer(std::u16string_view Filename, ReportFileType Filetype) override;

    // Makes a host the one of the report facade (StdOutModule::InitStdOut) and the report folder
    // the one where the file device numbers its files. Each program's root chooses its host (this
    // windowless one, the command line's, the main window's while it is there, which also answers
    // the device requests); it must outlive its installation. nullptr leaves the facade without a
    // host. Returns the host it replaces.
    static ReportHost* Install(ReportHost* host);
    // The host installed last; a report that asks for it while none is installed is an internal
    // fault of the program.
    static ReportHost& Installed();

    // Counts one use of a report in the usage record of the user's settings ("General" / "UD"),
    // as the program's menus count them.
    virtual void CountUse(UsageCounter counter);
};

// Installs a host for the lifetime of the object and installs the one it replaced after it.
class ScopedReportHost {
  public:
    explicit ScopedReportHost(ReportHost& host) : replaced_(ReportHost::Install(&host)) {}
    ~ScopedReportHost() { ReportHost::Install(replaced_); }
    ScopedReportHost(const ScopedReportHost&) = delete;
    ScopedReportHost& operator=(const ScopedReportHost&) = delete;

  private:
    ReportHost* replaced_;
};

// The host of a run from the command line: the same reports, but a run that asks for files
// writes those files only, so the user's usage record stays as it was.
class CommandLineReportHost final : public ReportHost {
  public:
    void CountUse(UsageCounter) override {}
};

}  // namespace codrovan
