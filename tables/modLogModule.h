#pragma once
// The logical module table (LogModule): the physical declarations of one type merged, and the
// questions asked of it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"

namespace codrovan::modLogModule {

// Builds the logical modules from the physical modules at the end of phase 1: merges partial
// classes, structures and namespaces, and fills the member lists.
void BuildLogModules();
// Creates a record (logModuleNr 0) or merges the physical module into an existing one; returns
// the logical module.
int32_t AddLogModule(int32_t vbModuleNr, int32_t logModuleNr);
// The logical module that the physical module continues as a partial declaration, or 0.
int32_t FindPartialLogModule(int32_t vbModuleNr);
// Each letter once, at the place of its last occurrence; the Partial letter removed.
std::u16string NormalizeModifierLetters(std::u16string_view letters);
// The type names of a comma-separated Inherits or Implements text; generic argument lists stay
// with their name.
std::vector<std::u16string> SplitTypeNames(std::u16string_view text);
// Appends the trimmed name unless FindImplementsName finds it.
void AddImplementsName(int32_t logModuleNr, std::u16string_view name);
// 1-based position of the name among the Implements names (generic arguments ignored when the
// name has them), or 0.
int32_t FindImplementsName(int32_t logModuleNr, std::u16string_view name);
// The Implements names of one logical module indexed once, for a caller that looks up many of
// them: Find answers as FindImplementsName does, without a walk of all the names for each (a
// class of a hundred thousand Implements lines made that walk quadratic).
class ImplementsPositions {
  public:
    explicit ImplementsPositions(int32_t logModuleNr);
    int32_t Find(std::u16string_view name) const;
    // Records the name as the next position, unless Find finds it; true when added.
    bool Add(std::u16string_view name);

  private:
    // An open table of the names' first positions by the hash of their lowered letters. The
    // names are kept lowered one after another in one buffer and compared there: a map node and a
    // string for each name spread a class of many Implements lines over memory, and its index
    // grew slower than its size did.
    struct Slot {
        uint32_t tag = 0;             // the hash's low half, compared before the name
        uint32_t at = 0, length = 0;  // of the lowered name in lowered_
        int32_t position = 0;         // 0: an empty slot
    };
    struct Index {
        std::vector<Slot> cells;
        size_t used = 0;
        // The slot of a hash: its high bits after a multiply, as the lowered letters' hash mixes
        // its low bits little (names that differ in a last digit fell into runs of neighbours).
        size_t Home(uint64_t hash) const {
            return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift);
        }
        void Make(size_t room);  // a power of two
        int shift = 64;
    };
    // The length of a name before its generic arguments (the whole length without them), and
    // the HashLower of that start and of the whole name: made once for a name's look-up and its
    // recording.
    struct NameKeys {
        size_t base = 0;
        uint64_t baseHash = 0, wholeHash = 0;
    };
    static NameKeys KeysOf(std::u16string_view name);
    // The first position of the name, whose HashLower is hash, or 0.
    int32_t Lookup(const Index& index, std::u16string_view name, uint64_t hash) const;
    int32_t Find(std::u16string_view name, const NameKeys& keys) const;
    // Keeps the first position of a name, as the names' order gives it; the name lowered stands
    // at `at` in lowered_, and hash is its HashLower.
    void Insert(Index& index, uint32_t at, uint32_t length, int32_t position, uint64_t hash);
    void Record(std::u16string_view name, const NameKeys& keys);
    Index whole_;  // the whole name
    Index base_;   // the name before its generic arguments
    std::u16string lowered_;
    int32_t count_ = 0;
};
void MarkImplementedInterfaces();
// Fills WideningOperators from the Widening CType operators (VB2008 and later).
void CollectWideningCTypeOperators();

