// The reference store of phase 2: every use of a program element is appended to the reference
// table at the current place, in the order of the lines analysed.
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/SharedRules.h"
#include "platform/VBError.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/Variant.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::LTrim;
using TextView::Trim;

namespace {

// Reference kinds and target kinds the word references use.
constexpr int32_t kWrite = 1, kRead = 2, kReadNothing = 3, kWriteRead = 4, kReadWrite = 5, kReturnValue = 6,
                  kInstantiateObject = 8, kAllocate = 10, kPassByRef = 12, kPassWritten = 13, kHandles = 21,
                  kAddHandlerFrom = 22, kImplements = 25, kInherits = 26, kShow = 27, kData = 28, kUse = 29,
                  kRelease = 31;
constexpr int32_t kTargetIdent = 1, kTargetLocal = 2, kTargetStruct = 3, kTargetStructEntry = 4,
                  kTargetProc = 5, kTargetLogModule = 6, kTargetProj = 8, kTargetCtrl = 9,
                  kTargetNamespace = 10;
constexpr int32_t kMe = 51, kMyClass = 52, kUserControl = 71;
// Compared at every variable reference: views of fixed length, not texts measured at each use.
constexpr std::u16string_view kIsNothing = u"is nothing", kIsNotNothing = u"isnot nothing",
                              kNamedArgument = u":=";
// Built-in members of forms and controls whose use in code changes what the designer set.
constexpr int32_t kShowKeyword = 59, kWidth = 62, kHeight = 63, kKeyPreview = 64, kVisible = 65,
                  kEnabled = 66, kLeft = 67, kTop = 68, kMove = 69;
// Functionality flags of API procedures: the procedure releases a handle of the type in the low
// byte.
constexpr int32_t kReleasesHandle = 512;
// How a use reaches a procedure: a call, or the default member of an object.
constexpr int32_t kAwsCall = 1, kAwsDefaultMember = 8;
// The default member of a class as written by a classic assignment.
constexpr int32_t kDefaultLetUse = 2;
// Records nested in each other through a damaged table stop here.
constexpr int kMaxNesting = 64;

// The text after a class name that New is followed by makes an array, not an object, when its
// groups of parentheses (type arguments, bounds) are followed by the elements in braces: New
// Shelf(2) {} and New Shelf() {a, b} run no constructor of Shelf.
bool MakesArray(std::u16string_view afterName, int32_t version) {
    if (!IsNetVersion(static_cast<VBVersionCode>(version))) return false;
    std::u16string_view rest = LTrim(afterName);
    bool grouped = false;
    while (rest.starts_with(u'(')) {
        const size_t end = TextView::GroupEnd(rest, 0, TextView::kParentheses);
        if (end == TextView::npos) return false;
        grouped = true;
        rest = LTrim(rest.substr(end));
    }
    return grouped && rest.starts_with(u'{');
}

void RecordFields(Phase2& walk, int32_t structNr, int32_t kind, int depth) {
    if (!Structs().IsValid(structNr) || Structs()[structNr].Kind != StructKind::Type || depth > kMaxNesting)
        return;
    const StructRecord& record = Structs()[structNr];
    for (size_t e = 0; e < record.Entries.size(); ++e) {
        walk.AddReference(kind, record.EntryBase + static_cast<int32_t>(e) + 1, kTargetStructEntry, 0);
        if (record.Entries[e].TypeRefKind == static_cast<int32_t>(TypeRefKind::Struct))
            RecordFields(walk, record.Entries[e].TypeRefNr, kind, depth + 1);
    }
}

void StructureFields(Phase2& walk, int32_t logModuleNr, int32_t kind, int depth) {
    if (!LogModules().IsValid(logModuleNr) || depth > kMaxNesting) return;
    for (const int32_t identNr : LogModules()[logModuleNr].IdentList) {
        if (!Idents().IsValid(identNr) || IdentMod::IsSharedVariable(identNr)) continue;
        walk.AddReference(kind, identNr, kTargetIdent, 0);
        const IdentRecord& ident = Idents()[identNr];
        if (ident.TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) &&
            LogModules().IsValid(ident.TypeRefNr) &&
            LogModules()[ident.TypeRefNr].Kind == ModuleKind::Structure)
            StructureFields(walk, ident.TypeRefNr, kind, depth + 1);
    }
}

