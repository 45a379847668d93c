// Rules about module-level variables, constants and fields, and about locals and parameters: one
// walk over Ident, then one over LocalIdent.
#include <array>
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "phase1/text/StatementRules.h"
#include "phase2/semantics/ConstValues.h"
#include "phase2/semantics/IdentValues.h"
#include "tables/IdentInfo.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ParamInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/ReadWriteInfo.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/ParseNum.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

constexpr std::u16string_view kExposed = u"Exposed; ";
constexpr std::u16string_view kNoRealValue = u"No real value given, cleared/allocated only";
constexpr int32_t kGaugeStep = 256;

bool ModifierHas(const std::u16string& letters, char16_t letter) {
    return letters.find(letter) != std::u16string::npos;
}

// Indexes Files() without a test, so the number must be valid. CheckIdent and CheckLocal make sure
// of that through IsCodeParsed before they ask.
int32_t VersionOf(int32_t fileNr) {
    return static_cast<int32_t>(Files()[fileNr].VBVersion);
}

bool IsCodeParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

// Like "string [*]*": a fixed-length string.
bool IsFixedLengthString(const IdentRecord& rec) {
    static constexpr std::u16string_view kFixed = u"string *";
    return TextView::StartsWithNoCase(rec.TypeName, kFixed);
}

bool IsParameter(const IdentRecord& rec) {
    return rec.Passing != PassingMode::None;
}

// These procedures have parameter lists laid down elsewhere, by an event, an interface or a
// library, so a type found there cannot simply be changed. IsEventHandler gives a number, and only
// one above 0 counts as yes.
bool IsEventOrInterfaceBound(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    return ProcInfo(procNr).IsEventHandler() > 0 || proc.IsImplementation || proc.IsDeclare ||
           proc.IsDllImport;
}

bool IsGenericTypeProblem(const IdentRecord& rec, bool forParameters) {
    // The type first: few variables have a generic one, and the procedure question reads more.
    static constexpr std::u16string_view kObject = u"object";
    static constexpr std::array<std::u16string_view, 4> kClassicForms{u"form", u"control", u"usercontrol",
                                                                      u"mdiform"};
    const std::u16string_view type = rec.TypeName;
    bool generic = TextView::EqualsNoCase(type, kObject);
    // From version 8 on only Object counts as generic. A variable As Control is therefore generic
    // in version 6 but not in version 8.
    if (!generic && VersionOf(rec.FileNr) < 8)
        for (const std::u16string_view form : kClassicForms)
            generic = generic || TextView::EqualsNoCase(type, form);
    if (!generic) return false;
    return !(forParameters && IsParameter(rec) && IsEventOrInterfaceBound(rec.ProcNr));
}

// A lower bound other than 0, evaluated where the array is declared (2 module, 3 procedure).
bool HasNonZeroLowerBound(const IdentRecord& rec, int32_t locationType, int32_t locationNr) {
    // An array without bounds has nothing to evaluate and is never reported.
    if (rec.Bounds.empty()) return false;
    // A bound may be an expression, so its text is evaluated in the scope of the declaration and
    // by the rules of the file's version; each text gets an evaluator of its own.
    return ArrayTypes::HasNonZeroLowerBound(rec.Bounds, [&](std::u16string_view text) {
        EvalWithPhase2 evaluator;
        evaluator.InitNew(locationType, locationNr, 0, VersionOf(rec.FileNr), false);
        return evaluator.Evaluate(text);
    });
}

ArrayTypes::ArrayIdent ArrayOf(const IdentRecord& rec) {
    return {rec.IsArray, rec.Bounds, rec.TypeName, rec.ModifierLetters, rec.IsConst, VersionOf(rec.FileNr)};
}

// Rule 103 for the classic types that VB.NET does not have.
template <class Add>
void CheckUnsupportedType(const IdentRecord& rec, const Add& add) {
    if (IsFixedLengthString(rec))
        RaiseTypeUnsupportedByVBNet(add.Site(), UnsupportedType::FixedLengthString);
    else if (TextView::EqualsNoCase(rec.TypeName, u"currency"))
        RaiseTypeUnsupportedByVBNet(add.Site(), UnsupportedType::Currency);
}

