#pragma once
// The COM type library reader: opens one type library (a file, or a registered library) and
// reports its contents to its owner as a stream of events, one per module-like type, member,
// enum member and so on, with types, parameter lists and constant values written as Visual Basic
// source would write them. The reading itself is done by TypeLibComponent; this class drives it
// and builds the texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ClassesRoot.h"
#include "readers/binaries/TypeLibComponent.h"

namespace codrovan {

// What a LibInfo tells its owner; the calls are synchronous, in the order the walk meets the
// library's contents. Every event has an empty default so that an owner handles only what it needs.
class LibInfoEvents {
  public:
    virtual ~LibInfoEvents() = default;

    virtual void OnProcedure(const std::u16string& Typename, const std::u16string& Name,
                             const std::u16string& ReturnType, int32_t ProcType, int16_t RequiredParams,
                             int16_t OptionalParams, bool HasParamArray, uint8_t DataOut,
                             const std::u16string& ParamDeclaration, const std::u16string& Description,
                             int32_t MemberID) {}
    virtual void OnProcedurePro(const std::u16string& Name, const std::u16string& ReturnType,
                                int32_t ProcType, const std::u16string& ParamDeclaration,
                                const std::u16string& Description, int32_t MemberID,
                                const std::u16string& Flags) {}
    virtual void OnConstant(const std::u16string& Typename, const std::u16string& Name,
                            const std::u16string& Datatype, const std::u16string& Value) {}
    virtual void OnEnumConstant(const std::u16string& Typename, const std::u16string& Name,
                                const std::u16string& Value) {}
    virtual void OnModule(const std::u16string& Name, int32_t ModuleType, bool IsAlias, bool IsAppObject,
                          const std::u16string& Guid, const std::u16string& Description,
                          const std::u16string& InterfaceList) {}
    virtual void AfterModule(int32_t ModuleType) {}
    virtual void OnEnum(const std::u16string& Name, const std::u16string& Guid) {}
    virtual void AfterEnum() {}
    virtual void OnVariable(const std::u16string& Typename, const std::u16string& Name,
                            const std::u16string& Datatype, bool IsArray, const std::u16string& ArrayBounds) {
    }
    virtual void OnAlias(const std::u16string& Aliasname, const std::u16string& Datatype,
                         const std::u16string& Guid) {}
};

// ModuleType of OnModule and AfterModule.
enum class LibModuleType : int32_t { Class = 0, Module = 1, Interface = 2, Record = 3 };
// ProcType of OnProcedure.
enum class LibProcType : int32_t {
    Sub = 0,
    Function = 1,
    PropertyGet = 2,
    PropertySet = 3,
    PropertyLet = 4,
    Event = 5
};
// ProcType of OnProcedurePro.
enum class LibProcTypePro : int32_t {
    Sub = 0,
    Function = 1,
    Get = 2,
    Set = 3,
    Let = 4,
    GetLet = 5,
    GetSet = 6,
    LetSet = 7,
    GetLetSet = 8,
    Event = 9
};
// How intrinsic type names are written.
enum class LibTerminology : int32_t { Classic = 0, DotNet = 1, IDL = 2 };

class LibInfo {
  public:
    explicit LibInfo(LibInfoEvents* events = nullptr,
                     const ClassesRoot& classesRoot = ClassesRoot::Instance());
    LibInfo(const LibInfo&) = delete;
    LibInfo& operator=(const LibInfo&) = delete;

    // Connects the owner (null disconnects).
    void SetEvents(LibInfoEvents* events) { events_ = events; }

    // An owner sets it to stop a running walk; tested after every member and every type.
    bool StopProcessLib = false;

