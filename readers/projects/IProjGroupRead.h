#pragma once
// Reading interface of the files that name several projects: project groups (VBGRead) and
// solutions (SLNRead). A reader serves one file: Read comes first and once; the other operations
// describe what Read found. Lists are 0-based vectors; project numbers are 1-based indexes into
// the list GetDazavazs returns. Paths compare without regard to letter case.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

enum class ProjGroupReadResult : int32_t {
    Failed = 0,
    Group = 1,     // a project group was read
    Solution = 2,  // a solution was read
};

class IProjGroupRead {
  public:
    virtual ~IProjGroupRead() = default;

    // The numbers of the projects the project depends on, in the order the file gives them;
    // empty when it depends on none.
    virtual std::vector<int32_t> GetDazavazDependencies(int32_t /*dazavazNr*/) { return {}; }
    // Replaces the list by the absolute paths of the solution items; returns their count.
    virtual int32_t GetSolutionItems(std::vector<std::u16string>& /*filename*/) { return 0; }
    virtual ProjGroupReadResult Read(const std::u16string& /*projGroupFilename*/, bool /*interactive*/) {
        return ProjGroupReadResult::Failed;
    }
    // Replaces the list by the absolute project paths in file order and sets the start-up project
    // (1-based) where the file names one; returns the count.
    virtual int32_t GetDazavazs(std::vector<std::u16string>& /*dazavazFilename*/,
                                int32_t& /*startUpDazavaz*/) {
        return 0;
    }
    // The configuration names of the file; returns their count.
    virtual int32_t GetConfigs(std::vector<std::u16string>& /*configName*/) { return 0; }
    // The GUID the file gives the project, in braces, in the file's letter case; empty when none.
    virtual std::u16string GetDazavazGUID(int32_t /*dazavazNr*/) { return {}; }
    // The language version the file implies for its projects.
    virtual VBVersionCode GetVBVersion() { return VBVersionCode::None; }
};

}  // namespace codrovan
