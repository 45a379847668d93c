/*
 * Works out what a selected piece of code depends on and prints it as tables. Start marks and
 * scans the selected procedures, then repeats type propagation, value resolving and module
 * scanning until the module scan finds nothing new. The steps share mark vectors indexed by table
 * number: ScanEntries turns reference entries into marks, and MarkReferences empties the pending_
 * work list so that called procedures are followed too. The selection's own marks are taken out
 * only after that loop, because they lead to further needs, and WriteReport prints what is left.
 */
#include "reports/calltrees/ReportNeeds.h"

#include "devices/formats/StdOutModule.h"
#include "driver/AnalysisSetup.h"
#include "phase2/resolution/Phase2.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "toolkit/logic/KeyedTree.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

// Bits of moduleBits_: kParts marks a module that owns something needed, kScanned a selected
// module whose lines MarkModules has already read.
constexpr uint16_t kParts = 1;
constexpr uint16_t kScanned = 4;
// Bits of logModuleNeeds_, a set apart from the two above although the value 1 occurs in both.
// They may be combined: a module with 1 and later 2 holds 3, which the report shows as whole.
constexpr int32_t kUsedInParts = 1;
constexpr int32_t kWhole = 2;

std::u16string Number(int64_t n) {
    return U16(std::to_string(n));
}

// Table numbers count from 1, so the mark vectors have one slot more than their table and slot 0
// stays unused. A negative number would turn into a huge index, so numbers taken from records are
// checked with IsValid first.
size_t At(int32_t nr) {
    return static_cast<size_t>(nr);
}

// The number after the kind word of a node key ("Proc12" gives 12).
int32_t KeyNumber(const std::u16string& key) {
    int64_t n = 0;
    // Starts behind the four letters of the kind word and stops at the first character that is no
    // digit; a key without digits there gives 0. For "Proc12" n goes 0, 1, 12.
    for (size_t i = 4; i < key.size() && key[i] >= u'0' && key[i] <= u'9'; ++i) n = n * 10 + (key[i] - u'0');
    return static_cast<int32_t>(n);
}

std::u16string ModuleOf(int32_t fileNr, int32_t vbModuleNr) {
    return modVBModule::ModuleDisplayName(fileNr, vbModuleNr);
}

}  // namespace

// The vectors get their sizes here and are not resized later, so the tables must be complete and
// must not grow while the object is in use.
ReportNeeds::ReportNeeds()
    : procNeeded_(At(Procs().Count()) + 1),
      identAccess_(At(Idents().Count()) + 1),
      structNeeded_(At(Structs().Count()) + 1),
      moduleBits_(At(VBModules().Count()) + 1),
      entryNeeded_(At(Structs().Count()) + 1),
      hasNeededEntries_(At(Structs().Count()) + 1),
      entryResolved_(At(Structs().Count()) + 1),
      logModuleNeeds_(At(LogModules().Count()) + 1),
      valueResolved_(At(Idents().Count()) + 1),
      moduleProcs_(At(VBModules().Count()) + 1),
      nestedModules_(At(VBModules().Count()) + 1),
      phase2_(std::make_unique<Phase2>(CurrentPhase2Services())) {
    // One slot more than the entries, since entry numbers also count from 1: an enum of 3 members
    // gets slots 0 to 3.
    for (int32_t s = 1; s <= Structs().Count(); ++s) {
        entryNeeded_[At(s)].assign(Structs()[s].Entries.size() + 1, false);
        entryResolved_[At(s)].assign(Structs()[s].Entries.size() + 1, false);
    }
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const int32_t m = Procs()[p].VBModuleNr;
        if (VBModules().IsValid(m)) moduleProcs_[At(m)].push_back(p);
    }
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        // Only a parent with a lower number than its child is linked. Every link therefore leads
        // to a higher number, which keeps the walk in UnmarkModule free of cycles.
        const int32_t parent = VBModules()[m].Parent;
        if (parent >= 1 && parent < m) nestedModules_[At(parent)].push_back(m);
    }
}

// Defined here because the header only declares Phase2, and destroying the unique_ptr needs the
// complete type.
ReportNeeds::~ReportNeeds() = default;