// The value of an assignment: the text after "=" up to the end of the statement (a ":" that
// is no named argument's ":=").
std::u16string_view AssignedValue(std::u16string_view afterEquals, int32_t vbVersion) {
    const int32_t colon = VBParseShared::InStrCode(1, afterEquals, u":", vbVersion);
    if (colon > 0 && !afterEquals.substr(static_cast<size_t>(colon - 1)).starts_with(u":="))
        afterEquals = afterEquals.substr(0, static_cast<size_t>(colon - 1));
    return Trim(afterEquals);
}

// The form's own entry in the control table: the first control of its file.
CtrlRecord* FormEntry(int32_t logModuleNr) {
    const int32_t fileNr = LogModInfo(logModuleNr).MainFileNr();
    if (!Files().IsValid(fileNr) || !Ctrls().IsValid(Files()[fileNr].FirstCtrlNr)) return nullptr;
    return &Ctrls()[Files()[fileNr].FirstCtrlNr];
}

// A field holds an object reference. Variants do not count: assigning a value to one replaces
// the value, whatever it held.
// Asked at every reference to a field: its type is lowered into a buffer that keeps its room.
bool IsObjectField(const StructEntry& entry, int32_t vbVersion, std::u16string& scratch) {
    const auto version = static_cast<VBVersionCode>(vbVersion);
    if (!IsClassicVersion(version) || !entry.Bounds.empty()) return false;
    TextView::LowerInto(Trim(entry.Text), scratch);
    return Types::GetObjectness(static_cast<TypeRefKind>(entry.TypeRefKind), entry.TypeRefNr, scratch,
                                version) == Objectness::ObjectReference;
}

}  // namespace

void Phase2::AddReference(int32_t kind, int32_t targetNr, int32_t targetKind, int32_t extraNr) {
    static_assert(FileTable::kMaxFiles <= INT16_MAX, "a reference keeps its file number in 16 bits");
    XRefs().Append(XRefRecord{static_cast<int8_t>(kind), static_cast<int8_t>(targetKind),
                              static_cast<int16_t>(FileNr), VBModuleNr, ProcNr, LineNr, targetNr, extraNr});
}

void Phase2::ReferenceRecordFields(int32_t structNr, int32_t kind) {
    RecordFields(*this, structNr, kind, 0);
}

void Phase2::ReferenceStructureFields(int32_t logModuleNr, int32_t kind) {
    StructureFields(*this, logModuleNr, kind, 0);
}

bool Phase2::MarkDeclarationSeen(bool isLocal, int32_t number) {
    SetOfLong& seen = declarationsSeen_[isLocal ? 1 : 0];
    const int32_t before = seen.Count();
    return seen.Store(number) > before;
}

