#include "tables/XRefModule.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/ReadWriteInfo.h"
#include "tables/Services.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::XRefModule {

namespace {

// The names of the kinds, index = kind.
constexpr std::u16string_view kKindNames[] = {u"",
                                              u"Write",
                                              u"Read",
                                              u"Read (Nothing)",
                                              u"Write+Read",
                                              u"Read+Write",
                                              u"Return value",
                                              u"Instantiate",
                                              u"Instantiate object",
                                              u"Clear",
                                              u"Allocate",
                                              u"Read (pass)",
                                              u"Pass ByRef (read only)",
                                              u"Pass ByRef (written to)",
                                              u"Pass ByRef (possible write)",
                                              u"Call",
                                              u"Call late-bound",
                                              u"Call Overloads",
                                              u"Call Overrides",
                                              u"Raise",
                                              u"Trigger",
                                              u"Handles",
                                              u"AddHandler from",
                                              u"AddHandler to",
                                              u"Address",
                                              u"Implements",
                                              u"Inherits",
                                              u"Show",
                                              u"Data",
                                              u"Use",
                                              u"Write handle",
                                              u"Release"};

constexpr int32_t kind(ReferenceKind k) {
    return static_cast<int32_t>(k);
}
constexpr int32_t target(TargetKind k) {
    return static_cast<int32_t>(k);
}

bool FileHasCode(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].HasCode;
}
bool DeclaredWithNew(const std::u16string& modifierLetters) {
    return modifierLetters.find(u'N') != std::u16string::npos;
}
int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}
StructEntry* FieldOf(int32_t globalEntryNr) {
    int32_t structNr = 0, entryNr = 0;
    if (!StructMod::DecodeEntryNr(globalEntryNr, structNr, entryNr) || !Structs().IsValid(structNr))
        return nullptr;
    auto& entries = Structs()[structNr].Entries;
    if (entryNr < 1 || entryNr > static_cast<int32_t>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(entryNr - 1)];
}

// The decoded global entry numbers met lately, for one walk over the references that changes no
// record's entries: decoding searches the records, and code names the same few fields again and
// again.
class EntryNrCache {
  public:
    // The record of the entry number (0 when it decodes to none) and the field (null when none).
    int32_t StructOf(int32_t globalEntryNr) { return Slot(globalEntryNr).structNr; }
    StructEntry* Field(int32_t globalEntryNr) { return Slot(globalEntryNr).field; }

  private:
    struct Decoded {
        int32_t key = 0;  // held only while structNr is not 0
        int32_t structNr = 0;
        StructEntry* field = nullptr;
    };
    static constexpr size_t kSlots = 256;
    Decoded& Slot(int32_t globalEntryNr) {
        Decoded& slot = slots_[static_cast<uint32_t>(globalEntryNr) % kSlots];
        if (slot.key == globalEntryNr && slot.structNr != 0) return slot;
        slot = {};
        int32_t structNr = 0, entryNr = 0;
        if (!StructMod::DecodeEntryNr(globalEntryNr, structNr, entryNr) || !Structs().IsValid(structNr))
            return slot;  // not kept: a slot keeps what was found
        slot.key = globalEntryNr;
        slot.structNr = structNr;
        auto& entries = Structs()[structNr].Entries;
        if (entryNr >= 1 && entryNr <= static_cast<int32_t>(entries.size()))
            slot.field = &entries[static_cast<size_t>(entryNr - 1)];
        return slot;
    }
    std::array<Decoded, kSlots> slots_{};
};

uint64_t EdgeKey(int32_t caller, int32_t callee) {
    return static_cast<uint64_t>(static_cast<uint32_t>(caller)) << 32 | static_cast<uint32_t>(callee);
}

// Pairs of record numbers (EdgeKey) with a number each, in one open-addressed table. The call
// edges and module links of a project run to tens of thousands: a table of nodes took an
// allocation and a release for each of them, and a division for each look-up.
class PairIndex {
  public:
    explicit PairIndex(size_t expected = 0) {
        size_t size = 64;
        while (size < expected * 2) size *= 2;
        Rehash(size);
    }
    // The number kept for the key, after keeping `value` for it when the key is new; second says
    // whether it was.
    std::pair<uint32_t, bool> TryEmplace(uint64_t key, uint32_t value) {
        if ((used_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.key == key) return {slot.value, false};
            if (slot.key == kEmpty) {
                slot = {key, value};
                ++used_;
                return {value, true};
            }
        }
    }

  private:
    // No pair of record numbers gives it: the first number is never negative.
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    struct Slot {
        uint64_t key = kEmpty;
        uint32_t value = 0;
    };
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Rehash(size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        shift_ = 64 - std::countr_zero(size);
        for (const Slot& slot : old) {
            if (slot.key == kEmpty) continue;
            size_t i = Home(slot.key);
            while (slots_[i].key != kEmpty) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }
    std::vector<Slot> slots_;
    size_t used_ = 0, mask_ = 0;
    int shift_ = 64;
};

// The call edges already made, so that adding one costs a lookup however long a caller's list
// grows (a generated InitializeComponent calls thousands of procedures).
PairIndex* edgeIndex = nullptr;

}  // namespace

std::u16string ReferenceKindName(int32_t k) {
    if (k < 1 || k > kind(ReferenceKind::Release)) return {};
    return std::u16string(kKindNames[k]);
}

std::u16string XRefKindName(int32_t xrefNr) {
    return ReferenceKindName(XRefs()[xrefNr].Kind);
}

namespace {

std::u16string StructKindWord(StructKind kind, bool entry) {
    switch (kind) {
        case StructKind::Type:
            return entry ? u"Type field " : u"Type ";
        case StructKind::Enum:
            return entry ? u"Enum const " : u"Enum ";
        case StructKind::Alias:
            return u"Alias ";
        default:
            return {};
    }
}

}  // namespace

