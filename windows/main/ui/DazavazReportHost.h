#pragma once
// The main window's answers to the report layer: what the windowless host answers, and the
// device requests only a window has: the report format's check mark and toolbar picture after
// each selection, the next device after a file report, the report fonts from the font roles.
#include <functional>

#include "reports/ReportHost.h"

namespace codrovan {

class DazavazReportHost final : public ReportHost {
  public:
    // Shows the device: the index of the report format item to check and the picture resource
    // (200-209) of the report type button.
    std::function<void(int32_t item, int32_t bitmap)> ShowDevice;
    // Tells the user where a finished report file is (the status bar).
    std::function<void(const std::u16string& text)> ShowReportFile;

    void OnDeviceSelect(ReportDevice NewDevice) override;
    void OnDeviceReset(bool& Handled) override;
    void OnReportFileWritten(std::u16string_view Filename, ReportFileType Filetype) override;
    // A report file goes where the user chose: the options' report folder, else the file the Save
    // dialog asks for.
    void RequireReportFile(std::u16string_view Folder, ReportFileType Filetype,
                           std::u16string& Filename) override;
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize) override;
};

}  // namespace codrovan
