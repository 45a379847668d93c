#pragma once
// Read-only view of one logical module (a class, standard module, form or other designer,
// interface, structure or library type with all its partial declarations merged): identity,
// names, kinds, classification, scope, exposure and project membership. The view holds only the
// module number and reads the tables at each call; two views of one number agree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

class IdentInfos;
class LogModInfos;
class ProcInfo;
class ProcInfos;
class ProjInfos;
class TypeRefInfo;

// What kind of module a module is by its content, as the module reports show it.
enum class ModuleClassification : int32_t {
    NotClassified = 0,
    Empty = 1,
    Skeleton = 2,
    Definitions = 3,
    Interface = 4,
    AbstractClass = 5,
    ConcreteClass = 6,
    StatelessClass = 7,
    DataOnlyClass = 8,
    SharedOnlyClass = 9,
    Form = 10,
    MainForm = 11,
    Dialog = 12,
    Toolbox = 13,
    MDIChild = 14,
    UserControl = 15,
    PropertyPage = 16,
    Page = 17,
    StandardModuleWithState = 18,
    StandardModuleStateless = 19,
    Structure = 20,
};
// The display name ("Abstract class") and the description ("Base class to inherit from") of a
// classification; "" and "?" for 0.
std::u16string ModuleClassificationName(ModuleClassification code);
std::u16string ModuleClassificationDescription(ModuleClassification code);

// The framework class a .NET class is or derives from.
enum class NETClassType : int32_t {
    None = 0,
    WebPage = 1,
    WebUserControl = 2,
    WindowsForm = 3,
    WPFWindow = 4,
    WPFPage = 5,
    WPFControl = 6,
};

// Which members of a .NET class are Shared.
enum class SharedMemberKind : int32_t {
    NoMembers = 0,
    OnlyShared = 1,
    SharedAndInstance = 2,
    OnlyInstance = 3
};

// The shared-member kinds of the classes asked, kept while the modules and their member lists
// stay as they are (the problem checks): a base class is walked once, not once for each class
// deriving from it.
class SharedTypeMemo {
  public:
    // The kind kept for the module, or none.
    std::optional<SharedMemberKind> Find(int32_t logModuleNr) const;
    void Keep(int32_t logModuleNr, SharedMemberKind kind);

  private:
    std::vector<std::optional<SharedMemberKind>> kinds_;  // by module number
};

class LogModInfo {
  public:
    LogModInfo() = default;
    explicit LogModInfo(int32_t logModuleNr) : nr_(logModuleNr) {}

    // Identity.
    void Init(int32_t newLogModuleNr) { nr_ = newLogModuleNr; }
    int32_t Nr() const { return nr_; }
    bool Equals(const LogModInfo& other) const { return nr_ == other.nr_; }
    friend bool operator==(const LogModInfo& a, const LogModInfo& b) { return a.nr_ == b.nr_; }
    // The file of the main physical module, 0 when none.
    int32_t MainFileNr() const;

    // Names.
    std::u16string Name() const;
    // The qualified name of the main physical module.
    std::u16string QualifiedName() const;
    // The main physical module's display name: 0 name, 1 qualified name, 2 and 3 the same after
    // the kind name.
    std::u16string DisplayName(int32_t style) const;
    // A classic module that still carries the name the development environment gave it:
    // Form1, Module12, Class3 (not Form0, form1, MyForm1).
    bool HasDefaultName() const;
    // The logical module of the COM class a classic designer module is built on, or 0.
    int32_t COMBaseClass() const;

    // Kinds.
    VBVersionCode VBVersion() const;
    // The module comes from Basic source rather than only from a library.
    bool IsBasic() const;
    UnifiedModuleType UnifiedType() const;
    NETClassType VBNETClassType() const;
    ModuleClassification Classification() const;
    // memo, when given, answers the module and its bases where they were asked before.
    SharedMemberKind SharedType(SharedTypeMemo* memo = nullptr) const;
    // A classic class module whose file carries the global name space attribute (GlobalSingleUse,
    // GlobalMultiUse).
    bool IsAutoInstantiateClass() const;
    // The number of non-private methods and variables.
    int16_t ClassInterfaceSize() const;

    // Scope and exposure.
    ScopeLevel Scope() const;
    // A .NET type declared without a scope keyword (members of interfaces never count).
    bool MissingScope() const;
    // Visible to programs outside the project (project 0: any project).
    bool IsExposedInDazavaz(int32_t projNr) const;
    bool IsExposedAnywhere() const;
    bool IsCOMExposed() const;

    // Structure and membership.
    std::optional<LogModInfo> ParentInfo() const;
    LogModInfos NestedLogModInfos() const;
    // The projects, in project order, that hold a part of the module.
    codrovan::ProjInfos ProjInfos() const;

    // The module as a type reference: its simple name, kind 1, its number, its version.
    codrovan::TypeRefInfo TypeRefInfo() const;