std::u16string XRefTargetName(int32_t xrefNr) {
    const XRefRecord& entry = XRefs()[xrefNr];
    const int32_t nr = entry.TargetNr;
    switch (static_cast<TargetKind>(entry.TargetKind)) {
        case TargetKind::Ident:
        case TargetKind::LocalIdent: {
            const bool local = entry.TargetKind == static_cast<int32_t>(TargetKind::LocalIdent);
            if (local ? !LocalIdents().IsValid(nr) : !Idents().IsValid(nr)) return {};
            const IdentRecord& ident = local ? LocalIdents()[nr] : Idents()[nr];
            return (ident.IsConst ? u"Const " : u"Var ") + ident.Name;
        }
        case TargetKind::Struct: {
            if (!Structs().IsValid(nr)) return {};
            const std::u16string word = StructKindWord(Structs()[nr].Kind, false);
            return word.empty() ? word : word + Structs()[nr].Name;
        }
        case TargetKind::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            if (!StructMod::DecodeEntryNr(nr, structNr, entryNr) || !Structs().IsValid(structNr)) return {};
            const StructRecord& rec = Structs()[structNr];
            if (entryNr < 1 || entryNr > static_cast<int32_t>(rec.Entries.size())) return {};
            return StructKindWord(rec.Kind, true) + rec.Name + u"." +
                   rec.Entries[static_cast<size_t>(entryNr - 1)].Name;
        }
        case TargetKind::Proc: {
            if (!Procs().IsValid(nr)) return {};
            const int32_t logModuleNr = Procs()[nr].LogModuleNr;
            const std::u16string moduleName =
                LogModules().IsValid(logModuleNr) ? LogModules()[logModuleNr].Name : std::u16string();
            return ProcModule::GetKindName(nr, false) + u" " + moduleName + u"." +
                   ProcModule::GetDisplayName(nr, true, false);
        }
        case TargetKind::LogModule:
            return LogModules().IsValid(nr) ? InfoSupport::NewLogModInfo(nr).DisplayName(2)
                                            : std::u16string();
        case TargetKind::File:
            return Files().IsValid(nr) ? FileModule::GetDisplayName(nr) : std::u16string();
        case TargetKind::Proj:
            return Projs().IsValid(nr) ? u"Project " + Projs()[nr].Name : std::u16string();
        case TargetKind::Ctrl:
            return Ctrls().IsValid(nr) ? Ctrls()[nr].ClassName + u" " + Ctrls()[nr].Name : std::u16string();
        case TargetKind::Namespace: {
            return u"Namespace " + DatabaseServices::NamespaceRegistry().GetName(nr);
        }
        default:
            return {};
    }
}

int32_t XRefTargetFileNr(int32_t xrefNr) {
    const XRefRecord& entry = XRefs()[xrefNr];
    const int32_t nr = entry.TargetNr;
    switch (static_cast<TargetKind>(entry.TargetKind)) {
        case TargetKind::Ident:
            return Idents().IsValid(nr) ? Idents()[nr].FileNr : 0;
        case TargetKind::LocalIdent:
            return LocalIdents().IsValid(nr) ? LocalIdents()[nr].FileNr : 0;
        case TargetKind::Struct:
            return Structs().IsValid(nr) ? Structs()[nr].FileNr : 0;
        case TargetKind::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            if (!StructMod::DecodeEntryNr(nr, structNr, entryNr) || !Structs().IsValid(structNr)) return 0;
            return Structs()[structNr].FileNr;
        }
        case TargetKind::Proc:
            return Procs().IsValid(nr) ? Procs()[nr].FileNr : 0;
        case TargetKind::LogModule: {
            if (!LogModules().IsValid(nr)) return 0;
            const int32_t main = LogModules()[nr].MainVBModule;
            return VBModules().IsValid(main) ? VBModules()[main].File : 0;
        }
        case TargetKind::File:
            return Files().IsValid(nr) ? nr : 0;
        case TargetKind::Proj:
            return Projs().IsValid(nr) ? Projs()[nr].ProjFileNr : 0;
        case TargetKind::Ctrl:
            return Ctrls().IsValid(nr) ? CtrlMod::GetFileNr(nr) : 0;
        default:
            return 0;
    }
}

std::u16string XRefReferrerName(int32_t xrefNr, int32_t style) {
    const XRefRecord& entry = XRefs()[xrefNr];
    const bool inProc = entry.ProcNr > 0 && Procs().IsValid(entry.ProcNr);
    const bool inModule = entry.VBModuleNr > 0 && VBModules().IsValid(entry.VBModuleNr);
    switch (style) {
        case 0:
            if (inProc) return ProcModule::GetDisplayName(entry.ProcNr, false, true);
            if (inModule) return modVBModule::VBModuleQualifiedName(entry.VBModuleNr);
            return FileModule::GetShortName(entry.FileNr);
        case 1:
            if (inProc) return ProcModule::GetDisplayName(entry.ProcNr, false, false);
            if (inModule) return InfoSupport::NewPhysModInfo(entry.VBModuleNr).DisplayName(0);
            return FileModule::GetShortName(entry.FileNr);
        case 2: {
            if (inProc && inModule) return InfoSupport::NewPhysModInfo(entry.VBModuleNr).DisplayName(0);
            const int32_t parent = inModule ? VBModules()[entry.VBModuleNr].Parent : 0;
            if (!inProc && VBModules().IsValid(parent) && parent > 0)
                return InfoSupport::NewPhysModInfo(parent).DisplayName(0);
            return FileModule::GetShortName(entry.FileNr);
        }
        default:
            return {};
    }
}

int32_t XRefRelativeLine(int32_t xrefNr) {
    const XRefRecord& entry = XRefs()[xrefNr];
    if (entry.ProcNr > 0 && Procs().IsValid(entry.ProcNr))
        return entry.LineNr - Procs()[entry.ProcNr].FirstLine + 1;
    if (entry.VBModuleNr > 0 && VBModules().IsValid(entry.VBModuleNr))
        return entry.LineNr - VBModules()[entry.VBModuleNr].FirstLine + 1;
    return entry.LineNr;
}

int32_t CountReferencesTo(int32_t targetKind, int32_t targetNr, bool stopAtFirst) {
    const XRefTable& refs = XRefs();
    int32_t count = 0;
    for (int32_t i = 1; i <= refs.Count(); ++i) {
        const XRefRecord& e = refs[i];
        if (e.TargetNr != targetNr || e.TargetKind != targetKind) continue;
        ++count;
        if (stopAtFirst) break;
    }
    return count;
}

