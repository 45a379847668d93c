// The call references of phase 2: which procedures a use of a procedure may run (overrides,
// overloads, a partial method's declaration), the late-bound candidates of a member used through an
// object of a generic type, and the counters and marks that go with a call.
#include <algorithm>
#include <cmath>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/SharedRules.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/semantics/COMSupport.h"
#include "phase2/semantics/Overloads.h"
#include "platform/VBError.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/Variant.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::EqualsNoCase;
using TextView::LTrim;
using TextView::Trim;

namespace {

constexpr int32_t kCall = static_cast<int32_t>(ReferenceKind::Call);
constexpr int32_t kCallLateBound = static_cast<int32_t>(ReferenceKind::CallLateBound);
constexpr int32_t kCallOverloads = static_cast<int32_t>(ReferenceKind::CallOverloads);
constexpr int32_t kCallOverrides = static_cast<int32_t>(ReferenceKind::CallOverrides);
constexpr int32_t kRaise = static_cast<int32_t>(ReferenceKind::Raise);
constexpr int32_t kTrigger = static_cast<int32_t>(ReferenceKind::Trigger);
constexpr int32_t kHandles = static_cast<int32_t>(ReferenceKind::Handles);
constexpr int32_t kAddHandlerFrom = static_cast<int32_t>(ReferenceKind::AddHandlerFrom);
constexpr int32_t kAddHandlerTo = static_cast<int32_t>(ReferenceKind::AddHandlerTo);
constexpr int32_t kAddress = static_cast<int32_t>(ReferenceKind::Address);
constexpr int32_t kImplements = static_cast<int32_t>(ReferenceKind::Implements);
constexpr int32_t kWrite = static_cast<int32_t>(ReferenceKind::Write);
constexpr int32_t kWriteHandle = static_cast<int32_t>(ReferenceKind::WriteHandle);
constexpr int32_t kUse = static_cast<int32_t>(ReferenceKind::Use);
constexpr int32_t kInstantiateObject = 8;
constexpr int32_t kVBA = 7;
constexpr int32_t kTargetIdent = 1, kTargetLocal = 2, kTargetProc = 5, kTargetLogModule = 6, kTargetCtrl = 9;
// A procedure found without virtual dispatch.
constexpr int32_t kAwsNonVirtual = 6;
// How a constructor is called: with the arguments written after the class name, or without any.
constexpr int32_t kConstructorWithArguments = 1, kConstructorWithoutArguments = 2;

// Functionality flags of API procedures.
constexpr int32_t kReturnsHandle = 256;

// The text after a generic type's or method's type argument list ("(Of String)(10)" gives
// "(10)", "(Of String)" nothing): the call's arguments follow that list, which is none of them.
// The text as it is where it opens no such list, and in classic code, which writes none.
std::u16string_view AfterTypeArguments(std::u16string_view text, int32_t version) {
    if (version <= kVBA) return text;
    const std::u16string_view trimmed = LTrim(text);
    // Of is reserved: no argument list begins with it.
    if (!VBParseShared::OpensTypeList(trimmed)) return text;
    std::u16string_view rest = trimmed;
    if (VBParseShared::PopParenthesized(rest).empty()) return text;
    return rest;
}

// Result types of the lookup table and its scope of late-bound names.
constexpr int32_t kResultProcedure = 1, kResultIdent = 4, kResultControl = 64, kResultKeyword = 256;
constexpr int32_t kControlsKeyword = 60, kActiveControlKeyword = 61;

// Generic contexts.
constexpr int32_t kGenericObject = 20, kGenericForm = 21, kGenericMDIForm = 22, kGenericControl = 23;
// The Form and MDIForm classes of the Basic run-time type library.
constexpr std::u16string_view kFormClassGuid = u"{33AD4F38-6699-11CF-B70C-00AA0060D393}";
constexpr std::u16string_view kMDIFormClassGuid = u"{33AD4F70-6699-11CF-B70C-00AA0060D393}";

bool IsPropertyLetOrSet(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return false;
    const PropertyKind kind = Procs()[procNr].PropertyKind;
    return kind == PropertyKind::Let || kind == PropertyKind::Set;
}

int32_t FileOfLogModule(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    const int32_t main = LogModules()[logModuleNr].MainVBModule;
    return VBModules().IsValid(main) ? VBModules()[main].File : 0;
}

bool IsFormFile(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].Kind == FileKind::Form;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Calls

void Phase2::RecordCall(int32_t procNr, bool followedByMember, int32_t awsTypeOf, int32_t partnerNr,
                        int32_t constructorMode) {
    if (!Procs().IsValid(procNr)) return;
    const bool f = followedByMember;
    CountCrossModuleCall(procNr);
    if (Files().IsValid(FileNr)) ++Files()[FileNr].CallCount;
    // A call of a partial method's implementation is a call of its declaration.
    if (const int32_t declaration = PartialDeclarationOf(procNr); declaration > 0) procNr = declaration;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.HandleKind != 0) MarkHandleWrite(procNr);
    if (!proc.IsOverloaded && !proc.IsOverridden && !proc.IsExtensionTarget &&
        awsTypeOf != WordMeaning::kExtensionMethod) {
        if (partnerNr > 0)
            RecordProcedureUse(partnerNr, kCall, f);
        else
            partnerNr = procNr;
        const bool trigger = constructorMode != 0 && proc.IsEventHandler;
        RecordProcedureUse(procNr, trigger ? kTrigger : kCall, f);
    } else {
        const bool isVirtual =
            awsTypeOf != WordMeaning::kExtensionMethod && awsTypeOf != WordMeaning::kNonVirtualProcedure;
        const bool notDefault = awsTypeOf != WordMeaning::kBangDefaultMember;
        if (awsTypeOf == WordMeaning::kExtensionMethod) {
            BeginBuiltinCall(
                RecordCallCandidates(procNr, f, constructorMode, isVirtual, notDefault, awsLogModule), f);
            return;
        }
        if (partnerNr > 0) RecordCallCandidates(partnerNr, f, constructorMode, isVirtual, notDefault, 0);
        partnerNr = RecordCallCandidates(procNr, f, constructorMode, isVirtual, notDefault, 0);
    }
    BeginBuiltinCall(partnerNr, f);
}

