#pragma once
// Test double of the report screen: it keeps the documents it was asked to show. The recording
// report device is in testsupport.
#include <memory>
#include <vector>

#include "devices/formats/ReportScreen.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScopedPrinting.h"

namespace codrovan {

class RecordingScreen final : public ReportScreen {
  public:
    void ShowReport(const std::shared_ptr<XDisplay>& document) override { shown.push_back(document); }
    void CloseReportWindow() override { ++closed; }
    TextSurface* MeasuringSurface() override { return surface; }
    void ShowBusyPointer() override { ++busy; }
    void RestorePointer() override { ++restored; }

    std::vector<std::shared_ptr<XDisplay>> shown;
    int closed = 0;
    int busy = 0;
    int restored = 0;
    TextSurface* surface = nullptr;

  private:
    ScopedReportScreen installed_{*this};
};

}  // namespace codrovan