std::u16string ReportNeeds::AccessCode(int32_t bits) {
    switch (bits) {
        case 1:
            return u"r ";
        case 2:
            return u" w";
        case 3:
            return u"rw";
        default:
            return u"--";
    }
}

int32_t ReportNeeds::AccessBits(int32_t referenceKind) {
    bool isRead = false, isWrite = false, isRealWrite = false;
    XRefModule::ReferenceKindAccess(referenceKind, isRead, isWrite, false, isRealWrite);
    if (isRead && isWrite) return 3;
    if (isWrite) return 2;
    // A reference that is neither read nor write counts as a read. The result is thus never 0,
    // which matters because 0 in identAccess_ means "not needed".
    return 1;
}

bool ReportNeeds::CanStart(const KeyedTree& selected) {
    if (selected.Count() > 0) return true;
    TheHost().Prompts().MsgBox(u"First select some code to report the needs for.", MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbInformation, std::u16string(ProgramInfo::kTitle));
    return false;
}

// Kind 3 asks for a procedure, any other value for a module. A module is looked up under its own
// number or under its file's, depending on the file's VBVersion: module 5 of file 3 is "Modu5" at
// version 8 but "File3" at version 6, where every module of that file shares the key.
bool ReportNeeds::IsSelected(int32_t nr, int32_t kind) const {
    std::u16string key;
    if (kind == 3) {
        key = u"Proc" + Number(nr);
    } else {
        const int32_t fileNr = VBModules()[nr].File;
        if (Files().IsValid(fileNr) && static_cast<int32_t>(Files()[fileNr].VBVersion) > 7)
            key = u"Modu" + Number(nr);
        else
            key = u"File" + Number(fileNr);
    }
    const KeyedTree::NodeId node = selected_->Find(key);
    // Only a leaf is a choice. A file node with procedures below it stands for those procedures,
    // not for the whole file, and a procedure inside a chosen module is not itself selected.
    return node != KeyedTree::kNoNode && selected_->ChildCount(node) == 0;
}

// Queues a procedure the first time it is marked and returns whether it was new. The early return
// is what ends the scan when procedures call each other in a circle.
bool ReportNeeds::MarkProcedure(int32_t procNr) {
    if (procNeeded_[At(procNr)]) return false;
    procNeeded_[At(procNr)] = true;
    pending_.push_back(procNr);
    return true;
}

// Turns the reference entries of a run into marks, skipping those outside the line range, and
// returns whether a mark was added. Procedures are only queued here; the caller has to empty
// pending_.
bool ReportNeeds::ScanEntries(int32_t firstXRef, int32_t lastXRef, int32_t firstLine, int32_t lastLine) {
    bool result = false;
    if (firstXRef < 1) return false;
    const XRefTable& table = XRefs();
    // The run's end is inclusive and is cut to the table, so a last number beyond it reads no
    // further than the final entry.
    lastXRef = std::min(lastXRef, table.Count());
    for (int32_t nr = firstXRef; nr <= lastXRef; ++nr) {
        ++scanned_;
        const XRefRecord& x = table[nr];
        // The run may cover a whole file while the caller wants one procedure or module of it.
        // Skipped entries still count in scanned_.
        if (x.LineNr < firstLine || x.LineNr > lastLine) continue;
        switch (static_cast<TargetKind>(x.TargetKind)) {
            case TargetKind::Ident: {
                if (!Idents().IsValid(x.TargetNr)) break;
                const auto bits = static_cast<uint8_t>(AccessBits(x.Kind));
                uint8_t& access = identAccess_[At(x.TargetNr)];
                // New only if a bit is missing: access 1 met by a write (2) becomes 3 and counts
                // as a change, while 3 met by either stays as it is.
                if ((access & bits) != bits) {
                    access |= bits;
                    result = true;
                }
                break;
            }
            case TargetKind::Struct:
                if (Structs().IsValid(x.TargetNr) && !structNeeded_[At(x.TargetNr)]) {
                    structNeeded_[At(x.TargetNr)] = true;
                    result = true;
                }
                break;
            case TargetKind::StructEntry: {
                int32_t structNr = 0, entryNr = 0;
                if (!StructMod::DecodeEntryNr(x.TargetNr, structNr, entryNr) || !Structs().IsValid(structNr))
                    break;
                // Enum members are marked one by one, so the report can name just the members used
                // instead of the whole enum.
                if (Structs()[structNr].Kind == StructKind::Enum) {
                    result |= SetEntryNeeded(structNr, entryNr);
                } else if (!structNeeded_[At(structNr)]) {
                    // A field stands for its whole record.
                    structNeeded_[At(structNr)] = true;
                    result = true;
                }
                break;
            }
            case TargetKind::Proc:
                if (Procs().IsValid(x.TargetNr)) result |= MarkProcedure(x.TargetNr);
                break;
            case TargetKind::LogModule: {
                if (!LogModules().IsValid(x.TargetNr)) break;
                const UnifiedModuleType type = modLogModule::GetUnifiedType(x.TargetNr);
                // Whole is the default; a plain module is needed in parts, and libraries and
                // namespaces leave no mark at all.
                int32_t bits = kWhole;
                if (type == UnifiedModuleType::Module)
                    bits = kUsedInParts;
                else if (type == UnifiedModuleType::Library || type == UnifiedModuleType::Namespace)
                    bits = 0;
                int32_t& needs = logModuleNeeds_[At(x.TargetNr)];
                if (bits != 0 && (needs & bits) != bits) {
                    needs |= bits;
                    result = true;
                }
                break;
            }
            default:
                break;
        }
    }
    return result;
}

