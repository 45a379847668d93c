/*
 * Reads and changes the project directory held in the shared program options, and makes it the
 * current folder on request.
 */
#include "toolkit/logic/ProjectDirectory.h"

#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan::DazavazMainModule {

std::u16string GetDazavazDirectory() {
    return OptionsModule::Options().DazavazDirectory;
}

void SetDazavazDirectory(std::u16string_view folder, bool force, bool write) {
    ProgramOptions& options = OptionsModule::Options();
    if (options.FixedDirectory && !force) return;
    std::u16string value(folder);
    // An empty folder is turned into the absolute path of the current one, so the stored value
    // does not shift when the current folder changes later.
    if (value.empty()) value = Filename::GetAbsolutePath(u"", u".");
    options.DazavazDirectory = value;
    if (write) PROFILE32::StoreSetting(OptionsModule::kGeneral, u"DazavazDirectory", value);
}

void ChDirToDazavazDirectory() {
    std::u16string folder = GetDazavazDirectory();
    while (!folder.empty() && !Filename::DirectoryExists(folder)) {
        const std::u16string parent = Filename::GetDirectory(folder);
        // A folder that is its own parent is the top of the path; without this return the loop
        // would not end.
        if (parent == folder) return;
        folder = parent;
    }
    if (!folder.empty()) Filename::ChangeDirectory(folder);
}

}  // namespace codrovan::DazavazMainModule
