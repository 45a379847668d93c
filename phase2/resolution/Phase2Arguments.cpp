// Assignments and argument lists of the statement analysis: whether the word just read is written,
// cleared or instantiated by the statement, which argument list of which procedure or built-in
// statement is open, and what passing a variable as the current argument does to it.
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/Phase2.h"
#include "tables/IdentMod.h"
#include "tables/ProcInfo.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/language/ArrayTypes.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {

using TextView::EqualsNoCase;
using TextView::LTrim;
using TextView::Trim;

namespace {

constexpr int32_t kWrite = 1, kRead = 2, kReadNothing = 3, kWriteRead = 4, kReadWrite = 5, kInstantiate = 7,
                  kInstantiateObject = 8, kClear = 9, kReadPass = 11, kPassByRef = 12, kPassWritten = 13,
                  kPassPossibleWrite = 14, kAddress = 24, kUse = 29;
constexpr int32_t kTargetIdent = 1, kTargetLocal = 2, kTargetStructEntry = 4;
// Built-in statements and functions whose arguments the table of passing kinds names.
constexpr int32_t kVarPtr = 46, kGet = 72, kFileGet = 73, kLineInput = 74, kInput = 75, kMid = 76, kPut = 77,
                  kFilePut = 78, kIsNothing = 80;
constexpr int32_t kVB3 = 3, kVBA = 7, kVB2008 = 11;
// The scope type of a procedure's parameters, the names of named arguments.
constexpr int32_t kParameterScope = 4;
// The type library of the VBA run-time, whose pointer functions act like the built-ins.
constexpr std::u16string_view kVBALibraryGuid = u"{cf1c2c60-0d25-1069-9427-00dd0111bf30}";

bool IsNameChar(char16_t c) {
    return TextView::IsAsciiLetter(c) || TextView::IsDigit(c) || c == u'_' || c >= 0x80 || c == u'!' ||
           c == u'#' || c == u'$' || c == u'%' || c == u'&' || c == u'@';
}

bool IsOperatorChar(char16_t c) {
    switch (c) {
        case u'&':
        case u'*':
        case u'+':
        case u'-':
        case u'/':
        case u'<':
        case u'>':
        case u'\\':
        case u'^':
            return true;
        default:
            return false;
    }
}

bool StartsWithWord(std::u16string_view text, std::u16string_view word) {
    return text.starts_with(word) &&
           (text.size() == word.size() || !VBParse::IsIdentifierChar(text[word.size()], 8));
}

// The kind the assigned value gives its target.
int32_t AssignedValueKind(std::u16string_view value, int32_t vbVersion) {
    value = LTrim(value);
    if (StartsWithWord(value, u"nothing")) return kClear;
    if (value.starts_with(u"new ") || StartsWithWord(value, u"createobject")) return kInstantiate;
    if (StartsWithWord(value, u"getobject"))
        return Phase2::GetObjectAccessKind(value.substr(9), vbVersion) == kInstantiateObject ? kInstantiate
                                                                                             : kWrite;
    return kWrite;
}

bool IsCompoundAssignment(std::u16string_view text, int32_t vbVersion) {
    return VBParse::GetAssignmentRefType(text, vbVersion) == kReadWrite;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Assignments

int32_t Phase2::GetObjectAccessKind(std::u16string_view argumentsText, int32_t vbVersion) {
    std::vector<std::u16string_view> arguments;
    if (VBParse::ParseArgumentList(LTrim(argumentsText), arguments, vbVersion) != 2) return kUse;
    const std::u16string_view first = Trim(arguments[0]);
    if (first.empty()) return kUse;
    if (first == u"\"\"") return vbVersion == kVB3 ? kUse : kInstantiateObject;
    return kInstantiateObject;
}

bool Phase2::ClassifyAssignmentTarget(std::u16string_view text, bool allowDots, int32_t& kind) const {
    size_t position = 0;
    return ClassifyAssignmentTarget(text, allowDots, kind, position);
}

bool Phase2::ClassifyAssignmentTarget(std::u16string_view text, bool allowDots, int32_t& kind,
                                      size_t& position) const {
    kind = kRead;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        // The letters of the name, the most of what is read, first.
        if ((c >= u'a' && c <= u'z') || TextView::IsDigit(c) || c == u'_') {
            ++i;
            continue;
        }
        if (IsOperatorChar(c)) {
            if (IsCompoundAssignment(text.substr(i), VBVersion)) {
                kind = kReadWrite;
                position = i;
                return true;
            }
            if (c == u'&' || !IsNameChar(c)) {
                ++i;
                continue;
            }
        }
        if (IsNameChar(c)) {
            ++i;
        } else if (c == u'.') {
            if (!allowDots) return false;
            ++i;
        } else if (c == u'(') {
            std::u16string_view rest = text.substr(i);
            if (VBParseShared::PopParenthesized(rest).empty()) return false;
            i = text.size() - rest.size();
            if (i < text.size()) {
                const char16_t after = text[i];
                if (after != u' ' && after != u'.' && after != u'=' && !IsOperatorChar(after)) return false;
            }
        } else if (c == u' ' || c == u'=') {
            // Blanks before the operator are the usual spelling: the value decides as it does
            // right after the name.
            const std::u16string_view rest = LTrim(text.substr(i));
            position = text.size() - rest.size();
            if (rest.starts_with(u"=") && !rest.starts_with(u"==")) {
                kind = AssignedValueKind(rest.substr(1), VBVersion);
                return true;
            }
            kind = VBParse::GetAssignmentRefType(rest, VBVersion);
            return kind != kRead;
        } else {
            return false;
        }
    }
    return false;
}

bool Phase2::IsForEachVariable() const {
    const std::u16string_view rest = LTrim(LineText);
    return StartsWithWord(rest, u"in") || StartsWithWord(rest, u"as");
}

int32_t Phase2::GetAccessKind(bool followedByMember, bool dotted) const {
    if (Flags.IsForEachStatement) return IsForEachVariable() ? kWrite : kRead;
    if (Flags.IsEraseStatement) return followedByMember ? kRead : kClear;
    int32_t kind = kRead;
    if (Flags.AssignmentStart && (dotted || !followedByMember)) {
        int32_t assigned = kRead;
        if (ClassifyAssignmentTarget(LineText, dotted, assigned)) kind = assigned;
        if (Flags.IsForStatement && kind == kWrite) kind = kWriteRead;
    }
    switch (kind) {
        case kWrite:
        case kRead:
        case kWriteRead:
        case kReadWrite:
        case kInstantiate:
        case kClear:
            return kind;
        default:
            return kRead;
    }
}

// ---------------------------------------------------------------------------------------------
// Argument lists

std::u16string_view Phase2::AfterTypeSuffix(std::u16string_view text) const {
    size_t i = 0;
    if (i < text.size() && (text[i] == u'!' || text[i] == u'#' || text[i] == u'$' || text[i] == u'%' ||
                            text[i] == u'&' || text[i] == u'@'))
        ++i;
    if (VBVersion >= kVB2008 && i < text.size() && text[i] == u'?') ++i;
    return text.substr(i);
}

const IdentRecord* Phase2::TargetVariable(int32_t targetKind, int32_t number) {
    if (targetKind == kTargetLocal) return LocalIdents().IsValid(number) ? &LocalIdents()[number] : nullptr;
    if (targetKind == kTargetIdent) return Idents().IsValid(number) ? &Idents()[number] : nullptr;
    return nullptr;
}

bool Phase2::IsBareArgument(std::u16string_view text) const {
    std::u16string_view rest = LTrim(AfterTypeSuffix(text));
    while (rest.starts_with(u"(")) {
        if (VBParseShared::PopParenthesized(rest).empty()) return false;
        rest = LTrim(rest);
    }
    return rest.empty() || rest[0] == u')' || rest[0] == u',' ||
           (rest[0] == u':' && !rest.starts_with(u":="));
}

// VB.NET hands a procedure an array by its reference, ByVal too: a library method whose
// parameter is an array (or an Array) may fill the one passed whole (Stream.Read(buffer, 0, n),
// Array.Copy(source, target, n), Marshal.Copy), which its missing body cannot show. Such an
// argument is read and written, as an element assigned writes its array. An element passed, an
// array given to a constructor (New Rfc2898DeriveBytes(secret, salt) keeps what it is given) or
// to a procedure of the code, whose body tells what it does, is read.
bool Phase2::FillsWholeArray(const ProcRecord& called, const IdentRecord& receiving, int32_t targetKind,
                             int32_t number) const {
    if (VBVersion <= kVBA || called.Role != ProcRole::None || !LogModules().IsValid(called.LogModuleNr) ||
        LogModules()[called.LogModuleNr].SourceState != 0)
        return false;
    const IdentRecord* passed = TargetVariable(targetKind, number);
    if (passed == nullptr) return false;
    // "Dim a(9) As Byte" sets the flag; "Dim a As Byte()" writes the array in the type.
    if (!passed->IsArray && !ArrayTypes::IsArrayTypeName(passed->TypeName, VBVersion)) return false;
    if (LTrim(AfterTypeSuffix(LineText)).starts_with(u"(")) return false;  // an element, or a part of one
    // An Object parameter takes the array as any value (Console.WriteLine, ArrayList.Add).
    if (receiving.IsArray || ArrayTypes::IsArrayTypeName(receiving.TypeName, VBVersion)) return true;
    const std::u16string_view type = Trim(receiving.TypeName);
    return EqualsNoCase(type, u"Array") || EqualsNoCase(type, u"System.Array");
}

bool Phase2::IsConstantIdent(int32_t targetKind, int32_t number) {
    if (targetKind == kTargetIdent) return Idents().IsValid(number) && Idents()[number].IsConst;
    if (targetKind == kTargetLocal) return LocalIdents().IsValid(number) && LocalIdents()[number].IsConst;
    return false;
}

void Phase2::EndArgumentLists() {
    Args = ArgumentState();
    PreparedCallProcNr = 0;
    typeArgumentsCall_ = {};
    if (argumentScopeCount_ >= 0) {
        ScopeCount = std::min(ScopeCount, argumentScopeCount_);
        argumentScopeCount_ = -1;
    }
}

void Phase2::OpenArgumentList() {
    // "Fill(Of String)(query, errorText)": the first parentheses after a generic method's name
    // hold its type arguments, and its arguments come in the next ones. Without this the call
    // took the type list as its argument list and its arguments were passed to nothing: read
    // only, never passed ByRef.
    if (PreparedCallProcNr != 0 && VBVersion > kVBA && VBParseShared::BeginsTypeList(LineText)) {
        typeArgumentsCall_ = {PreparedCallProcNr, SavedCount};
        PreparedCallProcNr = 0;
        SaveParseContext();
        return;
    }
    // The default member of the word's type may take the parenthesis: its call then owns the list.
    inDefaultMemberStep_ = true;
    const bool toDefault = ApplyDefaultMember(true);
    inDefaultMemberStep_ = false;
    if (toDefault && awsType == WordMeaning::kDefaultMember && awsProc > 0) PreparedCallProcNr = awsProc;
    const int32_t called = PreparedCallProcNr;
    PreparedCallProcNr = 0;
    SaveParseContext();
    if (called == 0) return;
    Args.InArgumentList = 1;
    Args.CalledProcNr = called;
    MarkParameterPassed(0);
    if (called > 0 && Procs().IsValid(called) && Procs()[called].ParamCount > 0) {
        if (argumentScopeCount_ < 0) argumentScopeCount_ = ScopeCount;
        AddScope(called, kParameterScope, false);
        Args.ParameterScopePushed = true;
    }
}

void Phase2::CloseArgumentList() {
    ParseContext_Restore(LineTextIsPostDotted());
    if (typeArgumentsCall_.ProcNr == 0 || SavedCount != typeArgumentsCall_.Level) return;
    // The type list of a generic method is closed: the call awaits its own list, right after.
    if (LTrim(LineText).starts_with(u"(")) PreparedCallProcNr = typeArgumentsCall_.ProcNr;
    typeArgumentsCall_ = {};
}

void Phase2::NextArgument() {
    if (Args.ArgumentIndex >= 0) ++Args.ArgumentIndex;
    Args.NamedParameterNr = 0;
    Args.ArgumentIsExpression = false;
    if (Args.InArgumentList == 1) MarkParameterPassed(0);
}

void Phase2::BeginBuiltinCall(int32_t procNr, bool requireParenthesis) {
    if (procNr == 0) return;
    if (inDefaultMemberStep_) {
        PreparedCallProcNr = procNr;
        return;
    }
    const std::u16string_view rest = LTrim(LineText);
    if (rest.empty() || (requireParenthesis && !rest.starts_with(u"("))) return;
    const bool classic = VBVersion <= kVBA;
    bool parenthesesBelong = false;
    if (!Flags.AssignmentStart) {
        if (!rest.starts_with(u"(")) return;
        parenthesesBelong = true;
    } else if (rest.starts_with(u"(")) {
        // In a classic call statement "Foo (a)" the parentheses make an expression of the
        // argument; before "." or "=" they index the result; Call and VB.NET always call.
        const std::u16string_view after = LTrim(VBParseShared::SkipLeadingParentheses(rest));
        parenthesesBelong =
            !classic || Flags.IsCallStatement || after.starts_with(u".") || after.starts_with(u"=");
    } else if (!classic || rest.starts_with(u"=")) {
        return;
    }
    if (parenthesesBelong) {
        PreparedCallProcNr = procNr;
        return;
    }
    Args = ArgumentState();
    Args.InArgumentList = 1;
    Args.CalledProcNr = procNr;
    MarkParameterPassed(0);
    if (procNr > 0 && Procs().IsValid(procNr) && Procs()[procNr].ParamCount > 0) {
        if (argumentScopeCount_ < 0) argumentScopeCount_ = ScopeCount;
        AddScope(procNr, kParameterScope, false);
        Args.ParameterScopePushed = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Argument passing

void Phase2::GetTypeRefOf(int32_t targetKind, int32_t number, int32_t& typeRefKind, int32_t& typeRefNr) {
    if (targetKind == kTargetIdent && Idents().IsValid(number)) {
        typeRefKind = Idents()[number].TypeRefKind;
        typeRefNr = Idents()[number].TypeRefNr;
    } else if (targetKind == kTargetLocal && LocalIdents().IsValid(number)) {
        typeRefKind = LocalIdents()[number].TypeRefKind;
        typeRefNr = LocalIdents()[number].TypeRefNr;
    } else if (targetKind == kTargetStructEntry) {
        int32_t structNr = 0, entryIndex = 0;
        if (StructMod::DecodeEntryNr(number, structNr, entryIndex) && Structs().IsValid(structNr) &&
            entryIndex >= 1 && entryIndex <= static_cast<int32_t>(Structs()[structNr].Entries.size())) {
            const StructEntry& entry = Structs()[structNr].Entries[static_cast<size_t>(entryIndex - 1)];
            typeRefKind = entry.TypeRefKind;
            typeRefNr = entry.TypeRefNr;
        }
    }
}

bool Phase2::IsRecordMemberArgument(int32_t targetKind, int32_t number) const {
    int32_t typeRefKind = 0, typeRefNr = 0;
    GetTypeRefOf(targetKind, number, typeRefKind, typeRefNr);
    const bool isStructure = typeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) &&
                             LogModules().IsValid(typeRefNr) &&
                             LogModules()[typeRefNr].Kind == ModuleKind::Structure;
    if (!isStructure && !IsRecordTypeRef(typeRefKind, typeRefNr)) return false;
    // The indexes and field names that follow, then the end of the argument.
    std::u16string_view rest = LineText;
    for (;;) {
        if (rest.starts_with(u"(")) {
            if (VBParseShared::PopParenthesized(rest).empty()) return false;
        } else if (rest.starts_with(u".") && rest.size() > 1 && IsNameChar(rest[1])) {
            size_t i = 1;
            while (i < rest.size() && IsNameChar(rest[i])) ++i;
            rest.remove_prefix(i);
        } else {
            break;
        }
    }
    return IsBareArgument(rest);
}

bool Phase2::IsDefaultMemberArgument(int32_t targetKind, int32_t number) {
    // Classic VB hands a procedure a copy of what a property returns, so "Foo d(k)" on a
    // Dictionary or Collection passes its default member's value and never writes the object.
    // VB.NET copies a property passed ByRef back through its setter: there it is a write.
    if (VBVersion > kVBA || !LTrim(LineText).starts_with(u"(")) return false;
    const IdentRecord* record = TargetVariable(targetKind, number);
    if (record == nullptr || record->IsArray) return false;
    // A type no library here declares is an object's: a Variant may hold an array, a record no
    // default member.
    const Objectness objectness = IdentMod::GetObjectness(*record);
    return objectness == Objectness::ObjectReference || objectness == Objectness::Unknown;
}

int32_t Phase2::GetPassKind(int32_t targetKind, int32_t number, bool followedByMember, int32_t& extra) {
    extra = 0;
    if (Args.CalledProcNr == 0 || Args.InArgumentList == 2 || Args.ArgumentIsExpression) return kRead;
    // A field or element of a record passed on is passed with the record: what the procedure
    // writes there writes the record, as "r.Total = 1" does.
    const bool throughMember = followedByMember;
    if (throughMember && !IsRecordMemberArgument(targetKind, number)) return kRead;
    if (IsConstantIdent(targetKind, number)) return kRead;
    if (!throughMember && IsDefaultMemberArgument(targetKind, number)) return kRead;
    if (!throughMember && !IsBareArgument(LineText)) {
        Args.ArgumentIsExpression = true;
        return kRead;
    }
    int32_t called = Args.CalledProcNr;
    if (called > 0 && Procs().IsValid(called)) {
        const ProcRecord& proc = Procs()[called];
        if (LogModules().IsValid(proc.LogModuleNr) &&
            TextView::EqualsNoCase(LogModules()[proc.LogModuleNr].Guid, kVBALibraryGuid)) {
            const std::u16string name = TextView::Lower(proc.Name);
            if (name == u"varptr" || name == u"objptr" || name == u"strptr" || name == u"varptrarray" ||
                name == u"varptrstringarray")
                called = -kVarPtr;
        }
    }
    if (called > 0) {
        if (!Procs().IsValid(called)) return kRead;
        const ProcRecord& proc = Procs()[called];
        int32_t receiving = 0;
        const int32_t count = proc.ParamCount;
        const auto isParamArray = [](int32_t nr) {
            return LocalIdents().IsValid(nr) && LocalIdents()[nr].IsParamArray;
        };
        if (Args.ArgumentIndex < 0) {
            receiving = Args.NamedParameterNr;
            Args.NamedParameterNr = 0;
        } else if (count == 0) {
            receiving = 0;
        } else if (proc.PropertyKind == PropertyKind::Let || proc.PropertyKind == PropertyKind::Set) {
            // The last parameter of a Let or Set receives the assigned value, never an argument.
            if (Args.ArgumentIndex + 1 <= count - 1)
                receiving = proc.FirstParamNr + Args.ArgumentIndex;
            else if (count >= 2 && isParamArray(proc.LastParamNr - 1))
                receiving = proc.LastParamNr - 1;
        } else if (Args.ArgumentIndex + 1 <= count) {
            receiving = proc.FirstParamNr + Args.ArgumentIndex;
        } else if (isParamArray(proc.LastParamNr)) {
            receiving = proc.LastParamNr;
        }
        if (receiving <= 0 || !LocalIdents().IsValid(receiving)) return kRead;
        extra = receiving;
        const PassingMode mode = LocalIdents()[receiving].Passing;
        if (mode != PassingMode::ByRef && mode != PassingMode::ByRefByDefault) {
            if (!throughMember && FillsWholeArray(proc, LocalIdents()[receiving], targetKind, number)) {
                extra = 0;
                return kReadWrite;
            }
            return kReadPass;
        }
        if ((proc.IsDeclare || proc.IsDllImport) && !throughMember) {
            int32_t typeRefKind = 0, typeRefNr = 0;
            GetTypeRefOf(targetKind, number, typeRefKind, typeRefNr);
            if (typeRefKind == static_cast<int32_t>(TypeRefKind::Struct) && Structs().IsValid(typeRefNr))
                Structs()[typeRefNr].PassedToAPI = true;
        }
        return kPassByRef;
    }
    int32_t typeRefKind = 0, typeRefNr = 0;
    GetTypeRefOf(targetKind, number, typeRefKind, typeRefNr);
    // Only a whole record passed to Get or Put has all its fields read or written.
    const bool isRecord = !throughMember && IsRecordTypeRef(typeRefKind, typeRefNr);
    const bool isStructure = !throughMember && typeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) &&
                             LogModules().IsValid(typeRefNr) &&
                             LogModules()[typeRefNr].Kind == ModuleKind::Structure;
    const int32_t index = Args.ArgumentIndex;
    switch (-called) {
        case kGet:
            if (index != 2) return kRead;
            if (isRecord) ReferenceRecordFields(typeRefNr, kWrite);
            return kPassWritten;
        case kPut:
            if (index == 2 && isRecord) ReferenceRecordFields(typeRefNr, kRead);
            return kRead;
        case kFileGet:
            if (index != 1) return kRead;
            if (isStructure) ReferenceStructureFields(typeRefNr, kWrite);
            return kPassWritten;
        case kFilePut:
            if (index == 1 && isStructure) ReferenceStructureFields(typeRefNr, kRead);
            return kRead;
        case kLineInput:
            return index == 1 ? kPassWritten : kRead;
        case kInput:
            return index > 0 ? kPassWritten : kRead;
        case kMid:
            return index == 0 ? kPassWritten : kRead;
        case kVarPtr:
            if (index != 0) return kRead;
            if (!throughMember && typeRefKind == static_cast<int32_t>(TypeRefKind::Struct) &&
                Structs().IsValid(typeRefNr))
                Structs()[typeRefNr].PassedToAPI = true;
            return kAddress;
        case kIsNothing:
            return index == 0 ? kReadNothing : kRead;
        case ArgumentState::kUnknownMemberCall:
            // VB passes a variable by reference unless the parameter says ByVal, and nothing
            // says what this member does with it: it may write it.
            return kPassPossibleWrite;
        default:
            return kRead;
    }
}

void Phase2::MarkParameterPassed(int32_t procNr) {
    const int32_t nr = procNr == 0 ? Args.CalledProcNr : procNr;
    if (nr <= 0 || !Procs().IsValid(nr)) return;
    if (Args.NamedParameterNr >= 1) {
        if (LocalIdents().IsValid(Args.NamedParameterNr))
            LocalIdents()[Args.NamedParameterNr].ArgumentPassed = true;
        return;
    }
    if (Args.ArgumentIndex < 0) return;
    const std::u16string_view rest = LTrim(LineText);
    if (rest.starts_with(u",") || rest.starts_with(u")")) return;  // the argument is omitted
    const ProcInfo info(nr);
    if (Args.ArgumentIndex >= info.CallParamCount()) return;
    // Every argument passes here and the search for ":=" reads the rest of the statement: a line
    // without a colon names no parameter.
    const int32_t named = UnitSearch::FindUnit(LineText, 0, u':') == std::u16string_view::npos
                              ? 0
                              : VBParseShared::InStrCode(1, LineText, u":=", VBVersion);
    if (named > 0 && info.FindParameter(Trim(LineText.substr(0, static_cast<size_t>(named - 1)))) > 0) return;
    const int32_t param = Procs()[nr].FirstParamNr + Args.ArgumentIndex;
    if (LocalIdents().IsValid(param)) LocalIdents()[param].ArgumentPassed = true;
}

}  // namespace codrovan
