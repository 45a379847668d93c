#pragma once
// Module member reports: module by module, the members through which a module can be used, grouped
// by declared scope. Seventeen report types pick different subsets (all members, data input and
// output, external access, properties, events, constructors ...); each report is one report of the
// report facade. Each run takes a fresh ModuleDiagrams object, which keeps nothing between reports.
#include <cstdint>
#include <string>
#include <vector>

#include "vbruntime/SortedFinder.h"

namespace codrovan {

// The report type, 0 to 16.
using ModuleDiagramType = int32_t;
// How much of a member's declaration is shown: 0 compact, 1 with parameter types, 2 with names.
using MemberParamStyle = int32_t;

inline constexpr ModuleDiagramType kLastModuleDiagramType = 16;

class ModuleDiagrams {
  public:
    // Types 1, 2, 4, 5 and 16 need the complete analysis, the others phase 1.
    static bool IsAvailable(ModuleDiagramType style);
    // "Module members" for one logical module and the modules declared directly inside it (type 0).
    void ReportModuleDiagram(MemberParamStyle params, int32_t logModuleNr);
    // The report of one type for every logical module from source; nothing above type 16.
    void ReportModuleDiagrams(MemberParamStyle params, ModuleDiagramType style);
    // The title of a type; empty outside 0-16.
    static std::u16string GetTitle(ModuleDiagramType style);
    // The report key of a type: its title in proper case without blanks ("DataReadAccess").
    static std::u16string GetKey(ModuleDiagramType style);
    // The comparison of two items of the current bucket: variables first, then by text and kind
    // text without regard to case.
    int Sort_Compare(int32_t index1, int32_t index2) const;

    // The logical modules whose members the last report looked at (base classes included), so
    // tests can count the walk.
    int32_t ModulesVisited() const { return modulesVisited_; }

  private:
    struct MemberItem {
        std::u16string KindText, Text;
        int32_t Origin = 1;  // 1 the module's own member, 2 inherited from a base class
        bool IsShared = false;
        int32_t IsProcedure = 0;
    };

    bool Configure(ModuleDiagramType style);
    bool IsModuleIncluded(int32_t logModuleNr) const;
    void CollectMembers(int32_t logModuleNr, MemberParamStyle params, int32_t origin, int32_t rootLogModuleNr,
                        std::vector<int32_t>& walk);
    bool IsVariableIncluded(int32_t identNr) const;
    bool IsProcIncluded(int32_t procNr) const;
    void AddItem(int32_t scope, std::u16string kindText, std::u16string text, int32_t origin, bool isShared,
                 int32_t isProcedure);
    void WriteModule(int32_t logModuleNr, MemberParamStyle params);
    std::u16string ProcedureText(int32_t procNr, MemberParamStyle params) const;

    ModuleDiagramType style_ = 0;
    int32_t minScope_ = 0, maxScope_ = 5;
    bool includeVariables_ = false, exposedOnly_ = false;
    std::vector<MemberItem> buckets_[5];
    int32_t currentBucket_ = 1;
    int32_t modulesVisited_ = 0;
};

namespace ReportModuleDiag {

void ReportModuleDiagram(MemberParamStyle params, int32_t logModuleNr);
void ReportModuleDiagrams(MemberParamStyle params, ModuleDiagramType style);
// The logical module a user names, by qualified name or by name, without regard to case (a module
// from source first); 0 when none.
int32_t FindModule(std::u16string_view name);
// Adds the seventeen member pages (each while its type is available, with the stored parameter
// style) and "ModuleMembers", the report of one named module, to the report table.
void RegisterPages();

}  // namespace ReportModuleDiag
}  // namespace codrovan