// Scans the given lines, then works through pending_ until it is empty, including procedures
// queued by the scans on the way. Returns true if the lines gave a new mark or if at least one
// queued procedure was handled.
bool ReportNeeds::MarkReferences(int32_t fileNr, int32_t firstLine, int32_t lastLine) {
    bool result = false;
    if (Files().IsValid(fileNr))
        result = ScanEntries(Files()[fileNr].FirstXRefNr, Files()[fileNr].LastXRefNr, firstLine, lastLine);
    // Each procedure marked on the way is scanned once, through its own run of references.
    while (!pending_.empty()) {
        const int32_t procNr = pending_.back();
        // Taken off before the scan, which may itself push onto the list.
        pending_.pop_back();
        const ProcRecord& proc = Procs()[procNr];
        // A procedure without a run of its own is scanned through the run of its file, where the
        // line range picks out its entries.
        if (proc.FirstXRefNr >= 1)
            ScanEntries(proc.FirstXRefNr, proc.LastXRefNr, proc.FirstLine, proc.LastLine);
        else if (Files().IsValid(proc.FileNr))
            ScanEntries(Files()[proc.FileNr].FirstXRefNr, Files()[proc.FileNr].LastXRefNr, proc.FirstLine,
                        proc.LastLine);
        result = true;
    }
    return result;
}

// Returns true only for a member newly marked. Entry numbers below 1 or beyond the enum's entries
// are ignored.
bool ReportNeeds::SetEntryNeeded(int32_t structNr, int32_t entryNr) {
    std::vector<bool>& needed = entryNeeded_[At(structNr)];
    if (entryNr < 1 || At(entryNr) >= needed.size() || needed[At(entryNr)]) return false;
    needed[At(entryNr)] = true;
    // Kept beside the single marks so that MarkModules and WriteReport can tell without a search
    // whether any member is needed.
    hasNeededEntries_[At(structNr)] = true;
    return true;
}

// Kind 1 refers to a logical module, which is then needed as a whole, and kind 2 to a struct;
// other kinds and invalid numbers leave no mark.
void ReportNeeds::NeedType(int32_t typeRefKind, int32_t typeRefNr) {
    if (typeRefKind == 1 && LogModules().IsValid(typeRefNr))
        logModuleNeeds_[At(typeRefNr)] |= kWhole;
    else if (typeRefKind == 2 && Structs().IsValid(typeRefNr))
        structNeeded_[At(typeRefNr)] = true;
}

// Follows the fields of a record into the records they are made of. Enums and aliases end the
// walk.
void ReportNeeds::NeedFieldTypes(int32_t structNr) {
    const StructRecord& rec = Structs()[structNr];
    if (rec.Kind != StructKind::Type) return;
    for (const StructEntry& field : rec.Entries) {
        if (field.TypeRefKind == 2 && Structs().IsValid(field.TypeRefNr) &&
            !structNeeded_[At(field.TypeRefNr)]) {
            // Marked before the recursion, so records that refer to each other cannot recurse
            // without end.
            structNeeded_[At(field.TypeRefNr)] = true;
            NeedFieldTypes(field.TypeRefNr);
        }
        NeedType(field.TypeRefKind, field.TypeRefNr);
    }
}

