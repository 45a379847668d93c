// Resolving names at a place of the code without walking its file: the scopes of a location are
// pushed as the line walk would have them there, and words are looked up without recording
// references. The parse-context block around parentheses and the member-access test serve the
// line walk as well.
#include <algorithm>
#include <cstdlib>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "phase2/semantics/Overloads.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {

using TextView::LTrim;

void Phase2::ResetLocation() {
    // Only the entries up to the count can be read: AddScope writes a whole entry before the count
    // reaches it. The rest of the array is left alone (a constant's evaluation resets it each time).
    std::vector<ScopeEntry>& scopes = Scopes.EditAll();
    std::fill(scopes.begin(),
              scopes.begin() + std::clamp<int32_t>(ScopeCount + 1, 1, static_cast<int32_t>(scopes.size())),
              ScopeEntry{});
    ScopeCount = 0;
    ParseContextCount = 0;
    BlockList.clear();
    BlockCount = 0;
    NextBoundary = 0;
    FileText = {};
    TextPos = 0;
    LineText = {};
    TypeBlockStructNr = 0;
    ContextNr = FileNr = ProcNr = VBModuleNr = 0;
}

// The places SetLocation set up from an empty stack, kept for the walk of the files: the overload
// choice types the arguments of each call through a resolver of its own, which sets the place of
// the call up anew, and the project, Imports, namespace and module scopes of a place cost more to
// push than the look-ups made there. The walk changes no file's Imports, no project's root
// namespace, no namespace's parent and no module's container, base, interfaces or namespace (they
// are set between the phases), as it changes no type for the overload choice's kept answers,
// whose scope is the store's: a new scope, or a table that grew, starts it again. A slot holds
// the last place set up of those that share it. Only a place whose set-up depends on nothing but
// the place is kept: a file that is no file leaves the project set before in place.
struct Phase2::WalkLocations {
    static constexpr size_t kSlots = 256;
    using Slot = LocationSetUp;
    uint64_t serial = 0;
    int32_t files = -1, projs = -1, namespaces = -1, logModules = -1, vbModules = -1, procs = -1;
    std::vector<Slot> slots;

    // The slot of the place in the store of the walk's scope, or null when none lives.
    static Slot* SlotOf(int32_t locationType, int32_t locationNr) {
        const uint64_t live = Overloads::KeptAnswersSerial();
        if (live == 0) return nullptr;
        WalkLocations& kept = AnalysisContext::Current().Part<WalkLocations>();
        if (kept.serial != live || kept.files != Files().Count() || kept.projs != Projs().Count() ||
            kept.namespaces != Namespaces().Count() || kept.logModules != LogModules().Count() ||
            kept.vbModules != VBModules().Count() || kept.procs != Procs().Count()) {
            kept.serial = live;
            kept.files = Files().Count();
            kept.projs = Projs().Count();
            kept.namespaces = Namespaces().Count();
            kept.logModules = LogModules().Count();
            kept.vbModules = VBModules().Count();
            kept.procs = Procs().Count();
            kept.slots.assign(kSlots, Slot{});
        }
        const uint32_t hash =
            (static_cast<uint32_t>(locationNr) * 2654435761u) ^ static_cast<uint32_t>(locationType);
        return &kept.slots[(hash * 2654435761u) >> 24];
    }
};

void Phase2::SetLocation(int32_t locationType, int32_t locationNr) {
    WalkLocations::Slot* kept = ScopeCount == 0 && locationType >= 0 && locationType <= 3
                                    ? WalkLocations::SlotOf(locationType, locationNr)
                                    : nullptr;
    if (kept != nullptr && kept->Valid && kept->Type == locationType && kept->Nr == locationNr) {
        TakeLocation(*kept);
        return;
    }
    SetScopesOfLocation(locationType, locationNr);
    if (kept == nullptr || (locationType > 0 && !Files().IsValid(FileNr))) return;
    KeepLocation(*kept, locationType, locationNr);
}

void Phase2::TakeLocation(const LocationSetUp& saved) {
    ContextKind = saved.ContextKind;
    ContextNr = saved.ContextNr;
    FileNr = saved.FileNr;
    VBModuleNr = saved.VBModuleNr;
    ProcNr = saved.ProcNr;
    ProjNr = saved.ProjNr;
    VBVersion = saved.VBVersion;
    const size_t count = saved.Entries.size();
    std::vector<ScopeEntry>& scopes = Scopes.EditAll();
    if (scopes.size() < count + 1) scopes.resize(count + 1);
    std::copy(saved.Entries.begin(), saved.Entries.end(), scopes.begin() + 1);
    ScopeCount = static_cast<int32_t>(count);
}

