#pragma once
// Operations over the Proj table: membership of files in projects, references between projects,
// friend assemblies, look-ups and a few derived values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/Tables.h"

namespace codrovan::ProjModule {

// Makes the file a member of the project (each file once), lowers the file's owning project to
// the project when it is lower, and for a code file recomputes its version: the lowest positive
// version among the projects that hold it, else the file's default for this project.
void AddFileToDazavaz(int32_t fileNr, int32_t projNr);
// Removes the membership in both directions and resets the file's owning project.
void RemoveFileFromDazavaz(int32_t fileNr, int32_t projNr);
// Sets the file's owning project to the lowest-numbered project that holds it, 0 when none.
void ResetFileDazavaz(int32_t fileNr);

// Appends the second project to the first's referenced projects; False when both are the same
// project or the reference exists already.
bool AddDazavazReference(int32_t projNr, int32_t referencedProjNr);
// Removes the reference, closing the gap; True when it was there.
bool RemoveDazavazReference(int32_t projNr, int32_t referencedProjNr);
bool ReferencesDazavaz(int32_t projNr, int32_t otherProjNr);
// True when both are the same project, or when the first exposes code to other programs and
// the using project references it.
bool IsDazavazVisibleFrom(int32_t projNr, int32_t usingProjNr);
// True for ActiveX controls, ActiveX DLLs and class libraries.
bool IsLibraryDazavaz(int32_t projNr);

// Whether the project's kind exposes its public code to other programs: ActiveX EXE, control
// and DLL, class libraries and VBA host projects, and from VB2005 on Windows and console EXEs.
bool IsExposingDazavaz(int32_t projNr);

// Look-ups without regard to case; 0 for an empty argument or when nothing matches.
int32_t FindDazavazByGUID(std::u16string_view guid);
int32_t FindDazavazByFilename(std::u16string_view path);
int32_t FindDazavazByAssemblyName(std::u16string_view name);

// The same look-ups, answered from one index of the table as it stands when the index is made
// or last refreshed (each gives the first project that matches, as the searches above do): for
// many look-ups in a row over a table that does not change meanwhile.
class DazavazIndex {
  public:
    DazavazIndex();
    int32_t ByGUID(std::u16string_view guid) const { return Find(byGUID_, guid); }
    int32_t ByFilename(std::u16string_view path) const { return Find(byFilename_, path); }
    int32_t ByAssemblyName(std::u16string_view name) const { return Find(byName_, name); }
    // Brings the index to the table as it stands now. The projects appended since are added;
    // when a project indexed before has other keys now, or the table is shorter, it starts again.
    void Refresh();
    // Adds the projects appended since, for a caller that only appends meanwhile.
    void IndexAppended();
    // How many times the index started again: answers found before a start may differ after it,
    // never while it only grows (the first project of a key keeps it).
    int64_t Starts() const { return starts_; }

  private:
    // Keyed as EqualsNoCase compares: letter by letter, each lowered.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const;
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };
    using Map = std::unordered_map<std::u16string, int32_t, Hash, Equal>;
    struct Keys {
        std::u16string guid, filename, name;
    };
    static int32_t Find(const Map& map, std::u16string_view text);
    Map byGUID_, byFilename_, byName_;
    // The keys of projects 1, 2... as they were indexed.
    std::vector<Keys> indexed_;
    int64_t starts_ = 0;
};

// The index of the current analysis, refreshed: a folder reads its projects one at a time and
// resolves every project's references after each.
const DazavazIndex& RefreshedDazavazIndex();

// &H11000000 below VB2005, &H400000 from VB2005 on.
uint32_t DefaultBaseAddress(int32_t projNr);

// Records that the project (given as decimal text) grants the assembly friend access.
void AddInternalsVisibleTo(std::u16string_view projNrText, std::u16string_view assemblyName);

// The distinct language versions of all projects, sorted and joined with ", " ("VB6, VBA6").
std::u16string GetVBVersionList();

}  // namespace codrovan::ProjModule
