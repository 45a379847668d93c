#pragma once
// Reader of Visual Studio solutions (".sln", format versions 7.00 to 12.00):
//
//     Microsoft Visual Studio Solution File, Format Version 12.00
//     # Visual Studio 2013
//     Project("{F184B08F-C81C-45F6-A57F-5ABD9991F28F}") = "App", "App\App.vbproj", "{GUID}"
//         ProjectSection(ProjectDependencies) = postProject
//             {GUID2} = {GUID2}
//         EndProjectSection
//     EndProject
//     Global
//         GlobalSection(SolutionConfigurationPlatforms) = preSolution
//         ...
//     EndGlobal
//
// It takes the Visual Basic projects and web sites (projects of other languages are passed
// over), the solution items, the project dependencies, the solution configurations with each
// project's configuration mapping, and the user options file beside the solution, which together
// with the format version tells the Visual Basic version. Web sites named by an "http://" URL are
// found through the site's relative path or the URL mapping (URLConversion).
//
// The text is normalised before parsing (CR LF line breaks only, tabs as four blanks); that text
// is what the renaming operations change and GetFileContents returns.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/VBError.h"
#include "readers/projects/IProjGroupModify.h"
#include "readers/projects/IProjGroupRead.h"

namespace codrovan {

// Whether the project file reader can analyse an XML project file: its VBVersionCode (0 when it
// cannot) and the reason when it cannot.
using CanAnalyzeVBProjFunc = std::function<VBVersionCode(const std::u16string& path, std::u16string& reason)>;

// The parts of a solution's configuration lines, read by plain scans. Blanks here are the white
// space of C's isspace; a line holds no line break.
namespace SolutionLines {
// "{GUID}.Debug|Any CPU." (the part of a project configuration line before "ActiveCfg"): the
// braced GUID of hex digits and dashes in any case, and the name between it and the final dot.
bool SplitConfigKey(std::u16string_view key, std::u16string_view& guid, std::u16string_view& name);
// "= Debug|Any CPU": `whole` from the first non-blank after "=" (one blank sooner when only that
// leaves a name before the bar) to the end, and `shortName` the part of it before its first bar;
// a bar ending the text does not count.
bool SplitConfigValue(std::u16string_view value, std::u16string_view& whole, std::u16string_view& shortName);
// "Debug|Any CPU = Debug|Any CPU": the text after the line's last "=" that a non-blank follows,
// without the blanks around it; there must be at least two units from the line's first non-blank
// to that "=".
bool SolutionConfigName(std::u16string_view line, std::u16string_view& name);
}  // namespace SolutionLines

class SLNRead final : public IProjGroupRead, public IProjGroupModify {
  public:
    // Without a check, the project file reader decides (DefaultCanAnalyzeVBProj). URL mappings
    // are read from and written to `store`.
    explicit SLNRead(CanAnalyzeVBProjFunc canAnalyzeVBProj = {}, SettingsStore* store = nullptr);

    // IProjGroupRead
    std::vector<int32_t> GetDazavazDependencies(int32_t dazavazNr) override;
    int32_t GetSolutionItems(std::vector<std::u16string>& filename) override;
    ProjGroupReadResult Read(const std::u16string& projGroupFilename, bool interactive) override;
    // A solution names no start-up project: `startUpDazavaz` becomes 0.
    int32_t GetDazavazs(std::vector<std::u16string>& dazavazFilename, int32_t& startUpDazavaz) override;
    int32_t GetConfigs(std::vector<std::u16string>& configName) override;
    std::u16string GetDazavazGUID(int32_t dazavazNr) override;
    VBVersionCode GetVBVersion() override;

    // IProjGroupModify
    void ChangeDazavazFilename(const std::u16string& oldAbsoluteFilename,
                               const std::u16string& newFilename) override;
    void ChangeSolutionItemFilename(const std::u16string& oldAbsoluteFilename,
                                    const std::u16string& newFilename) override;
    std::u16string GetFileContents() override;

