/*
 * Answers questions about one procedure from the analysis tables: its declaration text, DLL entry
 * names, whether an argument count fits, which procedures override, implement or call it, and
 * whether it runs at start-up or destruction. Queries start at Rec(), which looks the record up by
 * nr_ at each call, and go on through the numbers found there to modules, parameters, files and
 * projects. Walks along types, classes and calls remember what they have passed, so cyclic links
 * end. The code here writes to no table; the state it does keep is the start-up index, held in the
 * current analysis context while a StartUpProcIndex object exists.
 */
#include "tables/ProcInfo.h"

#include <algorithm>
#include <vector>

#include "tables/AnalysisContext.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/IdentMod.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfos.h"
#include "tables/ParamInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/TypeRefInfo.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// An invalid module number yields record 0, so callers can read a field without testing the number
// first.
const VBModuleRecord& PhysRec(int32_t vbModuleNr) {
    return VBModules()[VBModules().IsValid(vbModuleNr) ? vbModuleNr : 0];
}

}  // namespace

// An invalid nr_ yields record 0, so the getters need no test of their own and then report
// whatever that entry holds.
const ProcRecord& ProcInfo::Rec() const {
    return Procs()[Procs().IsValid(nr_) ? nr_ : 0];
}

std::u16string ProcInfo::Name() const {
    return Rec().Name;
}

// Trimmed of spaces and tabs, so that a record holding only blanks counts as having no type
// character in tests such as the one in UsesDefType.
std::u16string ProcInfo::TypeChar() const {
    return std::u16string(TextView::Trim(Rec().TypeChar(), TextView::Blanks::SpaceTab));
}

VBVersionCode ProcInfo::VBVersion() const {
    return FileModule::GetVBVersion(Rec().FileNr);
}

LogModInfo ProcInfo::LogModInfo() const {
    // The method has the same name as the class, which hides the class name inside ProcInfo; the
    // namespace prefix is needed here and wherever else the type is meant.
    return codrovan::LogModInfo(Rec().LogModuleNr);
}

ScopeLevel ProcInfo::Scope() const {
    return Rec().Scope;
}

PropertyKind ProcInfo::PropertyType() const {
    return Rec().PropertyKind;
}

ProcKind ProcInfo::ProcType() const {
    return ProcModule::GetProcKind(nr_);
}

int32_t ProcInfo::Dead() const {
    return Rec().Dead;
}

bool ProcInfo::IsDeclarations() const {
    return Rec().IsDeclarations;
}

bool ProcInfo::IsCallback() const {
    return Rec().IsCallback;
}

bool ProcInfo::IsImplementation() const {
    return Rec().IsImplementation;
}

bool ProcInfo::IsExtensionMethod() const {
    return Rec().IsExtensionMethod;
}

std::u16string ProcInfo::DisplayName(bool fullyQualified) const {
    return ProcModule::GetDisplayName(nr_, false, fullyQualified);
}

std::u16string ProcInfo::DisplayName_WithShortDeclaration() const {
    return ProcModule::GetKindName(nr_, false) + u" " + Rec().Name + TypeChar() +
           ProcModule::GetParamText(nr_);
}

// The whole logical line at the declaration. For .NET versions the attributes are taken off, since
// they can stand on the same logical line as the procedure.
std::u16string ProcInfo::DeclarationLine() const {
    const ProcRecord& rec = Rec();
    std::u16string line = FileModule::GetLogicalLineAt(rec.FileNr, rec.DeclLine);
    if (IsNetVersion(VBVersion())) {
        std::u16string_view rest = line;
        ViewServices::Get().PopAttributes(rest);
        // rest is only a view into the local line, so the text is copied before line goes out of
        // scope.
        return std::u16string(rest);
    }
    return line;
}

// Counts the physical lines of the declaration's logical line, starting at DeclPos in the file's
// text; 0 when the procedure has no valid file.
int32_t ProcInfo::DeclarationLines() const {
    const ProcRecord& rec = Rec();
    if (!Files().IsValid(rec.FileNr)) return 0;
    return ViewServices::Get().CountLogicalLineLines(Files()[rec.FileNr].Contents, rec.DeclPos, VBVersion());
}

// Yields the entry point names a DLL procedure can have. Both outputs are cleared first, so they
// are empty on False, and name2 stays empty when there is a single spelling.
bool ProcInfo::GetDeclareAliases(std::u16string& name1, std::u16string& name2) const {
    name1.clear();
    name2.clear();
    const ProcRecord& rec = Rec();
    if (rec.IsDllExport) {
        // An export without a name is written by its ordinal: ordinal 12 gives "#12", the same
        // form a Declare can use as its alias.
        name1 = rec.Name.empty() ? u"#" + TextView::Number(rec.Ordinal()) : rec.Name;
        return true;
    }
    if (!rec.IsDeclare && !rec.IsDllImport) return false;
    // A declaration linked to an analysed export answers with that export's names instead of its
    // own. The comparison with nr_ keeps an entry linked to itself from calling itself forever.
    if (rec.DllExportNr() > 0 && Procs().IsValid(rec.DllExportNr()) && rec.DllExportNr() != nr_)
        return ProcInfo(rec.DllExportNr()).GetDeclareAliases(name1, name2);
    const std::u16string& candidate = rec.Alias().empty() ? rec.Name : rec.Alias();
    // In a Like pattern a bare # stands for a digit, so the literal sign needs brackets: "#12"
    // matches, "#x" does not and is handled as an ordinary name.
    if (!rec.Alias().empty() && VBBuiltins::Like(rec.Alias(), u"[#]#*")) {
        // An ordinal has no character-set variants.
        name1 = rec.Alias();
        return true;
    }
    if (candidate.empty()) return false;
    // Variant 3 means the name exactly as written. Classic versions keep it, because the character
    // set is looked at only for .NET.
    int variant = 3;
    if (IsNetVersion(VBVersion())) {
        switch (rec.CharSet()) {
            case 0:
                // The same character-set value counts differently for the two kinds of
                // declaration: with value 0 a DllImport of "Foo" gives "Foo" and "FooA", while a
                // Declare gives "Foo" alone.
                variant = rec.IsDllImport ? 0 : 3;
                break;
            case 1:
                variant = rec.IsDllImport ? 1 : 3;
                break;
            case 2:
                // Auto picks the wide entry point, as on every Windows of the NT line.
                variant = 1;
                break;
            case 3:
                variant = 3;
                break;
            default:
                variant = 0;
                break;
        }
    }
    // Variants 0 and 1 give two spellings. For "Foo", variant 0 yields "Foo" and "FooA", variant 1
    // yields "FooW" and "Foo"; the plain name is first in one and second in the other, so the
    // order of the outputs matters.
    switch (variant) {
        case 0:
            name1 = candidate;
            name2 = candidate + u"A";
            break;
        case 1:
            name1 = candidate + u"W";
            name2 = candidate;
            break;
        default:
            name1 = candidate;
            break;
    }
    return true;
}

