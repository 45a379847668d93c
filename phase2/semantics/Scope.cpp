#include "phase2/semantics/Scope.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "phase2/semantics/Overloads.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProjModule.h"
#include "tables/modLogModule.h"

namespace codrovan::Scope {
namespace {

int32_t FileOfModule(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].File : 0;
}

int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

int32_t MainFileOf(int32_t logModuleNr) {
    return LogModules().IsValid(logModuleNr) ? FileOfModule(LogModules()[logModuleNr].MainVBModule) : 0;
}

int32_t ProjectOfFile(int32_t fileNr) {
    return FileModule::GetProjNr(fileNr);
}

// A is L's logical module or a module derived from it, or lies inside such a module: a class
// nested in a derived class sees the Protected members of the base too.
bool IsProtectedAccess(int32_t declaringLogModuleNr, int32_t accessingVBModuleNr) {
    // Containing modules always have smaller numbers, so the walk outwards ends.
    for (int32_t a = accessingVBModuleNr; VBModules().IsValid(a);) {
        if (modLogModule::InheritsFrom(declaringLogModuleNr, LogModuleOf(a))) return true;
        const int32_t parent = VBModules()[a].Parent;
        if (parent >= a) return false;
        a = parent;
    }
    return false;
}

bool IsFileInDazavaz(int32_t fileNr, int32_t projNr) {
    return FileModule::IsInDazavaz(fileNr, projNr);
}

bool IsModuleAccessibleInDazavazAt(int32_t logModuleNr, int32_t projNr, int32_t depth) {
    if (!LogModules().IsValid(logModuleNr) || depth > LogModules().Count()) return false;
    const LogModuleRecord& log = LogModules()[logModuleNr];
    const bool in = modLogModule::IsInDazavaz(logModuleNr, projNr);
    if (!in && !IsFileVisibleInDazavaz(MainFileOf(logModuleNr), projNr)) return false;
    if (log.Parent != 0 && !IsModuleAccessibleInDazavazAt(log.Parent, projNr, depth + 1)) return false;
    switch (log.Scope) {
        case ScopeLevel::Friend:
        case ScopeLevel::ProtectedFriend:
            return in;
        case ScopeLevel::Public:
            return true;
        default:
            return false;
    }
}

struct ModuleAccessAnswers;
bool IsModuleAccessibleAt(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr, int32_t depth,
                          ModuleAccessAnswers* kept);

// Whether a logical module is accessible from a module of a project, kept for the walk of the
// files: a word that names a class is asked again at each of its places, and a library type asks
// its chain of containers each time. The walk changes no module's scope, container, bases, file
// or project, nor what a project sees (they are set between the phases), as it changes no type
// for the overload choice's kept answers, whose scope is the store's: a new scope, or a table
// that grew, starts it again. A slot holds the last question asked of those that share it. The
// depth only bounds a damaged table's cycle of containers, and an answer does not depend on it: a
// chain within the bound answers as it ends, and a cycle that reaches it answers false at each of
// its modules.
struct ModuleAccessAnswers {
    static constexpr size_t kSlots = size_t{1} << 14;
    struct Slot {
        int32_t logModuleNr = 0, accessingVBModuleNr = 0, projNr = 0;
        int8_t accessible = -1;  // -1 empty
    };
    uint64_t serial = 0;
    int32_t logModules = -1, vbModules = -1, files = -1, projs = -1;
    std::vector<Slot> slots;