    // The user options file found beside the solution; empty when none.
    std::u16string GetSUOFilename() const { return suoFilename_; }
    // The project configuration that a solution configuration selects for the project with the
    // GUID (both compared without regard to case): "Release|x86" in full, else "Release"; empty
    // when not mapped.
    std::u16string SLNConfigToDazavazConfig(const std::u16string& dazavazGUID,
                                            const std::u16string& slnConfig,
                                            bool getFullDazavazConfigName) const;

    // The format version read (7.00 .. 12.00 as 700 .. 1200); 0 when the file was refused.
    int32_t FormatVersion() const { return formatVersion_; }

  private:
    struct ConfigMapping {
        std::u16string solutionConfig, shortName, fullName;
    };
    struct SolutionDazavaz {
        std::u16string path;
        std::u16string guid;
        std::vector<ConfigMapping> configs;
        int32_t pathFieldPosition = 0;  // 1-based, the character after the first comma
        int32_t pathFieldLength = 0;
    };
    struct SolutionItem {
        std::u16string name;  // as written
        int32_t entryPosition = 0;
        int32_t entryLength = 0;
    };
    // Outcome of one step: go on (with or without the project) or stop the read.
    enum class Step { Added, PassedOver, Failed };

    bool ReadSolution();
    bool ParseSolution();
    bool ParseDazavazEntry(std::u16string_view line, int32_t lineStart);
    // The error of a project entry that the end of the text cuts off, naming the entry's line.
    VBError PastEnd(int32_t lineStart) const;
    Step AddSolutionDazavaz(const std::u16string& path, const std::u16string& guid, int32_t position,
                            int32_t length, int32_t nextLine);
    Step CheckDazavazFile(const std::u16string& path);
    std::u16string FindSlnRelativePath(int32_t position) const;
    bool ParseDazavazSection(std::u16string_view line, const std::u16string& dazavazGUID, int32_t entry);
    void ParseGlobal();
    void ParseGlobalSection(std::u16string_view line);
    void ParseSolutionItem(std::u16string_view line, int32_t lineStart);
    void FindSUOFile();
    // The entries of a project GUID in solution order (without regard to case), from an index
    // kept beside the list: every project of a solution asks for its own.
    const std::vector<int32_t>& EntriesOfGUID(std::u16string_view guid) const;
    int32_t FindEntryByGUID(std::u16string_view guid) const;
    int32_t FindEntryByPath(std::u16string_view path) const;
    void ShiftPositions(int32_t position, int32_t newLength, int32_t oldLength);
    // The next line at the read position (a view into the text), with the start of the line.
    std::u16string_view NextLine(int32_t& lineStart);

    CanAnalyzeVBProjFunc canAnalyzeVBProj_;
    SettingsStore* store_;
    std::u16string solutionFilename_;
    std::u16string solutionFolder_;
    std::u16string fileText_;
    int32_t readPosition_ = 0;
    bool interactive_ = false;
    int32_t formatVersion_ = 0;
    std::u16string suoFilename_;
    std::vector<SolutionDazavaz> dazavazs_;
    // Lowered GUID -> its entries (1-based), in order.
    std::unordered_map<std::u16string, std::vector<int32_t>> entriesByGuid_;
    std::vector<std::u16string> configs_;
    std::vector<SolutionItem> items_;
    std::vector<std::pair<std::u16string, std::u16string>> dependencies_;
};

// The project file reader's answer; used when no other check is given.
VBVersionCode DefaultCanAnalyzeVBProj(const std::u16string& path, std::u16string& reason);
// The same answer on the reading `readings` keeps of the file, which is read and parsed once for
// every solution that names the project and for the reading of the project itself.
struct ProjectFileReadings;
VBVersionCode CanAnalyzeVBProjKept(const std::u16string& path, std::u16string& reason,
                                   ProjectFileReadings& readings);

}  // namespace codrovan
