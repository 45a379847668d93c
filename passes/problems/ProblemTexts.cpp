/*
 * Turns a stored problem record into words: a title for the finding and an object for what it
 * concerns. Description builds a Wording from the record, lets the function that a rule-indexed
 * table holds for the rule fill in title and object, and puts the requested form together from
 * them. GetReferenceText supplies the text of the referenced item, with the record's reference
 * type deciding which table its number belongs to. Compiler constants are named by a function kept
 * in the current analysis context, which SetCompilerConstantNames must install before such a
 * reference is worded. GetClearingClass sorts identifiers by how they are released, and the
 * clearing rules pick their titles from its result.
 */
#include <array>
#include <string>

#include "passes/metrics/values/MetricsFunc.h"
#include "passes/problems/Problems.h"
#include "platform/InternalFault.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/language/ArrayTypes.h"
#include "tables/modVBModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The part of an analysis context that names its compiler constants.
struct CompilerConstantWiring {
    // Empty until SetCompilerConstantNames fills it. GetReferenceText tests for that before the
    // call.
    std::function<std::u16string(int32_t)> names;
};
// Returns a reference, so that an assignment in SetCompilerConstantNames changes what
// GetReferenceText later reads from the same context.
std::function<std::u16string(int32_t)>& CompilerConstantNames() {
    return AnalysisContext::Current().Part<CompilerConstantWiring>().names;
}

// The numeric value of the version decides: 7 gives false, 8 gives true.
bool IsNetFile(int32_t fileNr) {
    return static_cast<int32_t>(FileModule::GetVBVersion(fileNr)) > 7;
}

// The validity test must stay ahead of the lookup: FunctionMissingType calls this before it looks
// at the reference type, so the number may belong to another table.
bool IsPropertyProc(int32_t procNr) {
    return Procs().IsValid(procNr) && Procs()[procNr].PropertyKind != PropertyKind::None;
}

// Gives a pointer to the table's record, or null when the number is not valid or the reference is
// not to an identifier. Callers have to test it before use.
const IdentRecord* IdentOf(ProblemRefType refType, int32_t nr) {
    if (refType == ProblemRefType::GlobalIdent) return Idents().IsValid(nr) ? &Idents()[nr] : nullptr;
    if (refType == ProblemRefType::LocalIdent)
        return LocalIdents().IsValid(nr) ? &LocalIdents()[nr] : nullptr;
    return nullptr;
}

bool IsParameter(const IdentRecord& rec) {
    return rec.Passing != PassingMode::None;
}

// An object reference, a Variant or a late-bound Object: what the clearing rules ask to be released.
bool HoldsObjectOrVariant(const IdentRecord& rec) {
    // The resource checks ask this of every variable: one buffer keeps its room between calls.
    thread_local std::u16string lowerTypeBuffer;
    // The view taken from the buffer holds only until the next call on this thread, which
    // overwrites the text, so it must not be kept.
    TextView::LowerInto(rec.TypeName, lowerTypeBuffer);
    const std::u16string_view lowerType = lowerTypeBuffer;
    const Objectness objectness =
        ViewServices::Get().GetObjectness(static_cast<TypeRefKind>(rec.TypeRefKind), rec.TypeRefNr, lowerType,
                                          FileModule::GetVBVersion(rec.FileNr));
    if (objectness == Objectness::ObjectReference || objectness == Objectness::VariantOrLateBound)
        return true;
    // A definite answer ends the matter here. Only Unknown goes on to the tests on the written
    // declaration.
    if (objectness != Objectness::Unknown) return false;
    // Without a type reference the written type decides: only objects can be declared As New, and
    // an identifier without type character, As clause or Def statement is a Variant.
    if (rec.ModifierLetters.find(u'N') != std::u16string::npos) return true;
    if (lowerType == u"object" || lowerType == u"variant") return true;
    // With no type found, a bare "Dim x" counts as a Variant and gives true, while "Dim x%" gives
    // false because of its type character. An untyped constant gives false as well.
    return lowerType.empty() && rec.TypeChar.empty() && !IdentMod::IsDefTyped(rec) && !rec.IsConst;
}

}  // namespace

