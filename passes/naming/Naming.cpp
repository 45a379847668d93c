// The collection pass, the totals and the naming metrics, and the "Naming" section of the design
// quality report. The dictionary report is in NameDictionary.cpp.
#include "passes/naming/Naming.h"

#include "phase1/compcond/CompCond.h"
#include "phase2/resolution/NamespaceModule.h"
#include "platform/CaseFold.h"
#include "platform/VBError.h"
#include "tables/CtrlMod.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/SortedFinder.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// The number is tested before the index, so a file number outside the table gives false instead of
// reaching the record.
bool Analysed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

// A name whose handling fails is left out and the pass goes on: the statistics never fail on one
// damaged record.
template <class F>
void Try(F&& handle) {
    // Only VBError is swallowed; any other exception still ends the pass. Since the handler is a
    // lambda, a return inside it leaves just that one record, so in the loops below it acts as a
    // continue.
    try {
        handle();
    } catch (const VBError&) {
    }
}

// The formatter takes a double, which holds whole numbers exactly up to 2^53, far above any count
// here.
std::u16string Number(int64_t value) {
    return VBBuiltins::NumberText(static_cast<double>(value));
}

// The .NET test has to come before the switch: otherwise an accessor that GetProcKind reports as
// Get, Let or Set would be listed under that kind and not as Property.
EntryKind ProcEntryKind(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    // Every accessor of a .NET property is the one property of the dictionary.
    if (proc.PropertyKind != PropertyKind::None && LogModules().IsValid(proc.LogModuleNr) &&
        LogModules()[proc.LogModuleNr].IsNet)
        return EntryKind::Property;
    switch (ProcModule::GetProcKind(procNr)) {
        case ProcKind::PropertyGet:
            return EntryKind::Get;
        case ProcKind::PropertyLet:
            return EntryKind::Let;
        case ProcKind::PropertySet:
            return EntryKind::Set;
        case ProcKind::Property:
            return EntryKind::Property;
        case ProcKind::Event:
            return EntryKind::Event;
        case ProcKind::Operator:
            return EntryKind::Operator;
        case ProcKind::Declare:
            return proc.IsFunction ? EntryKind::DeclareFunction : EntryKind::DeclareSub;
        case ProcKind::Function:
            return EntryKind::Function;
        case ProcKind::DllExport:
            return proc.IsFunction ? EntryKind::Function : EntryKind::Sub;
        // Kinds without a case of their own are listed as Sub.
        default:
            return EntryKind::Sub;
    }
}

// Relies on the numeric values of ScopeLevel being the scope indexes 1 to 5 of DictionaryEntry.
// Renumbering that enum would change the scope stored with the entries.
int32_t ScopeIndex(ScopeLevel scope) {
    return static_cast<int32_t>(scope);
}

}  // namespace

// Only a reference is kept, so the CompCond must outlive this object at least until the collection
// pass has read its constants.
Naming::Naming(const CompCond& compCond) : compCond_(compCond) {}

// Defined here and not in the header because the header only forward-declares SortedFinder, and
// the unique_ptr member needs the complete type to delete it.
Naming::~Naming() = default;

// Both flags must be set before Collect, as the pass reads them while it runs. With both off, no
// dictionary entries are stored and AddDetails is not called; only the counts, lengths and
// distinct names are gathered.
void Naming::CalculateMetrics() {
    dictionaryMode_ = false;
    detailedStatistics_ = false;
    Collect();
}

// Runs the same pass as CalculateMetrics, and must do so before writing, since the section prints
// the totals and averages that ComputeTotals leaves in the members.
void Naming::ReportDesignQuality() {
    dictionaryMode_ = false;
    detailedStatistics_ = false;
    Collect();
    WriteNamingSection(ReportSink::Current());
}

// The order is fixed: ComputeTotals only reads the group sums and the distinct names that
// CollectNames has filled.
void Naming::Collect() {
    CollectNames();
    ComputeTotals();
}