std::u16string ProcInfo::ReturnTypename() const {
    return ProcModule::GetTypeText(nr_, 2);
}

// Works on the type text as declared, from which the services cut the array suffix. No declared
// return type gives 0, so an array known only from the resolved reference is not counted.
int16_t ProcInfo::ReturnTypeArrayParentheses() const {
    const ProcRecord& rec = Rec();
    if (rec.ReturnType.empty()) return 0;
    IViewServices& services = ViewServices::Get();
    return static_cast<int16_t>(
        services.CountArrayParentheses(services.GetArraySuffix(rec.ReturnType, VBVersion())));
}

// Unknown has two meanings: the procedure is not a function, or the services could not classify
// its type. Callers that treat Unknown as a possible object, as SignatureOK_Extra does, must test
// IsFunction first.
Objectness ProcInfo::ReturnTypeObjectness() const {
    const ProcRecord& rec = Rec();
    if (!rec.IsFunction) return Objectness::Unknown;
    // A type character stands for a built-in value type, so it settles the answer without the
    // resolved reference or the type text.
    if (Types::IsTypeChar(TypeChar())) return Objectness::Value;
    return ViewServices::Get().GetObjectness(rec.ReturnRefKind, rec.ReturnRefNr,
                                             TextView::Lower(rec.ReturnType), VBVersion());
}

// True when the return type comes from a DefType statement such as DefInt A-Z. That needs a
// classic version and no other source of the type: no type character, no declared type and no
// resolved reference. Only Function and Property Get are asked, as other kinds return nothing.
bool ProcInfo::UsesDefType() const {
    const ProcRecord& rec = Rec();
    if (!IsClassicVersion(VBVersion())) return false;
    if (!TypeChar().empty() || !rec.ReturnType.empty() || rec.ReturnRefNr != 0) return false;
    const ProcKind kind = ProcType();
    if (kind != ProcKind::Function && kind != ProcKind::PropertyGet) return false;
    return DefType::HasDefType(rec.Name, rec.FileNr);
}

bool ProcInfo::IsMustOverride() const {
    return ModifierLetters::Has(Rec().Modifiers, ModifierLetters::MustOverride);
}

bool ProcInfo::IsOverrides() const {
    return ModifierLetters::Has(Rec().Modifiers, ModifierLetters::Overrides);
}

bool ProcInfo::IsPartialMethod() const {
    return ModifierLetters::Has(Rec().Modifiers, u'\u00BD');
}

// Members of a .NET Module are shared without the keyword, so the module kind is tested as well as
// the modifier. Classic code answers False, even for a standard module.
bool ProcInfo::IsShared() const {
    const ProcRecord& rec = Rec();
    const LogModuleRecord& log = LogModules()[LogModules().IsValid(rec.LogModuleNr) ? rec.LogModuleNr : 0];
    if (!log.IsNet) return false;
    return log.Kind == ModuleKind::Module || ModifierLetters::Has(rec.Modifiers, ModifierLetters::Shared);
}

bool ProcInfo::IsVisible(int32_t vbModuleNr) const {
    const ProcRecord& rec = Rec();
    return ViewServices::Get().IsAccessibleFrom(rec.VBModuleNr, vbModuleNr, rec.Scope, true, 0, 0);
}

bool ProcInfo::IsExposed() const {
    const ProcRecord& rec = Rec();
    return ViewServices::Get().IsExposedScope(0, rec.VBModuleNr, rec.Scope);
}

// True when the declaration could state its scope but does not. Shared constructors and interface
// members are left out because the language allows no access modifier on them.
bool ProcInfo::MissingScope() const {
    const ProcRecord& rec = Rec();
    if (rec.Role == ProcRole::SharedConstructor) return false;
    if (Types::GetScope(rec.Modifiers, ScopeLevel::None) != ScopeLevel::None) return false;
    return PhysRec(rec.VBModuleNr).Kind != ModuleKind::Interface;
}

bool ProcInfo::IsDead(bool allowExposedDead) const {
    const int32_t state = Rec().Dead;
    return allowExposedDead ? ViewServices::Get().IsDead(state, true)
                            : ViewServices::Get().IsDeadNotExposed(state, true);
}

bool ProcInfo::IsEmpty() const {
    return ProcModule::IsEmpty(nr_);
}

bool ProcInfo::MissingComments() const {
    return NeedsComment() && Rec().MCOMM == 0;
}