    // The answers of the live scope, or null when none lives.
    static ModuleAccessAnswers* OfWalk() {
        const uint64_t live = Overloads::KeptAnswersSerial();
        if (live == 0) return nullptr;
        ModuleAccessAnswers& kept = AnalysisContext::Current().Part<ModuleAccessAnswers>();
        if (kept.serial != live || kept.logModules != LogModules().Count() ||
            kept.vbModules != VBModules().Count() || kept.files != Files().Count() ||
            kept.projs != Projs().Count()) {
            kept.serial = live;
            kept.logModules = LogModules().Count();
            kept.vbModules = VBModules().Count();
            kept.files = Files().Count();
            kept.projs = Projs().Count();
            kept.slots.assign(kSlots, Slot{});
        }
        return &kept;
    }
};

// The answer kept, or worked out and kept; kept is the walk's store, or null when none lives.
bool KeptModuleAccess(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr, int32_t depth,
                      ModuleAccessAnswers* kept) {
    if (kept == nullptr)
        return IsModuleAccessibleAt(logModuleNr, accessingVBModuleNr, projNr, depth, nullptr);
    const uint32_t hash = (static_cast<uint32_t>(logModuleNr) * 2654435761u) ^
                          (static_cast<uint32_t>(accessingVBModuleNr) * 40503u) ^
                          static_cast<uint32_t>(projNr);
    const size_t at = (hash * 2654435761u) >> 18;
    {
        const ModuleAccessAnswers::Slot& slot = kept->slots[at];
        if (slot.accessible >= 0 && slot.logModuleNr == logModuleNr &&
            slot.accessingVBModuleNr == accessingVBModuleNr && slot.projNr == projNr)
            return slot.accessible != 0;
    }
    // The search of the containers only reads the tables: the store stays as it was, and serves
    // the containers' questions.
    const bool accessible = IsModuleAccessibleAt(logModuleNr, accessingVBModuleNr, projNr, depth, kept);
    kept->slots[at] = {logModuleNr, accessingVBModuleNr, projNr, static_cast<int8_t>(accessible ? 1 : 0)};
    return accessible;
}

bool IsModuleAccessibleAt(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr, int32_t depth,
                          ModuleAccessAnswers* kept) {
    if (accessingVBModuleNr == 0) return IsModuleAccessibleInDazavaz(logModuleNr, projNr);
    if (!LogModules().IsValid(logModuleNr) || !VBModules().IsValid(accessingVBModuleNr) ||
        depth > LogModules().Count())
        return false;
    const LogModuleRecord& log = LogModules()[logModuleNr];
    if (LogModuleOf(accessingVBModuleNr) == logModuleNr) return true;
    if (log.Parent != 0) {
        // A nested module is a member of its container.
        if (!KeptModuleAccess(log.Parent, accessingVBModuleNr, projNr, depth + 1, kept)) return false;
        return IsAccessibleFrom(LogModules()[log.Parent].MainVBModule, accessingVBModuleNr, log.Scope);
    }
    const int32_t accessingFile = FileOfModule(accessingVBModuleNr);
    if (projNr == 0) projNr = ProjectOfFile(accessingFile);
    const int32_t moduleFile = MainFileOf(logModuleNr);
    const bool same = FileModule::IsInSameDazavaz(accessingFile, moduleFile);
    if (!same && !IsFileVisibleInDazavaz(moduleFile, projNr)) return false;
    const auto isFriend = [&] { return same || IsFriendDazavaz(projNr, ProjectOfFile(moduleFile)); };
    switch (log.Scope) {
        case ScopeLevel::Private:
            return false;
        case ScopeLevel::Protected:
            return modLogModule::InheritsFrom(logModuleNr, LogModuleOf(accessingVBModuleNr));
        case ScopeLevel::Friend:
            return isFriend();
        case ScopeLevel::ProtectedFriend:
            return modLogModule::InheritsFrom(logModuleNr, LogModuleOf(accessingVBModuleNr)) || isFriend();
        case ScopeLevel::Public:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr, ScopeLevel scope,
                      int32_t declaringFileNr, int32_t accessingFileNr) {
    // Asked for nearly every name a word finds: the files are looked up only for the Friend
    // levels that need them, not for the Public names most answers are.
    const auto friendAccess = [&] {
        if (declaringFileNr == 0) declaringFileNr = FileOfModule(declaringVBModuleNr);
        if (accessingFileNr == 0) accessingFileNr = FileOfModule(accessingVBModuleNr);
        return FileModule::IsInSameDazavaz(accessingFileNr, declaringFileNr) ||
               IsFriendDazavaz(ProjectOfFile(accessingFileNr), ProjectOfFile(declaringFileNr));
    };
    switch (scope) {
        case ScopeLevel::Private: {
            if (accessingVBModuleNr <= 0) return false;
            const int32_t declaring = LogModuleOf(declaringVBModuleNr);
            const int32_t accessing = LogModuleOf(accessingVBModuleNr);
            if (declaring == accessing && (declaring != 0 || declaringVBModuleNr == accessingVBModuleNr))
                return true;
            return declaring != 0 && LogModules().IsValid(accessing) &&
                   modLogModule::IsNestedIn(declaring, accessing);
        }
        case ScopeLevel::Protected:
            return IsProtectedAccess(LogModuleOf(declaringVBModuleNr), accessingVBModuleNr);
        case ScopeLevel::Friend:
            return friendAccess();
        case ScopeLevel::ProtectedFriend:
            return IsProtectedAccess(LogModuleOf(declaringVBModuleNr), accessingVBModuleNr) || friendAccess();
        case ScopeLevel::Public:
            return true;
        default:
            return false;
    }
}

bool IsModuleAccessible(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr) {
    return KeptModuleAccess(logModuleNr, accessingVBModuleNr, projNr, 0, ModuleAccessAnswers::OfWalk());
}

bool IsModuleAccessibleInDazavaz(int32_t logModuleNr, int32_t projNr) {
    return IsModuleAccessibleInDazavazAt(logModuleNr, projNr, 0);
}

bool IsFileVisibleInDazavaz(int32_t fileNr, int32_t projNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (file.HasCode) {
        if (!file.Exposed) return false;
        for (const int32_t q : file.ProjNrs)
            if (q != projNr && ProjModule::IsDazavazVisibleFrom(q, projNr)) return true;
        return false;
    }
    if (file.IsTypeLibrary || file.IsReferencedAssembly) return IsFileInDazavaz(fileNr, projNr);
    return false;
}

bool IsFriendDazavaz(int32_t projA, int32_t projB) {
    if (!Projs().IsValid(projA) || projB <= 0) return false;
    // The friend list keeps numbers as decimal texts; they compare as numbers.
    for (const std::u16string& text : Projs()[projA].FriendOf.ProjNrs) {
        int64_t nr = 0;
        for (const char16_t c : text) {
            if (c < u'0' || c > u'9' || nr > ProjTable::kMaxProjs) {
                nr = -1;
                break;
            }
            nr = nr * 10 + (c - u'0');
        }
        if (nr == projB) return true;
    }
    return false;
}

bool HasFriendOutsideAnalysis(int32_t projNr) {
    return Projs().IsValid(projNr) && Projs()[projNr].Friends.HasOutsideFriend;
}

bool AnyDazavazExposes() {
    for (int32_t p = 1; p <= Projs().Count(); ++p)
        if (ProjModule::IsExposingDazavaz(p)) return true;
    return false;
}

bool IsScopeExposed(ScopeLevel scope, int32_t projNr) {
    switch (scope) {
        case ScopeLevel::Protected:
        case ScopeLevel::ProtectedFriend:
        case ScopeLevel::Public:
            return true;
        case ScopeLevel::Friend:
            return HasFriendOutsideAnalysis(projNr);
        default:
            return false;
    }
}

bool IsExposedScope(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) {
    if (projNr == 0 && (scope == ScopeLevel::Friend || scope == ScopeLevel::ProtectedFriend)) {
        const int32_t fileNr = FileOfModule(vbModuleNr);
        for (int32_t p = 1; p <= Projs().Count(); ++p)
            if (IsFileInDazavaz(fileNr, p) && IsExposedScope(p, vbModuleNr, scope)) return true;
        return false;
    }
    if (!IsScopeExposed(scope, projNr)) return false;
    if (vbModuleNr == 0) return true;
    const LogModInfo module(LogModuleOf(vbModuleNr));
    if (!LogModules().IsValid(module.Nr()) || !module.IsExposedInDazavaz(projNr)) return false;
    // What only derived classes see is exposed only when other programs can derive.
    if (scope == ScopeLevel::Protected ||
        (scope == ScopeLevel::ProtectedFriend && !HasFriendOutsideAnalysis(projNr)))
        return !module.IsNotInheritable();
    return true;
}

bool IsFileScopeExposed(int32_t projNr, int32_t fileNr, ScopeLevel scope) {
    return Files().IsValid(fileNr) && Files()[fileNr].Exposed && IsScopeExposed(scope, projNr);
}

bool IsStructExposed(int32_t projNr, int32_t structNr) {
    if (!Structs().IsValid(structNr)) return false;
    const StructRecord& rec = Structs()[structNr];
    if (rec.VBModuleNr != 0) return IsExposedScope(projNr, rec.VBModuleNr, rec.Scope);
    if (projNr != 0) return IsFileScopeExposed(projNr, rec.FileNr, rec.Scope);
    for (int32_t p = 1; p <= Projs().Count(); ++p)
        if (IsFileInDazavaz(rec.FileNr, p) && IsFileScopeExposed(p, rec.FileNr, rec.Scope)) return true;
    return false;
}

}  // namespace codrovan::Scope