// The pass enters its names through here, which keeps the group sums in step with the series of
// lengths and the set of distinct names. Length is in UTF-16 code units, so a character outside
// the basic plane counts as two. Example: the locals "i" and "Index" give LocalVariables a count
// of 2 and a length of 6.
void Naming::Add(NameGroup group, std::u16string_view name, const DictionaryEntry& entry) {
    Group& g = groups_[static_cast<size_t>(group)];
    ++g.count;
    g.length += static_cast<int32_t>(name.size());
    AddName(name, entry);
}

void Naming::AddName(std::u16string_view name, const DictionaryEntry& entry) {
    // The entry is dropped outside dictionary mode, which is why callers may then pass an empty
    // one.
    if (dictionaryMode_) entries_.Add(std::u16string(name), entry);
    // The series was sized for the tables' names; compiler constants and namespaces come on top.
    lengths_.AddValue(static_cast<double>(name.size()));
    unique_.Store(name);
    // AddDetails runs under the same flag that makes CollectNames create details_.
    if (detailedStatistics_) AddDetails(name);
}

// Clears the stores, then walks the tables one after another. Record numbers start at 1, and each
// record has its own Try, so a damaged one costs only itself.
void Naming::CollectNames() {
    groups_ = {};
    const int32_t capacity = Idents().Count() + LocalIdents().Count() + Ctrls().Count() + Procs().Count() +
                             VBModules().Count() + Structs().Count() + StructMod::CountEntries() +
                             Projs().Count();
    lengths_.Init(capacity, false);
    unique_ = StringsUniq();
    entries_ = StringList<DictionaryEntry>();
    // Must exist before the first Add, because AddName passes names on to AddDetails as soon as
    // the flag is set.
    if (detailedStatistics_) details_ = std::make_unique<Details>();

    // Module-level identifiers of analysed files.
    for (int32_t n = 1; n <= Idents().Count(); ++n) {
        Try([&] {
            const IdentRecord& ident = Idents()[n];
            if (!Analysed(ident.FileNr)) return;
            Add(ident.IsConst ? NameGroup::Constants : NameGroup::ModuleVariables, ident.Name,
                {ident.VBModuleNr, 0, ident.LineNr, ScopeIndex(ident.Scope),
                 static_cast<int32_t>(ident.IsConst ? EntryKind::Const : EntryKind::Dim)});
        });
    }

    // Parameters and locals. The parameters of event handlers and of implementations have names
    // their event or interface chose: only the dictionary lists them.
    for (int32_t n = 1; n <= LocalIdents().Count(); ++n) {
        Try([&] {
            const IdentRecord& ident = LocalIdents()[n];
            if (ident.IsRemoved || !Analysed(ident.FileNr)) return;
            // A passing mode is what tells a parameter from a local variable; both live in the
            // same table.
            const bool isParameter = ident.Passing != PassingMode::None;
            // A parameter whose procedure number is not valid cannot be checked for its origin, so
            // it is counted.
            if (isParameter && !dictionaryMode_ && Procs().IsValid(ident.ProcNr)) {
                const ProcRecord& proc = Procs()[ident.ProcNr];
                if (proc.IsEventHandler || proc.IsImplementation) return;
            }
            // IsConst is tested first, so a local constant joins the module-level ones in
            // Constants and never counts towards LENV.
            const NameGroup group = ident.IsConst ? NameGroup::Constants
                                    : isParameter ? NameGroup::Parameters
                                                  : NameGroup::LocalVariables;
            const EntryKind kind = ident.IsConst ? EntryKind::Const
                                   : isParameter ? EntryKind::Param
                                                 : EntryKind::Dim;
            Add(group, ident.Name,
                {ident.VBModuleNr, ident.ProcNr, ident.LineNr, 0, static_cast<int32_t>(kind)});
        });
    }

    // Compiler constants of files and projects.
    Try([&] {
        // The outer Try covers fetching the list itself; the inner one lets the remaining
        // constants through when one fails.
        const StringList<int32_t> constants = compCond_.GetConstants();
        for (int32_t i = 1; i <= constants.Count(); ++i) {
            Try([&] {
                const int32_t fileNr = constants.Data(i);
                // The list's data is the number of the defining file. It becomes the owner
                // negated, so file 12 is stored as -12 and cannot be confused with module 12.
                // Constants of a project file get Friend scope, those of other files Private.
                const bool projectLevel =
                    Files().IsValid(fileNr) && Files()[fileNr].Kind == FileKind::DazavazFile;
                Add(NameGroup::OtherNames, constants.Item(i),
                    {-fileNr, 0, 0,
                     projectLevel ? ScopeIndex(ScopeLevel::Friend) : ScopeIndex(ScopeLevel::Private),
                     static_cast<int32_t>(EntryKind::CompilerConstant)});
            });
        }
    });

    // Procedures. The counted mark belongs to this pass alone.
    std::vector<bool> counted(static_cast<size_t>(Procs().Count()) + 1, false);
    // Slot 0 of the marks stays unused. Ascending order matters: the first accepted accessor of a
    // property is counted, and CountsProcedure marks its siblings so that they are skipped when
    // their turn comes.
    for (int32_t n = 1; n <= Procs().Count(); ++n) {
        Try([&] {
            const ProcRecord& proc = Procs()[n];
            // The mark must be read before CountsProcedure is called, since that call may set it
            // for accessors of the same property.
            if (!Analysed(proc.FileNr) || proc.IsDeclarations || counted[static_cast<size_t>(n)]) return;
            if (!CountsProcedure(n, counted)) return;
            counted[static_cast<size_t>(n)] = true;
            Add(NameGroup::Procedures, proc.Name,
                {proc.VBModuleNr, 0, proc.DeclLine, ScopeIndex(proc.Scope),
                 static_cast<int32_t>(ProcEntryKind(n))});
        });
    }

    // Modules: the dictionary lists each module declaration of the source; the statistics count
    // each type once, whatever number of partial declarations it has.
    if (dictionaryMode_) {
        for (int32_t n = 1; n <= VBModules().Count(); ++n) {
            Try([&] {
                const VBModuleRecord& module = VBModules()[n];
                // Namespaces are left out here because dictionary mode lists them from their own
                // table further down; otherwise they would appear twice.
                if (module.IsLibrary || module.Kind == ModuleKind::Namespace) return;
                // A nested module is owned by its parent module, a top-level one by its file,
                // stored as a negative number.
                const int32_t owner = module.Parent > 0 ? module.Parent : -module.File;
                const int32_t scope = LogModules().IsValid(module.LogModule)
                                          ? ScopeIndex(LogModules()[module.LogModule].Scope)
                                          : 0;
                // The kind carries the module number itself: module 5 is stored as 27, above the
                // EntryKind codes, so the reader can subtract kModuleKindBase to get back to the
                // module.
                Add(NameGroup::OtherNames, module.Name,
                    {owner, 0, module.DeclarationLine, scope, n + kModuleKindBase});
            });
        }
    } else {
        for (int32_t n = 1; n <= LogModules().Count(); ++n) {
            Try([&] {
                const LogModuleRecord& module = LogModules()[n];
                if (module.SourceState == 0) return;
                // An empty entry is enough, as this branch runs only when entries are not stored.
                Add(NameGroup::OtherNames, module.Name, {});
            });
        }
    }

    // Controls: the elements of a control array follow each other and count once.
    const CtrlRecord* previous = nullptr;
    // Together with previous, this remembers the last control that passed the level test. The
    // pointer refers into the control table, which this loop does not change.
    int32_t previousModule = 0;
    for (int32_t n = 1; n <= Ctrls().Count(); ++n) {
        Try([&] {
            const CtrlRecord& ctrl = Ctrls()[n];
            // Leaves before previous is updated, so a skipped record between two elements does not
            // split their array.
            if (ctrl.Level < 1) return;
            const int32_t moduleNr = CtrlMod::GetVBModuleNr(n);
            // Only neighbours are compared, and both module and name must match. Three successive
            // elements cmdKey in module 4 count once; a cmdKey that follows in module 5 counts
            // again.
            const bool sameArray = previous && previousModule == moduleNr &&
                                   CaseFold::CompareNoCase(previous->Name, ctrl.Name) == 0;
            previous = &ctrl;
            previousModule = moduleNr;
            if (sameArray) return;
            Add(NameGroup::Controls, ctrl.Name,
                {moduleNr, 0, 0, ScopeIndex(ScopeLevel::Friend), static_cast<int32_t>(EntryKind::Control)});
        });
    }

    // Types, Enums and aliases of analysed files with their fields and members.
    for (int32_t n = 1; n <= Structs().Count(); ++n) {
        Try([&] {
            const StructRecord& record = Structs()[n];
            if (!Analysed(record.FileNr)) return;
            // Any kind other than Enum and Alias is entered as a Type.
            const EntryKind kind = record.Kind == StructKind::Enum    ? EntryKind::Enum
                                   : record.Kind == StructKind::Alias ? EntryKind::Alias
                                                                      : EntryKind::Type;
            const int32_t scope = ScopeIndex(record.Scope);
            Add(NameGroup::OtherNames, record.Name,
                {record.VBModuleNr, 0, record.DeclarationLine, scope, static_cast<int32_t>(kind)});
            const bool isEnum = record.Kind == StructKind::Enum;
            // One entry serves all members of the record, so they share its declaration line and
            // scope.
            const DictionaryEntry member{
                record.VBModuleNr, 0, record.DeclarationLine, scope,
                static_cast<int32_t>(isEnum ? EntryKind::EnumConstant : EntryKind::Field)};
            // The inner Try keeps the type's own name and the other members when one member fails.
            for (const StructEntry& entry : record.Entries)
                Try([&] {
                    Add(isEnum ? NameGroup::EnumConstants : NameGroup::OtherNames, entry.Name, member);
                });
        });
    }

    // Only the dictionary includes namespaces, so they do not affect the metrics or the design
    // quality section.
    if (dictionaryMode_) {
        for (int32_t n = 1; n <= Namespaces().Count(); ++n) {
            Try([&] {
                Add(NameGroup::OtherNames, Namespaces()[n].Name,
                    {0, 0, 0, ScopeIndex(ScopeLevel::Public), static_cast<int32_t>(EntryKind::Namespace)});
            });
        }
    }

    // Every Visual Basic project gives its name, whatever files were analysed.
    for (int32_t n = 1; n <= Projs().Count(); ++n) {
        Try([&] {
            const ProjRecord& proj = Projs()[n];
            if (static_cast<int32_t>(proj.VBVersion) < 3) return;
            // The owner is the project's file, negated; the entry has no scope and kind 0, which
            // is EntryKind::None.
            Add(NameGroup::OtherNames, proj.Name, {-proj.ProjFileNr, 0, 0, kScopeNone, 0});
        });
    }
}