// The rules behind the costlier questions, asked of the store once per pass: where the filter
// drops a rule, the question need not be asked (the answers change nothing else).
struct KeptRules {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // flags below read it.
    const Problems& problems = Problems::Current();
    const bool genericVariable = problems.Keeps(Rules::GenericVariableType, 0);
    const bool genericParameter = problems.Keeps(Rules::GenericParameterType, 0);
    const bool arrayBase = problems.Keeps(Rules::ArrayBaseNotZero, 0);
    const bool byRefReadOnly = problems.Keeps(Rules::ByRefParameterReadOnly, 0);
};

// ---- Module-level identifiers

struct IdentSite {
    int32_t identNr;
    const IdentRecord& rec;
    const KeptRules& kept;
    void operator()(int32_t kind, int32_t value = 0, std::u16string_view text = {}) const {
        AddProblemAt(kind, Site(), value, text);
    }
    // A module-level identifier belongs to no procedure, so its problems are filed under the first
    // procedure number of its file. The file number must be valid.
    ProblemSite Site() const {
        return {rec.FileNr, Files()[rec.FileNr].FirstProcNr, rec.LineNr,
                identNr,    ProblemRefType::GlobalIdent,     rec.VBModuleNr};
    }
};

// Turns the liveness state of a dead variable or constant into a single problem. The cases of the
// first switch report and return by themselves, those of the second only pick a rule for the
// shared report at the end. The counts are built only when a report uses them.
void CheckIdentLiveness(const IdentSite& add) {
    const IdentRecord& rec = add.rec;
    namespace S = DeadCode::States;
    const int32_t state = rec.LivenessState;
    if (!DeadCode::IsDead(state, true)) return;
    const int32_t dead = rec.IsConst ? Rules::DeadConstant : Rules::DeadVariable;
    const int32_t usersDead = rec.IsConst ? Rules::ConstantUsersDead : Rules::VariableUsersDead;
    // The odd states from kWrittenOnlyExposed to kNotReadWritersDeadExposed are the exposed forms.
    const bool exposed = state % 2 == 1;
    // The read and write counts after the exposed mark, the mark written into the counts' own
    // string instead of a string for the mark and another for the two joined.
    auto counts = [&] {
        std::u16string text = IdentMod::GetReadWriteText(rec);
        if (exposed) text.insert(0, kExposed);
        return text;
    };
    const int32_t value = exposed ? 0 : 2;
    switch (state) {
        case S::kDeadButExposed:
            add(dead, 0, u"Exposed");
            return;
        case S::kWrittenOnly:
        case S::kWrittenOnlyExposed:
            add(Rules::VariableWrittenNotRead, value, counts());
            return;
        case S::kReadOnly:
        case S::kReadOnlyExposed:
            add(Rules::VariableReadNotWritten, value, counts());
            return;
        case S::kNoValueGiven:
        case S::kNoValueGivenExposed:
            // The parts join as this reason, then "Exposed; " if it applies, then the counts, the
            // same order as for type fields.
            add(Rules::VariableReadNotWritten, value, std::u16string(kNoRealValue) + u"; " + counts());
            return;
        default:
            break;
    }
    int32_t kind = 0;
    switch (state) {
        case S::kUsersDead:
        case S::kUsersDeadExposed:
            kind = usersDead;
            break;
        case S::kReadersDead:
        case S::kReadersDeadExposed:
            kind = Rules::VariableReadersDead;
            break;
        case S::kWritersDead:
        case S::kWritersDeadExposed:
            kind = Rules::VariableWritersDead;
            break;
        case S::kNotWrittenReadersDead:
        case S::kNotWrittenReadersDeadExposed:
            kind = Rules::VariableNotWrittenReadersDead;
            break;
        case S::kNotReadWritersDead:
        case S::kNotReadWritersDeadExposed:
            kind = Rules::VariableNotReadWritersDead;
            break;
        default:
            add(dead, 2);
            return;
    }
    add(kind, value, counts());
}