// Applies to the analysis context that is current at the time of the call. Passing an empty
// function removes the names again, and wording a compiler constant then throws.
void Problems::SetCompilerConstantNames(std::function<std::u16string(int32_t)> names) {
    CompilerConstantNames() = std::move(names);
}

// longForm takes precedence over nameOnly, and nameOnly matters for identifiers alone: a name
// "count" with type character "%" gives "count%", or "count" with nameOnly. A number that fails
// its table's validity test gives an empty text, not an error.
std::u16string Problems::GetReferenceText(int32_t problemNr, bool nameOnly, bool longForm) const {
    const ProblemRecord& r = Record(problemNr);
    const int32_t nr = r.Reference;
    // Holds for every reference type, so a reference of type Number with the value 0 also yields
    // an empty text instead of "0".
    if (nr < 1) return {};
    switch (r.RefType) {
        case ProblemRefType::GlobalIdent:
        case ProblemRefType::LocalIdent: {
            const IdentRecord* rec = IdentOf(r.RefType, nr);
            if (!rec) return {};
            if (longForm) return IdentMod::GetFullDeclaration(*rec, false, true);
            return nameOnly ? rec->Name : rec->Name + rec->TypeChar;
        }
        case ProblemRefType::Procedure:
            if (!Procs().IsValid(nr)) return {};
            if (longForm)
                return ProcModule::GetKindName(nr, false) + u" " +
                       ProcModule::GetDisplayName(nr, false, false);
            return ProcModule::GetDisplayName(nr, false, false);
        case ProblemRefType::File:
            if (!Files().IsValid(nr)) return {};
            return longForm ? FileModule::GetShortName(nr) : FileModule::GetDisplayName(nr);
        case ProblemRefType::Struct:
            if (!Structs().IsValid(nr)) return {};
            return longForm ? StructMod::GetDeclaration(nr, false) : Structs()[nr].Name;
        case ProblemRefType::Control:
            if (!Ctrls().IsValid(nr)) return {};
            return Ctrls()[nr].ClassName + u" " + CtrlMod::GetDisplayName(nr);
        case ProblemRefType::LanguageFeature:
            return GetProblemRefText(nr);
        case ProblemRefType::Number:
            return TextView::Number(nr);
        case ProblemRefType::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            // One number carries both the structure and the entry. The two results may be used as
            // indexes only after the decoding has succeeded.
            if (!StructMod::DecodeEntryNr(nr, structNr, entryNr)) return {};
            if (longForm) return StructMod::GetEntryDeclaration(structNr, entryNr, false);
            const StructRecord& rec = Structs()[structNr];
            // Entry numbers count from 1 and the vector from 0, so entry 3 is found at index 2.
            const std::u16string& entryName = rec.Entries[static_cast<size_t>(entryNr) - 1].Name;
            // A field is qualified by its type, as in "Point.X", while an Enum constant stands
            // alone.
            return rec.Kind == StructKind::Type ? rec.Name + u"." + entryName : entryName;
        }
        case ProblemRefType::PhysicalModule:
            return VBModules().IsValid(nr) ? modVBModule::DisplayName(nr, longForm ? 2 : 0) : u"";
        case ProblemRefType::LogicalModule:
            if (!LogModules().IsValid(nr)) return {};
            return longForm ? LogModInfo(nr).DisplayName(2) : LogModules()[nr].Name;
        case ProblemRefType::Project:
            return Projs().IsValid(nr) ? Projs()[nr].Name : u"";
        case ProblemRefType::CompilerConstant: {
            const auto& names = CompilerConstantNames();
            // Unlike an invalid number, a missing name function is a fault in the program's setup,
            // so it throws instead of giving an empty text.
            if (!names)
                throw InternalFault("Problems.GetReferenceText", "no compiler constant names installed");
            return names(nr);
        }
        default:
            return {};
    }
}