// Decides whether a procedure's name is taken, with different rules for the two modes. Outside
// dictionary mode it also writes to counted, so it is not a pure query although it is const.
bool Naming::CountsProcedure(int32_t procNr, std::vector<bool>& counted) const {
    const ProcRecord& proc = Procs()[procNr];
    if (dictionaryMode_) {
        if (ProcModule::GetProcKind(procNr) == ProcKind::DllExport) return false;
        // A VB.NET property is listed once, at its first accessor.
        const bool netModule = LogModules().IsValid(proc.LogModuleNr) && LogModules()[proc.LogModuleNr].IsNet;
        // Of two partners the lower number wins: with accessors 10 and 11 naming each other, 10 is
        // listed and 11 is dropped. Outside .NET modules this test does not apply, so Get, Let and
        // Set are listed separately.
        if (proc.PropertyKind != PropertyKind::None && netModule && proc.PartnerNr > 0 &&
            proc.PartnerNr < procNr)
            return false;
        return true;
    }
    // Names that an event, an interface or the language chose are no naming decision of the
    // developer.
    if (proc.IsEventHandler || proc.IsImplementation || proc.IsOperator ||
        proc.CustomEventPart == CustomEventPart::AddHandler ||
        proc.CustomEventPart == CustomEventPart::RemoveHandler)
        return false;
    // The accessor that arrives first stands for the whole property. With Get as 20 and Let as 21,
    // procedure 20 is counted and 21 is marked, so the property's name enters the averages once.
    if (proc.PropertyKind == PropertyKind::Get || proc.PropertyKind == PropertyKind::Let ||
        proc.PropertyKind == PropertyKind::Set) {
        for (int32_t accessor : ProcModule::GetPropertyAccessors(procNr))
            if (accessor > 0 && accessor < static_cast<int32_t>(counted.size()))
                counted[static_cast<size_t>(accessor)] = true;
    }
    return true;
}

