#pragma once
// Read-only view of one entry of the procedure table: identity, names, kinds, types, modifiers,
// visibility and simple state tests. The view holds only the procedure number and reads the
// tables at each call.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "tables/LogModInfo.h"
#include "tables/Tables.h"

namespace codrovan {

class ParamInfo;
class ProcInfos;
class TypeRefInfo;

class ProcInfo {
  public:
    ProcInfo() = default;
    explicit ProcInfo(int32_t procNr) : nr_(procNr) {}

    // Identity and access.
    void Init(int32_t newProcNr) { nr_ = newProcNr; }
    int32_t Nr() const { return nr_; }
    bool Equals(const ProcInfo& other) const { return nr_ == other.nr_; }
    friend bool operator==(const ProcInfo& a, const ProcInfo& b) { return a.nr_ == b.nr_; }

    std::u16string Name() const;
    // The type-declaration character, trimmed; empty when none.
    std::u16string TypeChar() const;
    // The language version of the procedure's file.
    VBVersionCode VBVersion() const;
    codrovan::LogModInfo LogModInfo() const;
    ScopeLevel Scope() const;
    PropertyKind PropertyType() const;
    ProcKind ProcType() const;
    // The liveness state.
    int32_t Dead() const;
    bool IsDeclarations() const;
    bool IsCallback() const;
    bool IsImplementation() const;
    bool IsExtensionMethod() const;

    // Names and text.
    // Name, type character, parameter text and accessor suffix; qualified puts the qualified
    // module name and "." in front.
    std::u16string DisplayName(bool fullyQualified) const;
    // The kind word, a blank, name, type character and parameter text.
    std::u16string DisplayName_WithShortDeclaration() const;
    // The logical source line of the declaration; in VB.NET code without leading attribute blocks.
    std::u16string DeclarationLine() const;
    // The number of physical lines of the declaration.
    int32_t DeclarationLines() const;
    // The names under which the DLL entry point of a Declare, a DllImport method or a DLL export
    // can be found. False for other procedures.
    bool GetDeclareAliases(std::u16string& name1, std::u16string& name2) const;

    // Types.
    std::u16string ReturnTypename() const;
    // The number of opening parentheses of the array part of the return type.
    int16_t ReturnTypeArrayParentheses() const;
    Objectness ReturnTypeObjectness() const;
    // A classic Function or property Get without any written type whose name's first letter a
    // Def statement of its file covers.
    bool UsesDefType() const;

    // Modifiers.
    bool IsMustOverride() const;
    bool IsOverrides() const;
    bool IsPartialMethod() const;
    // .NET code only: declared Shared, or a member of a standard module.
    bool IsShared() const;

    // Visibility.
    // Accessible from the physical module.
    bool IsVisible(int32_t vbModuleNr) const;
    // Visible outside its project.
    bool IsExposed() const;
    // Declared without a scope keyword (Shared constructors and interface members never count).
    bool MissingScope() const;

    // State tests.
    // With allowExposedDead the exposed dead states count as dead, without it as alive.
    codrovan::TypeRefInfo ReturnTypeRefInfo() const;

    // Parameters and signatures. A property Let or Set has the assigned value as its last
    // parameter, which calls do not pass.
    std::optional<ParamInfo> FirstParamInfo() const;
    std::optional<ParamInfo> LastParamInfo() const;
    int32_t ParamCount() const;
    int32_t CallParamCount() const;
    int32_t FindParameter(std::u16string_view paramName) const;
    int32_t FindLocalIdent(std::u16string_view name, int32_t lineNr) const;
    bool HasParamArray() const;
    std::optional<codrovan::LogModInfo> ExtensionMethodFor() const;
    bool IsExtensionMethodFor(int32_t logModuleNr) const;
    int16_t CallParamsRequired(bool paramArrayCountsAsOne) const;
    int16_t CallParamsAllowed() const;
    bool SignatureOK(int32_t callParams) const;
    bool SignatureOK_Extra(int32_t argumentCount) const;
    bool FitsUse(int32_t callParams, int32_t requiredPropertyType) const;
    bool IsEqualSignature(const ProcInfo& otherProcInfo) const;
    bool CanRewriteSubAsFunction(int32_t& outParamNr) const;
    // The parameter types in parentheses, without names; "()" without parameters.
    std::u16string ParamList() const;
    std::u16string NameParamsTypename() const;

    // Overrides.
    ProcInfos FindOverrides(int32_t logBaseClassNr) const;
    int32_t FindOverridesBase(int32_t curLogModuleNr) const;
    std::optional<ProcInfo> FindOverridesBaseInfo() const;

    bool IsMustOverrideOverridesConcrete() const;

    // Calls, implementations, handlers, start-up and lifetime.
    ProcInfos FromProcInfos() const;
    ProcInfos ToProcInfos() const;
    bool IsInterface() const;
    bool IsImplemented() const;
    // The procedures that implement this interface member, in the order found (duplicates are
    // possible); with includeOverrides also the members overriding them. VB.NET implementations
    // are read from the "Implements" references of phase 2.
    std::vector<int32_t> FindImplementors(bool includeOverrides) const;
    std::optional<ProcInfo> FindPartialMethodsImplementor() const;
    int32_t IsEventHandler() const;
    bool IsAcceptableSubMain() const;
    // A project's start-up procedure, or an acceptable Sub Main of a file outside any project
    // file; while a StartUpProcIndex lives the projects' start-up procedures come from it.
    bool IsStartUpProc() const;
    bool IsRaiseEventViaConstructor(int32_t eventNr) const;
    bool ExecutesAtDestruction() const;
    bool IsAutoRemovable() const;

    bool IsDead(bool allowExposedDead) const;
    // No code lines.
    bool IsEmpty() const;
    // Needs a comment and has none.
    bool MissingComments() const;

  private:
    const ProcRecord& Rec() const;
    bool NeedsComment() const;
    // passedTypes: the classes whose default member was followed, in the order met (a few).
    bool SignatureOK_Extra(int32_t argumentCount, std::vector<int32_t>& passedTypes) const;
    // Whether a value of the type accepts the arguments through its default member.
    static bool DefaultMemberFits(int32_t argumentCount, TypeRefKind refKind, int32_t refNr,
                                  std::vector<int32_t>& passedTypes);
    bool ReachedFromConstructor(bool isShared) const;
    void FindOverridesWork(int32_t logBaseClassNr, std::unordered_set<int32_t>& passed,
                           ProcInfos& result) const;

    int32_t nr_ = 0;
};

// While one lives, ProcInfo::IsStartUpProc finds a procedure among the projects' start-up
// procedures listed when it began, instead of reading every project again for each procedure
// (the dead-code pass asks it of every procedure). No project's start-up procedure may change
// meanwhile. Scopes nest; the list goes with the last.
class StartUpProcIndex {
  public:
    StartUpProcIndex();
    ~StartUpProcIndex();
    StartUpProcIndex(const StartUpProcIndex&) = delete;
    StartUpProcIndex& operator=(const StartUpProcIndex&) = delete;
};

}  // namespace codrovan