    // Inheritance, implementation and widening. Walks over the stored links end on cyclic input.
    std::optional<LogModInfo> InheritsClassInfo() const;
    // The base class alone, else the inherited interfaces in order.
    LogModInfos InheritsInfos() const;
    // All base types, depth first; a type reachable on two paths is listed twice.
    LogModInfos InheritsInfos_All() const;
    // The Inherits text when it names exactly one type.
    std::u16string InheritsSingleName() const;
    // The base chain ends in a type the analysis does not know.
    bool InheritsUnknownClass() const;
    LogModInfos ImplementsInfos() const;
    bool ImplementsInterface(int32_t interfaceNr) const;
    // Some module implements this one; with checkChildren also when a descendant is implemented.
    bool IsImplementedInterface(bool checkChildren) const;
    LogModInfos GetImplementorInfos() const;
    int32_t ChildCount() const;
    std::optional<LogModInfos> GetChildInfos() const;  // nullopt without descendants
    // Each direct descendant's own descendants, then the descendant itself.
    LogModInfos GetDescendantInfos(bool includeSelf) const;
    ProcInfos GetWideningCTypeInfos() const;
    // Every module this type widens to, transitively, each once.
    LogModInfos WidensToLogModInfos() const;
    LogModInfos WidensToLogModInfos_Work() const;  // expects the marks cleared by its caller

    // Member lookup. Names compare without regard to case.
    ProcInfos GetProcInfos(bool inherited, std::u16string_view name) const;
    std::optional<ProcInfo> FindProcedureByName(std::u16string_view procName) const;
    int32_t FindProcedureWithEqualSignature(int32_t compareProcNr) const;
    std::optional<ProcInfo> DefaultProcedure(int32_t getSetLet) const;
    // A visible function of the module or of its base types with that name, parameter count and
    // return type (empty: no return type written).
    std::optional<ProcInfo> FindFunction(std::u16string_view name, uint8_t params,
                                         std::u16string_view returnType, int32_t whereVisible,
                                         bool acceptExtraOptionalParams) const;
    // The procedure that makes the module enumerable.
    std::optional<ProcInfo> GetEnumerator(int32_t physUserModuleNr) const;
    IdentInfos GetIdentInfos(bool allNonLocal, bool allLocal, bool vars, bool consts) const;
    ProcInfos GetExtensionMethods_ForModule(int32_t extendedLogModuleNr, std::u16string_view name) const;

    // Design tests.
    // The module keeps data between calls: variables, Static locals, or a base class that does.
    bool HasState() const;
    bool IsAbstractClass() const;
    // A class with data but no procedures.
    bool IsDataOnlyClass() const;
    bool IsMustInherit() const;
    bool IsNotInheritable() const;
    // A MustInherit class that could have been an interface.
    bool IsClassLikeInterface(bool requireNoProcedures) const;
    // An inheritable class that offers nothing to override.
    bool IsLimitedInheritanceClass() const;
    bool IsDataOnlyClass_Problem() const;
    bool IsDatalessClass() const;
    bool IsMustInheritMissingMustOverride() const;
    bool IsMustInheritInheritsConcreteClass() const;
    bool IsInterfaceMembersMissing() const;
    bool IsUsedInWithEvents() const;
    std::u16string GetInterfaceAmbiguous() const;
    std::u16string GetInterfaceDuplicated() const;

    // Constructors.
    ScopeLevel GetMaxConstructorScope(bool allowShared) const;
    bool HasInstanceConstructor() const;
    // The procedures HasInstanceConstructor looked at in this analysis: a growth test counts them.
    static int64_t InstanceConstructorSteps();
    bool HasOnlyPrivateConstructors() const;
    bool CanInstantiate() const;
    std::optional<ProcInfo> InitializeEventInfo() const;
    ProcInfos ConstructorInfos(int32_t callParams, int32_t visibleInPhysModule, bool isShared) const;
    // The procedure of a .NET class or structure, or of its base classes, that implements or
    // handles the member.
    std::optional<ProcInfo> FindProcedureThatImplements(std::u16string_view implementsMember) const;

  private:
    const LogModuleRecord& Rec() const;

    int32_t nr_ = 0;
};

struct ImplementorIndex;

// While one lives, GetImplementorInfos answers from one walk over the modules' Implements lists,
// made at its first question, rather than a walk over every module per question. For the passes
// after phase 2 that ask for each member of an interface: no Implements list changes then. Scopes
// nest; the index is dropped with the outermost.
class ImplementorIndexScope {
  public:
    ImplementorIndexScope();
    ~ImplementorIndexScope();
    ImplementorIndexScope(const ImplementorIndexScope&) = delete;
    ImplementorIndexScope& operator=(const ImplementorIndexScope&) = delete;

  private:
    ImplementorIndex* index_;
};

// The modules GetImplementorInfos has looked at in this analysis: a growth test counts them.
int64_t ImplementorSteps();

}  // namespace codrovan
