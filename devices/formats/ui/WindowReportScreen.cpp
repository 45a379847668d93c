/*
 * Keeps at most one report window and reuses it as long as the same document is shown.
 */
#include "devices/formats/ui/WindowReportScreen.h"

#include "devices/formats/XDisplay.h"
#include "devices/formats/ui/XMessageForm.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

WindowReportScreen::WindowReportScreen() = default;

WindowReportScreen::~WindowReportScreen() = default;

void WindowReportScreen::ShowReport(const std::shared_ptr<XDisplay>& document) {
    if (!document) return;
    if (!window_ || window_->Controller().Document() != document) {
        // Closing comes before the new window is built: closeEvent saves the placement that the
        // new window's constructor then restores. CloseReportWindow leaves window_ set, so its
        // document can be shown again.
        if (window_) window_->close();
        window_ = std::make_unique<XMessageForm>();
    }
    window_->Display(document);
}

void WindowReportScreen::CloseReportWindow() {
    if (window_) window_->close();
}

void WindowReportScreen::ShowBusyPointer() {
    VISUALFX::ShowHourglass();
}

void WindowReportScreen::RestorePointer() {
    VISUALFX::RestoreMousePointer();
}

}  // namespace codrovan