// For module-level names that are not constants. Version 8 splits it in two: the classic-only
// rules end in a return, so everything after that return concerns VB.NET alone.
void CheckModuleVariable(const IdentSite& add, int32_t version) {
    const IdentRecord& rec = add.rec;
    if (IdentMod::GetImplicitTypeState(rec) == 1) add(Rules::VariableMissingType);
    if (add.kept.genericVariable && IsGenericTypeProblem(rec, true))
        add(Rules::GenericVariableType, 0, rec.TypeName);
    if (rec.WithEvents) {
        if (!IdentMod::HasEventHandlers(rec)) add(Rules::EventsNotHandled);
        if (version >= 8) add(Rules::WithEventsOverhead);
    }
    if (version < 8) {
        CheckUnsupportedType(rec, add);
        if (add.kept.arrayBase && HasNonZeroLowerBound(rec, 2, rec.VBModuleNr))
            StatementRules::ArrayBaseNotZero(Problems::Current(), add.Site());
        if (rec.IsDefaultMember) RaiseMemberCannotBeDefault(add.Site());
        if (ModifierHas(rec.ModifierLetters, u'N')) {
            // One declaration brings two problems: with bounds AsNewArray, without them
            // AsNewAfterRelease, and AsNewObjectVariable in both cases.
            add(rec.Bounds.empty() ? Rules::AsNewAfterRelease : Rules::AsNewArray);
            add(Rules::AsNewObjectVariable);
        }
        return;
    }
    // Only an array can be multi-dimensional: the texts ArrayOf copies are not made for the others.
    if (rec.IsArray && ArrayTypes::IsMultiDimArrayIdent(ArrayOf(rec))) add(Rules::MultiDimensionalArray);
    const bool inStructure =
        VBModules().IsValid(rec.VBModuleNr) && VBModules()[rec.VBModuleNr].Kind == ModuleKind::Structure;
    // A Structure's instance fields cannot have initializers.
    if (IdentMod::IsUninitialized(rec) && (!inStructure || ModifierHas(rec.ModifierLetters, u'H')))
        add(Rules::VariableInitializerMissing);
    // A WithEvents variable cannot be ReadOnly.
    if (rec.RWInfo && !ModifierHas(rec.ModifierLetters, u'2') && !ModifierHas(rec.ModifierLetters, u'W') &&
        VBModules().IsValid(rec.VBModuleNr) &&
        rec.RWInfo->ReadOnlyExpected(VBModules()[rec.VBModuleNr].LogModule,
                                     IdentMod::IsSharedVariable(add.identNr)))
        add(Rules::ReadOnlyExpected);
}

// The interface class level of each module, worked out once per module in a pass (the answer
// walks the module's procedures and variables; the tables stay as they are while the checks run).
class InterfaceLevels {
  public:
    int32_t Of(int32_t vbModuleNr) {
        // A negative number would become a huge slot as size_t, so it goes straight to the real
        // question and is not kept.
        if (vbModuleNr < 0) return modPhysModule::GetInterfaceClassLevel(vbModuleNr);
        const auto slot = static_cast<size_t>(vbModuleNr);
        if (slot >= levels_.size()) levels_.resize(slot + 1, kUnknown);
        // -1 marks a slot not asked for yet. Asking for module 7 first grows the table to 8 slots,
        // with 0 to 6 left unknown. A level that is itself -1 would be asked for again each time,
        // which costs time but changes no answer.
        if (levels_[slot] == kUnknown) levels_[slot] = modPhysModule::GetInterfaceClassLevel(vbModuleNr);
        return levels_[slot];
    }

  private:
    static constexpr int32_t kUnknown = -1;
    std::vector<int32_t> levels_;
};

