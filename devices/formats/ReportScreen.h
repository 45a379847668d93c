#pragma once
// What the screen report device needs of the user interface: the report window that shows a
// finished screen report and a surface that measures text as that window draws it. The program's
// host provides it (Host::ReportWindow): the analyzer's window, the probe's screen without
// windows. Copies go through the program's one clipboard (platform/Clipboard.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clipboard.h"

namespace codrovan {

class XDisplay;

// Measures text in a font the way the report window draws it.
class TextSurface {
  public:
    virtual ~TextSurface() = default;
    // Selects a font; false when its metrics cannot be read.
    virtual bool SelectFont(std::u16string_view name, float size, bool bold, bool italic,
                            int32_t charset) = 0;
    virtual bool IsVariablePitch() const = 0;
    // The width of the text in the selected font, in the surface's units.
    virtual double TextWidth(std::u16string_view text) const = 0;
};

class ReportScreen {
  public:
    virtual ~ReportScreen() = default;

    // Shows the document in a report window, which keeps the document while it is open.
    virtual void ShowReport(const std::shared_ptr<XDisplay>& document) = 0;
    // Closes the open report window of an earlier screen report, if any.
    virtual void CloseReportWindow() = 0;
    // A surface for measuring fonts; null when none can be had.
    virtual TextSurface* MeasuringSurface() = 0;
    // The hourglass while a report runs, and the default pointer again after it; a screen without
    // windows has no pointer to change.
    virtual void ShowBusyPointer() {}
    virtual void RestorePointer() {}
};

}  // namespace codrovan