namespace {

// The first count arguments of a call, with or without parentheses: split at the commas outside
// parentheses and string literals.
std::vector<std::u16string_view> LeadingArguments(std::u16string_view lineRest, size_t count) {
    std::u16string_view rest = LTrim(lineRest);
    if (!rest.empty() && rest[0] == u'(') rest.remove_prefix(1);
    std::vector<std::u16string_view> arguments;
    int32_t depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < rest.size() && arguments.size() < count; ++i) {
        const char16_t c = rest[i];
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u'(') ++depth;
        if (c == u')' && --depth < 0) {
            arguments.push_back(Trim(rest.substr(start, i - start)));
            break;
        }
        if (c == u',' && depth == 0) {
            arguments.push_back(Trim(rest.substr(start, i - start)));
            start = i + 1;
        } else if (i + 1 == rest.size()) {
            arguments.push_back(Trim(rest.substr(start)));
        }
    }
    return arguments;
}

// The text of a string literal, empty for any other argument.
std::u16string_view LiteralText(std::u16string_view argument) {
    if (argument.size() < 3 || argument.front() != u'"' || argument.back() != u'"') return {};
    const std::u16string_view text = argument.substr(1, argument.size() - 2);
    return text.find(u'"') == std::u16string_view::npos ? text : std::u16string_view();
}

}  // namespace

void Phase2::RecordCallByName(std::u16string_view lineRest) {
    // CallByName object, "Name", CallType[, arguments].
    const std::vector<std::u16string_view> arguments = LeadingArguments(lineRest, 3);
    if (arguments.size() < 3) return;
    const std::u16string_view name = LiteralText(arguments[1]);
    if (name.empty()) return;
    // The call type chooses the kind of member: VbGet (2), VbLet (4), VbSet (8), else a method.
    const std::u16string_view callType = arguments[2];
    PropertyKind wanted = PropertyKind::None;
    if (callType == u"vbget" || callType == u"2") wanted = PropertyKind::Get;
    if (callType == u"vblet" || callType == u"4") wanted = PropertyKind::Let;
    if (callType == u"vbset" || callType == u"8") wanted = PropertyKind::Set;
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (proc.PropertyKind != wanted || !TextView::EqualsNoCase(proc.Name, name)) continue;
        // The member belongs to an object: a standard module's procedure is never called so.
        if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].Kind == FileKind::Module) continue;
        RecordProcedureUse(procNr, kCall, false, false);
    }
}