// The result is 8 or 16 for objects and Variants, 64 for an identifier with a positive HandleKind,
// 32 for a dynamic array and 0 for the rest. The object test comes first, so the handle and array
// tests see only identifiers that fail it.
int32_t Problems::GetClearingClass(const IdentRecord& ident) {
    if (HoldsObjectOrVariant(ident)) {
        if (IsNetFile(ident.FileNr)) return 8;
        // The letter N marks As New. Such a variable gives 16 in a file of version 6 but 8 in one
        // of version 8, because the .NET test above has already returned.
        return ident.ModifierLetters.find(u'N') != std::u16string::npos ? 16 : 8;
    }
    // The array test is reached only without a handle kind: an array with a positive HandleKind
    // gives 64, not 32.
    if (ident.HandleKind <= 0) {
        // The members are filled by position, so the order here must match the order in which
        // ArrayIdent declares them.
        ArrayTypes::ArrayIdent array{
            ident.IsArray,  ident.Bounds,
            ident.TypeName, ident.ModifierLetters,
            ident.IsConst,  static_cast<int32_t>(FileModule::GetVBVersion(ident.FileNr))};
        return ArrayTypes::IsDynamicArrayIdent(array) ? 32 : 0;
    }
    return 64;
}

// What Description words of one problem: its title and its object. Each rule that words its
// problems in a way of its own has a function here, found by the rule's name in the table of For;
// every other rule shows its name, and the plain reference when RuleShowsReference says so.
struct Problems::Wording {
    // The store and the record are held by reference, so a Wording must not outlive them.
    // Description keeps it as a local variable for one call.
    const Problems& problems;
    const ProblemRecord& r;
    const int32_t kind;
    const std::u16string name;
    const std::u16string reference;
    const int32_t nr;
    const ProblemRefType refType;
    // True only when the number is valid too, so a function that has tested isProc may index
    // Procs() with nr without a further check.
    const bool isProc;
    // Null when the reference is not to an identifier or its number is invalid. The reference type
    // alone does not prove that it is set.
    const IdentRecord* const ident;
    std::u16string title;  // empty: the rule's name
    // When empty, Description shows the title without a colon.
    std::u16string object;

    // The reference text is fetched for every problem, whatever form is asked for later. A
    // reference to a compiler constant therefore throws here if no names are installed, even when
    // only the rule's name is wanted.
    Wording(const Problems& store, int32_t problemNr, const ProblemRecord& record)
        : problems(store),
          r(record),
          kind(record.Kind),
          name(store.GetGeneralDescription(record.Kind)),
          reference(store.GetReferenceText(problemNr, false, false)),
          nr(record.Reference),
          refType(record.RefType),
          isProc(record.RefType == ProblemRefType::Procedure && Procs().IsValid(record.Reference)),
          ident(IdentOf(record.RefType, record.Reference)) {}

    // The title of a declaration, an event or another procedure.
    void ProcTitle(std::u16string_view declare, std::u16string_view event, std::u16string_view other) {
        // Leaves the title empty, so that Description falls back to the rule's name.
        if (!isProc) return;
        const ProcRecord& proc = Procs()[nr];
        // IsDeclare is tested first, so the procedure kind is asked for only when the procedure is
        // not a Declare.
        title = proc.IsDeclare ? declare : ProcModule::GetProcKind(nr) == ProcKind::Event ? event : other;
    }
    // Indexes the table without a check, so the caller must have tested isProc.
    std::u16string DeclarationKeywordsAndName() const {
        return ProcModule::GetDeclarationKeywords(nr) + u" " + Procs()[nr].Name;
    }

    using Words = void (Wording::*)();
    // The wording of rule `kind`; null for a rule that has none of its own.
    static Words For(int32_t kind);

    void DeadProcedure();
    void DeadProcedureCallersDead();
    void EmptyProcedureOrModule();
    void FunctionMissingType();
    void VariableMissingType();
    void FunctionWithTypeCharacter();
    void VariableWithTypeCharacter();
    void DefaultName();
    void ShortName();
    void ExitStatement();
    void ExcessScope();
    void ProcedureLinesExceedLimit();
    void HotkeyConflict();
    void DollarWouldIncreasePerformance();
    void LenFasterThanEmptyString();
    void ArrayBaseNotZero();
    void MemberCannotBeDefault();
    void ResourceFileRequiresWork();
    void TypeUnsupportedByVBNet();
    void VariableClearingViolation();
    void ShortCircuitLogic();
    void DeadStructure();
    void TooManyUncommentedLines();
    void ConditionAlwaysTrueOrFalse();
    void EmptyBlock();
    void NestedInsideInterface();
    void ConditionAlwaysAtRunTime();
    void DeadLineLabelOrNumber();
    void DefTypeStatement();
};