void CheckModuleScope(const IdentSite& add, InterfaceLevels& interfaceLevels) {
    const IdentRecord& rec = add.rec;
    const bool validModule = VBModules().IsValid(rec.VBModuleNr);
    // Without a valid module the kind falls back to SourceFile, which is not Interface, so a
    // missing scope keyword is still reported.
    const ModuleKind moduleKind = validModule ? VBModules()[rec.VBModuleNr].Kind : ModuleKind::SourceFile;
    // Names that share one statement share its keyword, so only the first of them is reported: Dim
    // a, b gives one problem.
    if (rec.FirstInStatement) {
        if (ModifierHas(rec.ModifierLetters, u'G'))
            RaiseGlobalFound(add.Site());
        else if (!IdentMod::HasScopeKeyword(rec) && moduleKind != ModuleKind::Interface)
            RaiseScopeDeclarationMissing(add.Site(), rec.Scope);
    }
    if (rec.IsConst || static_cast<int32_t>(rec.Scope) <= 1 || !validModule) return;
    if (modPhysModule::IsClassLikeModule(rec.VBModuleNr)) {
        if (moduleKind == ModuleKind::Structure || interfaceLevels.Of(rec.VBModuleNr) == 3 ||
            ModifierHas(rec.ModifierLetters, u'W') || ModifierHas(rec.ModifierLetters, u'2'))
            return;
        std::u16string text;
        // Before version 8 a property passed ByRef hands over a temporary copy, so a variable
        // turned into a property would lose the change; VB.NET copies it back. From version 8 on,
        // a variable that is also a For index gets the second text instead.
        if (rec.IsPassedByRef && VersionOf(rec.FileNr) < 8)
            text = u"Passed ByRef. Encapsulated Property will not receive changes back from ByRef.";
        else if (rec.IsForIndex)
            text = u"Used as index variable in For..Next";
        add(Rules::EncapsulateVariable, 0, text);
    } else if (modPhysModule::IsStandardModule(rec.VBModuleNr) && static_cast<int32_t>(rec.Scope) > 2) {
        // Class-like modules are reported from scope 2 up, standard modules only from 3 up, so a
        // scope of 2 passes here.
        add(Rules::GlobalVariable);
    }
}

void CheckIdent(int32_t identNr, InterfaceLevels& interfaceLevels, const KeptRules& kept) {
    const IdentRecord& rec = Idents()[identNr];
    if (!IsCodeParsed(rec.FileNr)) return;
    const int32_t version = VersionOf(rec.FileNr);
    const IdentSite add{identNr, rec, kept};
    CheckIdentLiveness(add);
    // Independent of the version. Before version 8 a variable As String * 10 gets this problem and
    // also the unsupported type from CheckModuleVariable.
    if (IsFixedLengthString(rec)) add(Rules::FixedLengthString);
    if (Types::IsTypeChar(rec.TypeChar)) add(Rules::VariableWithTypeCharacter);
    if (rec.IsConst) {
        if (IdentMod::GetImplicitTypeState(rec) == 1) add(Rules::ConstantMissingType);
        ConstInfo constant(identNr, false);
        CheckConstantValue(constant);
    } else {
        CheckModuleVariable(add, version);
    }
    RaiseShortName(add.Site(), rec.Name);
    if (std::u16string expected; IdentMod::HasForeignEnumValue(rec, expected))
        RaiseEnumConstantExpected(Problems::Current(), add.Site(), static_cast<int32_t>(rec.Name.size()),
                                  expected);
    if (version > 3) CheckModuleScope(add, interfaceLevels);
}

// ---- Locals and parameters

struct LocalSite {
    int32_t localNr;
    const IdentRecord& rec;
    const KeptRules& kept;
    void operator()(int32_t kind, int32_t value = 0, std::u16string_view text = {},
                    int32_t module = 0) const {
        AddProblemAt(kind, Site(module), value, text);
    }
    ProblemSite Site(int32_t module = 0) const {
        return {rec.FileNr, rec.ProcNr, rec.LineNr, localNr, ProblemRefType::LocalIdent, module};
    }
};

// Works like CheckIdentLiveness with fewer cases. The rule for a dead name depends on whether it
// is a constant, a parameter or a variable; the two exposed states named here go out with value 0,
// everything else with value 2.
void CheckLocalLiveness(const LocalSite& add) {
    const IdentRecord& rec = add.rec;
    namespace S = DeadCode::States;
    const int32_t state = rec.LivenessState;
    if (!DeadCode::IsDead(state, true)) return;
    const bool parameter = IsParameter(rec);
    const int32_t dead = rec.IsConst ? Rules::DeadConstant
                         : parameter ? Rules::DeadParameter
                                     : Rules::DeadVariable;
    switch (state) {
        case S::kDeadButExposed:
            add(dead, 0, u"Exposed procedure");
            break;
        case S::kWrittenOnly:
            // The same state means something different for a parameter: the value that the caller
            // passed in is never used.
            add(parameter ? Rules::ByValParameterNotRead : Rules::VariableWrittenNotRead, 2,
                IdentMod::GetReadWriteText(rec));
            break;
        case S::kWrittenOnlyExposed:
            add(Rules::ByValParameterNotRead, 0, u"Exposed procedure");
            break;
        case S::kReadOnly:
            add(Rules::VariableReadNotWritten, 2, IdentMod::GetReadWriteText(rec));
            break;
        case S::kNoValueGiven:
            add(Rules::VariableReadNotWritten, 2, kNoRealValue);
            break;
        default:
            add(dead, 2);
            break;
    }
}