void Phase2::RecordMacroByName(std::u16string_view lineRest, size_t nameIndex) {
    // Application.OnTime When, "Name" and Application.Run "Name"[, arguments]: the host runs the
    // procedure the text names, "Name", "Module.Name" or "'Book.xlsm'!Module.Name", whether
    // Public or Private.
    const std::vector<std::u16string_view> arguments = LeadingArguments(lineRest, nameIndex + 1);
    if (arguments.size() <= nameIndex) return;
    std::u16string_view name = LiteralText(arguments[nameIndex]);
    if (const size_t bang = name.rfind(u'!'); bang != std::u16string_view::npos) name.remove_prefix(bang + 1);
    std::u16string_view module;
    if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) {
        module = name.substr(0, dot);
        name.remove_prefix(dot + 1);
    }
    if (name.empty()) return;
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (proc.PropertyKind != PropertyKind::None || proc.IsDeclare ||
            !TextView::EqualsNoCase(proc.Name, name))
            continue;
        if (!module.empty() && (!VBModules().IsValid(proc.VBModuleNr) ||
                                !TextView::EqualsNoCase(VBModules()[proc.VBModuleNr].Name, module)))
            continue;
        RecordProcedureUse(procNr, kCall, false, false);
    }
}

int32_t Phase2::RecordCallCandidates(int32_t procNr, bool followedByMember, int32_t constructorMode,
                                     bool isVirtual, bool notDefault, int32_t extensionModuleNr) {
    const ProcRecord& proc = Procs()[procNr];
    std::vector<int32_t> overrides;
    int32_t kind = kCall;
    if (isVirtual && proc.IsOverridden) {
        overrides =
            Overloads::OverridingProcedures(proc.LogModuleNr, TextView::Lower(proc.Name),
                                            CountCallArguments(followedByMember, false), proc.PropertyKind);
        kind = kCallOverrides;
    }
    std::vector<int32_t> list;
    if (extensionModuleNr <= 0 && ((!proc.IsOverloaded && !proc.IsExtensionTarget) || !notDefault)) {
        list.push_back(procNr);
    } else {
        list = OverloadCandidates(procNr, constructorMode, extensionModuleNr);
        if (list.size() > 1) kind = kCallOverloads;
    }
    const int32_t first = list.empty() ? 0 : list.front();
    list.insert(list.end(), overrides.begin(), overrides.end());
    // Each candidate may be the one that runs, so each is called and its value used or not; the
    // value is discarded at one call site, which is reported once, whichever candidate runs.
    bool reported = false;
    for (size_t i = 0; i < list.size(); ++i)
        reported = RecordProcedureUse(list[i], i == 0 && kind == kCallOverrides ? kCall : kind,
                                      followedByMember, !reported) ||
                   reported;
    if (proc.IsOverridden) return procNr;
    return first > 0 ? first : procNr;
}

int32_t Phase2::PartialDeclarationOf(int32_t procNr) const {
    return Overloads::PartialDeclarationOf(procNr);
}

bool Phase2::RecordProcedureUse(int32_t procNr, int32_t kind, bool followedByMember, bool reportDiscarded) {
    if (!Procs().IsValid(procNr)) return false;
    ProcRecord& proc = Procs()[procNr];
    const bool handlerPart = Flags.InAddOrRemoveHandler && !Flags.InRemoveHandler && AddHandlerHandlerPart;
    if (Flags.InImplementsClause) {
        kind = kImplements;
    } else if (proc.IsEvent || proc.CustomEventPart != CustomEventPart::None) {
        if (Flags.InHandlesClause) {
            kind = kHandles;
        } else if (Flags.InAddHandler) {
            // The handler after the comma is recorded together with the event.
            AddHandlerEventNr = procNr;
            return false;
        } else {
            kind = kRaise;
        }
    } else if (handlerPart) {
        // Only after the comma: before it, a procedure on the way to the event (the property in
        // AddHandler MyBase.Tables.CollectionChanged, handler) is called as anywhere. Taken for
        // the handler, a typed DataSet's Tables was an event handler called directly at each use.
        if (Procs().IsValid(AddHandlerEventNr))
            AddReference(kAddHandlerFrom, AddHandlerEventNr, kTargetProc, 0);
        kind = kAddHandlerTo;
        if (Flags.AddressOfPending) {
            Flags.AddressOfPending = false;
            proc.IsAddressTaken = true;
        }
    } else if (Flags.AddressOfPending) {
        Flags.AddressOfPending = false;
        proc.IsAddressTaken = true;
        // A classic procedure whose address is taken can only be handed to the system; in VB.NET
        // only a delegate handed to a DLL is called back from outside.
        const int32_t called = Args.CalledProcNr;
        if (VBVersion <= 7 || (called > 0 && Procs().IsValid(called) &&
                               (Procs()[called].IsDeclare || Procs()[called].IsDllImport)))
            proc.IsCallback = true;
        kind = kAddress;
    }
    if (procNr != ProcNr) AddReference(kind, procNr, kTargetProc, 0);
    return MarkReturnValueUse(procNr, reportDiscarded, kind, followedByMember);
}