void Phase2::RecordWordReferences(bool followedByMember) {
    const bool f = followedByMember;
    const bool inArguments = Args.InArgumentList != 0;
    int32_t presetKind = 0;
    // Declaration lines: the declared name itself is no use.
    if (IsProcDeclarationLine) {
        switch (awsType) {
            case WordMeaning::kProcedure:
            case WordMeaning::kNonVirtualProcedure:
            case WordMeaning::kBangDefaultMember:
            case WordMeaning::kExtensionMethod:
                if (Flags.InHandlesClause) {
                    if (Procs().IsValid(awsProc) && !Procs()[awsProc].IsEvent) return;
                } else if (!Flags.InImplementsClause) {
                    return;
                }
                break;
            case WordMeaning::kLogModule:
                if (VBModules().IsValid(VBModuleNr) && VBModules()[VBModuleNr].LogModule == awsLogModule)
                    return;
                break;
            case WordMeaning::kIdent:
                if (Idents().IsValid(awsIdent) && !Idents()[awsIdent].IsConst) {
                    if (!Flags.InHandlesClause) return;
                    presetKind = kHandles;
                    Idents()[awsIdent].UsedAsEventSource = true;
                }
                break;
            default:
                break;
        }
    }
    switch (WordMeaning::Grouped(awsType)) {
        case WordMeaning::kProcedure: {
            if (!Procs().IsValid(awsProc)) return;
            const ProcRecord& proc = Procs()[awsProc];
            if (awsProc == ProcNr && !IsInDeclarations() &&
                (proc.IsFunction || proc.PropertyKind == PropertyKind::Get)) {
                if (GetAccessKind(f, IsRecordTypeRef(static_cast<int32_t>(proc.ReturnRefKind),
                                                     proc.ReturnRefNr)) != kRead) {
                    AddReference(kReturnValue, ProcNr, kTargetProc, 0);
                    CheckEnumAssignment(kReturnValue, static_cast<int32_t>(proc.ReturnRefKind),
                                        proc.ReturnRefNr);
                    return;
                }
                if (inArguments && !LTrim(LineText).starts_with(u"(")) {
                    int32_t extra = 0;
                    if (GetPassKind(kTargetProc, awsProc, f, extra) == kPassByRef)
                        AddReference(kPassByRef, ProcNr, kTargetProc, extra);
                    return;
                }
                // A With block over the function's own record or structure value fills in the
                // return value through its members.
                if (Flags.IsWithStatement && !f) {
                    const Objectness o = Types::GetObjectness(proc.ReturnRefKind, proc.ReturnRefNr,
                                                              TextView::Lower(proc.ReturnType),
                                                              static_cast<VBVersionCode>(VBVersion));
                    if (o == Objectness::Unknown || o == Objectness::ClassicRecord ||
                        o == Objectness::NetStructure)
                        Procs()[awsProc].ReturnValueSet = true;
                }
            }
            if (inArguments && proc.PropertyKind != PropertyKind::None) {
                int32_t getProc = 0;
                int32_t extra = 0;
                if (ProcModule::GetPropertyScopeFlags(awsProc, static_cast<ScopeLevel>(0),
                                                      static_cast<ScopeLevel>(5), getProc,
                                                      WalkPropertyAccessorMemo()) == 3 &&
                    GetPassKind(kTargetProc, awsProc, f, extra) == kPassByRef) {
                    if (VBVersion < 8)
                        services_.Problems().Add(Rules::PropertyPassedByRef, FileNr, ProcNr, LineNr, awsProc,
                                                 ProblemRefType::Procedure, 0, {}, VBModuleNr, 0);
                    else
                        RaisePassByRef(services_.Problems(), {FileNr, ProcNr, LineNr, awsProc,
                                                              ProblemRefType::Procedure, VBModuleNr});
                }
            }
            ReferenceEnumerator(static_cast<int32_t>(proc.ReturnRefKind), proc.ReturnRefNr);
            RecordCall(awsProc, f, awsType, PropertyGetPartner, 0);
            return;
        }
        case WordMeaning::kLogModule: {
            if (ModuleKeyword == kMe || ModuleKeyword == kMyClass || ModuleKeyword == kUserControl) return;
            int32_t kind = kUse;
            if (Flags.InImplementsClause) {
                if (LogModules().IsValid(awsLogModule) &&
                    LogModules()[awsLogModule].Kind == ModuleKind::Interface)
                    kind = kImplements;
            } else if (Flags.AfterNew) {
                if (MakesArray(LineText, VBVersion)) {
                    Flags.AfterNew = false;
                } else if (LTrim(LineText).starts_with(u"(") || !f) {
                    // Without an argument list in parentheses (an object initializer may follow)
                    // the constructor without arguments runs.
                    RecordConstructorCall(awsLogModule, CountCallArguments(f, false));
                    Flags.AfterNew = false;
                    Flags.LastNewClassNr = awsLogModule;
                    kind = kInstantiateObject;
                }
            } else if (Flags.AfterAs) {
                kind = f ? kUse : kData;
            } else if (Flags.InInheritsClause) {
                kind = f ? kUse : kInherits;
            }
            AddReference(kind, awsLogModule, kTargetLogModule, 0);
            return;
        }
        case WordMeaning::kIdent:
        case WordMeaning::kLocal: {
            const bool isLocal = awsType == WordMeaning::kLocal;
            auto& table = isLocal ? LocalIdents() : Idents();
            if (!table.IsValid(awsIdent)) return;
            const IdentRecord& ident = table[awsIdent];
            const int32_t targetKind = isLocal ? kTargetLocal : kTargetIdent;
            int32_t kind = presetKind;
            // The first occurrence on the declaration line is the declaration itself.
            const bool atDeclaration = ident.LineNr == LineNr && (isLocal || ident.FileNr == FileNr) &&
                                       MarkDeclarationSeen(isLocal, awsIdent);
            if (atDeclaration) {
                const std::u16string_view letters = ident.ModifierLetters;
                if (ident.IsConst || (isLocal && ident.Passing != PassingMode::None)) return;
                if (!ident.ValueText.empty())
                    kind = kWrite;
                else if (isLocal && ModifierLetters::Has(letters, ModifierLetters::Each))
                    kind = kWrite;
                else if (isLocal && ModifierLetters::Has(letters, ModifierLetters::For))
                    kind = kWriteRead;
                else if (isLocal && Flags.IsCatchClause && !Flags.AfterAs)
                    kind = kWrite;
                else if (presetKind == 0)
                    return;
            }
            if (!isLocal && Flags.InAddHandler) {
                kind = kAddHandlerFrom;
                table[awsIdent].UsedAsEventSource = true;
            }
            int32_t extra = 0;
            bool defaultLet = false;
            if (inArguments && !atDeclaration) {
                const int32_t called = Args.CalledProcNr;
                if (called > 0 && Procs().IsValid(called) &&
                    (Procs()[called].HandleKind & kReleasesHandle) != 0) {
                    kind = kRelease;
                    extra = Procs()[called].HandleKind & 0xFF;
                } else {
                    kind = GetPassKind(targetKind, awsIdent, f, extra);
                }
            } else if (kind == 0) {
                kind = GetIdentReferenceKind(ident, f, isLocal, awsIdent, &defaultLet);
            }
            const int32_t typeRefKind = ident.TypeRefKind, typeRefNr = ident.TypeRefNr;
            AddReference(kind, awsIdent, targetKind, extra);
            CheckEnumAssignment(kind, typeRefKind, typeRefNr);
            if (Flags.IsWithStatement) table[awsIdent].UsedAsWithObject = true;
            ReferenceEnumerator(typeRefKind, typeRefNr);
            if (defaultLet) ReferenceDefaultLet(typeRefKind, typeRefNr);
            return;
        }
        case WordMeaning::kStruct:
            if (Structs().IsValid(awsStruct) && Structs()[awsStruct].FileNr == FileNr &&
                Structs()[awsStruct].DeclarationLine == LineNr && Structs()[awsStruct].DeclarationSeen == 0) {
                Structs()[awsStruct].DeclarationSeen = 1;
                return;
            }
            AddReference(Flags.AfterAs && !f ? kData : kUse, awsStruct, kTargetStruct, 0);
            return;
        case WordMeaning::kStructEntry: {
            if (!Structs().IsValid(awsStruct)) return;
            StructRecord& record = Structs()[awsStruct];
            if (awsStructEntry < 1 || awsStructEntry > static_cast<int32_t>(record.Entries.size())) return;
            StructEntry& entry = record.Entries[static_cast<size_t>(awsStructEntry - 1)];
            if (awsStruct == TypeBlockStructNr && entry.LineNr == LineNr) return;
            const int32_t entryNr = record.EntryBase + awsStructEntry;
            if (record.Kind != StructKind::Type) {
                AddReference(kRead, entryNr, kTargetStructEntry, 0);
                if (Flags.IsCaseClause) MarkCaseEntry(awsStruct, awsStructEntry);
                return;
            }
            int32_t kind = kRead, extra = 0;
            bool defaultLet = false;
            if (inArguments)
                kind = GetPassKind(kTargetStructEntry, entryNr, f, extra);
            else
                kind = GetFieldReferenceKind(f, awsStruct, awsStructEntry, defaultLet);
            // A field that is the object of a With block is used through the block's members.
            if (Flags.IsWithStatement && !f && entry.LivenessState == DeadCode::States::kNotJudged)
                entry.LivenessState = DeadCode::States::kWithObjectField;
            const int32_t typeRefKind = entry.TypeRefKind, typeRefNr = entry.TypeRefNr;
            AddReference(kind, entryNr, kTargetStructEntry, extra);
            // ".Total = 1" in a With block over a record writes the record, as "r.Total = 1"
            // does: a ByRef record parameter filled so reaches its caller.
            if (Flags.StartsWithMember && !inArguments) {
                Flags.StartsWithMember = false;
                if (kind == kWrite || kind == kWriteRead || kind == kReadWrite || kind == kAllocate)
                    WriteWithRecord(kind);
            }
            ReferenceEnumerator(typeRefKind, typeRefNr);
            CheckEnumAssignment(kind, typeRefKind, typeRefNr);
            if (defaultLet) ReferenceDefaultLet(typeRefKind, typeRefNr);
            return;
        }
        case WordMeaning::kControl:
            AddReference(kUse, awsControl, kTargetCtrl, 0);
            return;
        case WordMeaning::kProject:
            AddReference(kUse, awsProj, kTargetProj, 0);
            return;
        case WordMeaning::kModuleKeyword: {
            // Built-in members of a module: a form shown, sized or moved by its code.
            if (modLogModule::IsForm(awsLogModule)) {
                CtrlRecord* form = FormEntry(awsLogModule);
                switch (awsKeyword) {
                    case kShowKeyword:
                        AddReference(kShow, awsLogModule, kTargetLogModule, 0);
                        break;
                    case kWidth:
                        if (form != nullptr && IsAssignment()) form->WidthSetInCode = true;
                        break;
                    case kHeight:
                        if (form != nullptr && IsAssignment()) form->HeightSetInCode = true;
                        break;
                    case kMove:
                        if (form != nullptr) form->WidthSetInCode = form->HeightSetInCode = true;
                        break;
                    default:
                        break;
                }
            }
            if (awsKeyword == kKeyPreview && IsAssignedNonZero()) {
                const int32_t fileNr = LogModInfo(awsLogModule).MainFileNr();
                if (Files().IsValid(fileNr)) Files()[fileNr].KeyPreview = true;
            }
            return;
        }
        case WordMeaning::kControlKeyword: {
            // Built-in members of a control: shown, enabled or moved by the code.
            if (!Ctrls().IsValid(awsControl)) return;
            CtrlRecord& control = Ctrls()[awsControl];
            switch (awsKeyword) {
                case kVisible:
                    if (IsAssignedNonZero()) control.VisibleSetInCode = true;
                    break;
                case kEnabled:
                    if (IsAssignedNonZero()) control.EnabledSetInCode = true;
                    break;
                case kLeft:
                    if (IsAssignment()) control.LeftSetInCode = true;
                    break;
                case kTop:
                    if (IsAssignment()) control.TopSetInCode = true;
                    break;
                case kMove:
                    control.LeftSetInCode = control.TopSetInCode = true;
                    break;
                default:
                    break;
            }
            return;
        }
        case WordMeaning::kNamespace:
            AddReference(kUse, awsLogModule, kTargetNamespace, 0);
            return;
        case WordMeaning::kNamedArgument:
            if (inArguments) {
                Args.NamedParameterNr = awsIdent;
                Args.ArgumentIndex = -1;
                MarkParameterPassed(0);
            }
            return;
        default:
            return;
    }
}