// Adds the types behind what is marked so far: those of the identifiers, then of record fields,
// then the classes of controls. Identifiers come first because the structs they mark are the
// starting points of the field walk.
void ReportNeeds::PropagateTypes() {
    for (int32_t i = 1; i <= Idents().Count(); ++i)
        if (identAccess_[At(i)] != 0) NeedType(Idents()[i].TypeRefKind, Idents()[i].TypeRefNr);
    // One pass is enough for fields: a type marked by the walk has its own fields followed at
    // once, even if its number is lower than s and the loop has gone past it.
    for (int32_t s = 1; s <= Structs().Count(); ++s)
        if (structNeeded_[At(s)]) NeedFieldTypes(s);
    for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
        const int32_t classModule = Ctrls()[c].ClassModule;
        if (classModule == 0) continue;
        const int32_t module = CtrlMod::GetVBModuleNr(c);
        if (!VBModules().IsValid(module)) continue;
        // A control brings in its class as a whole when the module it sits on is selected or
        // already has bits set.
        if (IsSelected(module, 2) || moduleBits_[At(module)] != 0) NeedType(1, classModule);
    }
}

// Receives each target that Phase2 finds in a value text. Every new mark sets changed_, which
// makes ResolveValues go round again.
void ReportNeeds::TargetResolved(int32_t destType, int32_t destNr) {
    switch (static_cast<TargetKind>(destType)) {
        case TargetKind::Ident:
            // A name inside a value is only read, so just the read bit is tested and added; an
            // earlier write mark of 2 becomes 3.
            if (Idents().IsValid(destNr) && (identAccess_[At(destNr)] & 1) == 0) {
                identAccess_[At(destNr)] |= 1;
                changed_ = true;
            }
            break;
        case TargetKind::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            if (StructMod::DecodeEntryNr(destNr, structNr, entryNr) && Structs().IsValid(structNr) &&
                SetEntryNeeded(structNr, entryNr))
                changed_ = true;
            break;
        }
        case TargetKind::Proc: {
            if (!Procs().IsValid(destNr) || procNeeded_[At(destNr)]) break;
            // Marked directly and not queued through MarkProcedure, since the module scan below
            // covers the procedure's lines along with the rest.
            procNeeded_[At(destNr)] = true;
            changed_ = true;
            // A procedure named in a value: the code of its whole module is looked at.
            const int32_t module = Procs()[destNr].VBModuleNr;
            if (VBModules().IsValid(module))
                MarkReferences(VBModules()[module].File, VBModules()[module].FirstLine,
                               VBModules()[module].LastLine);
            break;
        }
        default:
            break;
    }
}

// Follows the names used in the values of needed identifiers and enum members. If constant 9 is
// defined by constant 4, the loop has already passed 4 when it becomes needed, so another pass
// picks it up.
void ReportNeeds::ResolveValues() {
    const auto handler = [this](int32_t destType, int32_t destNr, std::u16string_view) {
        TargetResolved(destType, destNr);
    };
    do {
        changed_ = false;
        for (int32_t i = 1; i <= Idents().Count(); ++i) {
            if (identAccess_[At(i)] == 0 || valueResolved_[At(i)]) continue;
            // Set before resolving, so each value is looked at once even if it leads back to
            // itself. These flags bound the work and let the outer loop end.
            valueResolved_[At(i)] = true;
            const IdentRecord& ident = Idents()[i];
            phase2_->ResolveTargets(ident.ValueText, 2, ident.VBModuleNr, 0, false, ident.LineNr, handler);
        }
        for (int32_t s = 1; s <= Structs().Count(); ++s) {
            const StructRecord& rec = Structs()[s];
            if (rec.Kind != StructKind::Enum) continue;
            for (int32_t e = 1; e <= static_cast<int32_t>(rec.Entries.size()); ++e) {
                // Needing the enum as a whole makes every member's value count, not just those
                // marked singly.
                if (!(entryNeeded_[At(s)][At(e)] || structNeeded_[At(s)]) || entryResolved_[At(s)][At(e)])
                    continue;
                entryResolved_[At(s)][At(e)] = true;
                const StructEntry& member = rec.Entries[At(e) - 1];
                // An enum that belongs to no module is resolved from its file; the second argument
                // tells which of the two numbers follows. The enum's own number is passed along in
                // both cases.
                if (rec.VBModuleNr <= 0)
                    phase2_->ResolveTargets(member.Text, 1, rec.FileNr, s, false, member.LineNr, handler);
                else
                    phase2_->ResolveTargets(member.Text, 2, rec.VBModuleNr, s, false, member.LineNr, handler);
            }
        }
    } while (changed_);
}