void Phase2::KeepLocation(LocationSetUp& saved, int32_t locationType, int32_t locationNr) const {
    saved.Valid = true;
    saved.Type = locationType;
    saved.Nr = locationNr;
    saved.ContextKind = ContextKind;
    saved.ContextNr = ContextNr;
    saved.FileNr = FileNr;
    saved.VBModuleNr = VBModuleNr;
    saved.ProcNr = ProcNr;
    saved.ProjNr = ProjNr;
    saved.VBVersion = VBVersion;
    saved.Entries.assign(Scopes.All().begin() + 1, Scopes.All().begin() + 1 + ScopeCount);
}

void Phase2::SetScopesOfLocation(int32_t locationType, int32_t locationNr) {
    const int32_t nr = std::abs(locationNr);
    ContextKind = locationType;
    ContextNr = nr;
    FileNr = VBModuleNr = ProcNr = 0;
    switch (locationType) {
        case 0:
            ProjNr = nr;
            VBVersion = Projs().IsValid(nr) ? static_cast<int32_t>(Projs()[nr].VBVersion) : 0;
            break;
        case 1:
            FileNr = nr;
            break;
        case 2:
            VBModuleNr = nr;
            FileNr = VBModules()[nr].File;
            break;
        case 3:
            ProcNr = nr;
            VBModuleNr = Procs()[nr].VBModuleNr;
            FileNr = Procs()[nr].FileNr;
            break;
        default:
            return;
    }
    if (Files().IsValid(FileNr)) {
        ProjNr = FileModule::GetProjNr(FileNr);
        VBVersion = static_cast<int32_t>(Files()[FileNr].VBVersion);
    }
    AddScope(ProjNr, 0, false);
    if (locationType >= 2) {
        if (Projs().IsValid(ProjNr) && Projs()[ProjNr].ProjFileNr != 0 &&
            Projs()[ProjNr].ProjFileNr != FileNr)
            PushImportScopes(Projs()[ProjNr].ProjFileNr);
        PushImportScopes(FileNr);
    }
    if (locationNr > 0) {
        PushRootNamespaces();
        AddScope(ProjNr, 1, false);
    }
    if (locationType == 2) {
        PushEnclosingModules(VBModules()[VBModuleNr].LogModule);
    } else if (locationType == 3) {
        const int32_t logModule = Procs()[ProcNr].LogModuleNr != 0 ? Procs()[ProcNr].LogModuleNr
                                                                   : VBModules()[VBModuleNr].LogModule;
        PushEnclosingModules(logModule);
        AddScope(ProcNr, 3, false);
    }
}

void Phase2::PushRootNamespaces() {
    if (!Projs().IsValid(ProjNr)) return;
    const int32_t root = Projs()[ProjNr].RootNamespaceNr;
    // The table is found once, not at each step up the chain.
    const NamespaceTable& namespaces = Namespaces();
    if (root == 0 || !namespaces.IsValid(root)) return;
    // Outermost first; kept on the stack, as every walk of a file and every resolution pushes it.
    int32_t chain[256];
    size_t count = 0;
    for (int32_t n = root; namespaces.IsValid(n) && count < std::size(chain); n = namespaces[n].Parent)
        chain[count++] = n;
    while (count > 0) AddScope(chain[--count], 11, false);
}

void Phase2::PushEnclosingModules(int32_t logModuleNr) {
    // Outermost first; a damaged table whose modules contain each other stops at the stack's depth.
    // The chain is kept on the stack: every constant request sets its location up anew.
    int32_t chain[kMaxScopes];
    size_t count = 0;
    for (int32_t m = logModuleNr; LogModules().IsValid(m) && count < static_cast<size_t>(kMaxScopes);
         m = LogModules()[m].Parent)
        chain[count++] = m;
    while (count > 0) AddScope(chain[--count], 17, false);
}

void Phase2::PushImportScopes(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    bool alias = false;
    for (const ImportEntry& entry : Files()[fileNr].Imports) {
        if (!entry.Alias.empty()) {
            alias = true;
            continue;
        }
        int32_t type = 0;
        switch (entry.Kind) {
            case ImportKind::LogModule:
                type = 17;
                break;
            case ImportKind::Struct:
                type = 6;
                break;
            case ImportKind::Proj:
                type = 1;
                break;
            case ImportKind::Namespace:
                type = 11;
                break;
            default:
                continue;
        }
        const int32_t first = AddScope(entry.TargetNr, type, false);
        for (int32_t i = first; i <= ScopeCount; ++i) Scopes.Edit(static_cast<size_t>(i)).IsFileLevel = true;
    }
    if (alias) {
        AddScope(fileNr, 16, false);
        Scopes.Edit(static_cast<size_t>(ScopeCount)).IsFileLevel = true;
    }
}