int32_t Phase2::GetIdentReferenceKind(const IdentRecord& record, bool followedByMember, bool isLocal,
                                      int32_t identNr, bool* defaultLet) {
    if (defaultLet != nullptr) *defaultLet = false;
    if (record.IsConst) return kRead;
    bool assignedWithoutSet = false;
    int32_t kind =
        GetStatementAccessKind(followedByMember, record.TypeRefKind, record.TypeRefNr, assignedWithoutSet);
    // An object assigned a value without Set: the value goes to its default member. Variants do not
    // count as objects here: a classic "v = 5" on a Variant replaces its value rather than
    // assigning the default member of an object it might hold.
    if (assignedWithoutSet && VBVersion >= 3 && VBVersion <= 7 && !record.IsArray &&
        IsObjectVariable(record, isLocal, identNr)) {
        kind = kRead;
        if (defaultLet != nullptr) *defaultLet = true;
    }
    if ((Flags.IsForStatement || Flags.IsForEachStatement) &&
        ((Flags.IsForEachStatement && IsForEachVariable()) || kind == kWriteRead)) {
        IdentRecord& marked = (isLocal ? LocalIdents() : Idents())[identNr];
        marked.IsForIndex = true;
        if (Flags.IsForStatement) marked.IsForVariable = true;
        const bool byRefParameter =
            record.Passing == PassingMode::ByRef || record.Passing == PassingMode::ByRefByDefault;
        if (!isLocal || byRefParameter)
            services_.Problems().Add(Rules::ForIndexVariableNotLocal, FileNr, ProcNr, LineNr, identNr,
                                     isLocal ? ProblemRefType::LocalIdent : ProblemRefType::GlobalIdent, 0,
                                     {}, VBModuleNr, 0);
    }
    return kind;
}