// Gives each module that owns a needed item its kParts bit, then scans the selected modules.
// Returns true when such a scan added marks, whose types and values Start must then follow.
bool ReportNeeds::MarkModules() {
    auto setParts = [this](int32_t module) {
        if (VBModules().IsValid(module)) moduleBits_[At(module)] |= kParts;
    };
    // A selected procedure is the selection, not a need: its module is required only for what
    // the selection uses of it.
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (procNeeded_[At(p)] && !IsSelected(p, 3)) setParts(Procs()[p].VBModuleNr);
    for (int32_t i = 1; i <= Idents().Count(); ++i)
        if (identAccess_[At(i)] != 0) setParts(Idents()[i].VBModuleNr);
    // Either mark will do: an enum may be needed only through single members, with structNeeded_
    // still false.
    for (int32_t s = 1; s <= Structs().Count(); ++s)
        if (structNeeded_[At(s)] || hasNeededEntries_[At(s)]) setParts(Structs()[s].VBModuleNr);
    bool result = false;
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        if ((moduleBits_[At(m)] & kScanned) != 0 || !IsSelected(m, 2)) continue;
        const VBModuleRecord& module = VBModules()[m];
        if (MarkReferences(module.File, module.FirstLine, module.LastLine)) result = true;
        // Set for each selected module on the first call, so later calls in the same run scan
        // nothing and return false. The loop in Start therefore runs at most twice.
        moduleBits_[At(m)] |= kScanned;
    }
    return result;
}

void ReportNeeds::ClearMarks() {
    std::fill(procNeeded_.begin(), procNeeded_.end(), false);
    std::fill(identAccess_.begin(), identAccess_.end(), 0);
    std::fill(structNeeded_.begin(), structNeeded_.end(), false);
    std::fill(moduleBits_.begin(), moduleBits_.end(), 0);
}

// A physical module whose logical module has a need of its own is listed there, in parts or whole,
// so its bits are cleared to keep it from appearing twice under "Modules required".
void ReportNeeds::DropWholeModules() {
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const int32_t log = VBModules()[m].LogModule;
        if (LogModules().IsValid(log) && logModuleNeeds_[At(log)] != 0) moduleBits_[At(m)] = 0;
    }
}

void ReportNeeds::MarkSelectedProcedures() {
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        // A selected procedure already reached from an earlier one has been scanned by then and
        // needs no second visit.
        if (procNeeded_[At(p)] || !IsSelected(p, 3)) continue;
        procNeeded_[At(p)] = true;
        // Its lines are scanned through its own run of references, as every procedure marked later.
        pending_.push_back(p);
        // The line range 1 to 0 is empty, so no entry can match it; the call serves only to empty
        // the work list.
        MarkReferences(0, 1, 0);
    }
}

// Takes out the marks of what a module declares itself, since the selection brings that along.
// With keepProcedures its procedures and nested modules keep their marks.
void ReportNeeds::UnmarkModule(int32_t vbModuleNr, bool keepProcedures) {
    // Nested modules by a work list of their own: a chain of nested classes cannot run deep.
    std::vector<int32_t> work{vbModuleNr};
    while (!work.empty()) {
        const int32_t m = work.back();
        work.pop_back();
        moduleBits_[At(m)] = 0;
        const int32_t fileNr = VBModules()[m].File;
        if (Files().IsValid(fileNr)) {
            const FileRecord& file = Files()[fileNr];
            // The identifiers of a file are a run of first number and count: first 10 and count 3
            // cover 10 to 12. The module test is needed because a file can hold several modules.
            for (int32_t i = file.FirstIdentNr;
                 i >= 1 && i < file.FirstIdentNr + file.IdentCount && i <= Idents().Count(); ++i)
                if (Idents()[i].VBModuleNr == m) identAccess_[At(i)] = 0;
            // Structs, unlike identifiers, are given by first and last number, so the end is
            // inclusive.
            for (int32_t s = file.FirstStructNr; s >= 1 && s <= file.LastStructNr && s <= Structs().Count();
                 ++s)
                if (Structs()[s].VBModuleNr == m) {
                    structNeeded_[At(s)] = false;
                    // Clearing this flag is enough to hide the members: WriteReport tests it
                    // before it looks at the single entry marks, which may stay set.
                    hasNeededEntries_[At(s)] = false;
                }
        }
        if (keepProcedures) continue;
        for (int32_t p : moduleProcs_[At(m)]) procNeeded_[At(p)] = false;
        for (int32_t n : nestedModules_[At(m)]) work.push_back(n);
    }
}