// Derives the metrics from the group sums. Ratios whose divisor is 0 are not computed or are set
// to 0.
void Naming::ComputeTotals() {
    uniqueNames_ = unique_.Count();
    totalNames_ = 0;
    totalLength_ = 0;
    for (const Group& g : groups_) {
        totalNames_ += g.count;
        totalLength_ += g.length;
    }
    if (totalNames_ > 0) {
        // The cast forces a floating-point division: 150 distinct names out of 200 give 0.75,
        // where integers would give 0.
        Uniq = static_cast<double>(uniqueNames_) / totalNames_;
        LEN_metric = static_cast<double>(totalLength_) / totalNames_;
        lengths_.CalcStats();
    }
    LENP = Average(NameGroup::Procedures);
    const Group& mv = groups_[static_cast<size_t>(NameGroup::ModuleVariables)];
    const Group& lv = groups_[static_cast<size_t>(NameGroup::LocalVariables)];
    const Group& pa = groups_[static_cast<size_t>(NameGroup::Parameters)];
    const int32_t variables = mv.count + lv.count + pa.count;
    // The lengths are pooled, not averaged per group, so larger groups weigh more. Two module
    // variables with 20 characters and eight locals with 24 give 44 / 10 = 4.4, while the mean of
    // the two averages would be 6.5.
    LENV = variables > 0 ? static_cast<double>(mv.length + lv.length + pa.length) / variables : 0;
    LENC = Average(NameGroup::Constants);
}