// A declarations section needs a comment as soon as its module's LLOCSum is above 0. For other
// procedures a body with at least one counted line is required, so members without a body, such as
// MustOverride, interface and DLL declarations, are ruled out before the lines are counted.
bool ProcInfo::NeedsComment() const {
    const ProcRecord& rec = Rec();
    const VBModuleRecord& module = PhysRec(rec.VBModuleNr);
    if (rec.IsDeclarations) return module.LLOCSum > 0;
    if (ModifierLetters::Has(rec.Modifiers, ModifierLetters::MustOverride) ||
        module.Kind == ModuleKind::Interface)
        return false;
    // Only the first accessor of a pair needs the comment.
    if (rec.PropertyKind != PropertyKind::None && rec.PartnerNr > 0 && rec.PartnerNr < nr_) return false;
    if (rec.IsDeclare || rec.IsDllImport) return false;
    return ProcModule::CountBodyLines(nr_) > 0;
}

// ---- Parameters and signatures

namespace {

// As with Rec(), an invalid number yields record 0, so callers can read a flag directly.
const IdentRecord& LocalRec(int32_t nr) {
    return LocalIdents()[LocalIdents().IsValid(nr) ? nr : 0];
}

bool IsLetOrSet(PropertyKind kind) {
    return kind == PropertyKind::Let || kind == PropertyKind::Set;
}

}  // namespace

TypeRefInfo ProcInfo::ReturnTypeRefInfo() const {
    const ProcRecord& rec = Rec();
    return TypeRefInfo(ReturnTypename(), rec.ReturnRefKind, rec.ReturnRefNr, VBVersion());
}

std::optional<ParamInfo> ProcInfo::FirstParamInfo() const {
    if (Rec().FirstParamNr <= 0) return std::nullopt;
    return ParamInfo(Rec().FirstParamNr);
}

std::optional<ParamInfo> ProcInfo::LastParamInfo() const {
    if (Rec().LastParamNr == 0) return std::nullopt;
    return ParamInfo(Rec().LastParamNr);
}

int32_t ProcInfo::ParamCount() const {
    return Rec().ParamCount;
}

// Let and Set receive the assigned value as their last parameter, which a caller writes after the
// equals sign and not in the parentheses. Property Let Item(i, v) has ParamCount 2 and gives 1
// here.
int32_t ProcInfo::CallParamCount() const {
    const ProcRecord& rec = Rec();
    if (IsLetOrSet(rec.PropertyKind)) return rec.ParamCount > 0 ? rec.ParamCount - 1 : 0;
    return rec.ParamCount;
}

// Returns the number in LocalIdents, or 0 if the name is not found. A procedure's parameters have
// consecutive numbers from FirstParamNr to LastParamNr, which the other parameter walks rely on
// too.
int32_t ProcInfo::FindParameter(std::u16string_view paramName) const {
    const ProcRecord& rec = Rec();
    if (rec.FirstParamNr <= 0) return 0;
    for (int32_t nr = rec.FirstParamNr; nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr)
        if (TextView::EqualsNoCase(LocalIdents()[nr].Name, paramName)) return nr;
    return 0;
}

// Resolves a name as seen from lineNr: parameters first, then the locals, with 0 for not found. A
// lineNr of 0 means any line, which gives the last local of that name.
int32_t ProcInfo::FindLocalIdent(std::u16string_view name, int32_t lineNr) const {
    if (const int32_t paramNr = FindParameter(name); paramNr != 0) return paramNr;
    const ProcRecord& rec = Rec();
    if (rec.FirstLocalNr <= 0) return 0;
    for (int32_t nr = rec.LastLocalNr; nr >= rec.FirstLocalNr; --nr) {
        if (!LocalIdents().IsValid(nr)) continue;
        const IdentRecord& local = LocalIdents()[nr];
        // Lambda parameters are stored among the locals but belong to their lambda, so they must
        // not answer for the procedure.
        if (local.IsLambdaParam || !TextView::EqualsNoCase(local.Name, name)) continue;
        if (lineNr == 0 || local.LineNr <= lineNr) return nr;
    }
    return 0;
}

bool ProcInfo::HasParamArray() const {
    const ProcRecord& rec = Rec();
    if (rec.FirstParamNr <= 0) return false;
    if (IsLetOrSet(rec.PropertyKind)) {
        // In a Let or Set the value parameter comes last, so a ParamArray can only be the one
        // before it. At least two parameters are needed for that, and LastParamNr of 2 or more
        // keeps the number below at 1 or higher.
        if (rec.ParamCount < 2 || rec.LastParamNr < 2) return false;
        return LocalRec(rec.LastParamNr - 1).IsParamArray;
    }
    return LocalRec(rec.LastParamNr).IsParamArray;
}

// An extension method extends the type of its first parameter. The answer is none unless that type
// was resolved to a logical module, so an extension of a type outside the tables has no result
// here.
std::optional<LogModInfo> ProcInfo::ExtensionMethodFor() const {
    const ProcRecord& rec = Rec();
    if (!rec.IsExtensionMethod || rec.FirstParamNr <= 0) return std::nullopt;
    const IdentRecord& first = LocalRec(rec.FirstParamNr);
    if (first.TypeRefKind != static_cast<int32_t>(TypeRefKind::LogModule) ||
        !LogModules().IsValid(first.TypeRefNr))
        return std::nullopt;
    return codrovan::LogModInfo(first.TypeRefNr);
}

bool ProcInfo::IsExtensionMethodFor(int32_t logModuleNr) const {
    const std::optional<codrovan::LogModInfo> target = ExtensionMethodFor();
    if (!target || !LogModules().IsValid(logModuleNr)) return false;
    // The direction matters: the given module's type must widen to the first parameter's type. The
    // two need not be the same type for the method to be callable on it.
    return codrovan::LogModInfo(logModuleNr).TypeRefInfo().WidensTo(target->TypeRefInfo());
}

