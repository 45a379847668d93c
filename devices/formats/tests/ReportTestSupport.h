#pragma once
// The fixture of the report layer's tests: a host that records what the facade asks, scripted
// prompts, a recording report screen, and device creators restored after each test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/formats/CStdOut.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/formats/tests/RecordingScreen.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {

// Answers come from the public fields, which a test sets before it starts or ends a report; the
// recorded lists grow until the test clears them.
class RecordingHost : public CStdOutEvents {
  public:
    void RequireTOCMinPages(uint8_t& Minimum) override {}
    void RequireEndText(int16_t ReportStyle, std::u16string& EndText) override { EndText = endText; }
    // Kept as plain numbers, so a file selection followed by a fall-back to the screen reads as
    // {2, 5}.
    void OnDeviceSelect(ReportDevice NewDevice) override {
        selected.push_back(static_cast<int32_t>(NewDevice));
    }
    void RequireReportSubtitle(std::u16string& SubTitle) override { SubTitle = subtitle; }
    // False tells the facade that the host chose no new output, and the facade then returns to the
    // screen.
    void OnDeviceReset(bool& Handled) override {
        ++resets;
        Handled = handleReset;
    }
    void RunViewer(std::u16string_view Filename, ReportFileType Filetype) override {
        viewed.emplace_back(Filename);
        viewedTypes.push_back(Filetype);
    }
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize) override {
        // FontUse is used as an index without a check, so it must be 0, 1 or 2. The different
        // names show in the recorded calls which use went where.
        static const char16_t* names[] = {u"Liberation Sans", u"Liberation Mono", u"DejaVu Sans Mono"};
        Fontname = names[FontUse];
        FontCharset = 0;
        FontDefaultSize = 10;
    }
    void RequirePageMargins(int32_t& Top, int32_t& Bottom, int32_t& Left, int32_t& Right) override {
        // The side margins differ from top and bottom, so a mixed-up order would show in the
        // recorded InitializeMargins call.
        Top = 567;
        Bottom = 567;
        Left = 1134;
        Right = 1134;
    }

    std::u16string endText;
    std::u16string subtitle;
    bool handleReset = false;
    std::vector<int32_t> selected;
    int resets = 0;
    std::vector<std::u16string> viewed;
    std::vector<ReportFileType> viewedTypes;
};

class ReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (DeviceClass cls :
             {DeviceClass::XDisplay, DeviceClass::PaperDevice, DeviceClass::CHTML, DeviceClass::CSV}) {
            // The setter returns the creator it replaces, so reading one means setting null for a
            // moment and putting the old one back at once.
            creators_[cls] = StdOutModule::SetDeviceCreator(cls, nullptr);
            StdOutModule::SetDeviceCreator(cls, creators_[cls]);
        }
        StdOutModule::InitStdOut(&stdOut);
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        StdOutModule::SetViewAfterReport(false);
        // The selection made just above was already reported to this host, so the list is emptied
        // for the test to start from nothing.
        host.selected.clear();
    }
    void TearDown() override {
        for (auto& [cls, creator] : creators_) StdOutModule::SetDeviceCreator(cls, creator);
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        StdOutModule::SetViewAfterReport(false);
        // Disconnected last, because the selection just before still reports to the host, and
        // before the members holding it are destroyed.
        StdOutModule::InitStdOut(nullptr);
    }

    // The document of the current screen device.
    std::shared_ptr<XDisplay> Document() const {
        // Null when the current device is of another class, such as a recorder.
        return std::dynamic_pointer_cast<XDisplay>(StdOutModule::CurrentDevice());
    }
    std::vector<std::u16string> DocumentLines() const {
        std::vector<std::u16string> lines;
        // Lines count from 1; without a screen document the list stays empty.
        if (auto doc = Document())
            for (int32_t n = 1; n <= doc->LineCount(); ++n) lines.push_back(doc->LineText(n));
        return lines;
    }
    // Sends the output of a device class to a recorder.
    void Record(DeviceClass cls, bool startSucceeds = true) {
        StdOutModule::SetDeviceCreator(cls, RecordingDevice::Creator(calls, startSucceeds));
    }

    ScriptedPrompts prompts;
    RecordingHost host;
    // Holds a pointer to host, so host has to be declared first and thus outlives it.
    CStdOut stdOut{&host};
    RecordingScreen screen;
    std::vector<std::string> calls;

  private:
    std::map<DeviceClass, StdOutModule::DeviceCreator> creators_;
};

}  // namespace codrovan