void AddCallee(int32_t callerNr, int32_t calleeNr) {
    if (callerNr == calleeNr || calleeNr == 0 || !Procs().IsValid(calleeNr)) return;
    if (callerNr == 0) {
        Procs()[calleeNr].CalledAtModuleLevel = true;
        return;
    }
    if (!Procs().IsValid(callerNr)) return;
    std::vector<int32_t>& callees = Procs()[callerNr].Callees;
    if (edgeIndex) {
        if (!edgeIndex->TryEmplace(EdgeKey(callerNr, calleeNr), 0).second) return;
    } else if (std::find(callees.begin(), callees.end(), calleeNr) != callees.end()) {
        return;
    }
    // Most procedures call a few others; the first block takes them without reallocating.
    if (callees.empty()) callees.reserve(6);
    callees.push_back(calleeNr);
}

namespace {

// The call edges of one reference, the work of AddCallsFromXRefs: ProcessXRefs does it in its walk
// over the references.
void AddCallsOf(const XRefTable& refs, ProcTable& procs, int32_t i, const XRefRecord& e) {
    if (e.TargetKind != target(TargetKind::Proc) || !procs.IsValid(e.TargetNr)) return;
    const int32_t referrer = procs.IsValid(e.ProcNr) ? e.ProcNr : 0;
    switch (static_cast<ReferenceKind>(e.Kind)) {
        case ReferenceKind::ReturnValue:
            procs[e.TargetNr].ReturnValueSet = true;
            break;
        case ReferenceKind::PassByRefReadOnly:
        case ReferenceKind::AddHandlerFrom:
            break;
        case ReferenceKind::Handles:
            AddCallee(e.TargetNr, referrer);
            // Handled events inside the analysed code are calls now; the count keeps the others.
            if (referrer > 0 && FileHasCode(procs[e.TargetNr].FileNr)) --procs[referrer].HandlesCount;
            break;
        case ReferenceKind::AddHandlerTo: {
            ProcRecord& handler = procs[e.TargetNr];
            handler.IsEventHandler = true;
            handler.HandlerKind = 2;
            if (i > 1) {
                const XRefRecord& from = refs[i - 1];
                if (from.Kind == kind(ReferenceKind::AddHandlerFrom) &&
                    from.TargetKind == target(TargetKind::Proc) && procs.IsValid(from.TargetNr)) {
                    int32_t start = from.TargetNr;
                    if (procs[start].CustomEventPart == CustomEventPart::AddHandler) {
                        if (referrer > 0) AddCallee(referrer, start);
                        start = ProcModule::GetCustomEventParts(start)[0];
                    }
                    AddCallee(start, e.TargetNr);
                    if (start != 0 && procs.IsValid(start) && FileHasCode(procs[start].FileNr)) break;
                }
            }
            ++procs[e.TargetNr].HandlesCount;
            break;
        }
        case ReferenceKind::Implements: {
            if (referrer == 0) break;
            const ProcRecord& impl = procs[referrer];
            const bool isEvent = (impl.IsEvent && impl.CustomEventPart == CustomEventPart::None) ||
                                 impl.CustomEventPart == CustomEventPart::CustomEvent ||
                                 impl.CustomEventPart == CustomEventPart::RaiseEvent;
            if (isEvent) {
                AddCallee(referrer, e.TargetNr);
            } else if (impl.PropertyKind == PropertyKind::None ||
                       impl.PropertyKind == PropertyKind::NetProperty) {
                AddCallee(e.TargetNr, referrer);
            } else {
                // A classic interface property is reached through its Get and Set accessors only.
                const auto accessors = ProcModule::GetPropertyAccessors(referrer);
                AddCallee(e.TargetNr, accessors[0]);
                AddCallee(e.TargetNr, accessors[1]);
            }
            break;
        }
        default:
            AddCallee(referrer, e.TargetNr);
            break;
    }
}

}  // namespace

void AddCallsFromXRefs() {
    XRefTable& refs = XRefs();
    ProcTable& procs = Procs();
    refs.ForEach([&](int32_t i, const XRefRecord& e) { AddCallsOf(refs, procs, i, e); });
}

void AddImplicitCalls() {
    ProcTable& procs = Procs();
    for (int32_t p = 1; p <= procs.Count(); ++p) {
        const ProcRecord& rec = procs[p];
        if (!rec.IsImplementation) {
            if (rec.HandledEventNr > 0) {
                AddCallee(rec.HandledEventNr, p);
            } else if (rec.DllExportNr() > 0) {
                AddCallee(p, rec.DllExportNr());
            } else if (ProcInfo(p).IsPartialMethod()) {
                if (const auto implementor = ProcInfo(p).FindPartialMethodsImplementor())
                    AddCallee(p, implementor->Nr());
            }
        } else if (static_cast<int32_t>(ProcInfo(p).VBVersion()) <=
                   static_cast<int32_t>(VBVersionCode::VBA7)) {
            const int32_t member = ProcModule::FindImplementedMember(p);
            if (member > 0) AddCallee(member, p);
        }
    }
}

void AddImplicitBaseConstructorCalls() {
    ProcTable& procs = Procs();
    for (int32_t p = 1; p <= procs.Count(); ++p) {
        const ProcRecord& rec = procs[p];
        if (rec.Role != ProcRole::Constructor || rec.CallsOtherConstructor ||
            !LogModules().IsValid(rec.LogModuleNr))
            continue;
        const LogModuleRecord& cls = LogModules()[rec.LogModuleNr];
        if (static_cast<int32_t>(cls.VBVersion) <= static_cast<int32_t>(VBVersionCode::VBA7) ||
            cls.Kind != ModuleKind::Class || cls.BaseModule <= 0)
            continue;
        AddCallee(p, ProcModule::FindConstructor(cls.BaseModule, 0, rec.VBModuleNr, false, true));
    }
}

