#pragma once
// Which member a name denotes inside a logical module, looking through its base class and base
// interfaces, and whether a member declared in a base is an inherited member of a derived module
// (reachable there by its name, not hidden, shadowed or overridden). Names are given in lower
// case. Whether a physical module lies in a COM type library is modPhysModule::IsInLibraryModule.
//
// Erroneous code can make Inherits lists cyclic (A inherits B, B inherits A): every walk over
// base modules carries the set of modules it has passed and never enters one twice.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::MemberFind {

// The kinds of member FindMember answers (0: not found).
inline constexpr int32_t kModuleVariable = 1;
inline constexpr int32_t kStruct = 3;
inline constexpr int32_t kProcedure = 5;
inline constexpr int32_t kNestedModule = 6;

// The member of that name: a procedure, else a module-level variable, else a nested module, else a
// type or enum, each accessible from the accessing physical module (0: the module's own main
// physical module, and each base's own when the bases are searched); then the bases. With a
// required scope (0: any) the member found counts only when it has that scope. The name may come
// in any letter case: every list and index it is sought in compares without regard to case.
int32_t FindMember(int32_t logModuleNr, std::u16string_view name, int32_t& memberNr,
                   int32_t accessingVBModuleNr, int32_t requiredScope);
// The module's own variable (the last of that name), type or enum, or nested module (the first).
int32_t FindModuleVariable(std::u16string_view lowerName, int32_t logModuleNr);
int32_t FindModuleStruct(std::u16string_view lowerName, int32_t logModuleNr);
int32_t FindNestedModule(std::u16string_view lowerName, int32_t logModuleNr);
// The procedure, declared in the module or a base, is an inherited member of the module.
bool IsInheritedMember(int32_t logModuleNr, int32_t procNr);
// The variable, declared in the module or a base class, is an inherited member of the module.
bool IsInheritedVariable(int32_t logModuleNr, int32_t identNr);

// One procedure or module-level variable asked of many modules, as the class metrics ask each
// public member of a class of every descendant: its lower-case name is made, and numbered for the
// index of a MemberIndexScope, once instead of for each module asked.
class InheritedMember {
  public:
    // kind is kProcedure (memberNr a procedure) or kModuleVariable (an identifier).
    InheritedMember(int32_t kind, int32_t memberNr);
    // What IsInheritedMember, or IsInheritedVariable, answers for the module.
    bool IsInheritedBy(int32_t logModuleNr) const;
    // What IsInheritedBy answers for each of the modules, in their order (1 inherited, 0 not): the
    // name and the index are taken once for the list, and an answer the siblings of one base share
    // is taken from the module before where it is the same (the class metrics ask each public
    // member of a framework base of every class of the project deriving from it).
    void IsInheritedByEach(std::span<const int32_t> logModuleNrs, std::vector<char>& answers) const;

  private:
    int32_t kind_;
    int32_t memberNr_;
    bool inheritable_ = false;  // false for a constructor, a constant or no member
    int32_t owner_ = 0;         // the logical module declaring it
    // The name lowered on first need; its number and the index it belongs to, made anew when
    // another index has opened.
    mutable bool named_ = false;
    mutable std::u16string lowerName_;
    mutable int32_t number_ = 0;
    mutable int64_t numberedIn_ = -1;
    // The number of the name, lowered first where it was not, in the index open now (0 for none).
    int32_t Numbered() const;
};
// Looking the name up from the module finds the member (kind 1 variable, 5 procedure) and no
// other member hides it.
bool IsInheritedMemberTest(int32_t logModuleNr, std::u16string_view lowerName, int32_t memberNr,
                           int32_t kind);

// While one lives, the searches above find a module's own procedure, variable, nested module or
// type of a name in an index of that module made on first use, instead of walking its lists again
// for each name, and what a name meets up a chain of base classes once for every module deriving
// from it: the class metrics ask every public member of a class of each of its descendants. The
// procedure, identifier, module and type tables and the modules' lists must not change meanwhile.
// Scopes nest; the index goes with the last.
class MemberIndexScope {
  public:
    MemberIndexScope();
    ~MemberIndexScope();
    MemberIndexScope(const MemberIndexScope&) = delete;
    MemberIndexScope& operator=(const MemberIndexScope&) = delete;
};
// The list entries the searches of this analysis read, indexing included (for tests of growth).
int64_t MemberListReads();

}  // namespace codrovan::MemberFind