bool Phase2::IsObjectVariable(const IdentRecord& record, bool isLocal, int32_t identNr) {
    // Asked at every reference to a variable; the answer rests on the declared type, which the
    // type references fixed before the walk began, so each variable is classified once a walk.
    const size_t table = isLocal ? 1 : 0;
    const int32_t known = objectnessKnown_[table].Find(identNr);
    if (known > 0) return objectness_[table][static_cast<size_t>(known - 1)];
    const bool isObject = IdentMod::IsObjectVariable(record, false);
    objectnessKnown_[table].Store(identNr);
    objectness_[table].push_back(isObject);
    return isObject;
}

int32_t Phase2::GetStatementAccessKind(bool followedByMember, int32_t typeRefKind, int32_t typeRefNr,
                                       bool& assignedWithoutSet) {
    assignedWithoutSet = false;
    if (Flags.IsForEachStatement) return IsForEachVariable() ? kWrite : kRead;
    if (Flags.IsNextStatement) return kUse;
    if (Flags.IsReDimStatement) return followedByMember ? kRead : kAllocate;
    if (Flags.IsCatchClause && !Flags.AfterAs) return kWrite;
    const std::u16string_view rest = LTrim(LineText);
    if (!Flags.StatementStart &&
        (rest.starts_with(kIsNothing) || (VBVersion >= 8 && rest.starts_with(kIsNotNothing))))
        return kReadNothing;
    if (Flags.AssignmentStart || Flags.IsEraseStatement) {
        const int32_t kind = GetAccessKind(followedByMember, IsRecordTypeRef(typeRefKind, typeRefNr));
        assignedWithoutSet = Flags.StatementStart && !Flags.IsSetStatement && kind == kWrite;
        return kind;
    }
    return kRead;
}