namespace {

// Adds the file dependency of one reference after another: the work of AddFileDependencies, kept
// apart so that ProcessXRefs can do it in the same walk as the read and write counts.
class FileDependencyWalk {
  public:
    FileDependencyWalk() : filesOf_(static_cast<size_t>(LogModules().Count()) + 1) {
        // The files of each logical module, gathered once rather than per reference.
        for (int32_t m = 1; m <= VBModules().Count(); ++m) {
            const VBModuleRecord& module = VBModules()[m];
            if (module.LogModule > 0 && module.LogModule <= LogModules().Count())
                filesOf_[static_cast<size_t>(module.LogModule)].push_back(module.File);
        }
    }

    void Visit(const XRefRecord& e, EntryNrCache& entries) {
        if (e.FileNr <= 0) return;
        int32_t file = 0;
        switch (static_cast<TargetKind>(e.TargetKind)) {
            case TargetKind::Ident:
                if (idents_.IsValid(e.TargetNr)) file = idents_[e.TargetNr].FileNr;
                break;
            case TargetKind::LocalIdent:
                if (locals_.IsValid(e.TargetNr)) file = locals_[e.TargetNr].FileNr;
                break;
            case TargetKind::Struct:
                if (structs_.IsValid(e.TargetNr)) file = structs_[e.TargetNr].FileNr;
                break;
            case TargetKind::StructEntry:
                if (const int32_t structNr = entries.StructOf(e.TargetNr)) file = structs_[structNr].FileNr;
                break;
            case TargetKind::Proc:
                if (procs_.IsValid(e.TargetNr)) file = procs_[e.TargetNr].FileNr;
                break;
            case TargetKind::LogModule:
                if (e.TargetNr > 0 && e.TargetNr <= LogModules().Count() &&
                    FirstModuleUse(e.FileNr, e.TargetNr))
                    for (const int32_t part : filesOf_[static_cast<size_t>(e.TargetNr)]) Add(e.FileNr, part);
                return;
            case TargetKind::File:
                file = e.TargetNr;
                break;
            case TargetKind::Proj:
                if (Projs().IsValid(e.TargetNr)) file = Projs()[e.TargetNr].ProjFileNr;
                break;
            case TargetKind::Ctrl:
                file = CtrlMod::GetFileNr(e.TargetNr);
                break;
            case TargetKind::VBModule:
                if (VBModules().IsValid(e.TargetNr)) file = VBModules()[e.TargetNr].File;
                break;
            default:
                break;
        }
        // A file's own references add nothing (a file never depends on itself).
        if (file <= 0 || file == e.FileNr || (e.FileNr == lastFrom_ && file == lastTo_)) return;
        Add(e.FileNr, file);
        lastFrom_ = e.FileNr;
        lastTo_ = file;
    }

  private:
    // False when the file's references named the module lately: the module's files were added
    // then. A namespace spans thousands of files, and a file names its namespaces again and again.
    bool FirstModuleUse(int32_t from, int32_t logModuleNr) {
        const uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(logModuleNr);
        uint64_t& used = usedModules_[(key * 0x9E3779B97F4A7C15ull) >> 56];
        if (used == key) return false;
        used = key;
        return true;
    }
    // A pair added lately is in the dependency set already: most of a file's references name the
    // few files it depends on, again and again.
    void Add(int32_t from, int32_t to) {
        const uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(to);
        uint64_t& recent = recent_[(key * 0x9E3779B97F4A7C15ull) >> 52];
        if (recent == key) return;
        recent = key;
        FileModule::AddDependency(from, to);
    }
    std::array<uint64_t, 4096> recent_{};
    std::array<uint64_t, 256>
        usedModules_{};  // 0 when empty, as recent_  // 0 when empty: a reference's file is never 0
    std::vector<std::vector<int32_t>> filesOf_;
    const IdentTable& idents_ = Idents();
    const IdentTable& locals_ = LocalIdents();
    const StructTable& structs_ = Structs();
    const ProcTable& procs_ = Procs();
    // Most references name something of the file they stand in, or what the reference before
    // named: a dependency just added needs no second look-up.
    int32_t lastFrom_ = 0, lastTo_ = 0;
};

// Counts the reads and writes of one reference after another (the walk of SetReadWriteInfo);
// made after the records got their read/write information.
class ReadWriteWalk {
  public:
    // The read/write information of every variable, field and record, and the write of a
    // declaration with New.
    static void Prepare() {
        const std::shared_ptr<ReadWriteInfo> none = ReadWriteInfo::SharedEmpty();
        for (int32_t n = 1; n <= Idents().Count(); ++n) {
            IdentRecord& ident = Idents()[n];
            ident.RWInfo = none;
            if (DeclaredWithNew(ident.ModifierLetters)) {
                ++ident.WriteCount;
                ++ident.RealWriteCount;
                ReadWriteInfo::AddTo(ident.RWInfo, 0, false, true, true);
            }
        }
        for (int32_t n = 1; n <= LocalIdents().Count(); ++n) {
            IdentRecord& local = LocalIdents()[n];
            if (local.IsRemoved || !DeclaredWithNew(local.ModifierLetters)) continue;
            ++local.WriteCount;
            ++local.RealWriteCount;
        }
        for (int32_t s = 1; s <= Structs().Count(); ++s) {
            StructRecord& type = Structs()[s];
            for (StructEntry& field : type.Entries) {
                field.RWInfo = none;
                if (type.Kind == StructKind::Type && DeclaredWithNew(field.ModifierLetters)) {
                    ++field.WriteCount;
                    ++field.RealWriteCount;
                    ReadWriteInfo::AddTo(field.RWInfo, 0, false, true, true);
                }
            }
            type.RWInfo = none;
        }
    }