// Looks the rule up by number instead of searching the rows. A new wording needs its declaration
// in the struct, its definition and a row here; without the row it is never called.
Problems::Wording::Words Problems::Wording::For(int32_t kind) {
    struct Row {
        int32_t rule;
        Words words;
    };
    // Several rules may share one function. ExcessScope, ProcedureLinesExceedLimit and
    // VariableClearingViolation then look at kind to tell their rules apart.
    static constexpr Row kRows[] = {
        {Rules::DeadProcedure, &Wording::DeadProcedure},
        {Rules::DeadProcedureCallersDead, &Wording::DeadProcedureCallersDead},
        {Rules::EmptyProcedureOrModule, &Wording::EmptyProcedureOrModule},
        {Rules::FunctionMissingType, &Wording::FunctionMissingType},
        {Rules::VariableMissingType, &Wording::VariableMissingType},
        {Rules::FunctionWithTypeCharacter, &Wording::FunctionWithTypeCharacter},
        {Rules::VariableWithTypeCharacter, &Wording::VariableWithTypeCharacter},
        {Rules::DefaultName, &Wording::DefaultName},
        {Rules::ShortName, &Wording::ShortName},
        {Rules::ExitStatement, &Wording::ExitStatement},
        {Rules::ExitProcedure, &Wording::ExitStatement},
        {Rules::ExcessScope, &Wording::ExcessScope},
        {Rules::GlobalFound, &Wording::ExcessScope},
        {Rules::ScopeDeclarationMissing, &Wording::ExcessScope},
        {Rules::ProcedureLinesExceedLimit, &Wording::ProcedureLinesExceedLimit},
        {Rules::FanInFanOutExceedsLimit, &Wording::ProcedureLinesExceedLimit},
        {Rules::InformationalComplexityExceedsLimit, &Wording::ProcedureLinesExceedLimit},
        {Rules::CyclomaticComplexityExceedsLimit, &Wording::ProcedureLinesExceedLimit},
        {Rules::LoopsNestedTooDeeply, &Wording::ProcedureLinesExceedLimit},
        {Rules::ConditionalsNestedTooDeeply, &Wording::ProcedureLinesExceedLimit},
        {Rules::FileLinesExceedLimit, &Wording::ProcedureLinesExceedLimit},
        {Rules::HotkeyConflict, &Wording::HotkeyConflict},
        {Rules::DollarWouldIncreasePerformance, &Wording::DollarWouldIncreasePerformance},
        {Rules::LenFasterThanEmptyString, &Wording::LenFasterThanEmptyString},
        {Rules::ArrayBaseNotZero, &Wording::ArrayBaseNotZero},
        {Rules::MemberCannotBeDefault, &Wording::MemberCannotBeDefault},
        {Rules::ResourceFileRequiresWork, &Wording::ResourceFileRequiresWork},
        {Rules::TypeUnsupportedByVBNet, &Wording::TypeUnsupportedByVBNet},
        {Rules::VariableClearingViolation, &Wording::VariableClearingViolation},
        {Rules::VariableNotCleared, &Wording::VariableClearingViolation},
        {Rules::LocalVariableNotCleared, &Wording::VariableClearingViolation},
        {Rules::ParameterNotCleared, &Wording::VariableClearingViolation},
        {Rules::ShortCircuitLogic, &Wording::ShortCircuitLogic},
        {Rules::DeadStructure, &Wording::DeadStructure},
        {Rules::TooManyUncommentedLines, &Wording::TooManyUncommentedLines},
        {Rules::LineTooLong, &Wording::TooManyUncommentedLines},
        {Rules::ConditionAlwaysTrueOrFalse, &Wording::ConditionAlwaysTrueOrFalse},
        {Rules::EmptyBlock, &Wording::EmptyBlock},
        {Rules::NestedInsideInterface, &Wording::NestedInsideInterface},
        {Rules::ConditionAlwaysAtRunTime, &Wording::ConditionAlwaysAtRunTime},
        {Rules::DeadLineLabelOrNumber, &Wording::DeadLineLabelOrNumber},
        {Rules::DefTypeStatement, &Wording::DefTypeStatement},
    };
    // Built at compile time, with one slot more than the highest rule number so that the number
    // itself is the index. Slots without a row stay null, and a row whose number lies outside the
    // array does not compile either.
    static constexpr auto kByRule = [] {
        std::array<Words, static_cast<size_t>(kMaxProblemKind) + 1> byRule{};
        for (const Row& row : kRows) {
            // Two wordings for one rule do not compile.
            if (byRule[static_cast<size_t>(row.rule)] != nullptr) throw "two wordings for one rule";
            byRule[static_cast<size_t>(row.rule)] = row.words;
        }
        return byRule;
    }();
    // The range test guards the array access. A kind outside the range gives null, just like a
    // rule without a wording.
    return kind >= 1 && kind <= kMaxProblemKind ? kByRule[static_cast<size_t>(kind)] : nullptr;
}