int32_t Phase2::GetFieldReferenceKind(bool followedByMember, int32_t structNr, int32_t entryIndex,
                                      bool& defaultLet) {
    const StructEntry& entry = Structs()[structNr].Entries[static_cast<size_t>(entryIndex - 1)];
    bool assignedWithoutSet = false;
    const int32_t kind =
        GetStatementAccessKind(followedByMember, entry.TypeRefKind, entry.TypeRefNr, assignedWithoutSet);
    // An object field assigned a value without Set: the value goes to its default member.
    defaultLet = assignedWithoutSet && IsObjectField(entry, VBVersion, fieldType_);
    return defaultLet ? kRead : kind;
}

void Phase2::ReferenceDefaultLet(int32_t typeRefKind, int32_t typeRefNr) {
    if (typeRefKind != static_cast<int32_t>(TypeRefKind::LogModule) || !LogModules().IsValid(typeRefNr))
        return;
    NameAccess& access = services_.Access();
    const std::optional<ProcInfo> defaultProc = LogModInfo(typeRefNr).DefaultProcedure(kDefaultLetUse);
    if (!defaultProc) {
        // A class whose default member is a variable: the assignment writes the variable.
        const int32_t identNr = LogModules()[typeRefNr].DefaultMemberIdent;
        if (Idents().IsValid(identNr) &&
            access.IsAccessibleFrom(Idents()[identNr].VBModuleNr, VBModuleNr,
                                    static_cast<int32_t>(Idents()[identNr].Scope), 0, 0))
            AddReference(kWrite, identNr, kTargetIdent, 0);
        return;
    }
    const int32_t procNr = defaultProc->Nr();
    if (!Procs().IsValid(procNr) ||
        !access.IsAccessibleFrom(Procs()[procNr].VBModuleNr, VBModuleNr,
                                 static_cast<int32_t>(Procs()[procNr].Scope), 0, 0) ||
        !defaultProc->SignatureOK_Extra(CountCallArguments(false, true)))
        return;
    RecordCall(procNr, false, kAwsDefaultMember, 0, 0);
}