void CheckLocalVariable(const LocalSite& add, int32_t version) {
    const IdentRecord& rec = add.rec;
    const bool parameter = IsParameter(rec);
    const int32_t implicitType = IdentMod::GetImplicitTypeState(rec);
    if (implicitType == 1)
        add(Rules::VariableMissingType);
    else if (implicitType == 2)
        add(Rules::TypeInferenceUsed);
    // Each kind has its own filter flag, so dropping the rule for parameters leaves the one for
    // variables at work.
    if ((parameter ? add.kept.genericParameter : add.kept.genericVariable) && IsGenericTypeProblem(rec, true))
        add(parameter ? Rules::GenericParameterType : Rules::GenericVariableType, 0, rec.TypeName);
    if (version < 8) {
        CheckUnsupportedType(rec, add);
        if (add.kept.arrayBase && HasNonZeroLowerBound(rec, 3, rec.ProcNr))
            StatementRules::ArrayBaseNotZero(Problems::Current(), add.Site());
        if (ModifierHas(rec.ModifierLetters, u'N')) add(Rules::AsNewObjectVariable);
        if (ModifierHas(rec.ModifierLetters, u'R'))
            add(Rules::ReDimWithoutDim, 0, {},
                Procs().IsValid(rec.ProcNr) ? Procs()[rec.ProcNr].VBModuleNr : 0);
        return;
    }
    if (rec.IsArray && ArrayTypes::IsMultiDimArrayIdent(ArrayOf(rec))) add(Rules::MultiDimensionalArray);
    // A parameter gets its value from the caller, so only real locals can lack an initializer.
    if (!parameter && IdentMod::IsUninitialized(rec)) add(Rules::LocalInitializerMissing);
    if (LocalIdentMod::IsTentativeForVariable(add.localNr)) add(Rules::ImplicitVariable);
}

// Called for each local, parameter or not. Passing settles it: only ByRefByDefault reaches the
// first rule, and the test after it sends constants and plain variables back.
void CheckParameterPassing(const LocalSite& add, int32_t version) {
    const IdentRecord& rec = add.rec;
    if (!Procs().IsValid(rec.ProcNr)) return;
    const ProcRecord& proc = Procs()[rec.ProcNr];
    const int32_t handler = ProcInfo(rec.ProcNr).IsEventHandler();
    // Concerns parameters with neither ByVal nor ByRef written, from version 4 on. A ParamArray
    // cannot take either keyword in classic code, and event handlers and implementations have to
    // match a signature given elsewhere.
    if (rec.Passing == PassingMode::ByRefByDefault && !rec.IsParamArray && version > 3 && handler <= 0 &&
        !proc.IsImplementation) {
        std::u16string_view text;
        if (rec.OutputState == 2)
            text = u"Parameter returns a value";
        else if (rec.OutputState == 1)
            text = u"Parameter may return a value";
        add(Rules::ByValByRefMissing, 0, text);
    }
    if (!IsParameter(rec)) return;
    const bool byRef = rec.Passing == PassingMode::ByRef || rec.Passing == PassingMode::ByRefByDefault;
    // Changing the passing mode is only open to a procedure that sets its own signature, so
    // events, handlers, external declarations and implementations are left out, as are procedures
    // with the letter V.
    if (byRef && !proc.IsEvent && handler <= 0 && !proc.IsDeclare && !proc.IsDllImport &&
        !proc.IsImplementation && !ModifierHas(proc.Modifiers, u'V')) {
        // A parameter only passed on to code that may write it (a library member, VarPtr) is
        // neither: it may change, and whether it does is not known.
        if (rec.OutputState <= 0) {
            if (add.kept.byRefReadOnly && !ParamInfo(add.localNr).MustBeByRef())
                add(Rules::ByRefParameterReadOnly);
        } else if (rec.OutputState == 2) {
            add(Rules::ByRefParameterReturnsValue,
                ProcModule::GetProcKind(rec.ProcNr) == ProcKind::Sub ? 1 : 2);
        }
    }
    if (ParamInfo(add.localNr).IsOptionalNeverPassed()) add(Rules::OptionalNeverPassed);

    if (version < 8) {
        // In classic code, writes to a ParamArray reach the caller; VB.NET passes it ByVal and
        // they no longer do, so only a written one is a problem. The second branch is there
        // because VB.NET property parameters have to be ByVal; whether the parameter is written
        // decides if the behavior needs a check too.
        if (rec.IsParamArray && rec.WriteCount > 0)
            add(Rules::ParamArrayByVal, 0, rec.Name + u" is an out parameter");
        else if (rec.Passing == PassingMode::ByRef && proc.PropertyKind != PropertyKind::None)
            add(Rules::ByRefPropertyParameter, 0,
                rec.WriteCount == 0 ? u"Must change to ByVal" : u"Must change to ByVal, check behavior");
        // Versions 5 to 7 only. VB.NET demands a written default for an optional parameter, so the
        // text offers one if it can be worked out and is empty otherwise.
        if (version > 4 && rec.IsOptional && rec.ValueText.empty() && !rec.IsArray) {
            const std::u16string defaultText = LocalIdentMod::GetDefaultValueText(add.localNr);
            add(Rules::OptionalDefaultMissing, 0,
                defaultText.empty() ? std::u16string() : u"Default" + defaultText);
        }
    } else if (rec.IsOptional && ProcInfo(rec.ProcNr).IsExposed()) {
        add(Rules::OptionalInExposedProcedure);
    }
}