void Phase2::CountCrossModuleCall(int32_t procNr) {
    if (ContextKind != 3 || ProcNr <= 0 || IsProcDeclarationLine || !Procs().IsValid(procNr)) return;
    if (Procs()[procNr].VBModuleNr == VBModuleNr || !VBModules().IsValid(VBModuleNr)) return;
    const int32_t own = VBModules()[VBModuleNr].LogModule;
    if (LogModules().IsValid(own)) ++LogModules()[own].OutgoingCallCount;
}

void Phase2::MarkHandleWrite(int32_t procNr) {
    const int32_t flags = Procs()[procNr].HandleKind;
    if ((flags & kReturnsHandle) == 0) return;
    XRefTable& refs = XRefs();
    // The target of the assignment was recorded before the call on its right-hand side.
    for (int32_t i = refs.Count(); i >= 1; --i) {
        XRefRecord& entry = refs[i];
        if (entry.LineNr != LineNr || entry.FileNr != FileNr) return;
        if (entry.Kind == kWrite && (entry.TargetKind == kTargetIdent || entry.TargetKind == kTargetLocal)) {
            entry.Kind = kWriteHandle;
            entry.ExtraNr = flags & 0xFF;
            return;
        }
        const bool isCall = (entry.Kind >= kCall && entry.Kind <= kCallOverrides) || entry.Kind == kAddress;
        if (isCall && entry.TargetKind == kTargetProc && IsPropertyLetOrSet(entry.TargetNr)) return;
    }
}

// ---------------------------------------------------------------------------------------------
// Constructors and object creation

int32_t Phase2::FindCallConstructor(int32_t logModuleNr, int32_t argumentCount) const {
    if (argumentCount > 0)
        return ProcModule::FindConstructor(logModuleNr, argumentCount, VBModuleNr, false, false);
    const int32_t constructor = ProcModule::FindConstructor(logModuleNr, 0, VBModuleNr, false, false);
    return constructor > 0 ? constructor
                           : ProcModule::FindParameterlessConstructor(logModuleNr, VBModuleNr, true);
}

void Phase2::RecordConstructorCall(int32_t logModuleNr, int32_t argumentCount) {
    const int32_t constructor = FindCallConstructor(logModuleNr, argumentCount);
    if (constructor <= 0) return;
    RecordCall(constructor, false, kAwsNonVirtual, 0,
               argumentCount <= 0 ? kConstructorWithoutArguments : kConstructorWithArguments);
}

bool Phase2::EvaluateConstantHere(std::u16string_view text, Variant& value) const {
    EvalWithPhase2 evaluator;
    evaluator.Init(ConstantsHere(), VBVersion);
    try {
        value = evaluator.Evaluate(text);
    } catch (const VBError&) {
        return false;
    }
    return !value.IsEmpty() && !value.IsError();
}