// Only the title is set. With the object left empty, the procedure's name does not appear in the
// description.
void Problems::Wording::DeadProcedure() {
    ProcTitle(u"Dead declaration", u"Dead event", u"Dead procedure");
}

void Problems::Wording::DeadProcedureCallersDead() {
    ProcTitle(u"Dead declaration (callers all dead)", u"Dead event (callers all dead)",
              u"Dead procedure (callers all dead)");
}

// The kind name is put in lower case to fit inside the title: a kind "Module" gives "Empty
// module". An invalid module number leaves the title to the rule's name.
void Problems::Wording::EmptyProcedureOrModule() {
    if (refType == ProblemRefType::PhysicalModule && VBModules().IsValid(nr))
        title = u"Empty " + TextView::Lower(modVBModule::VBModuleKindName(nr));
    else if (refType == ProblemRefType::Procedure)
        title = u"Empty procedure";
}

void Problems::Wording::FunctionMissingType() {
    if (IsPropertyProc(nr) && refType == ProblemRefType::Procedure)
        title = u"Property without type specification";
}

// Only a parameter gets a title of its own; other variables keep the rule's name. The object has
// to be set here, because a rule with its own function gets no reference by default.
void Problems::Wording::VariableMissingType() {
    if (refType == ProblemRefType::LocalIdent && ident && IsParameter(*ident))
        title = u"Parameter without type specification";
    object = reference;
}

void Problems::Wording::FunctionWithTypeCharacter() {
    if (refType == ProblemRefType::Procedure)
        title = IsPropertyProc(nr) ? u"Property with type character" : u"Function with type character";
}

// The constant test comes first and covers both identifier tables, so the parameter test is
// reached only by identifiers that are not constants.
void Problems::Wording::VariableWithTypeCharacter() {
    if (ident && ident->IsConst)
        title = u"Constant with type character";
    else if (refType == ProblemRefType::LocalIdent && ident && IsParameter(*ident))
        title = u"Parameter with type character";
    object = reference;
}

void Problems::Wording::DefaultName() {
    if (refType == ProblemRefType::Control) title = u"Default control name";
    if (refType == ProblemRefType::LogicalModule) title = u"Default module name";
    if (refType == ProblemRefType::Project) title = u"Default project name";
    object = reference;
}

void Problems::Wording::ShortName() {
    // Set ahead of the switch for all reference types. Only the property case replaces it.
    object = reference;
    switch (refType) {
        case ProblemRefType::GlobalIdent:
            if (ident) title = ident->IsConst ? u"Short const name" : u"Short variable name";
            break;
        case ProblemRefType::LocalIdent:
            if (ident)
                title = ident->IsConst        ? u"Short local const name"
                        : IsParameter(*ident) ? u"Short parameter name"
                                              : u"Short local var name";
            break;
        case ProblemRefType::Procedure:
            if (!isProc) break;
            if (IsPropertyProc(nr)) {
                title = u"Short property name";
                // Built from the record's own name and type character instead of the display name
                // that the reference holds.
                object = Procs()[nr].Name + Procs()[nr].TypeChar();
            } else {
                title = u"Short procedure name";
            }
            break;
        case ProblemRefType::Struct:
            if (Structs().IsValid(nr)) title = u"Short " + StructMod::GetKindName(nr) + u" name";
            break;
        case ProblemRefType::Control:
            title = u"Short control name";
            break;
        case ProblemRefType::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            // Structs() may be indexed only when the decoding succeeded. Otherwise the title stays
            // empty and the rule's name is shown.
            if (StructMod::DecodeEntryNr(nr, structNr, entryNr))
                title = Structs()[structNr].Kind == StructKind::Type ? u"Short field name"
                                                                     : u"Short Enum constant name";
            break;
        }
        default:
            break;
    }
}