void Phase2::ReferenceEnumerator(int32_t typeRefKind, int32_t typeRefNr) {
    // Only the word that ends the statement is what the statement loops over or selects on.
    const std::u16string_view rest = LTrim(LineText);
    if (!rest.empty() && !(rest.starts_with(u':') && !rest.starts_with(kNamedArgument))) return;
    if (typeRefKind == static_cast<int32_t>(TypeRefKind::LogModule)) {
        if (!Flags.ForEachCollection || !LogModules().IsValid(typeRefNr)) return;
        if (const std::optional<ProcInfo> enumerator = LogModInfo(typeRefNr).GetEnumerator(VBModuleNr))
            RecordCall(enumerator->Nr(), false, kAwsCall, 0, 0);
    } else if (typeRefKind == static_cast<int32_t>(TypeRefKind::Struct) && Flags.IsSelectCaseExpression &&
               !Flags.IsCaseClause && Structs().IsValid(typeRefNr) &&
               Structs()[typeRefNr].Kind == StructKind::Enum) {
        SetSelectEnum(typeRefNr);
    }
}

void Phase2::SetSelectEnum(int32_t structNr) {
    if (Blocks.SelectRecords.empty() || !Structs().IsValid(structNr)) return;
    SelectRecord& select = Blocks.SelectRecords.back();
    // The Select statement bound its record by the type of the whole expression already; a Case
    // may have marked members since, which a second binding to the same enum must keep.
    if (select.EnumStructNr == structNr) return;
    select.EnumStructNr = structNr;
    select.CoveredEntries.assign(Structs()[structNr].Entries.size(), false);
}

bool Phase2::IsAssignment() const {
    return LTrim(LineText).starts_with(u"=");
}

bool Phase2::IsAssignedNonZero() const {
    if (!IsAssignment()) return false;
    const std::u16string_view value = AssignedValue(Trim(LTrim(LineText).substr(1)), VBVersion);
    EvalWithPhase2 evaluator;
    Variant result;
    try {
        evaluator.Init(ConstantsHere(), VBVersion);
        result = evaluator.Evaluate(value);
    } catch (const VBError&) {
        // A value the evaluator cannot work out is only known at run time: it may be non-zero.
        return true;
    }
    if (result.IsError() || result.IsString()) return true;
    if (result.Type() == VariantType::Boolean) return result.BooleanValue();
    return result.IsNumber() && VariantOps::ToDouble(result) != 0;
}

