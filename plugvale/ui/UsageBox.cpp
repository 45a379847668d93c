#include "plugvale/ui/UsageBox.h"

#include "devices/formats/ui/TabMsgBox.h"
#include "plugvale/CommandLine.h"

namespace codrovan {

void FillUsageBox(TabMsgBox& box) {
    for (const ExporterCommandLine::UsageLine& line : ExporterCommandLine::UsageLines()) {
        if (line.tabbed)
            box.AddTabLine(line.first, line.second);
        else
            box.AddLine(line.first);
    }
    box.Prepare(QString::fromStdU16String(ExporterCommandLine::UsageTitle()));
}

void ShowExporterUsage(QWidget* parent) {
    TabMsgBox box(parent);
    for (const ExporterCommandLine::UsageLine& line : ExporterCommandLine::UsageLines()) {
        if (line.tabbed)
            box.AddTabLine(line.first, line.second);
        else
            box.AddLine(line.first);
    }
    box.Display(QString::fromStdU16String(ExporterCommandLine::UsageTitle()));
}

}  // namespace codrovan