// The reference is part of the title, so the object stays empty and is not shown twice: "Sub"
// gives "Exit Sub found".
void Problems::Wording::ExitStatement() {
    title = u"Exit " + reference + u" found";
}

// Shows as much of the declaration as the rule calls for. ScopeDeclarationMissing gives a global
// identifier its modifiers and reference, while the other two rules give its full declaration.
// Modules are spelled out for ScopeDeclarationMissing alone, and whatever matches no branch shows
// the plain reference.
void Problems::Wording::ExcessScope() {
    if (refType == ProblemRefType::GlobalIdent && ident)
        object = kind == Rules::ScopeDeclarationMissing
                     ? Types::GetModifierText(ident->ModifierLetters) + reference
                     : IdentMod::GetFullDeclaration(*ident, false, true);
    else if (isProc)
        object = DeclarationKeywordsAndName();
    else if (kind != Rules::GlobalFound && refType == ProblemRefType::Struct && Structs().IsValid(nr))
        object = StructMod::GetDeclaration(nr, true);
    else if (kind == Rules::ScopeDeclarationMissing && refType == ProblemRefType::PhysicalModule &&
             VBModules().IsValid(nr))
        object = modVBModule::VBModuleKindName(nr) + u" " + VBModules()[nr].Name;
    else if (kind == Rules::ScopeDeclarationMissing && refType == ProblemRefType::LogicalModule &&
             LogModules().IsValid(nr))
        object = LogModInfo(nr).DisplayName(2);
    else
        object = reference;
}

void Problems::Wording::ProcedureLinesExceedLimit() {
    // Indexed by the distance of the rule from ProcedureLinesExceedLimit, so a distance of 3
    // selects metric 4. The index is not checked: a rule that is given this wording must lie
    // within these ten places and have its metric entered here.
    static constexpr int32_t kMetricOfRule[] = {1, 0, 0, 4, 5, 6, 7, 8, 0, 10};
    const int32_t metric = kMetricOfRule[kind - Rules::ProcedureLinesExceedLimit];
    // Shows value and limit, such as "120/100". Both are read when the text is made, the limit
    // from the current filter, so the text can change after the problem was recorded.
    object = TextView::Number(MetricsFunc::GetMetricValue(metric, nr)) + u"/" +
             TextView::Number(problems.CurrentFilter().Rules[static_cast<size_t>(kind)].Limit);
}

// Only a valid control of class menu, in whatever case it is written, is named in the object.
// Everything else gets the general text.
void Problems::Wording::HotkeyConflict() {
    title = u"Hotkeys";
    object = refType == ProblemRefType::Control && Ctrls().IsValid(nr) &&
                     TextView::Lower(Ctrls()[nr].ClassName) == u"menu"
                 ? u"Conflict in " + reference
                 : u"Conflict with controls";
}

void Problems::Wording::DollarWouldIncreasePerformance() {
    object = reference + u"$";
}

// Replaces the leading "Len/LenB" of the rule's name by the function that suits the file's
// version: "LenB" for version 6, "Len" for version 3 and from 8 on. A name that does not begin
// with this prefix is kept whole.
void Problems::Wording::LenFasterThanEmptyString() {
    const int32_t version = static_cast<int32_t>(FileModule::GetVBVersion(r.FileNr));
    const std::u16string_view prefix = u"Len/LenB";
    title = name;
    if (title.starts_with(prefix))
        title = (version == 3 || version >= 8 ? u"Len" : u"LenB") + title.substr(prefix.size());
}