void CheckLocal(int32_t localNr, const KeptRules& kept) {
    const IdentRecord& rec = LocalIdents()[localNr];
    if (rec.IsRemoved || !IsCodeParsed(rec.FileNr)) return;
    const int32_t version = VersionOf(rec.FileNr);
    const LocalSite add{localNr, rec, kept};
    CheckLocalLiveness(add);
    if (IsFixedLengthString(rec)) add(Rules::FixedLengthString);
    if (!rec.TypeChar.empty() && Types::IsTypeChar(rec.TypeChar.str().substr(0, 1)))
        add(Rules::VariableWithTypeCharacter);
    if (rec.IsConst) {
        if (IdentMod::GetImplicitTypeState(rec) == 1) add(Rules::ConstantMissingType);
        ConstInfo constant(localNr, true);
        CheckConstantValue(constant);
    } else {
        CheckLocalVariable(add, version);
    }
    // The filter is asked with the name's length as the value. The exceptions for locals, such as
    // loop indexes and x, y pairs, are in IsShortNamedLocalIdent; CheckIdent asks for none of
    // them.
    if (kept.problems.Keeps(Rules::ShortName, static_cast<int32_t>(rec.Name.size())) &&
        IsShortNamedLocalIdent(localNr))
        RaiseShortName(add.Site(), rec.Name);
    CheckParameterPassing(add, version);
    if (std::u16string expected; IdentMod::HasForeignEnumValue(rec, expected))
        RaiseEnumConstantExpected(Problems::Current(), add.Site(), 0, expected);
}

// The neighbouring entry is the other half of a declared x, y pair. Entries outside the table
// are no neighbours.
bool IsCoordinatePartner(int32_t localNr, int32_t neighbourNr) {
    const IdentTable& locals = LocalIdents();
    if (!locals.IsValid(neighbourNr)) return false;
    const IdentRecord& rec = locals[localNr];
    const IdentRecord& other = locals[neighbourNr];
    // Both must be in the same procedure and of the same sort, so a parameter x next to a local y
    // makes no pair.
    return !other.IsRemoved && other.ProcNr == rec.ProcNr && IsParameter(other) == IsParameter(rec) &&
           other.IsConst == rec.IsConst && LocalIdentMod::IsCoordinateName(neighbourNr);
}

template <class Check>
void WalkTable(int32_t count, QuilGauge* gauge, const Check& check) {
    // The advances add up to count exactly: 600 entries give 256, 256 and a last 88, while 512
    // give two full steps and a closing 0.
    for (int32_t nr = 1; nr <= count; ++nr) {
        check(nr);
        if (nr % kGaugeStep == 0) AdvanceGauge(gauge, kGaugeStep);
    }
    AdvanceGauge(gauge, count % kGaugeStep);
}

}  // namespace