// Starts from the count a caller can write and takes off what may be left out. Sub S(a, Optional
// b, ParamArray c()) gives 3 - 1 - 1 = 1, or 2 when paramArrayCountsAsOne keeps the ParamArray in
// the count.
int16_t ProcInfo::CallParamsRequired(bool paramArrayCountsAsOne) const {
    const ProcRecord& rec = Rec();
    if (rec.FirstParamNr == 0) return 0;
    int32_t count = CallParamCount();
    for (int32_t nr = rec.FirstParamNr; nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr) {
        const IdentRecord& param = LocalIdents()[nr];
        if (param.IsOptional) --count;
        if (param.IsParamArray && !paramArrayCountsAsOne) --count;
    }
    return static_cast<int16_t>(count);
}

// With a ParamArray at the end the result counts only the parameters before it: S(a, b, ParamArray
// c()) gives 2. It is then no upper limit for a call; SignatureOK accepts any larger number.
int16_t ProcInfo::CallParamsAllowed() const {
    const int32_t count = CallParamCount();
    const std::optional<ParamInfo> last = LastParamInfo();
    if (last && last->IsParamArray()) return static_cast<int16_t>(count - 1);
    return static_cast<int16_t>(count);
}

// Tests only the number of arguments, not their types. The upper limit is ParamCount and not
// CallParamCount, so for Property Let Item(i, v) both 1 and 2 pass: without the assigned value and
// with it.
bool ProcInfo::SignatureOK(int32_t callParams) const {
    const ProcRecord& rec = Rec();
    if (rec.ParamCount == 0) return callParams == 0;
    if (callParams < CallParamsRequired(false)) return false;
    for (int32_t nr = rec.FirstParamNr; nr >= 1 && nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr)
        if (LocalIdents()[nr].IsParamArray) return true;
    return callParams <= rec.ParamCount;
}

bool ProcInfo::SignatureOK_Extra(int32_t argumentCount) const {
    // Each question starts with an empty list; the list is then handed by reference through the
    // whole recursion between SignatureOK_Extra and DefaultMemberFits.
    std::vector<int32_t> passedTypes;
    return SignatureOK_Extra(argumentCount, passedTypes);
}

// SignatureOK and the required count in one walk of the parameters: a late-bound call asks this
// of every procedure of the name.
bool ProcInfo::SignatureOK_Extra(int32_t argumentCount, std::vector<int32_t>& passedTypes) const {
    const ProcRecord& rec = Rec();
    // The walk must take off the same parameters as CallParamsRequired(false) does; a change to
    // one of them has to be made in the other, or the two SignatureOK methods disagree.
    int32_t count = CallParamCount();
    bool hasParamArray = false;
    for (int32_t nr = rec.FirstParamNr; nr >= 1 && nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr) {
        const IdentRecord& param = LocalIdents()[nr];
        if (param.IsOptional) --count;
        if (param.IsParamArray) {
            --count;
            hasParamArray = true;
        }
    }
    const int16_t required = rec.FirstParamNr == 0 ? int16_t{0} : static_cast<int16_t>(count);
    const bool fits = rec.ParamCount == 0
                          ? argumentCount == 0
                          : argumentCount >= required && (hasParamArray || argumentCount <= rec.ParamCount);
    if (fits) return true;
    // Past this point the arguments do not fit the procedure itself but may index its result. In
    // Items(3), where Items takes no parameter, the 3 goes to the returned object's default
    // member. This needs a function that can be called without arguments.
    if (required != 0 || argumentCount <= 0 || !rec.IsFunction) return false;
    // An array result takes the arguments as indices. Their number is not compared with the
    // array's rank.
    if (ReturnTypeArrayParentheses() > 0) return true;
    // Only results that may have a default member are followed; a plain value cannot take
    // arguments. Unknown can safely mean a type here, because procedures that are not functions
    // have already left.
    switch (ReturnTypeObjectness()) {
        case Objectness::Unknown:
        case Objectness::ObjectReference:
        case Objectness::NetStructure:
        case Objectness::VariantOrLateBound:
            return DefaultMemberFits(argumentCount, rec.ReturnRefKind, rec.ReturnRefNr, passedTypes);
        default:
            return false;
    }
}

// A type met again (a default member variable of the class's own type, directly or through
// others) answers False, so the walk ends.
bool ProcInfo::DefaultMemberFits(int32_t argumentCount, TypeRefKind refKind, int32_t refNr,
                                 std::vector<int32_t>& passedTypes) {
    // A ByName reference offers no module to look into, so the arguments count as fitting instead
    // of being reported as wrong.
    if (refKind == TypeRefKind::ByName) return true;
    if (refKind != TypeRefKind::LogModule || !LogModules().IsValid(refNr)) return false;
    if (std::find(passedTypes.begin(), passedTypes.end(), refNr) != passedTypes.end()) return false;
    // Noted before the recursion and never taken out again, so that a chain which comes back to
    // this type by way of SignatureOK_Extra also ends.
    passedTypes.push_back(refNr);
    const codrovan::LogModInfo module(refNr);
    // A default procedure comes before a default member variable, and its answer is final: if it
    // does not fit, the variable is not tried.
    if (const std::optional<ProcInfo> proc = module.DefaultProcedure(1))
        return proc->SignatureOK_Extra(argumentCount, passedTypes);
    // Without a default procedure the default member may be a variable. An invalid number means
    // the type has no default member at all, so the arguments have nowhere to go.
    const int32_t identNr = LogModules()[refNr].DefaultMemberIdent;
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& ident = Idents()[identNr];
    if (ident.IsArray) return true;
    const TypeRefKind identKind = static_cast<TypeRefKind>(ident.TypeRefKind);
    const Objectness objectness = ViewServices::Get().GetObjectness(
        identKind, ident.TypeRefNr, TextView::Lower(IdentMod::GetDeclaredType(ident)),
        FileModule::GetVBVersion(ident.FileNr));
    // The same four kinds as in SignatureOK_Extra. The variable's own type is now asked for its
    // default member, so Items(3) can pass through several objects before something takes the
    // index.
    switch (objectness) {
        case Objectness::Unknown:
        case Objectness::ObjectReference:
        case Objectness::NetStructure:
        case Objectness::VariantOrLateBound:
            return DefaultMemberFits(argumentCount, identKind, ident.TypeRefNr, passedTypes);
        default:
            return false;
    }
}

