/*
 * Turns the command-line usage lines into rows of a message box; showing it fills a local box
 * first, then displays it under the same title.
 */
#include "plugvale/ui/UsageBox.h"

#include "devices/formats/ui/TabMsgBox.h"
#include "plugvale/CommandLine.h"

namespace codrovan {

void FillUsageBox(TabMsgBox& box, const std::vector<std::u16string>& applications) {
    for (const ExporterCommandLine::UsageLine& line : ExporterCommandLine::UsageLines(applications)) {
        // An untabbed line passes on only its first text; its second is dropped.
        if (line.tabbed)
            box.AddTabLine(line.first, line.second);
        else
            box.AddLine(line.first);
    }
    box.Prepare(QString::fromStdU16String(ExporterCommandLine::UsageTitle()));
}

void ShowExporterUsage(const std::vector<std::u16string>& applications, QWidget* parent) {
    TabMsgBox box(parent);
    FillUsageBox(box, applications);
    box.Display(QString::fromStdU16String(ExporterCommandLine::UsageTitle()));
}

}  // namespace codrovan
