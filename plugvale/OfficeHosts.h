#pragma once
// The Office applications: which are installed (a version whose automation class names a server
// program file that exists, read from the classes root), what an application object is, and the
// two ways to reach its VBA projects, a running application or a document opened read-only in a
// new instance. Everything the user sees of it goes to the main window's log.
#include <string>
#include <string_view>

#include "plugvale/office/OfficeObjects.h"

namespace codrovan {

// The main window's log. Append adds the text and CR LF; Replace starts a new log.
class ExportLog {
  public:
    virtual ~ExportLog() = default;
    virtual void Replace(std::u16string text) = 0;
    virtual void Append(std::u16string_view text) = 0;
};

// The log as a text, for windows that show it and for tests.
class TextExportLog final : public ExportLog {
  public:
    void Replace(std::u16string text) override { text_ = std::move(text); }
    void Append(std::u16string_view text) override {
        text_ += text;
        text_ += u"\r\n";
    }
    const std::u16string& Text() const { return text_; }

  private:
    std::u16string text_;
};

// The export of an application's VBA projects: true when at least one project was exported.
class ProjectExporter {
  public:
    virtual ~ProjectExporter() = default;
    virtual bool ExportDazavazs(OfficeApplication& application, ExportLog& log,
                                const std::u16string& outputFolder, const std::u16string& document,
                                bool mainOnly) = 0;
};

namespace OfficeHosts {

// The newest installed version (16, 15, 14, 12, 11, 10, and 9 except for Visio); 0 when none.
int FindInstalledVersion(std::u16string_view application);
bool IsHostInstalled(std::u16string_view application);
// The program part of a server command line: a quoted path up to its closing quote, or the text
// up to the first blank, extended over further blanks while the longer text names a file.
std::u16string PopProgramPath(std::u16string_view commandLine);

// "Word", "Excel", "Visio", "PowerPoint" or "Access" by the interface the object answers to, else
// its Name; empty when that fails.
std::u16string GetHostName(OfficeApplication& application);
// The Version, "16,0" written "16.0"; empty when it cannot be read.
std::u16string GetHostVersion(OfficeApplication& application);
// The leading whole number of a version text (0 without one).
int HostVersionNumber(std::u16string_view version);
// Versions 9 to 16 but 13 (Visio from 10; Access also without a version); a refusal is logged.
bool IsHostSupported(OfficeApplication& application, ExportLog& log);
// Appends "Connected to " + name + version, or for a document read from its file that no Office
// program runs.
void LogConnection(OfficeApplication& application, ExportLog& log);

// Attaches to the running application of that name and exports all its projects; it is left
// running.
bool ExportFromRunningApplication(OfficeAutomation& automation, ProjectExporter& exporter, ExportLog& log,
                                  const std::u16string& outputFolder, const std::u16string& application);
// Opens the document in a new instance chosen by its extension, exports and closes what it opened.
bool ExportFromOfficeFile(OfficeAutomation& automation, ProjectExporter& exporter,
                          const std::u16string& document, const std::u16string& outputFolder, ExportLog& log,
                          bool mainOnly);

}  // namespace OfficeHosts
}  // namespace codrovan