// A requiredPropertyType from 1 to 3 must equal the number of the property kind; other values set
// no condition. A negative callParams means the argument count is unknown and is not tested.
bool ProcInfo::FitsUse(int32_t callParams, int32_t requiredPropertyType) const {
    if (requiredPropertyType >= 1 && requiredPropertyType <= 3 &&
        requiredPropertyType != static_cast<int32_t>(Rec().PropertyKind))
        return false;
    return callParams < 0 || SignatureOK(callParams);
}

bool ProcInfo::IsEqualSignature(const ProcInfo& otherProcInfo) const {
    return ProcModule::HasSameSignature(nr_, otherProcInfo.Nr(), false);
}

// Looks for a Sub that hands back one result through a parameter, which could be the return value
// of a function instead. outParamNr receives that parameter's number in LocalIdents and is 0
// whenever the answer is False.
bool ProcInfo::CanRewriteSubAsFunction(int32_t& outParamNr) const {
    outParamNr = 0;
    const ProcRecord& rec = Rec();
    // Overrides, event handlers and implementations must match a signature declared elsewhere, so
    // turning them into functions would break that match.
    if (IsOverrides() || rec.HandlerKind != 0 || rec.IsImplementation || ProcType() != ProcKind::Sub ||
        rec.FirstParamNr <= 0)
        return false;
    bool found = false;
    for (int32_t nr = rec.FirstParamNr; nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr) {
        const IdentRecord& param = LocalIdents()[nr];
        if (param.Direction < -1) break;
        if (param.Direction == -1 || param.Direction == 0) continue;
        if (param.Direction != 2) break;
        // A function has one return value, so a second parameter with Direction 2 withdraws the
        // first and the answer becomes False.
        if (found) {
            outParamNr = 0;
            break;
        }
        found = true;
        const Objectness objectness =
            ViewServices::Get().GetObjectness(static_cast<TypeRefKind>(param.TypeRefKind), param.TypeRefNr,
                                              TextView::Lower(IdentMod::GetDeclaredType(param)), VBVersion());
        if (objectness == Objectness::ClassicRecord) return false;
        // The range test depends on the order of the Objectness enumerators; inserting or moving
        // one changes which types are accepted.
        if (objectness < Objectness::Value || objectness > Objectness::VariantOrLateBound) break;
        outParamNr = nr;
    }
    return outParamNr > 0;
}

// Builds the list for display, with optional parameters in brackets: String, an optional Integer
// and a ParamArray shown as T give "(String, [Integer], [T, ...])".
std::u16string ProcInfo::ParamList() const {
    const ProcRecord& rec = Rec();
    if (rec.FirstParamNr <= 0) return u"()";
    int32_t last = rec.LastParamNr;
    // The assigned value is not part of the parentheses. If it is the only parameter, last falls
    // below FirstParamNr, the loop does not run and the text is "()".
    if (IsLetOrSet(rec.PropertyKind)) --last;
    std::u16string text = u"(";
    for (int32_t nr = rec.FirstParamNr; nr <= last && LocalIdents().IsValid(nr); ++nr) {
        if (nr > rec.FirstParamNr) text += u", ";
        const IdentRecord& param = LocalIdents()[nr];
        // The display type already carries the array rank of the bounds.
        const std::u16string type = IdentInfo(nr, true).Datatype();
        if (param.IsParamArray)
            text += u"[" + type + u", ...]";
        else if (param.IsOptional)
            text += u"[" + type + u"]";
        else
            text += type;
    }
    return text + u")";
}

std::u16string ProcInfo::NameParamsTypename() const {
    const ProcRecord& rec = Rec();
    // The text ends with the parameter list; no return type is appended.
    return rec.Name + TypeChar() + rec.TypeParams() + ParamList();
}

// ---- Overrides

ProcInfos ProcInfo::FindOverrides(int32_t logBaseClassNr) const {
    ProcInfos result;
    const ProcRecord& rec = Rec();
    // 0 stands for the procedure's own module; any other number starts the search below that
    // class.
    if (logBaseClassNr == 0) logBaseClassNr = rec.LogModuleNr;
    // The flag on the record saves the walk through the descendants for procedures that have
    // nothing below them.
    if (!rec.HasDerivedClasses) return result;
    std::unordered_set<int32_t> passed{logBaseClassNr};
    FindOverridesWork(logBaseClassNr, passed, result);
    return result;
}