void ReportNeeds::UnmarkSelection() {
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        if (!IsSelected(p, 3)) continue;
        procNeeded_[At(p)] = false;
        // Choosing a module's declarations means choosing its variables and types but not its
        // procedures, so those stay listed if needed.
        if (Procs()[p].IsDeclarations && VBModules().IsValid(Procs()[p].VBModuleNr))
            UnmarkModule(Procs()[p].VBModuleNr, true);
    }
    for (int32_t m = 1; m <= VBModules().Count(); ++m)
        if (IsSelected(m, 2)) UnmarkModule(m, false);
}

bool ReportNeeds::Start(const KeyedTree& selected) {
    if (!CanStart(selected)) return false;
    // Kept as a pointer, not a copy: the tree must live and stay unchanged until Start returns, as
    // IsSelected and WriteReport both read it.
    selected_ = &selected;
    ClearMarks();
    MarkSelectedProcedures();
    // Propagation and resolving come before MarkModules so that the modules of the types and
    // values they add get their bits in the same round.
    do {
        PropagateTypes();
        ResolveValues();
    } while (MarkModules());
    DropWholeModules();
    // Has to wait until the loop is done. Unmarked earlier, the selection's own variables and
    // types would no longer lead to the types and values they depend on.
    UnmarkSelection();
    WriteReport();
    return true;
}