// An empty group gives 0, so the caller cannot tell it from a real average; the report therefore
// checks the count before it prints a row.
double Naming::Average(NameGroup group) const {
    const Group& g = groups_[static_cast<size_t>(group)];
    return g.count > 0 ? static_cast<double>(g.length) / g.count : 0;
}

void Naming::WriteNamingSection(ReportSink& out) {
    const std::vector<int32_t> widths{29, 7, 42};
    const std::vector<int32_t> alignment{0, 1, 0};
    out.SubHeading(u"Naming");
    out.SetColumnAlignment(alignment);
    out.TableStart(widths);
    out.TablePrint(false, {u"Total number of names", Number(totalNames_)});
    out.TablePrint(false, {u"Unique names", Number(uniqueNames_)});
    // Uniq is a fraction and the format turns it into a percentage: 0.75 is printed as 75%.
    out.TablePrint(false, {u"Name uniqueness ratio UNIQ", VBBuiltins::Format(Uniq, u"0%")});
    out.TableEnd();
    out.PrintLine(u"");

    auto fixed = [](double value) { return FormatNum::FormatFixed(value, 1); };
    auto count = [&](NameGroup group) { return GroupCount(group); };
    out.SetColumnAlignment(alignment);
    out.TableStart(widths);
    out.TablePrint(true, {u"Average name length", u"Chars", u"Details"});
    if (count(NameGroup::Procedures) > 0)
        out.TablePrint(false,
                       {u"Procedure names (LENP)", fixed(LENP), u"excl. event handlers/implements procs"});
    // Tests the same three groups that LENV pools, so the row appears exactly when LENV had a
    // divisor.
    if (count(NameGroup::ModuleVariables) + count(NameGroup::LocalVariables) + count(NameGroup::Parameters) >
        0) {
        out.TablePrint(false, {u"Variables names (LENV)", fixed(LENV), u"variables and parameters"});
        // The bullet marks the rows that break LENV down into its groups, each shown only if it
        // has names.
        const std::u16string& bullet = Symbols::Current().Bullet;
        if (count(NameGroup::ModuleVariables) > 0)
            out.TablePrint(
                false, {bullet + u" Global and module-level", fixed(Average(NameGroup::ModuleVariables))});
        if (count(NameGroup::LocalVariables) > 0)
            out.TablePrint(false, {bullet + u" Local variables", fixed(Average(NameGroup::LocalVariables))});
        if (count(NameGroup::Parameters) > 0)
            out.TablePrint(false, {bullet + u" Parameters", fixed(Average(NameGroup::Parameters)),
                                   u"excl. event handler/implements params"});
    }
    if (count(NameGroup::Constants) > 0)
        out.TablePrint(false, {u"Constant names (LENC)", fixed(LENC), u"excl. enum and compiler constants"});
    if (count(NameGroup::EnumConstants) > 0)
        out.TablePrint(false, {u"Enum constant names", fixed(Average(NameGroup::EnumConstants))});
    if (count(NameGroup::Controls) > 0)
        out.TablePrint(false, {u"Control names", fixed(Average(NameGroup::Controls))});
    if (count(NameGroup::OtherNames) > 0)
        out.TablePrint(false, {u"Other names", fixed(Average(NameGroup::OtherNames))});
    out.TablePrint(false, {u"All names (LEN)", fixed(LEN_metric), u"Average length of names"});
    out.TableEnd();
    out.PrintLine(u"");

    out.SetColumnAlignment(alignment);
    out.TableStart(widths);
    out.TablePrint(true, {u"Name length", u"%", u"Distribution"});
    // Writes rows only, so it must be called between TableStart and TableEnd.
    WriteLengthDistribution(out);
    out.TableEnd();
}