    void Visit(const XRefRecord& e, EntryNrCache& entries) {
        bool isRead = false, isWrite = false, isRealWrite = false;
        switch (static_cast<TargetKind>(e.TargetKind)) {
            case TargetKind::Ident:
            case TargetKind::LocalIdent: {
                const bool global = e.TargetKind == target(TargetKind::Ident);
                IdentTable& table = global ? idents_ : locals_;
                if (!table.IsValid(e.TargetNr)) break;
                ReferenceKindAccess(e.Kind, isRead, isWrite, false, isRealWrite);
                IdentRecord& ident = table[e.TargetNr];
                ident.ReadCount += isRead;
                ident.WriteCount += isWrite;
                ident.RealWriteCount += isRealWrite;
                if (e.Kind == kind(ReferenceKind::PassByRefReadOnly)) ident.PassedByRefReadOnly = true;
                if (global && ident.RWInfo)
                    ReadWriteInfo::AddTo(ident.RWInfo, e.ProcNr, isRead, isWrite, isRealWrite);
                break;
            }
            case TargetKind::Struct: {
                if (!structs_.IsValid(e.TargetNr)) break;
                StructRecord& type = structs_[e.TargetNr];
                ++type.UseCount;
                if (type.RWInfo) ReadWriteInfo::AddTo(type.RWInfo, e.ProcNr, true, false, false);
                break;
            }
            case TargetKind::StructEntry: {
                StructEntry* field = entries.Field(e.TargetNr);
                if (!field) break;
                ReferenceKindAccess(e.Kind, isRead, isWrite, false, isRealWrite);
                const bool readUp = isRead || !isWrite;
                field->ReadCount += readUp;
                field->WriteCount += isWrite;
                field->RealWriteCount += isRealWrite;
                if (field->RWInfo)
                    ReadWriteInfo::AddTo(field->RWInfo, e.ProcNr, readUp, isWrite, isRealWrite);
                break;
            }
            default:
                break;
        }
    }

  private:
    IdentTable& idents_ = Idents();
    IdentTable& locals_ = LocalIdents();
    StructTable& structs_ = Structs();
};

}  // namespace

void AddFileDependencies() {
    FileDependencyWalk walk;
    EntryNrCache entries;
    XRefs().ForEach([&](int32_t, const XRefRecord& e) { walk.Visit(e, entries); });
}

void SetReadWriteInfo() {
    ReadWriteWalk::Prepare();
    ReadWriteWalk walk;
    EntryNrCache entries;
    XRefs().ForEach([&](int32_t, const XRefRecord& e) { walk.Visit(e, entries); });
}

void ResolveByRefPasses() {
    XRefTable& refs = XRefs();
    refs.ForEach([&](int32_t, XRefRecord& e) {
        if (e.Kind != kind(ReferenceKind::PassByRefReadOnly) || !LocalIdents().IsValid(e.ExtraNr) ||
            e.ExtraNr == 0)
            return;
        const int32_t direction = LocalIdents()[e.ExtraNr].Direction;
        if (direction == 2)
            e.Kind = kind(ReferenceKind::PassByRefWrittenTo);
        else if (direction == 1)
            e.Kind = kind(ReferenceKind::PassByRefPossibleWrite);
        else
            return;
        switch (static_cast<TargetKind>(e.TargetKind)) {
            case TargetKind::Ident:
                if (!Idents().IsValid(e.TargetNr)) break;
                ++Idents()[e.TargetNr].WriteCount;
                ++Idents()[e.TargetNr].RealWriteCount;
                if (Idents()[e.TargetNr].RWInfo)
                    ReadWriteInfo::AddTo(Idents()[e.TargetNr].RWInfo, e.ProcNr, false, true, true);
                break;
            case TargetKind::LocalIdent:
                if (!LocalIdents().IsValid(e.TargetNr)) break;
                ++LocalIdents()[e.TargetNr].WriteCount;
                ++LocalIdents()[e.TargetNr].RealWriteCount;
                break;
            case TargetKind::StructEntry:
                if (StructEntry* field = FieldOf(e.TargetNr)) {
                    ++field->WriteCount;
                    ++field->RealWriteCount;
                    if (field->RWInfo) ReadWriteInfo::AddTo(field->RWInfo, e.ProcNr, false, true, true);
                }
                break;
            case TargetKind::Proc:
                if (Procs().IsValid(e.TargetNr)) Procs()[e.TargetNr].ReturnValueSet = true;
                break;
            default:
                break;
        }
    });
}

namespace {

// (implemented member, implementing procedure) of every Implements reference to a procedure,
// ordered by member and, for one member, by reference number. Built over the references of the
// current analysis: it belongs to their context.
struct ImplementsIndex {
    bool built = false;
    int32_t refCount = 0;  // the references it was built over
    std::vector<std::pair<int32_t, int32_t>> entries;
    int64_t steps = 0;
};

ImplementsIndex& TheImplementsIndex() {
    return AnalysisContext::Current().Part<ImplementsIndex>();
}

bool IsProcImplements(const XRefRecord& e) {
    return e.Kind == kind(ReferenceKind::Implements) && e.TargetKind == target(TargetKind::Proc);
}

bool MemberBefore(const std::pair<int32_t, int32_t>& entry, int32_t memberNr) {
    return entry.first < memberNr;
}

}  // namespace

