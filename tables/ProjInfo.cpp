/*
 * Answers what a project is called and where it lies from its table record, and works out a name
 * that sets it apart from the other projects. The getters for names, path and file count read
 * through Rec, so an unknown number gives the data of record 0, while IsExposed asks ViewServices.
 * UniqueName builds on Name and Path and compares its result with the full name of each other
 * project.
 */
#include "tables/ProjInfo.h"

#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

const ProjRecord& Rec(int32_t nr) {
    return Projs()[Projs().IsValid(nr) ? nr : 0];
}

// The name a project would be told apart by: its folder, or its path and name.
std::u16string FullName(const ProjInfo& proj) {
    const std::u16string& file = Rec(proj.Nr()).ProjFilename;
    if (Filename::DirectoryExists(file)) return file;
    std::u16string path = proj.Path();
    if (path.empty()) return proj.Name();
    return Filename::GetAbsolutePath(path, proj.Name());
}

}  // namespace

int32_t ProjInfo::FileCount() const {
    return static_cast<int32_t>(Rec(nr_).FileNrs.size());
}

bool ProjInfo::IsDirectoryProj() const {
    return Filename::DirectoryExists(Rec(nr_).ProjFilename);
}

bool ProjInfo::IsExposed() const {
    return ViewServices::Get().IsExposingDazavaz(nr_);
}

std::u16string ProjInfo::Name() const {
    const ProjRecord& rec = Rec(nr_);
    if (!rec.Name.empty()) return rec.Name;
    if (!rec.VBA.OriginalFilename.empty()) return Filename::GetName(rec.VBA.OriginalFilename);
    if (Filename::DirectoryExists(rec.ProjFilename)) return Filename::GetLastPart(rec.ProjFilename, true);
    return Filename::GetName(rec.ProjFilename);
}

std::u16string ProjInfo::Path() const {
    const std::u16string& file = Rec(nr_).ProjFilename;
    if (Filename::DirectoryExists(file)) return file;
    return Filename::GetDirectoryWithSlash(file);
}

// Puts folders in front of the name until no other project's full name ends with the result. With
// Proj in C:/a/x/ and another in C:/b/x/, the result grows from "Proj" to "x/Proj" to "a/x/Proj",
// which only the first one ends with.
std::u16string ProjInfo::UniqueName() const {
    const std::u16string name = Name();
    if (Rec(nr_).ProjFileNr == 0) return name;
    std::u16string path = Path();
    std::u16string result = name;
    const std::u16string full = IsDirectoryProj() ? path : Filename::GetAbsolutePath(path, name);
    const int32_t count = Projs().Count();
    bool restart = true;
    while (restart) {
        restart = false;
        for (int32_t other = 1; other <= count; ++other) {
            if (other == nr_) continue;
            const std::u16string otherFull = FullName(ProjInfo(other));
            if (!TextView::EndsWithNoCase(otherFull, result)) continue;
            if (TextView::EqualsNoCase(otherFull, full)) {
                // The same project file read twice.
                result = name;
                break;
            }
            const std::u16string folder = Filename::GetName(Filename::GetAbsolutePath(path, u"."));
            if (folder.empty()) {
                result = full;
                break;
            }
            // The longer result has to be tested again, so the scan restarts at project 1. Path
            // moves up one folder each round, and the loop ends at the latest when no folder name
            // is left.
            result = folder + u"/" + result;
            path = Filename::GetAbsolutePath(path, u"..");
            restart = true;
            break;
        }
    }
    // The 8 characters of "a/x/Proj" less the 4 of "Proj" leave "a/x/", which gives "Proj - a/x/".
    if (result.size() > name.size()) return name + u" - " + result.substr(0, result.size() - name.size());
    return result;
}

}  // namespace codrovan