void ReportNeeds::WriteReport() const {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Need report");
    StdOutModule::MainHeading(u"Needs for");
    // The leaves of the selection in the tree's order.
    std::vector<KeyedTree::NodeId> stack;
    // Rows are pushed last to first because the stack hands them back in reverse: A, B, C go in as
    // C, B, A and come out as A, B, C.
    for (int32_t row = selected_->ChildCount(KeyedTree::kNoNode) - 1; row >= 0; --row)
        stack.push_back(selected_->Child(KeyedTree::kNoNode, row));
    while (!stack.empty()) {
        const KeyedTree::NodeId node = stack.back();
        stack.pop_back();
        if (selected_->ChildCount(node) > 0) {
            for (int32_t row = selected_->ChildCount(node) - 1; row >= 0; --row)
                stack.push_back(selected_->Child(node, row));
            continue;
        }
        const std::u16string& key = selected_->Key(node);
        // The node's tag gives the number when there is one; otherwise it is read from the digits
        // of the key.
        const int32_t nr =
            selected_->TagOf(node) ? static_cast<int32_t>(*selected_->TagOf(node)) : KeyNumber(key);
        // The first letter is enough to tell the kinds apart: M for a module, F for a file, and
        // anything else is taken as a procedure.
        if (key.starts_with(u"M"))
            StdOutModule::PrintLine(PhysModInfo(nr).DisplayName(3));
        else if (key.starts_with(u"F"))
            StdOutModule::PrintLine(FileModule::GetShortName(nr));
        else
            StdOutModule::PrintLine(ProcModule::GetKindName(nr, true) + u" " +
                                    ProcModule::GetDisplayName(nr, false, true));
    }
    // Shared by all tables: access code or blank, name, and the module or the extent of the need.
    const std::vector<int32_t> widths{3, 40, 30};

    StdOutModule::MainHeading(u"Procedures required");
    StdOutModule::TableStart(widths);
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (procNeeded_[At(p)])
            StdOutModule::TablePrint(false, {u"  ", ProcModule::GetDisplayName(p, false, false),
                                             ModuleOf(Procs()[p].FileNr, Procs()[p].VBModuleNr)});
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Variables required");
    StdOutModule::TableStart(widths);
    bool anyVariable = false;
    for (int32_t i = 1; i <= Idents().Count(); ++i) {
        const IdentRecord& ident = Idents()[i];
        // Constants share identAccess_ with variables but get a table of their own below, without
        // an access code.
        if (identAccess_[At(i)] == 0 || ident.IsConst) continue;
        StdOutModule::TablePrint(
            false, {AccessCode(identAccess_[At(i)]), ident.Name, ModuleOf(ident.FileNr, ident.VBModuleNr)});
        anyVariable = true;
    }
    // The legend for the access codes is printed only when a row above uses them.
    if (anyVariable) {
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(false, {u"r ", u"Read"});
        StdOutModule::TablePrint(false, {u" w", u"Write"});
        StdOutModule::TablePrint(false, {u"rw", u"Read and write"});
    }
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Constants required");
    StdOutModule::TableStart(widths);
    for (int32_t i = 1; i <= Idents().Count(); ++i) {
        const IdentRecord& ident = Idents()[i];
        if (identAccess_[At(i)] != 0 && ident.IsConst)
            StdOutModule::TablePrint(false, {u"", ident.Name, ModuleOf(ident.FileNr, ident.VBModuleNr)});
    }
    StdOutModule::TableEnd();

    for (StructKind kind : {StructKind::Type, StructKind::Enum, StructKind::Alias}) {
        bool opened = false;
        for (int32_t s = 1; s <= Structs().Count(); ++s) {
            const StructRecord& rec = Structs()[s];
            if (rec.Kind != kind || !(structNeeded_[At(s)] || hasNeededEntries_[At(s)])) continue;
            // The heading waits for the first match, so a kind with nothing needed leaves no empty
            // section, unlike the tables above.
            if (!opened) {
                StdOutModule::MainHeading(kind == StructKind::Type   ? u"Types required"
                                          : kind == StructKind::Enum ? u"Enums required"
                                                                     : u"Aliases required");
                StdOutModule::TableStart(widths);
                opened = true;
            }
            const std::u16string module = ModuleOf(rec.FileNr, rec.VBModuleNr);
            if (structNeeded_[At(s)]) StdOutModule::TablePrint(false, {u"", rec.Name, module});
            // An enum marked both as a whole and by members gets a line for itself and one for
            // each marked member, written as "Enum.Member".
            if (hasNeededEntries_[At(s)])
                for (int32_t e = 1; e <= static_cast<int32_t>(rec.Entries.size()); ++e)
                    if (entryNeeded_[At(s)][At(e)])
                        StdOutModule::TablePrint(
                            false, {u"", rec.Name + u"." + rec.Entries[At(e) - 1].Name, module});
        }
        if (opened) StdOutModule::TableEnd();
    }

    StdOutModule::MainHeading(u"Modules required");
    StdOutModule::TableStart(widths);
    // The scanned modules were selected and have been cleared, so bits still set here mean kParts.
    // That is why the text is fixed to "Parts".
    for (int32_t m = 1; m <= VBModules().Count(); ++m)
        if (moduleBits_[At(m)] != 0)
            StdOutModule::TablePrint(false, {u"  ", PhysModInfo(m).DisplayName(1), u"Parts"});
    StdOutModule::TablePrint(false, {u""});
    bool anyWhole = false;
    for (int32_t l = 1; l <= LogModules().Count(); ++l) {
        const int32_t needs = logModuleNeeds_[At(l)];
        if (needs == 0) continue;
        // The whole bit wins over the parts bit, so needs of 2 and 3 both print as whole and only
        // 1 prints as "Parts".
        const bool whole = (needs & kWhole) != 0;
        anyWhole |= whole;
        StdOutModule::TablePrint(false,
                                 {u"  ", LogModInfo(l).DisplayName(1), whole ? u"Whole *)" : u"Parts"});
    }
    StdOutModule::TableEnd();
    // The footnote explains the "*)" mark and appears only if a row carries it.
    if (anyWhole) {
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(u"*) Required as a whole. Needs for this entity have not been reported.");
    }
    StdOutModule::EndReport(false);
}

}  // namespace codrovan