void Phase2::CheckEnumAssignment(int32_t kind, int32_t typeRefKind, int32_t typeRefNr) {
    const bool write = kind == kReturnValue || kind == kWrite || kind == kWriteRead || kind == kReadWrite ||
                       kind == kPassWritten;
    if (write) CheckEnumValueText(typeRefKind, typeRefNr);
}

void Phase2::CheckEnumValueText(int32_t typeRefKind, int32_t typeRefNr) {
    if (typeRefKind != static_cast<int32_t>(TypeRefKind::Struct) || !Structs().IsValid(typeRefNr) ||
        Structs()[typeRefNr].Kind != StructKind::Enum)
        return;
    std::u16string_view text = LTrim(LineText);
    if (Flags.IsForStatement) {
        // For e = first To last: both bounds must be of the enum.
        if (!text.starts_with(u"=")) return;
        text = text.substr(1);
        const int32_t to = VBParseShared::FindKeyword(1, text, u"to", VBVersion);
        if (to <= 0) return;
        const std::u16string_view first = Trim(text.substr(0, static_cast<size_t>(to - 1)));
        std::u16string_view last = text.substr(static_cast<size_t>(to + 1));
        const int32_t colon = VBParseShared::InStrCode(1, last, u":", VBVersion);
        if (colon > 0) last = last.substr(0, static_cast<size_t>(colon - 1));
        if (!CheckEnumExpression(typeRefNr, first)) CheckEnumExpression(typeRefNr, Trim(last));
        return;
    }
    if (text.starts_with(u"(")) text = VBParse::StripOuterParentheses(text);
    if (!text.starts_with(u"=")) return;
    CheckEnumExpression(typeRefNr, AssignedValue(text.substr(1), VBVersion));
}

bool Phase2::CheckEnumExpression(int32_t enumNr, std::u16string_view text) {
    if (text.empty()) return false;
    if (text[0] == u'.' && ScopeCount > 0 && Scope(ScopeCount).IsWith) return false;
    // Enum values combined by operators are flags, which the enum need not list.
    const bool combined =
        VBVersion <= 7
            ? VBParseShared::FindAnyKeyword(1, text, VBVersion, {u"not", u"and", u"or", u"xor"}) > 0 ||
                  VBParseShared::FindAnyKeyword(1, text, VBVersion, {u"eqv", u"imp"}) > 0
            : VBParseShared::FindAnyKeyword(1, text, VBVersion, {u"not", u"and", u"or", u"xor"}) > 0 ||
                  VBParseShared::FindAnyKeyword(1, text, VBVersion, {u"andalso", u"orelse"}) > 0;
    if (combined) return false;
    int32_t structNr = 0;
    const std::u16string typeName =
        services_.Expressions().ExpressionDatatype(text, ContextKind, ContextNr, structNr);
    if (typeName.empty() && structNr == 0) return false;
    if (structNr == enumNr) return false;
    // Both enums are named alike, without the module that qualifies the resolved type.
    const std::u16string found = Structs().IsValid(structNr) ? Structs()[structNr].Name : typeName;
    std::u16string message = u"Expected: " + Structs()[enumNr].Name;
    if (!found.empty()) message += u". Found: " + found;
    RaiseEnumConstantExpected(services_.Problems(),
                              {FileNr, ProcNr, LineNr, 0, ProblemRefType::None, VBModuleNr}, 0, message);
    return true;
}

void RaisePassByRef(ProblemStore& store, const ProblemSite& at) {
    store.Add(Rules::PassByRef, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, {},
              at.VBModuleNr, 0);
}

void RaiseEnumConstantExpected(ProblemStore& store, const ProblemSite& at, int32_t value,
                               std::u16string_view text) {
    store.Add(Rules::EnumConstantExpected, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, value,
              text, at.VBModuleNr, 0);
}

}  // namespace codrovan