// A class met again through cyclic descendant lists is not searched twice.
void ProcInfo::FindOverridesWork(int32_t logBaseClassNr, std::unordered_set<int32_t>& passed,
                                 ProcInfos& result) const {
    const ProcRecord& rec = Rec();
    const std::optional<LogModInfos> children = codrovan::LogModInfo(logBaseClassNr).GetChildInfos();
    if (!children) return;
    for (const codrovan::LogModInfo& child : *children) {
        // The insertion both tests and marks the class, and the starting class was put in
        // beforehand, so a cycle leading back to it is cut as well.
        if (!passed.insert(child.Nr()).second) continue;
        // Stays True if the class has no matching member: the inherited one then passes through
        // it, and its own children may still override it.
        bool descend = true;
        for (int32_t procNr : LogModules()[child.Nr()].ProcList) {
            if (!Procs().IsValid(procNr) || procNr == nr_) continue;
            const ProcRecord& namesake = Procs()[procNr];
            if (!TextView::EqualsNoCase(namesake.Name, rec.Name)) continue;
            if (!ModifierLetters::Has(namesake.Modifiers, ModifierLetters::Overrides)) {
                // A namesake without Overrides cuts off the branch only if classes below can see
                // it. A private one hides nothing from them, so the scan of this class goes on.
                if (namesake.Scope > ScopeLevel::Private) {
                    descend = false;  // Shadows: hides the member below this class
                    break;
                }
                continue;
            }
            // A NetProperty holds its accessors in one declaration, so it pairs with any property
            // kind on the other side. Otherwise the kinds must be equal: a Property Get is not
            // overridden by a Property Set.
            const bool kindFits = rec.PropertyKind == PropertyKind::NetProperty
                                      ? namesake.PropertyKind != PropertyKind::None
                                      : namesake.PropertyKind == PropertyKind::NetProperty ||
                                            namesake.PropertyKind == rec.PropertyKind;
            if (kindFits && ProcModule::HasSameSignature(nr_, procNr, false)) {
                result.Add(procNr);
                // Overrides further down also belong to the result, but the walk goes there only
                // if the override found has derived classes of its own.
                descend = namesake.HasDerivedClasses;
                break;
            }
        }
        if (descend) FindOverridesWork(child.Nr(), passed, result);
    }
}

// The opposite direction to FindOverrides: climbs the chain of base classes to the nearest member
// that this one overrides. Returns 0 without the Overrides modifier or when no base class has a
// fitting member.
int32_t ProcInfo::FindOverridesBase(int32_t curLogModuleNr) const {
    const ProcRecord& rec = Rec();
    if (!ModifierLetters::Has(rec.Modifiers, ModifierLetters::Overrides)) return 0;
    if (curLogModuleNr == 0) curLogModuleNr = rec.LogModuleNr;
    std::unordered_set<int32_t> passed{curLogModuleNr};
    IViewServices& services = ViewServices::Get();
    // The chain ends at a class without a valid base or at one met before, so classes that wrongly
    // inherit from each other do not loop.
    for (int32_t baseNr = LogModules()[LogModules().IsValid(curLogModuleNr) ? curLogModuleNr : 0].BaseModule;
         LogModules().IsValid(baseNr) && passed.insert(baseNr).second;
         baseNr = LogModules()[baseNr].BaseModule) {
        const int32_t found = codrovan::LogModInfo(baseNr).FindProcedureWithEqualSignature(nr_);
        if (found == 0) continue;
        const ProcRecord& baseProc = Procs()[found];
        // A member with an equal signature that fails this test does not end the search; the next
        // base class up may hold one that can be overridden.
        if (baseProc.HasDerivedClasses &&
            services.IsAccessibleFrom(baseProc.VBModuleNr, rec.VBModuleNr, baseProc.Scope, false,
                                      baseProc.FileNr, rec.FileNr))
            return found;
    }
    return 0;
}

std::optional<ProcInfo> ProcInfo::FindOverridesBaseInfo() const {
    const int32_t nr = FindOverridesBase(0);
    if (nr == 0) return std::nullopt;
    return ProcInfo(nr);
}

// True for a MustOverride Overrides member whose base member has a body: derived classes must then
// supply again what was already implemented. With no base member found the answer is False.
bool ProcInfo::IsMustOverrideOverridesConcrete() const {
    if (!IsMustOverride()) return false;
    const int32_t baseNr = FindOverridesBase(0);
    return baseNr != 0 && !ProcInfo(baseNr).IsMustOverride();
}

// ---- Calls, implementations, handlers, start-up and lifetime

namespace {

// Depth first along the callees, inside one logical module; uses the visit marks, which the
// caller clears.
// The walk keeps its own marks: clearing a mark in every procedure of the project for each walk
// made the clearing checks, which ask this for procedure after procedure, quadratic.
bool ReachesWithinModule(int32_t logModuleNr, int32_t fromNr, int32_t targetNr) {
    // Procedure numbers are used as indices directly, and the last one equals Count(), hence the
    // extra element.
    std::vector<bool> visited(static_cast<size_t>(Procs().Count()) + 1, false);
    std::vector<int32_t> pending{fromNr};
    while (!pending.empty()) {
        const int32_t nr = pending.back();
        pending.pop_back();
        // Tested before the module and the marks, so a walk that starts at its target answers True
        // at once.
        if (nr == targetNr) return true;
        if (!Procs().IsValid(nr) || Procs()[nr].LogModuleNr != logModuleNr ||
            visited[static_cast<size_t>(nr)])
            continue;
        visited[static_cast<size_t>(nr)] = true;
        const std::vector<int32_t>& callees = Procs()[nr].Callees;
        // The stack gives back the last entry first; pushing in reverse makes the walk follow the
        // callees in the order of the list.
        for (auto it = callees.rbegin(); it != callees.rend(); ++it) pending.push_back(*it);
    }
    return false;
}

}  // namespace

ProcInfos ProcInfo::FromProcInfos() const {
    std::vector<int32_t> callers;
    ProcModule::GetCallers(nr_, callers);
    ProcInfos result;
    for (int32_t nr : callers) result.Add(nr);
    return result;
}

ProcInfos ProcInfo::ToProcInfos() const {
    // The callee list is 0-based: every element is a callee.
    ProcInfos result;
    for (int32_t nr : Rec().Callees) result.Add(nr);
    return result;
}

// Besides real interfaces, any class can serve as one in classic versions from VB4 to VBA7,
// because Implements accepts a class name. Its members then count if their scope is above
// Protected; events and the declarations section do not.
bool ProcInfo::IsInterface() const {
    const ProcRecord& rec = Rec();
    if (!LogModules().IsValid(rec.LogModuleNr)) return false;
    if (LogModules()[rec.LogModuleNr].Kind == ModuleKind::Interface) return true;
    const VBVersionCode version = VBVersion();
    if (version < VBVersionCode::VB4 || version > VBVersionCode::VBA7) return false;
    return rec.Scope > ScopeLevel::Protected &&
           codrovan::LogModInfo(rec.LogModuleNr).IsImplementedInterface(false) && !rec.IsEvent &&
           !rec.IsDeclarations;
}