// Reports a constant with a decimal value for which ConstValues finds a more accurate text. It
// serves both tables: ConstInfo says whether its number is a local or a module-level one.
void CheckConstantValue(ConstInfo& constant) {
    const std::u16string value = constant.Value();
    // Without a decimal point there is no precision to question, and the parse is saved. Other
    // text that happens to contain a point gets past this line and stops at IsNumber.
    if (value.find(u'.') == std::u16string::npos) return;
    const Variant parsed = ParseNum::ParseLiteral(value, static_cast<int32_t>(constant.VBVersion()));
    if (!parsed.IsNumber()) return;
    const std::u16string accurate = ConstValues::Instance().Find(value, VariantOps::ToDouble(parsed));
    if (accurate.empty()) return;
    const bool isLocal = constant.IsLocal();
    // The number alone is ambiguous, as both tables count from 1, so isLocal has to choose the
    // table here and the reference type and module below.
    const IdentRecord& rec = isLocal ? LocalIdents()[constant.Nr()] : Idents()[constant.Nr()];
    const int32_t procNr = isLocal ? rec.ProcNr : Files()[rec.FileNr].FirstProcNr;
    RaiseVerifyAccuracy(
        Problems::Current(),
        {rec.FileNr, procNr, rec.LineNr, constant.Nr(),
         isLocal ? ProblemRefType::LocalIdent : ProblemRefType::GlobalIdent, isLocal ? 0 : rec.VBModuleNr},
        accurate);
}

bool IsShortNamedLocalIdent(int32_t localIdentNr) {
    const IdentTable& locals = LocalIdents();
    if (!locals.IsValid(localIdentNr)) return false;
    const IdentRecord& rec = locals[localIdentNr];
    const bool parameter = IsParameter(rec);
    // The filter's limit first: most names are longer, and the procedure question reads more.
    const Problems& problems = Problems::Current();
    if (problems.CurFilter() < 1) return false;
    const ProblemFilterRule& rule = problems.Filter(problems.CurFilter()).Rules[Rules::ShortName];
    const auto length = static_cast<int32_t>(rec.Name.size());
    // The limit itself still counts as short: with 2, ab can be reported and abc cannot. A limit
    // of 0 or less turns the rule off.
    if (rule.Limit <= 0 || length > rule.Limit) return false;
    if (parameter && Procs().IsValid(rec.ProcNr)) {
        const ProcRecord& proc = Procs()[rec.ProcNr];
        if (proc.IsDeclare || proc.IsDllImport || ProcInfo(rec.ProcNr).IsEventHandler() > 0) return false;
    }
    const bool net = VersionOf(rec.FileNr) >= 8;
    if (length == 1) {
        if (rec.IsForIndex && rule.Flag) return false;
        // A lone x is reported, but x and y as entries 10 and 11 of one procedure excuse each
        // other, since each finds the other next to it. Entries are compared by number, so the two
        // must be neighbours in the table.
        if (LocalIdentMod::IsCoordinateName(localIdentNr))
            return !IsCoordinatePartner(localIdentNr, localIdentNr - 1) &&
                   !IsCoordinatePartner(localIdentNr, localIdentNr + 1);
        if (net && parameter && TextView::EqualsNoCase(rec.Name, u"e")) {
            // Exactly these two types are excused; e As MouseEventArgs is still reported unless
            // its procedure is an event handler, which has already returned above.
            const std::u16string type = TextView::Lower(rec.TypeName);
            if (type == u"eventargs" || type == u"system.eventargs") return false;
        }
        return true;
    }
    // From version 8 on, ex is excused if the variable carries the letter 9; every other
    // two-letter name within the limit is short.
    if (length == 2)
        return !(net && TextView::EqualsNoCase(rec.Name, u"ex") && ModifierHas(rec.ModifierLetters, u'9'));
    return true;
}

// The cache and the filter flags are made once and serve the whole pass, so neither the tables nor
// the filter may change while it runs. Together the two walks move the gauge by the number of
// module-level names plus that of the locals.
void CheckVariables(QuilGauge* gauge) {
    InterfaceLevels interfaceLevels;
    const KeptRules kept;
    WalkTable(Idents().Count(), gauge, [&](int32_t identNr) { CheckIdent(identNr, interfaceLevels, kept); });
    WalkTable(LocalIdents().Count(), gauge, [&](int32_t localNr) { CheckLocal(localNr, kept); });
}

}  // namespace codrovan::CheckPasses