void Naming::WriteLengthDistribution(ReportSink& out) {
    // Lower bounds of the nine length classes. Each class ends just below the next bound; the last
    // is open-ended.
    static constexpr double kLimits[] = {1, 2, 3, 4, 7, 10, 15, 20, 25};
    constexpr int32_t kBins = static_cast<int32_t>(std::size(kLimits));
    const CStats histogram = lengths_.CalcHistogram3(kLimits);
    const int32_t longest = static_cast<int32_t>(lengths_.Max());
    for (int32_t bin = 1; bin <= kBins; ++bin) {
        const double names = histogram.ValueAtIndex(bin);
        // Besides hiding empty classes, this guards the division below: a class with names means
        // that Add has run, so totalNames_ is above 0.
        if (names <= 0) continue;
        const int32_t low = static_cast<int32_t>(kLimits[bin - 1]);
        // Bin 5 starts at 7 and ends at 10 - 1 = 9, and bin 1 covers just length 1. The last bin
        // has no next bound, so its label ends at the longest name found.
        const int32_t high = bin < kBins ? static_cast<int32_t>(kLimits[bin]) - 1 : longest;
        const std::u16string label = Report::FormatRange(Number(low), Number(high));
        // The dictionary shows the number of names, the design quality section their share and a
        // bar: 30 of 200 names give 15%.
        if (dictionaryMode_)
            out.TablePrint(false, {label, Number(static_cast<int64_t>(names))});
        else
            out.TablePrint(false, {label, VBBuiltins::Format(names / totalNames_, u"0%"),
                                   Report::ValueBar(histogram, bin, 20)});
    }
}

}  // namespace codrovan
