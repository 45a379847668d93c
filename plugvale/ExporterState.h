#pragma once
// What the exporter's command line chose and what its last export produced, and the part of the
// main window the command line fills: which input is read, the document, the running
// application, the output folder and the multi-project box.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

enum class CommandAction : std::int32_t {
    None = 0,
    ExportOnly = 1,
    ExportAndAnalyze = 2,
    ExportAndRunMacro = 3
};

struct ExporterState {
    CommandAction Action = CommandAction::None;
    std::u16string MacroFile;            // as given after "/M:", unquoted, not resolved
    bool QuitWhenDone = false;           // "/Q"
    std::u16string ExportedDazavazFile;  // the .vbp or .vbg of the last successful export
};

// The input and output controls of the main window, without the window.
class MainFormModel {
  public:
    enum class Source { ReadOfficeFile = 0, ConnectToRunning = 1 };
    static constexpr std::u16string_view kAutomaticFolderText = u"(Automatic new directory)";
    static constexpr std::uint32_t kDarkBlue = 0x800000;
    static constexpr std::uint32_t kWindowText = 0x80000008;

    MainFormModel();

    // Keeps in ConnectTo only the applications that are installed; the first left is current.
    void KeepInstalled(const std::function<bool(std::u16string_view)>& installed);

    // The choice of input; choosing an option also updates the multi-project box.
    Source VBASource() const { return source_; }
    void SetVBASource(Source source);
    const std::u16string& Filename() const { return filename_; }
    void SetFilename(std::u16string filename);

    // "Connect to running application": the installed applications and the current one (-1: none).
    const std::vector<std::u16string>& ConnectTo() const { return connectTo_; }
    int ConnectToIndex() const { return connectToIndex_; }
    std::u16string CurrentApplication() const;
    // Whether any application can be connected to: none is installed on a system without Office,
    // where reading a document is the only input.
    bool CanConnect() const { return !connectTo_.empty(); }
    // Makes the entry of that name current (letter case ignored); false when there is none.
    bool SelectApplication(std::u16string_view name);

    // The output folder: the tag holds the chosen folder (empty: a new automatic folder), the
    // text what the box shows and its colour.
    const std::u16string& OutputDirTag() const { return outputTag_; }
    const std::u16string& OutputDirText() const { return outputText_; }
    std::uint32_t OutputDirColour() const { return outputColour_; }
    void SetOutputFolder(std::u16string folder);
    // While the field is edited it shows the stored folder itself.
    void OutputDirGotFocus();

    // The multi-project box: its value, whether it is enabled, and the user's own value kept in
    // its tag while the box is forced.
    bool Multiproject() const { return multiproject_; }
    bool MultiprojectEnabled() const { return multiprojectEnabled_; }
    const std::u16string& MultiprojectTag() const { return multiprojectTag_; }
    void SetMultiprojectByUser(bool checked);
    // Checks or clears the box for a command-line action, when it is enabled.
    void SetMultiproject(bool value);

  private:
    // A PowerPoint file has one project: the box is forced on while such a file is read; a
    // running application always gives all its projects: the box is disabled, its value kept.
    void UpdateInputState();

    Source source_ = Source::ReadOfficeFile;
    std::u16string filename_;
    std::vector<std::u16string> connectTo_;
    int connectToIndex_ = -1;
    std::u16string outputTag_;
    std::u16string outputText_;
    std::uint32_t outputColour_ = kDarkBlue;
    bool multiproject_ = false;
    bool multiprojectEnabled_ = true;
    std::u16string multiprojectTag_ = u"0";
};

}  // namespace codrovan
