/*
 * Opens a type library through the component and turns its types and members into events for the
 * owner. One of the two Init methods must succeed first; without a loaded library ProcessLib and
 * ProcessTypename return False. Both choose types and hand them to WalkType, which follows
 * aliases, sends the opening event, passes the members one by one to WalkMember and sends the
 * closing event. The owner can set StopProcessLib during an event to end the walk. The texts of a
 * member are built in fields that are used again for the next one.
 */
#include "readers/binaries/LibInfo.h"

#include <array>
#include <set>
#include <unordered_set>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// Bounds the steps from alias to alias in WalkType, so that a damaged library whose aliases refer
// to each other in a circle cannot hold the walk forever.
constexpr int kMaxAliasChain = 32;

using TextView::Number;

std::u16string Join(const std::vector<std::u16string>& parts, std::u16string_view separator) {
    std::u16string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace

LibInfo::LibInfo(LibInfoEvents* events, const ClassesRoot& classesRoot)
    : events_(events), component_(classesRoot) {}

void LibInfo::ShowError(const std::u16string& text) const {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

// The old error is cleared before loading, so LastInitError speaks of this call only. Only a
// VBError becomes False; an exception of another type passes to the caller.
bool LibInfo::InitLibInfo(const std::u16string& LibFilename, bool Silent) {
    lastInitError_ = {};
    try {
        component_.LoadFile(LibFilename);
        return true;
    } catch (const VBError& error) {
        lastInitError_ = {error.Number(), FromUtf8(error.Description())};
        if (!Silent)
            ShowError(u"Initialization error #" + Number(error.Number()) +
                      u" getting typelib information from file " + LibFilename + u":" +
                      FromUtf8(error.Description()));
        return false;
    }
}

// Fails in the same way as InitLibInfo but leaves lastInitError_ untouched, so LastInitError tells
// nothing about this call. ErrorFilename is used only in the message.
bool LibInfo::InitLibInfoReg(const std::u16string& LIBID, int16_t MajorVersion, int16_t MinorVersion,
                             int32_t LCID, const std::u16string& ErrorFilename, bool Silent) {
    try {
        component_.LoadRegistered(LIBID, MajorVersion, MinorVersion, LCID);
        return true;
    } catch (const VBError& error) {
        if (!Silent)
            ShowError(u"Initialization error #" + Number(error.Number()) +
                      u" getting typelib information from the registry.\r\nLIBID=" + LIBID + u", Version=" +
                      Number(MajorVersion) + u"." + Number(MinorVersion) + u", LCID=" + Number(LCID) +
                      u"\r\n" + ErrorFilename + u"\r\n" + FromUtf8(error.Description()));
        return false;
    }
}

std::u16string LibInfo::GetLibname() const {
    return component_.IsLoaded() ? component_.Library().Name : std::u16string();
}
std::u16string LibInfo::GetLibFilename() const {
    return component_.IsLoaded() ? component_.ContainingFile() : std::u16string();
}
std::u16string LibInfo::GetLIBID() const {
    return component_.IsLoaded() ? component_.Library().Guid.Text() : std::u16string();
}
std::u16string LibInfo::GetLibVersion() const {
    return Number(GetLibMajorVersion()) + u"." + Number(GetLibMinorVersion());
}
std::u16string LibInfo::GetLibLCID() const {
    return component_.IsLoaded() ? Number(component_.Library().Lcid) : std::u16string(u"0");
}
int16_t LibInfo::GetLibMajorVersion() const {
    return component_.IsLoaded() ? static_cast<int16_t>(component_.Library().MajorVersion) : 0;
}
int16_t LibInfo::GetLibMinorVersion() const {
    return component_.IsLoaded() ? static_cast<int16_t>(component_.Library().MinorVersion) : 0;
}

// Clears the stop flag at the start of a walk, so a stop asked for earlier has no effect; it has
// to be set from an event. The filters are set each time because SetVBRules may have been called
// since the last walk.
void LibInfo::ResetWalk() {
    StopProcessLib = false;
    // Restricted types (512), functions (1) and variables (128) are hidden under the VB rules.
    if (vbRules_)
        component_.SetFilters(TypeLibFlags::TypeRestricted, TypeLibFlags::FuncRestricted,
                              TypeLibFlags::VarRestricted);
    else
        component_.SetFilters(0, 0, 0);
}

// Walks the library in two rounds: first the interfaces that nothing in the list accounts for,
// then the listed types. False means that nothing was loaded, that the owner stopped the walk or
// that an error was shown to the user; events sent before that are not taken back.
bool LibInfo::ProcessLib() {
    if (!component_.IsLoaded()) return false;
    ResetWalk();
    try {
        const std::vector<SearchItem> found = component_.SearchTypes(4096);
        const TypeLibrary& library = component_.Library();
        std::unordered_set<std::u16string> listed;
        for (const SearchItem& item : found) listed.insert(TextView::Lower(item.Name));
        // The event source interfaces of the listed classes.
        std::set<std::array<uint8_t, 16>> sources;
        for (const SearchItem& item : found) {
            if (!(item.KindBits & 1)) continue;
            for (const ImplType& impl : library.Types[item.TypeNumber].ImplTypes) {
                if (!(impl.Flags & TypeLibFlags::ImplSource)) continue;
                // Sources are remembered by GUID, not by name. A reference that cannot be resolved
                // adds nothing, so it holds no interface back below.
                const TypeHandle target = component_.Resolve(&library, impl.Ref);
                if (target.IsValid()) sources.insert(target.Info().Guid.Bytes);
            }
        }
        // Interfaces that no class of the list stands for are walked on their own.
        for (int32_t number : component_.InterfaceList()) {
            const TypeHandle type = component_.Type(number);
            const TypeInfo& info = type.Info();
            // The same rule by which WalkType leaves a name with a leading underscore out of a
            // class's interface list.
            if (!info.Name.empty() && info.Name[0] == u'_') continue;
            try {
                if (listed.count(TextView::Lower(info.Name))) continue;
                if (sources.count(info.Guid.Bytes)) continue;
                const std::optional<int32_t> handle = component_.SearchHandle(info.Name, 239);
                if (!handle) continue;
                WalkType(type, *handle, false);
            } catch (const VBError&) {
                // A failure on an interface of its own leaves out that interface only.
                InternalError::CountPassedOver("LibInfo.ProcessLib");
            } catch (...) {
                // A fault of the walk is recorded, not a quietly missing interface.
                InternalError::RethrowOutOfMemory();
                InternalError::LogCurrent("LibInfo.ProcessLib");
            }
            if (StopProcessLib) return false;
        }
        // A failure is not confined to one type here as it is above: an exception that leaves
        // WalkType ends the whole walk in the handler below. Failures of single members, lack of
        // memory aside, are dealt with inside WalkType.
        for (const SearchItem& item : found) {
            WalkType(component_.Type(item.TypeNumber), item.Handle, (item.KindBits & 16) != 0);
            if (StopProcessLib) break;
        }
    } catch (...) {
        InternalError::RethrowOutOfMemory();
        const InternalError::Caught caught = InternalError::Translate();
        if (caught.Internal) InternalError::LogCurrent("LibInfo.ProcessLib");
        const int number = caught.Number;
        const std::u16string description = FromUtf8(caught.Description);
        ShowError(u"Error #" + Number(number) + u" getting information from file " +
                  component_.ContainingFile() + u":" + description);
        return false;
    }
    return !StopProcessLib;
}

// Walks the first type whose name equals Typename, case included. True says that the type was
// found, even when its walk was stopped or WalkType had nothing to report. Unlike ProcessLib it
// catches nothing itself, so an error outside the single members reaches the caller.
bool LibInfo::ProcessTypename(const std::u16string& Typename) {
    if (!component_.IsLoaded()) return false;
    ResetWalk();
    for (const SearchItem& item : component_.SearchTypes(239)) {
        const TypeHandle type = component_.Type(item.TypeNumber);
        if (type.Info().Name == Typename) {
            WalkType(type, item.Handle, (item.KindBits & 16) != 0);
            return true;
        }
        if (StopProcessLib) return false;
    }
    return false;
}

// Reports one type with its members. Name, GUID and description are those of the type itself,
// while the choice of events follows the type that an alias finally stands for: an alias of a
// record is announced under its own name as module type 3 with IsAlias set.
void LibInfo::WalkType(TypeHandle type, int32_t handle, bool appObject) {
    // The reference is taken once, so an owner that disconnects during a member event still
    // receives the closing event and must outlive the walk.
    LibInfoEvents& events = events_ ? *events_ : noEvents_;
    const TypeInfo& info = type.Info();
    const bool isAlias = info.Kind == TypeKind::Alias;
    const bool isAppObject = appObject && !isAlias;

    // The type an alias stands for; an alias of an intrinsic type stands for itself.
    TypeHandle target = type;
    for (int depth = 0; target.Info().Kind == TypeKind::Alias; ++depth) {
        const TypeInfo& alias = target.Info();
        // With A an alias of B and B an alias of an intrinsic type, the loop steps from A to B and
        // stops there, so target is still an alias and its AliasOf holds the intrinsic type. A
        // broken or overlong chain leaves the type unreported.
        if (!alias.AliasValid || depth >= kMaxAliasChain) return;
        if (alias.AliasOf.VarType != VarTypeCode::UserDefined) break;
        // Each reference is resolved against the library that holds the alias at hand, not against
        // the one where the chain began.
        target = component_.Resolve(target.Library, alias.AliasOf.Ref);
        if (!target.IsValid()) return;
    }
    const TypeInfo& targetInfo = target.Info();

    const std::u16string guid = info.Guid.IsNull() ? std::u16string() : info.Guid.Text();
    std::vector<std::u16string> interfaces;
    // The test is on the type itself, so an alias of a class is reported with an empty interface
    // list.
    if (info.Kind == TypeKind::CoClass) {
        for (const ImplType& impl : info.ImplTypes) {
            if (impl.Flags & TypeLibFlags::ImplSource) continue;
            const TypeHandle implemented = component_.Resolve(type.Library, impl.Ref);
            const std::u16string name = implemented.IsValid()
                                            ? implemented.Info().Name
                                            : std::u16string(u"<Unregistered External Type>");
            if (!name.empty() && name[0] == u'_') continue;
            interfaces.push_back(name);
        }
    }

    // Stays -1 for an enum, which has sent OnEnum in place of OnModule; the other values are those
    // of LibModuleType. An intrinsic alias and a union return from the switch, without members or
    // a closing event.
    int32_t moduleType = -1;
    switch (targetInfo.Kind) {
        case TypeKind::Enum:
            events.OnEnum(info.Name, guid);
            break;
        case TypeKind::Record:
            moduleType = 3;
            break;
        case TypeKind::Module:
            moduleType = 1;
            break;
        case TypeKind::Interface:
        case TypeKind::Dispatch:
            moduleType = 2;
            break;
        case TypeKind::CoClass:
            moduleType = 0;
            break;
        case TypeKind::Alias:
            events.OnAlias(info.Name, IntrinsicName(TypeCode(targetInfo.AliasOf), terminology_), guid);
            return;
        case TypeKind::Union:
            return;
    }
    if (moduleType >= 0)
        events.OnModule(info.Name, moduleType, isAlias, isAppObject, guid, info.Description,
                        Join(interfaces, u", "));

    // The walk of a type searches no other, so the component keeps the list it gave; the member
    // read is made in the same room member after member.
    const std::vector<MemberItem>& members = component_.SearchMembers(handle);
    MemberObject member;
    for (const MemberItem& item : members) {
        try {
            WalkMember(type, targetInfo.Kind, handle, item, member);
        } catch (const VBError&) {
            // A member that cannot be read, or whose event failed, is skipped.
            InternalError::CountPassedOver("LibInfo.WalkType");
        } catch (...) {
            InternalError::RethrowOutOfMemory();
            InternalError::LogCurrent("LibInfo.WalkType");
        }
        if (StopProcessLib) break;
    }
    // The closing event is sent after a stop as well, so an owner can finish what it began at
    // OnEnum or OnModule.
    if (targetInfo.Kind == TypeKind::Enum)
        events.AfterEnum();
    else
        events.AfterModule(moduleType);
}

// Reads one member into the shared object and sends its events; constant, variable and procedure
// are tested in that order, and the first that fits settles it. An owner has to copy the texts it
// wants to keep, since the next member overwrites them.
void LibInfo::WalkMember(const TypeHandle& type, TypeKind kind, int32_t handle, const MemberItem& item,
                         MemberObject& member) {
    LibInfoEvents& events = events_ ? *events_ : noEvents_;
    const std::u16string& typeName = type.Info().Name;
    component_.Member(handle, item.InvokeKinds, item.MemberId, member);
    if (item.InvokeKinds & 32) {
        static const ConstValue kNoValue;
        const std::u16string value = ResolveValue(member.Value ? *member.Value : kNoValue);
        if (kind == TypeKind::Enum)
            events.OnEnumConstant(typeName, *item.Name, value);
        else
            events.OnConstant(typeName, *item.Name, GetTypeText(member.Result, false).Text, value);
        return;
    }
    // In an interface a member of DescKind 2 is not reported as a variable; it goes on to be
    // reported by its invoke kinds.
    if (member.DescKind == 2 && kind != TypeKind::Interface && kind != TypeKind::Dispatch) {
        const TypeText text = GetTypeText(member.Result, false);
        events.OnVariable(typeName, *item.Name, text.Text, text.IsArray, text.ArraySuffix);
        return;
    }
    if (member.DescKind == 0) return;

    std::u16string& returnType = returnType_;
    returnType.clear();
    bool hasResult = true;
    if (member.ResultValid) {
        const TypeText text = GetTypeText(member.Result, true);
        returnType += text.Text;
        returnType += text.ArraySuffix;
        hasResult = text.HasType;
    } else {
        // hasResult stays true, so a method whose result cannot be read is reported as a Function
        // of this type, not as a Sub.
        returnType = u"Analysis_Error";
    }
    const ParamCounts counts = CountParams(member);
    const std::u16string& paramDeclaration = declaration_;
    declaration_.clear();
    AppendParamDeclaration(member, declaration_);
    const int kinds = item.InvokeKinds;
    // Only a Let or Set accessor takes the value: the list is written once, the value added to it.
    const bool takesValue = kinds >= 2 && kinds <= 14 && kinds % 2 == 0 && (kinds & 12) != 0;
    const std::u16string& valueDeclaration = valueDeclaration_;
    valueDeclaration_.clear();
    if (takesValue) {
        valueDeclaration_ = declaration_;
        AppendValueParameter(valueDeclaration_, member.Params.size(), returnType);
    }
    const std::u16string& flags = flags_;
    flags_.clear();
    member.AppendAttributeWords(flags_);
    const int16_t required = counts.RequiredParams;
    const int16_t requiredWithValue = static_cast<int16_t>(required + 1);

    // This reports a property one accessor at a time, while pro reports it as a whole. With kinds
    // 6 and one required parameter, PropertyGet goes out with 1 required parameter, PropertyLet
    // with 2, and then a single GetLet through pro.
    auto procedure = [&](LibProcType procType, const std::u16string& result, int16_t requiredParams,
                         const std::u16string& declaration) {
        events.OnProcedure(typeName, *item.Name, result, static_cast<int32_t>(procType), requiredParams,
                           counts.OptionalParams, counts.HasParamArray, counts.DataOut, declaration,
                           *member.Description, item.MemberId);
    };
    auto pro = [&](LibProcTypePro procType, const std::u16string& result, const std::u16string& declaration) {
        events.OnProcedurePro(*item.Name, result, static_cast<int32_t>(procType), declaration,
                              *member.Description, item.MemberId, flags);
    };
    const std::u16string none;
    // The kinds must match exactly from here on: a mixture such as 3 fits no branch and sends no
    // event.
    if (kinds == 1) {
        procedure(hasResult ? LibProcType::Function : LibProcType::Sub, returnType, required,
                  paramDeclaration);
        pro(hasResult ? LibProcTypePro::Function : LibProcTypePro::Sub, returnType, paramDeclaration);
    } else if (kinds == 16) {
        procedure(LibProcType::Event, returnType, required, paramDeclaration);
        pro(LibProcTypePro::Event, returnType, paramDeclaration);
    } else if (kinds >= 2 && kinds <= 14 && kinds % 2 == 0) {
        // The accessors of a property in the order Get, Let, Set; Let and Set take the value.
        if (kinds & 2) procedure(LibProcType::PropertyGet, returnType, required, paramDeclaration);
        if (kinds & 4) procedure(LibProcType::PropertyLet, none, requiredWithValue, valueDeclaration);
        if (kinds & 8) procedure(LibProcType::PropertySet, none, requiredWithValue, valueDeclaration);
        // Halving kinds leaves Get as 1, Let as 2 and Set as 4, so kinds 10 gives index 5, GetSet.
        // As kinds is at least 2 here, index 0 is not reached.
        static const LibProcTypePro kFolded[8] = {
            LibProcTypePro::Sub, LibProcTypePro::Get,    LibProcTypePro::Let,    LibProcTypePro::GetLet,
            LibProcTypePro::Set, LibProcTypePro::GetSet, LibProcTypePro::LetSet, LibProcTypePro::GetLetSet};
        // A lone Let or Set has no result, but both together, kinds 12, still pass the property's
        // type. A property with a Get is shown with the list that lacks the value parameter.
        pro(kFolded[kinds / 2], kinds == 4 || kinds == 8 ? none : returnType,
            (kinds & 2) ? paramDeclaration : valueDeclaration);
    }
}

}  // namespace codrovan
