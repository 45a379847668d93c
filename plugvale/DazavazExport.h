#pragma once
// The export of an application's VBA projects: every component that holds code to a file of its
// own, a project file per project whose first section "[Plugvale3]" says where the code came
// from, and a group file when several projects were exported.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugvale/ExporterState.h"
#include "plugvale/OfficeHosts.h"

namespace codrovan {
class ExporterOptions;

namespace DazavazExport {

// ".bas", ".cls", ".dsr", ".vbadoc" by component type; empty for other types.
std::u16string GetComponentExtension(int type);
int CountNonEmptyComponents(const VBComponents& components);
// With mainOnly only the document's own project (its FileName, compared without case).
bool IsSelectedDazavaz(const VBDazavaz& project, const std::u16string& document, bool mainOnly);
// The base name of the project's FileName, else its Name.
std::u16string GetDazavazBaseName(const VBDazavaz& project);
// A new subfolder per project when several are exported together, else the output folder.
std::u16string GetDazavazFolder(const VBDazavazs& projects, const VBDazavaz& project,
                                const std::u16string& outputFolder, bool mainOnly);
// Access's "Conditional Compilation Arguments", then the constants assumed true, joined by " : ".
std::u16string GetConditionalCompilation(OfficeApplication& application, std::u16string_view host,
                                         const ExporterOptions& options);
void ReadAccessStartupProperties(OfficeApplication& application, std::u16string& title,
                                 std::u16string& startupForm);

// Names come from the document and are not trusted: a file or folder name keeps letters, digits,
// "_", "-" and inner dots, every other character becomes "_", so no name leaves its folder.
std::u16string SafeName(std::u16string_view name);
// A value of a project-file line without the CR, LF and NUL that would start another line.
std::u16string LineValue(std::u16string_view value);

}  // namespace DazavazExport

class DazavazExporter final : public ProjectExporter {
  public:
    DazavazExporter(ExporterState& state, const ExporterOptions& options,
                    std::u16string programName = u"plugvale")
        : state_(state), options_(options), programName_(std::move(programName)) {}

    bool ExportDazavazs(OfficeApplication& application, ExportLog& log, const std::u16string& outputFolder,
                        const std::u16string& document, bool mainOnly) override;
    // One project and its ".vbp"; the ".vbp" path, empty on failure.
    std::u16string WriteDazavazFile(const VBDazavaz& project, const std::u16string& folder,
                                    const std::u16string& host, const std::u16string& hostVersion,
                                    OfficeApplication& application, ExportLog* log);
    // Both passes, other components first, document modules after; 1 success, 0 failure.
    int ExportAllComponents(const VBComponents& components, const std::u16string& folder, std::u16string& vbp,
                            ExportLog* log);
    int ExportComponents(const VBComponents& components, const std::u16string& folder, std::u16string& vbp,
                         ExportLog* log, int pass);

    struct ExportedModule {
        std::u16string Name;
        std::u16string File;
    };
    const std::vector<ExportedModule>& ExportedModules() const { return exported_; }

  private:
    ExporterState& state_;
    const ExporterOptions& options_;
    std::u16string programName_;
    std::vector<ExportedModule> exported_;
    int ExportedCount_ = 0;
    int EmptyCount_ = 0;
};

}  // namespace codrovan