    int32_t FixArrayBounds(const TypeView& VTInfo, std::vector<std::pair<int32_t, int32_t>>& Bounds);
    bool InitLibInfo(const std::u16string& LibFilename, bool Silent);
    // Why the last InitLibInfo failed (number 0 after one that succeeded): a silent caller names it
    // itself, so that a library that cannot be read is not left out without a word.
    struct InitError {
        int32_t Number = 0;
        std::u16string Description;
    };
    const InitError& LastInitError() const { return lastInitError_; }
    bool InitLibInfoReg(const std::u16string& LIBID, int16_t MajorVersion, int16_t MinorVersion, int32_t LCID,
                        const std::u16string& ErrorFilename, bool Silent);
    bool ProcessTypename(const std::u16string& Typename);
    std::u16string GetLibname() const;
    std::u16string GetLibFilename() const;
    std::u16string GetLIBID() const;
    std::u16string GetLibVersion() const;
    std::u16string GetLibLCID() const;
    int16_t GetLibMajorVersion() const;
    int16_t GetLibMinorVersion() const;
    int32_t Terminology() const { return terminology_; }
    void SetTerminology(int32_t terminology) { terminology_ = terminology; }
    std::u16string ResolveValue(const ConstValue& Value) const;
    std::u16string ResolveValueEx(const ConstValue& Value, const TypeView* VarTypeInfo);
    bool ProcessLib();
    // The reader is built in, so it can always be created.
    bool TestTLBInf(bool Silent) { return true; }
    bool VBRules() const { return vbRules_; }
    void SetVBRules(bool rules) { vbRules_ = rules; }

    // Type and value texts.
    struct TypeText {
        std::u16string Text;
        bool IsArray = false;
        std::u16string ArraySuffix;
        bool HasType = true;
    };
    // The type text of a descriptor; `allowMissing` (function results) makes void and HRESULT no
    // type at all.
    TypeText GetTypeText(const TypeView& type, bool allowMissing);
    // The COM type code as the texts use it: the element's code (0 for a named type) with 4096
    // for a fixed-size array and 8192 for a safe array.
    static int32_t TypeCode(const TypeDesc& desc);
    // The intrinsic type name of a code (array bits ignored) under a terminology; empty if none.
    static std::u16string IntrinsicName(int32_t code, int32_t terminology);
    // The same name, without a string made for it.
    static std::u16string_view IntrinsicView(int32_t code, int32_t terminology);
    std::u16string BoundsText(const TypeView& type);
    // "ByVal ", "ByRef " or nothing, and "[in] ", "[out] " or nothing.
    std::pair<std::u16string_view, std::u16string_view> PassingMode(const MemberParam& param);
    struct ParamCounts {
        int16_t RequiredParams = 0;
        int16_t OptionalParams = 0;
        bool HasParamArray = false;
        uint8_t DataOut = 0;
    };
    static ParamCounts CountParams(const MemberObject& member);
    // Appends the parameter list of a member, in parentheses, as a declaration writes it.
    void AppendParamDeclaration(const MemberObject& member, std::u16string& out);
    // Adds to a parameter list of paramCount parameters the value parameter of a Let or Set
    // accessor, of type valueType.
    void AppendValueParameter(std::u16string& declaration, size_t paramCount,
                              std::u16string_view valueType) const;

    // The component, for callers that need more than the events (tests, the benchmark).
    TypeLibComponent& Component() { return component_; }

  private:
    void ResetWalk();
    void WalkType(TypeHandle type, int32_t handle, bool appObject);
    void WalkMember(const TypeHandle& type, TypeKind kind, int32_t handle, const MemberItem& item,
                    MemberObject& member);
    // The name of a type whose code without its array bits is base (0 a named type).
    std::u16string_view TypeName(const TypeView& type, int32_t base);
    void ShowError(const std::u16string& text) const;

    LibInfoEvents* events_;
    LibInfoEvents noEvents_;
    TypeLibComponent component_;
    InitError lastInitError_;
    int32_t terminology_ = 0;
    bool vbRules_ = true;
    bool probeDone_ = false;
    bool correctionNeeded_ = false;
    // The texts of the member being walked, made in the same room member after member.
    std::u16string returnType_, declaration_, valueDeclaration_, flags_;
};

}  // namespace codrovan
