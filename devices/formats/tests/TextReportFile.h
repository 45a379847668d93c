#pragma once
// Test helper: sends the next report through the report facade to a text file in a private
// folder, as a user who chose "text file" would, and reads the file back. The facade is installed
// without a host, so after the report the output returns to the screen.
#include <string>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace codrovan {

class TextReportFile {
  public:
    explicit TextReportFile(const std::string& name = "report.txt")
        : name_(name), path_(folder_.Native(name)) {
        StdOutModule::InitStdOut(nullptr);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, FromUtf8(path_));
    }
    ~TextReportFile() { StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u""); }
    TextReportFile(const TextReportFile&) = delete;
    TextReportFile& operator=(const TextReportFile&) = delete;

    const std::string& Path() const { return path_; }
    std::string Bytes() const { return folder_.Read(name_); }
    // The file decoded from the ANSI code page.
    std::u16string Text() const { return CodePage::Decode(Bytes(), CodePage::kAnsi); }

  private:
    TempFolder folder_;
    std::string name_;
    std::string path_;
};

}  // namespace codrovan