void Problems::Wording::ArrayBaseNotZero() {
    // Without an identifier to name, the object is the Option Base statement itself.
    object = refType == ProblemRefType::GlobalIdent || refType == ProblemRefType::LocalIdent
                 ? reference
                 : u"Option Base 1";
}

void Problems::Wording::MemberCannotBeDefault() {
    if (refType == ProblemRefType::GlobalIdent)
        title = u"Variable cannot be default member in VB.NET";
    else if (isProc)
        title = Procs()[nr].IsFunction ? u"Function cannot be default member in VB.NET"
                                       : u"Sub cannot be default member in VB.NET";
    object = reference;
}

void Problems::Wording::ResourceFileRequiresWork() {
    if (refType == ProblemRefType::File) object = reference;
}

// Among valid procedures only a property Get is worded as a property; the others are called
// functions. For a local identifier without a valid record the rule's name remains.
void Problems::Wording::TypeUnsupportedByVBNet() {
    object = reference;
    if (refType == ProblemRefType::LocalIdent && ident)
        title = IsParameter(*ident) ? u"Type of parameter unsupported by VB.NET"
                                    : u"Type of variable unsupported by VB.NET";
    else if (refType == ProblemRefType::GlobalIdent)
        title = u"Type of variable unsupported by VB.NET";
    else if (isProc)
        title = Procs()[nr].PropertyKind == PropertyKind::Get ? u"Type of property unsupported by VB.NET"
                                                              : u"Type of function unsupported by VB.NET";
    else if (refType == ProblemRefType::StructEntry)
        title = u"Type of UDT field unsupported by VB.NET";
}

void Problems::Wording::VariableClearingViolation() {
    object = reference;
    // The rule decides which table the reference names, whatever the record says.
    const IdentRecord* rec = kind <= Rules::VariableNotCleared
                                 ? (Idents().IsValid(nr) ? &Idents()[nr] : nullptr)
                                 : (LocalIdents().IsValid(nr) ? &LocalIdents()[nr] : nullptr);
    // A missing record counts as class 0. Classes 0, 8 and 16 all lead to the object titles in the
    // last column.
    const int32_t cls = rec ? GetClearingClass(*rec) : 0;
    // The columns stand for array, resource and object. The first row serves the rules up to
    // VariableNotCleared, the next two the rules numbered one and two above it, so these numbers
    // must stay consecutive. A dynamic array (class 32) under the rule one above gives "Array not
    // deallocated".
    static constexpr std::u16string_view kTitles[3][3] = {
        {u"Array deallocation violation", u"Resource releasing violation",
         u"Object variable clearing violation"},
        {u"Array not deallocated", u"Resource not released", u"Object variable not cleared"},
        {u"Array parameter not deallocated", u"Resource not released", u"Object parameter not cleared"}};
    const auto& row = kTitles[kind <= Rules::VariableNotCleared ? 0 : kind - Rules::VariableNotCleared];
    title = cls == 32 ? row[0] : cls == 64 ? row[1] : row[2];
}

// AndAlso and OrElse exist only from VB.NET on, so for older files the title suggests nested Ifs
// and no object is shown.
void Problems::Wording::ShortCircuitLogic() {
    if (IsNetFile(r.FileNr))
        object = reference;
    else
        title = u"Consider short circuit with nested Ifs";
}

void Problems::Wording::DeadStructure() {
    if (refType == ProblemRefType::Struct) title = u"Dead type";
    object = reference;
}

void Problems::Wording::TooManyUncommentedLines() {
    // Taken from the record as it was stored, unlike the metrics in ProcedureLinesExceedLimit,
    // which are fetched anew.
    object = TextView::Number(r.Value);
}

// A reference "True" gives "Condition always True". Without a reference there is no value to name,
// so the title says only that it is constant.
void Problems::Wording::ConditionAlwaysTrueOrFalse() {
    title = refType != ProblemRefType::None ? u"Condition always " + reference : u"Condition always constant";
}

void Problems::Wording::EmptyBlock() {
    title = u"Empty " + reference + u" block";
}

void Problems::Wording::NestedInsideInterface() {
    if (refType == ProblemRefType::LogicalModule && LogModules().IsValid(nr))
        title = LogModules()[nr].Kind == ModuleKind::Class ? u"Class nested inside Interface"
                                                           : u"Structure nested inside Interface";
}