// Queries.
bool IsInterfaceImplemented(int32_t logModuleNr);
bool ImplementsModule(int32_t logModuleNr, int32_t otherNr);
UnifiedModuleType GetUnifiedType(int32_t logModuleNr);
std::u16string UnifiedTypeName(UnifiedModuleType type);
bool IsInDazavaz(int32_t logModuleNr, int32_t projNr);
// Indexes the files of every logical module once the modules are read, so that IsInDazavaz looks
// only at the module's own files instead of every physical module; a table of another size drops
// the index, and a new analysis context starts without one.
void IndexModuleFiles();
// The files of the logical module's physical modules (each once, in module order) from that
// index; null when it is not built or the tables changed size since.
const std::vector<int32_t>* IndexedModuleFiles(int32_t logModuleNr);
int32_t FirstProc(int32_t logModuleNr);
int32_t LastProc(int32_t logModuleNr);
int32_t FindDefaultProcedureNr(int32_t logModuleNr);
// The default member procedure for a use: 1 Get, 2 Let (else Set), 3 Set.
int32_t GetDefaultProcedureNr(int32_t logModuleNr, int32_t use);
int32_t GetAccessorForUse(int32_t procNr, int32_t use);
bool HasChildren(int32_t logModuleNr);
int32_t CountDescendants(int32_t logModuleNr);
// The steps between the phases mark the analysis once every base module lists its children
// (LogModuleRecord::Descendants): after the inheritance step, or at once where every module is
// classic and none inherits. From then on a module with an empty list is no module's base,
// so a search of the modules derived from it has nothing to walk; before the mark (and in tables
// made by hand) such a search asks every module. A new analysis context starts without the mark.
void MarkDescendantListsBuilt();
bool DescendantListsBuilt();
bool InheritsDirectly(int32_t logModuleNr, int32_t otherNr);
// Tells a walk up a chain of base modules that it has come back to a module passed already,
// without a set of the modules passed (the walks are asked for nearly every use of a class, and
// the set was most of their cost): each step is compared with one module marked at steps 1, 2, 4,
// 8..., which a cycle meets again within twice its length once the walk is in it. The modules
// passed again before that were asked already, so the walk answers as one with a set would.
class ChainCycleMark {
  public:
    ChainCycleMark() = default;
    // A walk that starts marked at its first module.
    explicit ChainCycleMark(int32_t start) : marked_(start) {}
    // Whether the walk, now at the module, has come round to the mark; if not, the module is one
    // step more of it.
    bool CameRound(int32_t logModuleNr) {
        if (logModuleNr == marked_) return true;
        if (++sinceMark_ == markEvery_) {
            marked_ = logModuleNr;
            sinceMark_ = 0;
            markEvery_ *= 2;
        }
        return false;
    }

  private:
    int32_t marked_ = 0;
    int32_t sinceMark_ = 0, markEvery_ = 1;
};
// The module is baseNr or has it on its chain of base modules. A chain that comes back to a
// module already passed (a module naming itself as its base) ends with False.
bool InheritsFrom(int32_t baseNr, int32_t logModuleNr);
bool IsOrInheritsName(std::u16string_view typeName, int32_t logModuleNr);
// The module or a module on its chain of bases has one of the names, or names one as its base.
bool IsOrInheritsAnyName(std::span<const std::u16string_view> typeNames, int32_t logModuleNr);
bool IsNestedIn(int32_t outerNr, int32_t logModuleNr);
ScopeLevel EffectiveScope(int32_t logModuleNr);
bool IsAttributeClass(int32_t logModuleNr);
// Marks the module as used in the interface of an API procedure, and once each the class types of
// its module-level variables.
void MarkUsedInInterface(int32_t logModuleNr);
bool IsInheritedMemberName(int32_t logModuleNr, std::u16string_view name);
bool IsClassModule(int32_t logModuleNr);
bool IsUserControl(int32_t logModuleNr);
bool IsForm(int32_t logModuleNr);
bool IsInterfaceModule(int32_t logModuleNr);
bool HasGlobalMembers(int32_t logModuleNr);
bool HasNoBaseClass(int32_t logModuleNr);
bool IsMustInherit(int32_t logModuleNr);
bool IsNotInheritable(int32_t logModuleNr);
int32_t FindFinalizeProcedure(int32_t logModuleNr);
bool HasInheritableConstructor(int32_t logModuleNr);
// The forms that hold a control of this module's class, directly or through user controls
// placed on them, sorted and distinct; the count is returned.
int32_t GetContainingForms(int32_t logModuleNr, std::vector<int32_t>& forms);
// The controls that GetContainingForms read in the current analysis: the work of the search,
// which tests bound.
int64_t ContainingFormSteps();
// The one containing form; 0 for none; minus the count when there are several.
int32_t GetContainingForm(int32_t logModuleNr);
void MarkUsedByExposed(int32_t logModuleNr);
bool GetModuleLink(int32_t logModuleNr, int32_t otherNr, ModuleLinkRecord& link);
bool IsStartupModule(int32_t logModuleNr);

// Operations answered through the views.
// Fills WidensTo of every module from its transitive widening list (.NET analyses only).
void StoreWidensToLists();
// Keywords, kind name, name and type parameters: "Public Class Outer.Inner(Of T)".
std::u16string LogModuleDeclaration(int32_t logModuleNr, bool qualified);
// The default procedure that the "!" member access calls; 0 when none.
int32_t FindBangDefaultProcedure(int32_t logModuleNr);

}  // namespace codrovan::modLogModule
