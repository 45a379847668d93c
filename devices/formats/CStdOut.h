#pragma once
// What the report layer asks of its host (the main window): fonts, margins, the end text of a
// report, the subtitle, what to do after a file report, how to show a finished file. The host
// derives from CStdOutEvents and answers what it wants to; an event it leaves alone keeps the
// starting values, which are the default answers. Events run synchronously inside the facade's
// call; a handler may call back into the facade.
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/formats/IStdOutDevice.h"

namespace codrovan {

class CStdOutEvents {
  public:
    virtual ~CStdOutEvents() = default;

    // Printed pages from which screen and paper reports get a table of contents (0 never).
    virtual void RequireTOCMinPages(uint8_t& Minimum) {}
    // The line at the end of every report file; ReportStyle is the product code of the report
    // (0 analyzer, 1 super project, 2 documentation generator, 3 graph viewer).
    virtual void RequireEndText(int16_t ReportStyle, std::u16string& EndText) {}
    // The report device changed (the file type is StdOutModule::GetFileType()).
    virtual void OnDeviceSelect(ReportDevice NewDevice) {}
    // The subtitle under a report title when the report gives none.
    virtual void RequireReportSubtitle(std::u16string& SubTitle) {}
    // A file report ended; set Handled when the host chose the next output itself.
    virtual void OnDeviceReset(bool& Handled) {}
    // Show a finished report file to the user.
    virtual void RunViewer(std::u16string_view Filename, ReportFileType Filetype) {}
    // A report to a file of a folder starts: Filename holds the next numbered file there; the host
    // may put the file the user chooses instead, or nothing (the report then goes to the screen).
    virtual void RequireReportFile(std::u16string_view Folder, ReportFileType Filetype,
                                   std::u16string& Filename) {}
    // A report was written to a file: where the user finds it (raised once the file or, for a
    // site or archive, the whole document is complete, before any viewer opens it).
    virtual void OnReportFileWritten(std::u16string_view Filename, ReportFileType Filetype) {}
    // The font of a use (0 proportional text, 1 fixed-width text, 2 program code).
    virtual void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                                 float& FontDefaultSize) {}
    // Page margins in twips.
    virtual void RequirePageMargins(int32_t& TopTwips, int32_t& BottomTwips, int32_t& LeftTwips,
                                    int32_t& RightTwips) {}
    // A complete style sheet replacing the built-in HTML one (empty: keep it).
    virtual void RequireCSS(std::u16string& CSS) {}
};

// Raises one event per question and returns what the handler left in its parameters.
class CStdOut {
  public:
    explicit CStdOut(CStdOutEvents* handler = nullptr) : handler_(handler) {}

    uint8_t GetTOCMinPages();
    std::u16string GetEndText(int16_t ReportStyle);
    void DeviceSelect(ReportDevice NewDevice);
    std::u16string GetSubtitle();
    bool DeviceReset();
    void RunViewer(std::u16string_view Filename, ReportFileType Filetype);
    std::u16string ReportFile(std::u16string_view Folder, ReportFileType Filetype, std::u16string Numbered);
    void ReportFileWritten(std::u16string_view Filename, ReportFileType Filetype);
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize);
    void RequirePageMargins(int32_t& Top, int32_t& Bottom, int32_t& Left, int32_t& Right);
    std::u16string GetCSS();

  private:
    CStdOutEvents* handler_;
};

}  // namespace codrovan