void IndexImplementsReferences() {
    ImplementsIndex& index = TheImplementsIndex();
    const XRefTable& refs = XRefs();
    index.entries.clear();
    refs.ForEach([&](int32_t, const XRefRecord& e) {
        ++index.steps;
        if (IsProcImplements(e)) index.entries.emplace_back(e.TargetNr, e.ProcNr);
    });
    // Stable: the procedures of one member stay in reference order, the order of the pass.
    std::stable_sort(index.entries.begin(), index.entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.refCount = refs.Count();
    index.built = true;
}

std::vector<int32_t> ImplementingProcs(int32_t memberProcNr) {
    ImplementsIndex& index = TheImplementsIndex();
    const XRefTable& refs = XRefs();
    std::vector<int32_t> procs;
    if (index.built && index.refCount == refs.Count()) {
        auto it = std::lower_bound(index.entries.begin(), index.entries.end(), memberProcNr, MemberBefore);
        ++index.steps;
        for (; it != index.entries.end() && it->first == memberProcNr; ++it) {
            ++index.steps;
            procs.push_back(it->second);
        }
        return procs;
    }
    refs.ForEach([&](int32_t, const XRefRecord& e) {
        ++index.steps;
        if (IsProcImplements(e) && e.TargetNr == memberProcNr) procs.push_back(e.ProcNr);
    });
    return procs;
}

int64_t ImplementsSteps() {
    return TheImplementsIndex().steps;
}

namespace {

// The references ProcessXRefs set the ranges over, -1 before it ran in this analysis.
struct ReferenceRanges {
    int32_t refCount = -1;
};

ReferenceRanges& TheReferenceRanges() {
    return AnalysisContext::Current().Part<ReferenceRanges>();
}

}  // namespace

bool ReferenceRangesSet() {
    return TheReferenceRanges().refCount == XRefs().Count();
}

void ProcessXRefs(const std::function<void()>& analyzeParameterDirections) {
    XRefTable& refs = XRefs();
    // Phase 2 has recorded every reference: the implementors of interface members, which the
    // parameter directions below and the dead-code pass ask for each member, are indexed now.
    IndexImplementsReferences();
    ProcTable& procs = Procs();
    FileTable& files = Files();
    // The entries of a procedure and of a file are contiguous: the record of the run in hand is
    // kept, and only a new run looks its record up.
    int32_t lastProc = 0, lastFile = 0;
    ProcRecord* proc = nullptr;
    FileRecord* file = nullptr;
    size_t existing = 0;
    for (const ProcRecord& rec : procs) existing += rec.Callees.size();
    // Grows with the calls the references add; let go once the calls are made, before the walk
    // below adds the read/write records, where the peak of an analysis lies.
    std::optional<PairIndex> edges(std::in_place, existing);
    for (int32_t p = 1; p <= procs.Count(); ++p)
        for (const int32_t callee : procs[p].Callees) edges->TryEmplace(EdgeKey(p, callee), 0);
    edgeIndex = &*edges;
    struct Release {
        ~Release() { edgeIndex = nullptr; }
    } release;
    // The ranges and the calls in one walk over the references (the calls read no range).
    refs.ForEach([&](int32_t i, const XRefRecord& e) {
        if (e.ProcNr != lastProc && e.ProcNr > 0 && procs.IsValid(e.ProcNr)) {
            proc = &procs[e.ProcNr];
            proc->FirstXRefNr = i;
            lastProc = e.ProcNr;
        }
        if (e.ProcNr == lastProc && proc) proc->LastXRefNr = i;
        if (e.FileNr != lastFile && e.FileNr > 0 && files.IsValid(e.FileNr)) {
            file = &files[e.FileNr];
            file->FirstXRefNr = i;
            lastFile = e.FileNr;
        }
        if (e.FileNr == lastFile && file) file->LastXRefNr = i;
        AddCallsOf(refs, procs, i, e);
    });
    TheReferenceRanges().refCount = refs.Count();
    AddImplicitCalls();
    AddImplicitBaseConstructorCalls();
    edgeIndex = nullptr;
    edges.reset();
    // The file dependencies and the read and write counts in one walk over the references: the
    // two need nothing of each other, and the table is large.
    {
        FileDependencyWalk dependencies;
        ReadWriteWalk::Prepare();
        ReadWriteWalk readWrite;
        EntryNrCache entries;
        refs.ForEach([&](int32_t, const XRefRecord& e) {
            dependencies.Visit(e, entries);
            readWrite.Visit(e, entries);
        });
    }
    if (analyzeParameterDirections) analyzeParameterDirections();
    ResolveByRefPasses();
}

namespace {

// While the calls and variable accesses are counted: the place of each link (from, to) in the
// list of its module, so that counting one costs a look-up however many modules a module links
// to. The later counts make few links, too few to pay for indexing the links made by then.
PairIndex* linkIndex = nullptr;

// Indexes the links already made for the life of the object.
class LinkIndexScope {
  public:
    LinkIndexScope() {
        if (linkIndex) return;  // an outer count indexes already
        LogModuleTable& modules = LogModules();
        for (int32_t m = 0; m <= modules.Count(); ++m) {
            const std::vector<ModuleLinkRecord>& links = modules[m].Links;
            for (size_t i = 0; i < links.size(); ++i)
                index_.TryEmplace(EdgeKey(m, links[i].Other), static_cast<uint32_t>(i));
        }
        linkIndex = &index_;
    }
    ~LinkIndexScope() {
        if (linkIndex == &index_) linkIndex = nullptr;
    }
    LinkIndexScope(const LinkIndexScope&) = delete;
    LinkIndexScope& operator=(const LinkIndexScope&) = delete;

  private:
    PairIndex index_;
};

// The link from one module to another, made when new; null for a module number outside the
// table. Entry 0 of the table takes the links of references outside every module. The record
// stays valid until the next link of the same module is made.
ModuleLinkRecord* LinkOf(LogModuleTable& modules, int32_t fromNr, int32_t toNr) {
    if (fromNr < 0 || fromNr > modules.Count()) return nullptr;
    std::vector<ModuleLinkRecord>& links = modules[fromNr].Links;
    if (linkIndex) {
        const auto [place, added] =
            linkIndex->TryEmplace(EdgeKey(fromNr, toNr), static_cast<uint32_t>(links.size()));
        if (added) {
            links.push_back({});
            links.back().Other = toNr;
        }
        return &links[place];
    }
    auto link =
        std::find_if(links.begin(), links.end(), [&](const ModuleLinkRecord& l) { return l.Other == toNr; });
    if (link != links.end()) return &*link;
    links.push_back({});
    links.back().Other = toNr;
    return &links.back();
}

}  // namespace

void AddModuleLink(int32_t fromNr, int32_t toNr, int32_t amount, int32_t counter) {
    ModuleLinkRecord* link = LinkOf(LogModules(), fromNr, toNr);
    if (link && counter >= 0 && counter <= 6) link->Counter(counter) += amount;
}

int32_t GetProcLinkModule(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return 0;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.IsDeclare || proc.IsDllImport)
        return Procs().IsValid(proc.DllExportNr()) && proc.DllExportNr() > 0
                   ? Procs()[proc.DllExportNr()].LogModuleNr
                   : 0;
    return proc.LogModuleNr;
}

