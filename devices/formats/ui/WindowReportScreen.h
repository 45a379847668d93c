#pragma once
// The report screen of the program: a finished screen report opens in the report window, text is
// measured on that window's kind of canvas, and the pointer shows the hourglass while a report
// runs. The analyzer's root owns it and its host gives it out.
#include <memory>

#include "devices/formats/ReportScreen.h"
#include "devices/formats/ui/ImageCanvas.h"

namespace codrovan {

class XMessageForm;

class WindowReportScreen final : public ReportScreen {
  public:
    WindowReportScreen();
    ~WindowReportScreen() override;
    WindowReportScreen(const WindowReportScreen&) = delete;
    WindowReportScreen& operator=(const WindowReportScreen&) = delete;

    // Shows the document: its window again when it has one, else a new window in place of the
    // earlier report's.
    void ShowReport(const std::shared_ptr<XDisplay>& document) override;
    void CloseReportWindow() override;
    TextSurface* MeasuringSurface() override { return &surface_; }
    void ShowBusyPointer() override;
    void RestorePointer() override;

    // The window of the last screen report (null before the first).
    XMessageForm* Window() const { return window_.get(); }

  private:
    std::unique_ptr<XMessageForm> window_;
    ImageCanvas surface_;
};

}  // namespace codrovan