bool ProcInfo::IsImplemented() const {
    return IsInterface() && codrovan::LogModInfo(Rec().LogModuleNr).IsImplementedInterface(true);
}

// Joins two sources: classic implementations are found by their name, .NET ones through the cross
// reference, since an Implements clause leaves the name free. Returns procedure numbers, none if
// the member is not implemented.
std::vector<int32_t> ProcInfo::FindImplementors(bool includeOverrides) const {
    std::vector<int32_t> found;
    if (!IsImplemented()) return found;
    // An implementing procedure is named "Interface_Member": only a name that ends in "_" and
    // this member's name can be one of this member's. The test goes first because working out
    // what a procedure implements walks the interface's procedures, and an interface of n
    // members asked this for each of them walked n times n.
    const std::u16string_view member = Rec().Name;
    // For member Add, "IList_Add" has 9 characters, so the one at 9 - 3 - 1 = 5 is tested and is
    // the underscore; "IListAdd" fails. The size comparison must stay first, as the unsigned
    // subtraction would wrap around for a shorter name. member is a view into the record's own
    // name.
    auto mayImplement = [member](std::u16string_view name) {
        return name.size() > member.size() && name[name.size() - member.size() - 1] == u'_' &&
               TextView::EndsWithNoCase(name, member);
    };
    for (const codrovan::LogModInfo& implementor :
         codrovan::LogModInfo(Rec().LogModuleNr).GetImplementorInfos()) {
        const VBVersionCode version = implementor.VBVersion();
        // Implementors outside the classic range do not follow the naming rule and are left to the
        // cross reference below.
        if (version < VBVersionCode::VB4 || version > VBVersionCode::VBA7) continue;
        for (const int32_t procNr : LogModules()[implementor.Nr()].ProcList)
            if (Procs().IsValid(procNr) && mayImplement(Procs()[procNr].Name) &&
                ProcModule::FindImplementedMember(procNr) == nr_)
                found.push_back(procNr);
    }
    bool anyNet = false;
    for (const ProjRecord& proj : Projs()) anyNet = anyNet || IsNetVersion(proj.VBVersion);
    if (!anyNet) return found;
    const PropertyKind kind = Rec().PropertyKind;
    for (int32_t procNr : XRefModule::ImplementingProcs(nr_)) {
        // For a property the cross reference's entry is replaced by the accessor of this member's
        // kind, so that a Get is matched with a Get and not with the other half of the pair.
        if (kind != PropertyKind::None)
            procNr = ProcModule::GetPropertyAccessor(procNr, kind, kind == PropertyKind::NetProperty);
        found.push_back(procNr);
    }
    // Runs last because it works on the implementors collected so far: procedures that override
    // one of them carry out the interface member too.
    if (includeOverrides) {
        const std::vector<int32_t> overrides = ProcModule::AddOverrides(found);
        found.insert(found.end(), overrides.begin(), overrides.end());
    }
    return found;
}

// The implementing part has the same name and signature in the same logical module, so it is the
// first such procedure other than this one. None if the partial method was left without a body
// elsewhere.
std::optional<ProcInfo> ProcInfo::FindPartialMethodsImplementor() const {
    if (!IsPartialMethod()) return std::nullopt;
    for (const ProcInfo& other : codrovan::LogModInfo(Rec().LogModuleNr).GetProcInfos(false, Rec().Name))
        if (other.Nr() != nr_ && IsEqualSignature(other)) return other;
    return std::nullopt;
}

// Returns a number and not a Boolean: 0 for no handler, else the handler kind. A procedure marked
// as handler whose HandlerKind is 0 gives 1, so that it still reads as True.
int32_t ProcInfo::IsEventHandler() const {
    const ProcRecord& rec = Rec();
    if (rec.IsEventHandler) return rec.HandlerKind > 0 ? rec.HandlerKind : 1;
    // The file's language version last: it is the one question that reads another table.
    if (!rec.IsDeclare && rec.IsAddressTaken && !rec.IsCallback && VBVersion() >= VBVersionCode::VB2002)
        return 1;
    return 0;
}

// Tests whether the procedure could be the program's entry point: named Main in any casing, not a
// property, event or Declare, with at most one parameter, which leaves room for the command-line
// arguments.
bool ProcInfo::IsAcceptableSubMain() const {
    const ProcRecord& rec = Rec();
    if (!TextView::EqualsNoCase(rec.Name, u"main")) return false;
    if (rec.PropertyKind != PropertyKind::None || rec.IsEvent ||
        rec.CustomEventPart != CustomEventPart::None || rec.IsDeclare || rec.Scope < ScopeLevel::Protected ||
        rec.ParamCount >= 2)
        return false;
    // The entry point is called without an object, so outside a Module it has to be Shared.
    if (modLogModule::GetUnifiedType(rec.LogModuleNr) != UnifiedModuleType::Module && !IsShared())
        return false;
    std::unordered_set<int32_t> passed;
    // A type nested in a hidden one is hidden as well, so each enclosing module is tested and not
    // just the nearest.
    for (int32_t vb = rec.VBModuleNr; VBModules().IsValid(vb) && passed.insert(vb).second;
         vb = VBModules()[vb].Parent) {
        const int32_t logNr = VBModules()[vb].LogModule;
        if (LogModules().IsValid(logNr) && LogModules()[logNr].Scope < ScopeLevel::Protected) return false;
    }
    return true;
}