void CountParamDataFlow(int32_t procNr, int32_t& inCount, int32_t& outCount) {
    inCount = outCount = 0;
    if (!Procs().IsValid(procNr)) return;
    const ProcRecord& proc = Procs()[procNr];
    // A Public member of an interface class has no code of its own: its implementations supply it.
    const bool noCode =
        !ProcModule::HasBody(procNr) ||
        (proc.Scope == ScopeLevel::Public && modLogModule::IsInterfaceImplemented(proc.LogModuleNr));
    if (proc.FirstParamNr == 0) {
        inCount = proc.ParamCount;
    } else {
        for (int32_t p = proc.FirstParamNr; p <= proc.LastParamNr && LocalIdents().IsValid(p); ++p) {
            const IdentRecord& param = LocalIdents()[p];
            if (param.ReadCount > 0 || noCode) ++inCount;
            if (param.Direction == 1 || param.Direction == 2) ++outCount;
        }
    }
    if (proc.IsFunction || proc.PropertyKind == PropertyKind::Get) ++outCount;
}

void CountModuleLinks() {
    const LinkIndexScope indexed;
    ProcTable& procs = Procs();
    // The data flow of each callee, counted at its first call: it reads only the callee's records.
    struct Flow {
        bool known = false;
        int32_t in = 0, out = 0;
    };
    std::vector<Flow> flows(static_cast<size_t>(procs.Count()) + 1);
    for (int32_t p = 1; p <= procs.Count(); ++p) {
        const int32_t a = procs[p].LogModuleNr;
        for (const int32_t callee : procs[p].Callees) {
            const int32_t b = GetProcLinkModule(callee);
            if (b == 0 || b == a) continue;
            AddModuleLink(a, b, 1, 0);
            // A callee with a module is one of the table (GetProcLinkModule gives 0 otherwise).
            Flow& flow = flows[static_cast<size_t>(callee)];
            if (!flow.known) {
                CountParamDataFlow(callee, flow.in, flow.out);
                flow.known = true;
            }
            const int32_t inCount = flow.in, outCount = flow.out;
            if (outCount > 0) AddModuleLink(b, a, outCount, 1);
            if (inCount > 0) AddModuleLink(a, b, inCount, 1);
        }
    }
    const XRefTable& refs = XRefs();
    const IdentTable& idents = Idents();
    const VBModuleTable& vbModules = VBModules();
    LogModuleTable& modules = LogModules();
    auto logModuleOf = [&](int32_t vbModuleNr) {
        return vbModules.IsValid(vbModuleNr) ? vbModules[vbModuleNr].LogModule : 0;
    };
    refs.ForEach([&](int32_t, const XRefRecord& e) {
        if (e.TargetKind != target(TargetKind::Ident) || !idents.IsValid(e.TargetNr)) return;
        const IdentRecord& ident = idents[e.TargetNr];
        const int32_t a = logModuleOf(e.VBModuleNr);
        const int32_t v = logModuleOf(ident.VBModuleNr);
        if (a == v || ident.IsConst) return;
        bool isRead = false, isWrite = false, isRealWrite = false;
        ReferenceKindAccess(e.Kind, isRead, isWrite, true, isRealWrite);
        // The link read from is made before the link written to, as the counts come.
        if (isRead) {
            if (ModuleLinkRecord* in = LinkOf(modules, v, a)) {
                ++in->DataFlow;
                ++in->VariableDataFlow;
            }
        }
        if (ModuleLinkRecord* out = LinkOf(modules, a, v)) {
            if (isWrite) {
                ++out->DataFlow;
                ++out->VariableDataFlow;
            }
            ++out->VariableAccess;
        }
    });
}

namespace {
// The forms that hold each user control met, found once for all the walks of one count: the walks
// meet every procedure of a user control, and finding its forms reads every control.
using ContainingForms = std::unordered_map<int32_t, std::vector<int32_t>>;

void WalkFormShowCallers(int32_t shownNr, int32_t procNr, std::vector<int32_t>& visited,
                         ContainingForms& formsOf) {
    // Walked with a stack of our own: a long chain of callers must not exhaust the call stack.
    // The marks make the set of procedures reached independent of the order of the walk.
    std::vector<int32_t> pending{procNr};
    while (!pending.empty()) {
        const int32_t p = pending.back();
        pending.pop_back();
        if (!Procs().IsValid(p)) continue;
        ProcRecord& proc = Procs()[p];
        if (proc.VisitMark) continue;
        proc.VisitMark = true;
        visited.push_back(p);
        const int32_t m = proc.LogModuleNr;
        if (m != shownNr) {
            if (modLogModule::IsForm(m)) {
                AddModuleLink(m, shownNr, 1, 4);
                continue;
            }
            if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].Kind == FileKind::UserControl) {
                const auto [at, added] = formsOf.try_emplace(m);
                if (added) modLogModule::GetContainingForms(m, at->second);
                for (const int32_t form : at->second) AddModuleLink(form, shownNr, 1, 4);
                continue;
            }
        }
        const std::vector<int32_t>& callers = proc.Callers;
        for (auto caller = callers.rbegin(); caller != callers.rend(); ++caller) pending.push_back(*caller);
    }
}
}  // namespace

void AddFormShowLinksFromCaller(int32_t shownNr, int32_t procNr) {
    std::vector<int32_t> visited;
    ContainingForms formsOf;
    WalkFormShowCallers(shownNr, procNr, visited, formsOf);
}

void CountFormShowLinks() {
    for (ProcRecord& proc : Procs()) proc.VisitMark = false;
    // Between two walks only the marks the last walk set need clearing.
    std::vector<int32_t> marked;
    ContainingForms formsOf;
    const XRefTable& refs = XRefs();
    refs.ForEach([&](int32_t, const XRefRecord& e) {
        if (e.Kind != kind(ReferenceKind::Show) || e.TargetKind != target(TargetKind::LogModule) ||
            e.ProcNr <= 0)
            return;
        for (const int32_t p : marked) Procs()[p].VisitMark = false;
        marked.clear();
        WalkFormShowCallers(e.TargetNr, e.ProcNr, marked, formsOf);
    });
}