bool Phase2::LookUpWordNoRef(std::u16string_view word) {
    awsType = WordMeaning::kNone;
    if (word.empty()) return false;
    const bool dotted = word[0] == u'.' || word[0] == u'!';
    const bool followed = LineTextIsPostDotted();
    // Outside the walk of a file's lines each asking for the table goes to the services: once here.
    NameLookUp& names = Names();
    names.Locate(word);
    const ScopeEntry top = InnermostContext();
    int32_t generic = 0;
    bool found = SearchScopes(word, followed, dotted, generic, names);
    if (!found && generic > 0) found = LookUpObjectMember(word, top, dotted, followed, names);
    const bool lateBound =
        !found && generic > 0 && LookUpLateBoundMembers(word, top, dotted, followed, false);
    if (found && (awsType == WordMeaning::kProcedure || awsType == WordMeaning::kNonVirtualProcedure ||
                  awsType == WordMeaning::kExtensionMethod)) {
        awsProc = ChooseOverload(followed, awsProc);
        if (awsProc == 0) awsType = WordMeaning::kNone;
        if (awsType == WordMeaning::kProcedure || awsType == WordMeaning::kNonVirtualProcedure)
            NoteAddHandlerEvent(awsProc);
    }
    if (found && awsType == WordMeaning::kLogModule && Flags.AfterNew &&
        (!followed || TextView::LTrim(LineText).starts_with(u"(")))
        Flags.AfterNew = false;
    if (!found && followed && (!lateBound || ParseContextCount == 0)) AddScope(0, 7, true);
    if (!followed) ParseContextCount = 0;
    Flags.LastWordFollowedByMember = followed;
    return found || lateBound;
}

void Phase2::ParseContext_Reset(bool full) {
    if (full) {
        while (SavedCount > 0) ParseContext_Restore(false);
        SavedCount = 0;
    }
    Flags = StatementFlags();
    ParseContextCount = 0;
    if (full) Flags.StatementStart = Flags.AssignmentStart = true;
}

bool Phase2::IsPostDotted(std::u16string_view text, int32_t vbVersion) {
    if (text.empty()) return false;
    if (text[0] == u'.') return true;
    if (text[0] == u'!') return VBParse::IsIdentifierAfterFirst(text, vbVersion);
    if (text[0] != u'(') return false;
    // Most calls and indexes are followed by no member: a member after the groups follows a ")"
    // directly, and where no ")." stands anywhere in the text the groups need not be read.
    size_t dot = UnitSearch::FindUnit(text, 1, u'.');
    while (dot != std::u16string_view::npos && text[dot - 1] != u')')
        dot = UnitSearch::FindUnit(text, dot + 1, u'.');
    if (dot == std::u16string_view::npos) return false;
    while (!text.empty() && text[0] == u'(')
        if (VBParseShared::PopParenthesized(text).empty()) return false;
    return !text.empty() && text[0] == u'.';
}

bool Phase2::EnterLambda(int32_t lineNr, int32_t keywordNr) {
    int32_t kind = 0;
    if (keywordNr == Keyword::Iterator) {
        std::u16string_view rest = LineText;
        if (VBVersion >= 13 && VBParse::GetNextWord(rest, VBVersion) == u"function") kind = 1;
    } else if (keywordNr == Keyword::Sub) {
        if (VBVersion >= 12) kind = 3;
    } else if (keywordNr == Keyword::Function) {
        if (VBVersion >= 11) kind = 2;
    }
    if (kind == 0 || ContextKind != 3) return false;
    const bool multiLine = VBParseShared::IsMultiLineLambda(LineText, kind, VBVersion);
    AddScope(lineNr, multiLine ? 15 : 14, false);
    if (multiLine) {
        lambdaOuterExecutable_.push_back(ExecutableSeen);
        ExecutableSeen = false;
    }
    return true;
}

void Phase2::LeaveLambda() {
    if (lambdaOuterExecutable_.empty()) return;
    ExecutableSeen = lambdaOuterExecutable_.back();
    lambdaOuterExecutable_.pop_back();
}

}  // namespace codrovan