namespace {

// The projects' start-up procedures, sorted, while a StartUpProcIndex lives.
struct StartUpProcs {
    // The number of StartUpProcIndex objects alive; procs may be relied on only while this is
    // above 0.
    int32_t scopes = 0;
    std::vector<int32_t> procs;
};

// The index belongs to the current analysis context, so a StartUpProcIndex must be created, used
// and destroyed under the same one.
StartUpProcs& TheStartUpProcs() {
    return AnalysisContext::Current().Part<StartUpProcs>();
}

}  // namespace

// Only the outermost object fills the list; nested ones just raise the count. Start-up procedures
// changed while it lives are not noticed, so it should be created after the projects are filled.
StartUpProcIndex::StartUpProcIndex() {
    StartUpProcs& index = TheStartUpProcs();
    if (index.scopes++ > 0) return;
    index.procs.clear();
    for (const ProjRecord& proj : Projs())
        if (proj.StartUpProcNr != 0) index.procs.push_back(proj.StartUpProcNr);
    // IsStartUpProc uses a binary search, which needs the sorted order. Two projects with the same
    // procedure merely leave a duplicate.
    std::sort(index.procs.begin(), index.procs.end());
}

// Nested objects only lower the count: with two alive, the first to go leaves 1 and the list
// stays; the second empties it.
StartUpProcIndex::~StartUpProcIndex() {
    StartUpProcs& index = TheStartUpProcs();
    if (--index.scopes == 0) index.procs = {};
}

// Uses the sorted list while an index lives and otherwise asks each project. The test for 0 is
// needed because a project without a start-up procedure also holds 0.
bool ProcInfo::IsStartUpProc() const {
    if (const StartUpProcs& index = TheStartUpProcs(); index.scopes > 0) {
        if (nr_ != 0 && std::binary_search(index.procs.begin(), index.procs.end(), nr_)) return true;
    } else {
        for (const ProjRecord& proj : Projs())
            if (proj.StartUpProcNr == nr_ && nr_ != 0) return true;
    }
    const int32_t fileNr = Rec().FileNr;
    const int32_t projNr = Files().IsValid(fileNr) ? Files()[fileNr].ProjNr : 0;
    // Without a project file nothing names the start-up procedure, so every procedure that could
    // be the entry point is taken for one.
    if (Projs().IsValid(projNr) && Projs()[projNr].ProjFileNr == 0) return IsAcceptableSubMain();
    return false;
}

// True for a constructor of the wanted kind itself and for what it calls, directly or through
// others, as long as the calls stay inside the logical module.
bool ProcInfo::ReachedFromConstructor(bool isShared) const {
    const ProcRole wanted = isShared ? ProcRole::SharedConstructor : ProcRole::Constructor;
    const ProcRecord& rec = Rec();
    if (rec.Role == wanted) return true;
    const int32_t logNr = rec.LogModuleNr;
    // Reads the table without a check, so callers pass valid numbers only. The role is compared
    // first, which spares the call walk for everything but constructors.
    auto tryConstructor = [&](int32_t nr) {
        return Procs()[nr].Role == wanted && ReachesWithinModule(logNr, nr, nr_);
    };
    // The module's procedure list, as ExecutesAtDestruction reads it: the reference checks ask
    // this for each event raised, and a walk over every procedure of the analysis for each was
    // the larger part of those checks.
    if (logNr >= 0 && logNr <= LogModules().Count() && !LogModules()[logNr].ProcList.empty()) {
        for (const int32_t nr : LogModules()[logNr].ProcList)
            if (Procs().IsValid(nr) && tryConstructor(nr)) return true;
        return false;
    }
    // Reached when the module has no procedure list; the whole table is then filtered by module
    // number.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        if (Procs()[nr].LogModuleNr == logNr && tryConstructor(nr)) return true;
    return false;
}

bool ProcInfo::IsRaiseEventViaConstructor(int32_t /*eventNr*/) const {
    const int32_t logNr = Rec().LogModuleNr;
    if (!LogModules().IsValid(logNr) || !LogModules()[logNr].IsNet) return false;
    // Shared procedures are matched with the shared constructor and the others with instance
    // constructors. The event number plays no part in the answer.
    return ReachedFromConstructor(IsShared());
}

// True for a terminate event and for the procedures of the same logical module that such an event
// reaches through calls.
bool ProcInfo::ExecutesAtDestruction() const {
    const int32_t logNr = Rec().LogModuleNr;
    auto tryEvent = [&](int32_t nr) {
        if (!ProcModule::IsTerminateEvent(nr, false)) return false;
        if (nr == nr_) return true;
        return ReachesWithinModule(logNr, nr, nr_);
    };
    // The procedure list of the logical module holds exactly the procedures whose LogModuleNr is
    // that module, in ascending order (both are set together after phase 1); the clearing checks
    // ask this for reference after reference, and a walk over every procedure each time was
    // quadratic in the size of the project. Tables filled without that step have no lists.
    if (logNr >= 0 && logNr <= LogModules().Count() && !LogModules()[logNr].ProcList.empty()) {
        for (int32_t nr : LogModules()[logNr].ProcList)
            if (tryEvent(nr)) return true;
        return false;
    }
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        if (Procs()[nr].LogModuleNr == logNr && tryEvent(nr)) return true;
    return false;
}

bool ProcInfo::IsAutoRemovable() const {
    const ProcRecord& rec = Rec();
    if (VBVersion() >= VBVersionCode::VB2002 && rec.Dead == 25) return false;
    IViewServices& services = ViewServices::Get();
    if (!services.HasProblem(1, 3, nr_, rec.FileNr)) return false;
    // If the procedure has a valid partner, the other half of a property, that one must have the
    // problem too; otherwise a removal would leave a used accessor without its counterpart.
    if (Procs().IsValid(rec.PartnerNr))
        return services.HasProblem(1, 3, rec.PartnerNr, Procs()[rec.PartnerNr].FileNr);
    return true;
}

}  // namespace codrovan