void CountInstantiateAndDeclarationLinks() {
    const XRefTable& refs = XRefs();
    refs.ForEach([&](int32_t, const XRefRecord& e) {
        const bool instantiates = e.Kind == kind(ReferenceKind::InstantiateObject);
        if ((!instantiates && e.Kind != kind(ReferenceKind::Data)) ||
            e.TargetKind != target(TargetKind::LogModule) || e.VBModuleNr == 0)
            return;
        const int32_t a = LogModuleOf(e.VBModuleNr);
        AddModuleLink(a, e.TargetNr, 1, 6);
        if (instantiates) AddModuleLink(a, e.TargetNr, 1, 5);
    });
    // A control on a form both declares and creates an object of its class.
    for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
        const int32_t classModule = Ctrls()[c].ClassModule;
        if (classModule == 0) continue;
        const int32_t a = CtrlMod::GetLogModuleNr(c);
        AddModuleLink(a, classModule, 1, 6);
        AddModuleLink(a, classModule, 1, 5);
    }
    // Phase 2 never reads library members: their declared types stand for their uses.
    auto isLibrary = [](int32_t fileNr) { return Files().IsValid(fileNr) && Files()[fileNr].IsBinary; };
    for (const bool isLocal : {false, true}) {
        const IdentTable& table = isLocal ? LocalIdents() : Idents();
        for (int32_t n = 1; n <= table.Count(); ++n) {
            const IdentRecord& ident = table[n];
            if (ident.IsRemoved || ident.TypeRefKind != static_cast<int32_t>(TypeRefKind::LogModule) ||
                !isLibrary(ident.FileNr))
                continue;
            AddModuleLink(LogModuleOf(ident.VBModuleNr), ident.TypeRefNr, 1, 6);
        }
    }
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        if (proc.ReturnRefKind == TypeRefKind::LogModule && isLibrary(proc.FileNr))
            AddModuleLink(proc.LogModuleNr, proc.ReturnRefNr, 1, 6);
    }
}

}  // namespace codrovan::XRefModule

namespace codrovan::XRefModule {

std::u16string ReferencesFullName(int32_t targetNr, int32_t targetKind) {
    const int32_t nr = targetNr;
    switch (static_cast<TargetKind>(targetKind)) {
        case TargetKind::Ident:
            return Idents().IsValid(nr) ? IdentMod::GetQualifiedName(nr, true) : std::u16string();
        case TargetKind::LocalIdent:
            return LocalIdents().IsValid(nr) ? LocalIdents()[nr].Name : std::u16string();
        case TargetKind::Struct:
            return Structs().IsValid(nr) ? StructMod::GetQualifiedName(nr) : std::u16string();
        case TargetKind::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            if (!StructMod::DecodeEntryNr(nr, structNr, entryNr) || !Structs().IsValid(structNr)) return {};
            return StructMod::GetEntryDeclaration(structNr, entryNr, true);
        }
        case TargetKind::Proc:
            return Procs().IsValid(nr) ? ProcModule::GetDisplayName(nr, false, true) : std::u16string();
        case TargetKind::LogModule:
            return LogModules().IsValid(nr) ? InfoSupport::NewLogModInfo(nr).DisplayName(1)
                                            : std::u16string();
        case TargetKind::Proj:
            return Projs().IsValid(nr) ? Projs()[nr].Name : std::u16string();
        case TargetKind::Ctrl:
            return Ctrls().IsValid(nr) ? CtrlMod::GetDisplayName(nr) : std::u16string();
        case TargetKind::Namespace: {
            return DatabaseServices::NamespaceRegistry().GetName(nr);
        }
        default:
            return {};
    }
}

ReferenceListing ListReferences(int32_t targetNr, int32_t targetKind) {
    ReferenceListing listing;
    if (targetKind == static_cast<int32_t>(TargetKind::VBModule)) {
        // A physical module is referred to through its logical module.
        targetNr = VBModules().IsValid(targetNr) ? VBModules()[targetNr].LogModule : 0;
        targetKind = static_cast<int32_t>(TargetKind::LogModule);
    }
    if (targetKind < 1 || targetKind > 10 || targetKind == static_cast<int32_t>(TargetKind::File))
        return listing;
    listing.Opens = true;
    listing.DestNr = targetNr;
    listing.DestType = targetKind;
    listing.FullName = ReferencesFullName(targetNr, targetKind);
    listing.Caption = u"References to " + listing.FullName;
    switch (static_cast<TargetKind>(targetKind)) {
        case TargetKind::Ctrl:
            listing.DestName =
                Ctrls().IsValid(targetNr) ? Ctrls()[targetNr].Name + u" " + Ctrls()[targetNr].ClassName : u"";
            break;
        case TargetKind::Namespace:
            listing.DestName = u"Namespace " + listing.FullName;
            break;
        case TargetKind::Ident:
            listing.DestName = Idents().IsValid(targetNr) ? Idents()[targetNr].Name : u"";
            break;
        case TargetKind::Struct:
            listing.DestName = Structs().IsValid(targetNr) ? Structs()[targetNr].Name : u"";
            break;
        case TargetKind::Proc:
            listing.DestName = Procs().IsValid(targetNr) ? Procs()[targetNr].Name : u"";
            break;
        case TargetKind::LogModule:
            listing.DestName = LogModules().IsValid(targetNr) ? LogModules()[targetNr].Name : u"";
            break;
        default:
            listing.DestName = listing.FullName;
            break;
    }
    const XRefTable& refs = XRefs();
    for (int32_t i = 1; i <= refs.Count(); ++i) {
        const XRefRecord& e = refs[i];
        if (e.TargetNr != targetNr || e.TargetKind != targetKind) continue;
        ReferenceRow row;
        const bool inProc = e.ProcNr > 0 && Procs().IsValid(e.ProcNr);
        const bool inModule = e.VBModuleNr > 0 && VBModules().IsValid(e.VBModuleNr);
        if (inProc)
            row.Location = ProcModule::GetDisplayName(e.ProcNr, false, false);
        else if (inModule)
            row.Location = InfoSupport::NewPhysModInfo(e.VBModuleNr).DisplayName(0);
        else
            row.Location = FileModule::GetDisplayName(e.FileNr);
        row.Line = TextView::Number(e.LineNr);
        row.Module = inProc && inModule ? InfoSupport::NewPhysModInfo(e.VBModuleNr).DisplayName(0)
                                        : FileModule::GetDisplayName(e.FileNr);
        row.Type = XRefKindName(i);
        row.XRefNr = i;
        listing.Rows.push_back(std::move(row));
    }
    return listing;
}

}  // namespace codrovan::XRefModule