int32_t Phase2::ProgIDClassModule(std::u16string_view argument, std::u16string& progId) const {
    progId.clear();
    Variant value;
    if (!EvaluateConstantHere(TextView::Trim(argument), value)) return 0;
    progId = VariantOps::ToText(value);
    const int32_t vbModuleNr = COMSupport::ResolveProgID(progId);
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

void Phase2::CheckCreateObject(bool isCreateInstance) {
    std::vector<std::u16string_view> arguments;
    const std::u16string_view rest = LTrim(RestAsWritten());
    const int32_t count = rest.starts_with(u"(") ? VBParse::ParseArgumentList(rest, arguments, VBVersion) : 0;
    std::u16string progId;
    if (count >= 1 && count <= (isCreateInstance ? 1 : 2) && !TextView::Trim(arguments[0]).empty()) {
        const int32_t logModuleNr = ProgIDClassModule(arguments[0], progId);
        if (LogModules().IsValid(logModuleNr)) {
            AddReference(kInstantiateObject, logModuleNr, kTargetLogModule, 0);
            RecordConstructorCall(logModuleNr, 0);
        }
    }
    // Only the local creation is reported: one on a server named as second argument has no
    // early-bound equivalent.
    if (!isCreateInstance && count == 1)
        services_.Problems().Add(Rules::CreateObjectFound, FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0,
                                 progId, VBModuleNr, 0);
}

void Phase2::CheckGetObject() {
    std::vector<std::u16string_view> arguments;
    const std::u16string_view rest = LTrim(RestAsWritten());
    if (!rest.starts_with(u"(") || VBParse::ParseArgumentList(rest, arguments, VBVersion) != 2 ||
        TextView::Trim(arguments[1]).empty())
        return;
    std::u16string progId;
    const int32_t logModuleNr = ProgIDClassModule(arguments[1], progId);
    if (!LogModules().IsValid(logModuleNr)) return;
    const int32_t kind = GetObjectAccessKind(rest, VBVersion);
    AddReference(kind, logModuleNr, kTargetLogModule, 0);
    if (kind == kInstantiateObject) RecordConstructorCall(logModuleNr, 0);
}

// ---------------------------------------------------------------------------------------------
// Return values

bool Phase2::MarkReturnValueUse(int32_t procNr, bool report, int32_t kind, bool followedByMember) {
    ProcRecord& proc = Procs()[procNr];
    if (!proc.IsFunction || proc.PropertyKind != PropertyKind::None) return false;
    switch (kind) {
        case 6:
        case 12:
        case 19:
        case 21:
        case 22:
        case 23:
        case 24:
        case 25:
            return false;
        default:
            break;
    }
    if (VBVersion == 3 || procNr == ProcNr) return false;
    const bool discarded = (Flags.AssignmentStart || Flags.IsCallStatement) && !followedByMember &&
                           !LTrim(LineText).starts_with(u"=");
    if (!discarded) {
        proc.ReturnValueUsed = true;
        return false;
    }
    if (!report || IsResultDiscardable(procNr)) return false;
    RaiseReturnValueDiscarded(services_.Problems(),
                              {FileNr, ProcNr, LineNr, procNr, ProblemRefType::Procedure, 0});
    return true;
}

bool Phase2::IsResultDiscardable(int32_t procNr) {
    static constexpr std::u16string_view kDoEvents = u"VBA.Interaction.DoEvents",
                                         kMsgBox = u"VBA.Interaction.MsgBox",
                                         kNetMsgBox = u"Microsoft.VisualBasic.Interaction.MsgBox",
                                         kMessageBox = u"System.Windows.Forms.MessageBox.Show";
    // Asked at every discarded function result. A short display name is the qualifier, the name
    // and what follows it (a type character, a bracketed part), none of which is a letter or a
    // dot: one of these names ends with the procedure's own name, and any other procedure is
    // turned away before its qualified name is built.
    const std::u16string_view own = Procs()[procNr].Name;
    if (!TextView::EndsWithNoCase(kDoEvents, own) && !TextView::EndsWithNoCase(kMsgBox, own) &&
        !TextView::EndsWithNoCase(kNetMsgBox, own) && !TextView::EndsWithNoCase(kMessageBox, own))
        return false;
    const std::u16string name = ProcModule::GetDisplayName(procNr, true, true);
    if (VBVersion <= 7 && EqualsNoCase(name, kDoEvents)) return true;
    const bool messageBox = EqualsNoCase(name, kMessageBox);
    if (!EqualsNoCase(name, kMsgBox) && !EqualsNoCase(name, kNetMsgBox) && !messageBox) return false;
    std::vector<std::u16string_view> arguments;
    CallArguments(arguments);
    // The framework's message box answers what MsgBox does: which of its buttons was pressed.
    // Its buttons come in the argument of the parameter "buttons" of the overload called, where
    // it has one (the owner window may come first); without it the box shows OK alone.
    size_t at = 1;
    if (messageBox) {
        const int32_t param = ProcInfo(procNr).FindParameter(u"buttons");
        if (param <= 0) return true;
        at = static_cast<size_t>(param - Procs()[procNr].FirstParamNr);
    }
    if (arguments.size() <= at) return true;
    const std::u16string_view buttons = TextView::Trim(arguments[at]);
    if (buttons.empty()) return true;
    Variant value;
    if (!EvaluateConstantHere(buttons, value) || !value.IsNumber()) return false;
    return (static_cast<int64_t>(std::nearbyint(VariantOps::ToDouble(value))) & 7) == 0;
}

// ---------------------------------------------------------------------------------------------
// Arguments of the call after the word

bool Phase2::IsCallStatementContext() const {
    return VBVersion <= kVBA && Flags.AssignmentStart;
}

std::u16string_view Phase2::CallHead(std::u16string_view text) const {
    text = AfterTypeArguments(text, VBVersion);
    const std::u16string_view trimmed = LTrim(text);
    if (!trimmed.empty() && std::u16string_view(u"!#$%&@^").find(trimmed[0]) != std::u16string_view::npos &&
        !trimmed.starts_with(u"&="))
        text = trimmed.substr(1);
    // An assigned value is no argument: "(1) = x" calls with the index only.
    int32_t kind = 0;
    size_t position = 0;
    if (ClassifyAssignmentTarget(text, false, kind, position)) text = text.substr(0, position);
    text = TextView::Trim(text);
    // Without parentheses only a classic call statement has arguments.
    if (!text.starts_with(u"(") && !IsCallStatementContext()) return {};
    return text;
}

bool Phase2::CallArguments(std::vector<std::u16string_view>& arguments) const {
    return ArgumentsOfHead(CallHead(LineText), arguments);
}

bool Phase2::ArgumentsOfHead(std::u16string_view head, std::vector<std::u16string_view>& arguments) const {
    if (!head.starts_with(u"(") && !IsCallStatementContext()) return false;
    // Arguments written without parentheses are read up to the statement's end, as the list they
    // would form in parentheses; a member access after the word is no argument.
    if (!head.starts_with(u".")) VBParse::ParseArgumentList(head, arguments, VBVersion);
    return true;
}

Phase2::CallArgumentMemo& Phase2::CallArgumentsHere() const {
    CallArgumentMemo& memo = callArguments_;
    if (memo.valid && memo.version == VBVersion && memo.assignmentStart == Flags.AssignmentStart &&
        memo.text == LineText)
        return memo;
    memo.text.assign(LineText);
    memo.version = VBVersion;
    memo.assignmentStart = Flags.AssignmentStart;
    memo.valid = true;
    memo.count = CallArgumentMemo::kNotCounted;
    const std::u16string_view rest = LTrim(AfterTypeArguments(LineText, VBVersion));
    memo.noHead = rest.empty() || (rest.starts_with(u":") && !rest.starts_with(u":="));
    memo.opensList = rest.starts_with(u"(");
    memo.headRead = memo.headParenthesized = false;
    memo.headStart = memo.headSize = memo.listStart = memo.listSize = 0;
    return memo;
}

int32_t Phase2::CountOpeningList(CallArgumentMemo& memo) const {
    if (memo.count == CallArgumentMemo::kNotCounted) {
        std::u16string_view rest = LTrim(AfterTypeArguments(LineText, VBVersion));
        const std::u16string_view list = VBParseShared::GetParenthesizedPart(rest, true);
        // The list is a part of the text (or empty): kept as where it lies in it.
        if (!list.empty()) {
            memo.listStart = static_cast<size_t>(list.data() - LineText.data());
            memo.listSize = list.size();
        }
        memo.count = VBParse::CountListArguments(list);
    }
    return memo.count;
}

std::u16string_view Phase2::OpeningCallArgumentList(int32_t& count) const {
    count = 0;
    CallArgumentMemo& memo = CallArgumentsHere();
    if (!memo.opensList) return {};
    count = CountOpeningList(memo);
    return LineText.substr(memo.listStart, memo.listSize);
}

int32_t Phase2::CountCallArguments(bool allowNoArguments, bool) const {
    CallArgumentMemo& memo = CallArgumentsHere();
    if (memo.noHead) return 0;
    if (memo.opensList) {
        // The call head then begins with the same parentheses, and an assignment is cut off only
        // after them (ClassifyAssignmentTarget steps over the group first): its count is the
        // opening list's, read once for this count and the overload choice.
        return CountOpeningList(memo);
    }
    if (!memo.headRead) {
        memo.headRead = true;
        // The head is a part of the text (or empty): kept as where it lies in it.
        const std::u16string_view head = CallHead(LineText);
        if (!head.empty()) {
            memo.headStart = static_cast<size_t>(head.data() - LineText.data());
            memo.headSize = head.size();
        }
        memo.headParenthesized = head.starts_with(u"(");
    }
    if (allowNoArguments && !memo.headParenthesized) return 0;
    if (memo.count == CallArgumentMemo::kNotCounted) {
        // The count ArgumentsOfHead's split gives (no part of a split is blank), without the parts.
        const std::u16string_view head = LineText.substr(memo.headStart, memo.headSize);
        if (!head.starts_with(u"(") && !IsCallStatementContext())
            memo.count = -1;
        else
            memo.count = head.starts_with(u".") ? 0 : VBParse::CountArguments(head, VBVersion);
    }
    return memo.count;
}

// ---------------------------------------------------------------------------------------------
// Late-bound members

bool Phase2::FitsGenericContext(const ScopeEntry& context, int32_t logModuleNr) const {
    if (!LogModules().IsValid(logModuleNr)) return false;
    const LogModuleRecord& module = LogModules()[logModuleNr];
    // Every candidate of a late-bound member passes here: the .NET answer reads the module alone.
    if (VBVersion > 7)
        return context.ScopeType == kGenericObject &&
               (module.Kind == ModuleKind::Class || module.Kind == ModuleKind::Structure);
    const int32_t fileNr = FileOfLogModule(logModuleNr);
    switch (context.ScopeType) {
        case kGenericObject:
            return FileModule::IsObjectModule(fileNr) || module.Kind == ModuleKind::Class;
        case kGenericForm:
            return IsFormFile(fileNr) || EqualsNoCase(module.Guid, kFormClassGuid) ||
                   EqualsNoCase(module.Guid, kMDIFormClassGuid);
        case kGenericMDIForm:
            if (IsFormFile(fileNr)) return Files()[fileNr].IsMDIForm;
            return EqualsNoCase(module.Guid, kMDIFormClassGuid);
        case kGenericControl: {
            if (context.Number <= 0)
                return Files().IsValid(fileNr) && Files()[fileNr].Kind == FileKind::UserControl;
            const int32_t formFile = FileOfLogModule(context.Number);
            if (!Files().IsValid(formFile)) return false;
            const FileRecord& form = Files()[formFile];
            for (int32_t c = form.FirstCtrlNr; c > 0 && c <= form.LastCtrlNr && Ctrls().IsValid(c); ++c)
                if (Ctrls()[c].ClassModule == logModuleNr) return true;
            return false;
        }
        default:
            return false;
    }
}

bool Phase2::CallFitsSignature(int32_t procNr, bool followedByMember, int32_t argumentCount) const {
    const ProcInfo info(procNr);
    if (Flags.AssignmentStart && !followedByMember) return info.SignatureOK(argumentCount);
    return info.SignatureOK_Extra(argumentCount);
}

void Phase2::MergeCandidateType(bool followedByMember, int32_t& count, int32_t& typeRefNr,
                                int32_t& typeRefKind, int32_t candidateNr, int32_t candidateKind) const {
    if (!followedByMember) return;
    if (count == 0) {
        typeRefNr = candidateNr;
        typeRefKind = candidateKind;
    } else if (candidateNr != typeRefNr || candidateKind != typeRefKind) {
        // Members of different classes: the rest of the chain is late-bound again.
        typeRefKind = 0;
        typeRefNr = kGenericObject;
    }
}

bool Phase2::LookUpLateBoundMembers(std::u16string_view, const ScopeEntry& context, bool,
                                    bool followedByMember, bool addReferences) {
    const bool f = followedByMember;
    // Which kinds of procedure the use of the word admits.
    bool getOrFunction = true, let = false, set = false, sub = true;
    if (f) {
        sub = false;
    } else {
        const int32_t access = GetAccessKind(false, false);
        const bool setOrNet = Flags.IsSetStatement || VBVersion > 7;
        switch (access) {
            case 1:
                getOrFunction = sub = false;
                let = !Flags.IsSetStatement;
                set = setOrNet;
                break;
            case 4:
            case 5:
                sub = false;
                let = !Flags.IsSetStatement;
                set = setOrNet;
                break;
            case 7:
            case 9:
                getOrFunction = sub = false;
                let = set = true;
                break;
            default:
                break;
        }
    }
    int32_t count = 0, typeRefNr = 0, typeRefKind = 0;
    bool callCounted = false, lastWasProc = false;
    // Copied out of the table's answer before anything else may ask the table.
    std::vector<LookUpResult> candidates;
    modPhase2LookUp::LateBoundCandidates(Names(), ProjNr, 325, candidates);
    if (candidates.empty()) return false;
    // A common member name has a candidate in many classes, and the call's arguments are the same
    // for each: they are counted once, when the first candidate needs them.
    int32_t argumentCount = 0;
    bool argumentsCounted = false;
    auto callFits = [&](int32_t procNr) {
        if (!argumentsCounted) {
            // Only a statement's first word calls without parentheses: in Debug.Print o.Caption, n
            // the ", n" belongs to Print.
            argumentCount =
                Flags.AssignmentStart || LTrim(LineText).starts_with(u"(") ? CountCallArguments(f, false) : 0;
            argumentsCounted = true;
        }
        return CallFitsSignature(procNr, f, argumentCount);
    };
    for (const LookUpResult& candidate : candidates) {
        switch (candidate.DataRefType) {
            case kResultProcedure: {
                const int32_t procNr = candidate.RefNr;
                if (!Procs().IsValid(procNr)) break;
                const ProcRecord& proc = Procs()[procNr];
                bool acceptable = false;
                switch (proc.PropertyKind) {
                    case PropertyKind::Get:
                        acceptable = getOrFunction;
                        break;
                    case PropertyKind::Let:
                        acceptable = let;
                        break;
                    case PropertyKind::Set:
                        acceptable = set;
                        break;
                    default:
                        acceptable = proc.IsFunction ? getOrFunction : sub;
                        break;
                }
                if (!acceptable || !FitsGenericContext(context, proc.LogModuleNr) ||
                    !services_.Access().IsAccessibleFrom(proc.VBModuleNr, VBModuleNr,
                                                         static_cast<int32_t>(proc.Scope), 0, 0) ||
                    !callFits(procNr))
                    break;
                if (addReferences) {
                    AddReference(kCallLateBound, procNr, kTargetProc, 0);
                    MarkReturnValueUse(procNr, false, kCallLateBound, f);
                    if (!callCounted) {
                        callCounted = true;
                        CountCrossModuleCall(procNr);
                        if (Files().IsValid(FileNr)) ++Files()[FileNr].CallCount;
                    }
                    if (proc.HandleKind != 0) MarkHandleWrite(procNr);
                }
                MergeCandidateType(f, count, typeRefNr, typeRefKind, proc.ReturnRefNr,
                                   static_cast<int32_t>(proc.ReturnRefKind));
                awsType = WordMeaning::kProcedure;
                awsProc = procNr;
                lastWasProc = true;
                ++count;
                break;
            }
            case kResultIdent: {
                const int32_t identNr = candidate.RefNr;
                if (!Idents().IsValid(identNr)) break;
                const IdentRecord& ident = Idents()[identNr];
                if (!VBModules().IsValid(ident.VBModuleNr) ||
                    !FitsGenericContext(context, VBModules()[ident.VBModuleNr].LogModule) ||
                    !services_.Access().IsAccessibleFrom(ident.VBModuleNr, VBModuleNr,
                                                         static_cast<int32_t>(ident.Scope), 0, 0))
                    break;
                if (addReferences)
                    AddReference(GetIdentReferenceKind(ident, f, false, identNr), identNr, kTargetIdent, 0);
                MergeCandidateType(f, count, typeRefNr, typeRefKind, ident.TypeRefNr, ident.TypeRefKind);
                awsType = WordMeaning::kIdent;
                awsIdent = identNr;
                lastWasProc = false;
                ++count;
                break;
            }
            case kResultControl: {
                const int32_t ctrlNr = candidate.RefNr;
                if (!Ctrls().IsValid(ctrlNr) || !FitsGenericContext(context, CtrlMod::GetLogModuleNr(ctrlNr)))
                    break;
                if (addReferences) AddReference(kUse, ctrlNr, kTargetCtrl, 0);
                const int32_t cls = Ctrls()[ctrlNr].ClassModule;
                MergeCandidateType(f, count, typeRefNr, typeRefKind, cls, cls > 0 ? 1 : 0);
                awsType = WordMeaning::kControl;
                awsControl = ctrlNr;
                lastWasProc = false;
                ++count;
                break;
            }
            case kResultKeyword: {
                if (!f) break;
                if (candidate.RefNr == kControlsKeyword ? !LTrim(LineText).starts_with(u"(")
                                                        : candidate.RefNr != kActiveControlKeyword)
                    break;
                for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
                    const CtrlRecord& ctrl = Ctrls()[c];
                    if (ctrl.Level == 0 || !FitsGenericContext(context, CtrlMod::GetLogModuleNr(c))) continue;
                    MergeCandidateType(f, count, typeRefNr, typeRefKind, ctrl.ClassModule,
                                       ctrl.ClassModule > 0 ? 1 : 0);
                    awsType = WordMeaning::kControl;
                    awsControl = c;
                    lastWasProc = false;
                    ++count;
                }
                break;
            }
            default:
                break;
        }
    }
    if (typeRefNr != 0) PushParseTypeContext(typeRefKind, typeRefNr);
    if (count > 1)
        awsType = WordMeaning::kLateBoundCandidates;
    else if (count == 1 && lastWasProc)
        awsType = WordMeaning::kLateBoundProcedure;
    return count > 0;
}

void RaiseReturnValueDiscarded(ProblemStore& store, const ProblemSite& at, std::u16string_view text) {
    store.Add(Rules::ReturnValueDiscarded, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, text,
              at.VBModuleNr, 0);
}

}  // namespace codrovan