void Problems::Wording::ConditionAlwaysAtRunTime() {
    title = u"Condition always " + reference + u" at run-time";
}

void Problems::Wording::DeadLineLabelOrNumber() {
    // The first character decides: "10" is a line number and "Retry" a label. The test for an
    // empty text must come first, and an empty text counts as a label.
    title =
        !r.Text.empty() && r.Text[0] >= u'0' && r.Text[0] <= u'9' ? u"Dead line number" : u"Dead line label";
}

void Problems::Wording::DefTypeStatement() {
    title = reference + u" statement found";
}

// The forms of getDetails are 0 for the title, 1 for the rule's name, 2 for the object, 3 for
// title and object, and 4 for these with the record's text. Any other value gives an empty text.
std::u16string Problems::Description(int32_t problemNr, int32_t getDetails) const {
    const ProblemRecord& r = Record(problemNr);
    Wording wording(*this, problemNr, r);
    // A rule's own function takes precedence, and RuleShowsReference is then not asked. Such a
    // function must set the object itself if one is to be shown.
    if (const Wording::Words words = Wording::For(wording.kind))
        (wording.*words)();
    else if (RuleShowsReference(wording.kind))
        wording.object = wording.reference;
    const std::u16string& name = wording.name;
    const std::u16string& reference = wording.reference;
    std::u16string& title = wording.title;
    const std::u16string& object = wording.object;
    // Has to come before the switch, since forms 0, 3 and 4 rely on a title being there.
    if (title.empty()) title = name;

    switch (getDetails) {
        case 0:
            return title;
        case 1:
            return name;
        case 2:
            // An object that is just the plain reference is replaced by its long form, while a
            // specially worded one such as "120/100" is returned unchanged. If the wording left
            // the object empty although there is a reference, the result is empty.
            return object != reference ? object : GetReferenceText(problemNr, false, true);
        case 3:
            return object.empty() ? title : title + u": " + object;
        case 4: {
            // An empty text gives the same result as form 3, without a trailing dash. Otherwise
            // title "Dead type", object "Point" and text "abc" give "Dead type: Point - abc".
            if (r.Text.empty()) return object.empty() ? title : title + u": " + object;
            std::u16string text = object.empty() ? title + u" - " : title + u": " + object + u" - ";
            text += r.Text;
            return text;
        }
        default:
            return {};
    }
}

// The rules whose object is the plain reference text.
bool Problems::RuleShowsReference(int32_t kind) {
    // Filled once, on the first call, and only read afterwards. An entry has no effect on
    // Description for a rule that has a function in Wording::For.
    static const std::vector<bool> shows = [] {
        std::vector<bool> table(static_cast<size_t>(kMaxProblemKind) + 1, false);
        // These numbers index the table without a check, so kMaxProblemKind must not fall below
        // the highest of them, 311.
        for (const int32_t k :
             {5,   6,   8,   13,  24,  50,  51,  56,  59,  64,  65,  66,  67,  71,  72,  73,  74,
              77,  78,  79,  81,  82,  83,  84,  87,  89,  91,  92,  93,  96,  97,  99,  104, 105,
              108, 109, 111, 112, 114, 115, 116, 117, 123, 131, 132, 135, 136, 137, 138, 141, 142,
              144, 145, 146, 149, 152, 154, 155, 156, 157, 158, 159, 161, 162, 163, 164, 165, 166,
              167, 178, 180, 186, 187, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200,
              204, 206, 211, 212, 238, 243, 268, 272, 283, 290, 291, 306, 310, 311})
            table[static_cast<size_t>(k)] = true;
        // Both ends belong to the range: this loop marks 19 rules and the next one 7.
        for (int32_t k = 246; k <= 264; ++k) table[static_cast<size_t>(k)] = true;
        for (int32_t k = 297; k <= 303; ++k) table[static_cast<size_t>(k)] = true;
        return table;
    }();
    // The range test must come first, as the table is indexed without a check. A kind outside the
    // range gives false.
    return kind >= 1 && kind <= kMaxProblemKind && shows[static_cast<size_t>(kind)];
}

}  // namespace codrovan
