#pragma once
// Where a screen report goes until the program has its report window: the finished report is
// written as a plain text file (UTF-8 with its byte-order mark) into the program's private
// temporary folder and opened with the program the user configured for text reports, or the
// desktop's one. Without it a screen report had nowhere to go, which is an internal error.
#include <string>
#include <vector>

#include "output/ReportScreen.h"

namespace codrovan {

class TextReportScreen final : public ReportScreen {
  public:
    TextReportScreen();
    ~TextReportScreen() override;
    TextReportScreen(const TextReportScreen&) = delete;
    TextReportScreen& operator=(const TextReportScreen&) = delete;

    void ShowReport(const std::shared_ptr<XDisplay>& document) override;
    void CloseReportWindow() override {}
    // Text is measured in the fixed layout of a text file.
    TextSurface* MeasuringSurface() override { return nullptr; }

    // The files written so far, oldest first; removed with the object.
    const std::vector<std::u16string>& Files() const { return files_; }

  private:
    ReportScreen* previous_ = nullptr;
    std::vector<std::u16string> files_;
};

}  // namespace codrovan
